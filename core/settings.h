// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: none; anything that cannot be read leaves the previous value of that field.

#include <cstddef>
#include <string>
#include <string_view>

#include "core/report.h"

namespace kestrova {

// The personal settings file: one line of four comma-separated fields, texts in double quotes.
struct PersonalSettings {
    std::string currency; // empty means the caller uses "$"
    PrinterFont font = PrinterFont::Standard; // kept in the file as 1 for Courier New, else 0
    std::string name;
    std::string further;  // kept as read, written back unchanged

    bool operator==(const PersonalSettings&) const = default;
};

// A real settings line is a few hundred bytes. Readers look at no more than this, and the writer
// never writes more.
constexpr std::size_t SettingsReadLimit = 64 * 1024;

// Reads the fields in order from the file's bytes (at most the first SettingsReadLimit); fields that are
// missing keep `previous`. The symbol and the name come out in UTF-8: a field that is not valid
// UTF-8 was written in Windows-1252. The further field keeps its bytes.
PersonalSettings ParseSettings(std::string_view bytes, PersonalSettings previous);
// The settings as FormatSettings writes them: without quotes and line ends, and cut to fit
// SettingsReadLimit (the further field first, then the name, then the symbol, each between two
// characters).
PersonalSettings WrittenSettings(const PersonalSettings& settings);
// The file's line: "cur",choice,"name","further" followed by CR LF, of WrittenSettings(settings);
// never longer than SettingsReadLimit.
std::string FormatSettings(const PersonalSettings& settings);

} // namespace kestrova
