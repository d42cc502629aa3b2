// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv_text.h"

namespace kestrova {

// Runs the tokenizer over the whole text and copies each field into a string of its own, since the
// field views die with the reader made here.
std::optional<std::vector<CsvLine>> SplitCsv(std::string_view text, char separator, int* badLine)
{
    DelimitedText reader(text, Dialect{separator, Quoting::Spreadsheet});
    std::vector<CsvLine> lines;
    std::vector<DelimitedField> fields;
    bool unclosed = false;
    // Taken before a line is read, because a quoted field may move the reader several lines on.
    int number = reader.lineNumber();
    while (reader.nextLine(fields, &unclosed)) {
        if (unclosed) {
            if (badLine)
                *badLine = number;
            return std::nullopt;
        }
        CsvLine& line = lines.emplace_back();
        line.number = number;
        for (const DelimitedField& field : fields)
            line.fields.emplace_back(field.text);
        number = reader.lineNumber();
    }
    return lines;
}

} // namespace kestrova
