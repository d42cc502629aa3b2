#pragma once
// Comma- or semicolon-separated text split into lines of fields. Errors: nullopt, with the line
// number of an unterminated quote in `badLine`.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

struct CsvLine {
    int number = 0; // 1-based line of the file where the record starts
    std::vector<std::string> fields;
};

// Lines end with LF or CRLF (a lone CR too); a field in double quotes may hold the separator,
// line breaks and doubled quotes. Empty lines are kept as lines without fields.
std::optional<std::vector<CsvLine>> SplitCsv(std::string_view text, char separator, int* badLine = nullptr);

} // namespace kestrova
