// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the personal settings reader: any bytes must parse without a fault, the
// font must come out as a known choice, the line written never exceeds what the reader reads, and
// what was read must come back unchanged after one write and read (apart from quotes and line
// ends, which the writer drops, and the end of a field the writer had to cut to fit).
// Seeds: tests/fixtures/*.ksp
// Options: -max_len=70000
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
    const PersonalSettings read = ParseSettings(bytes, {"$", PrinterFont::Standard, "", ""});
    const PersonalSettings expected{WithoutQuotesAndLineEnds(read.currency), read.font,
                                    WithoutQuotesAndLineEnds(read.name), WithoutQuotesAndLineEnds(read.further)};
    const std::string line = FormatSettings(read);
    if (line.size() > SettingsReadLimit)
        std::abort();
    const PersonalSettings again = ParseSettings(line, {"?", PrinterFont::Courier, "?", "?"});
    const size_t whole = expected.currency.size() + expected.name.size() + expected.further.size() + 12;
    if (whole <= SettingsReadLimit) {
        if (again != expected)
            std::abort();
    } else {
        auto cutFrom = [](const std::string& cut, const std::string& full) {
            return cut.size() <= full.size() && full.compare(0, cut.size(), cut) == 0;
        };
        if (again.font != expected.font || !cutFrom(again.currency, expected.currency) ||
            !cutFrom(again.name, expected.name) || !cutFrom(again.further, expected.further))
            std::abort();
    }
    if (ParseSettings(FormatSettings(again), {"?", PrinterFont::Courier, "?", "?"}) != again)
        std::abort();
    return 0;
}
