// libFuzzer target for the personal settings reader: any bytes must parse without a fault, the
// font must come out as a known choice, and what was read must come back unchanged after one
// write and read (apart from quotes and line ends, which the writer drops).
// Seeds: tests/fixtures/*.ksp
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace {
std::string WithoutQuotesAndLineEnds(const std::string& text)
{
    std::string out;
    for (char c : text)
        if (c != '"' && c != '\r' && c != '\n')
            out += c;
    return out;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kestrova;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const PersonalSettings read = ParseSettings(bytes, {"$", 0, "", ""});
    if (read.fontChoice != 0 && read.fontChoice != 1)
        std::abort();
    const PersonalSettings expected{WithoutQuotesAndLineEnds(read.currency), read.fontChoice,
                                    WithoutQuotesAndLineEnds(read.name), WithoutQuotesAndLineEnds(read.further)};
    if (ParseSettings(FormatSettings(read), {"?", 1, "?", "?"}) != expected)
        std::abort();
    return 0;
}
