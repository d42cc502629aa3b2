#include "core/csv_text.h"

namespace kestrova {

std::optional<std::vector<CsvLine>> SplitCsv(std::string_view text, char separator, int* badLine)
{
    std::vector<CsvLine> lines;
    int lineNumber = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        CsvLine line;
        line.number = lineNumber;
        std::string field;
        bool any = false;
        bool ended = false;
        while (i < text.size() && !ended) {
            const char c = text[i];
            if (c == '"' && field.empty()) {
                // A quoted field runs to the quote that is not doubled.
                std::size_t j = i + 1;
                bool closed = false;
                while (j < text.size()) {
                    if (text[j] == '"') {
                        if (j + 1 < text.size() && text[j + 1] == '"') {
                            field += '"';
                            j += 2;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    if (text[j] == '\n')
                        ++lineNumber;
                    field += text[j++];
                }
                if (!closed) {
                    if (badLine)
                        *badLine = line.number;
                    return std::nullopt;
                }
                any = true;
                i = j + 1;
                // What follows the closing quote up to the separator belongs to the field.
                continue;
            }
            if (c == separator) {
                line.fields.push_back(std::move(field));
                field.clear();
                any = true;
                ++i;
                continue;
            }
            if (c == '\r' || c == '\n') {
                ended = true;
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                ++i;
                ++lineNumber;
                continue;
            }
            field += c;
            any = true;
            ++i;
        }
        if (any)
            line.fields.push_back(std::move(field));
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace kestrova
