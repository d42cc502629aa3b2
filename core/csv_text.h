// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Comma- or semicolon-separated text split into lines of fields. Errors: an unterminated quote
// stops the reading, with the line where its field started.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

struct CsvLine {
    int number = 0; // 1-based line of the text where the record starts
    std::vector<std::string> fields;
};

// Lines end with LF or CRLF (a lone CR too); a field in double quotes may hold the separator,
// line breaks and doubled quotes. Empty lines are lines without fields.
class CsvReader {
public:
    CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {}
    // The next line into `line`; false at the end or after an unterminated quote.
    bool next(CsvLine& line);
    // The line of an unterminated quote, 0 when there was none.
    int badLine() const { return badLine_; }
    // How far the reading has come: the offset into the text and the line number next read.
    std::size_t position() const { return at_; }
    int lineNumber() const { return lineNumber_; }

private:
    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    int lineNumber_ = 1;
    int badLine_ = 0;
};

// The field without the blanks and tabs at either end.
std::string_view TrimBlanks(std::string_view text);

// All lines at once; nullopt after an unterminated quote, its line in `badLine`.
std::optional<std::vector<CsvLine>> SplitCsv(std::string_view text, char separator, int* badLine = nullptr);

} // namespace kestrova
