// libFuzzer target for the personal settings reader: any bytes must parse without a fault, and
// what it reads must survive being written and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kestrova;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PersonalSettings read = ParseSettings(bytes, {"$", 0, "", ""});
    if (read.fontChoice != 0 && read.fontChoice != 1)
        std::abort();
    // Writing drops quotes and line ends, so compare after one write.
    const PersonalSettings written = ParseSettings(FormatSettings(read), {});
    if (ParseSettings(FormatSettings(written), {}) != written)
        std::abort();
    return 0;
}
