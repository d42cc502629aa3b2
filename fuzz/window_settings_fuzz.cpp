// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the Window.conf reader: any bytes must parse without a fault (numbers of
// any size included), a zoom read is finite, and what was read comes back unchanged after one
// write and read (recent files' paths byte for byte), the written text then being what a second
// write writes.
// Seeds: tests/fixtures/window_*.conf
// Options: -max_len=70000
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/window_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kestrova;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const WindowSettings read = ParseWindowSettings(bytes);
    if (read.zoom && !std::isfinite(*read.zoom))
        std::abort();
    const std::string written = FormatWindowSettings(read);
    const WindowSettings back = ParseWindowSettings(written);
    if (!(back == read) || FormatWindowSettings(back) != written)
        std::abort();
    return 0;
}
