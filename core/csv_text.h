// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma- or semicolon-separated text split into lines of fields, as spreadsheets write it (the
// tokenizer's Spreadsheet quoting). Errors: an unterminated quote stops the reading, with the line
// where its record started.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/delimited_text.h"

namespace kestrova {

struct CsvLine {
    int number = 0; // 1-based line of the text where the record starts
    std::vector<std::string> fields;
};

// All lines at once; lines end with LF or CRLF (a lone CR too), a field in double quotes may hold
// the separator, line breaks and doubled quotes, and empty lines are lines without fields.
// nullopt after an unterminated quote, its line in `badLine`.
std::optional<std::vector<CsvLine>> SplitCsv(std::string_view text, char separator, int* badLine = nullptr);

} // namespace kestrova
