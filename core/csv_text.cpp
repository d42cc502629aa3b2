// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/csv_text.h"

namespace kestrova {

bool CsvReader::next(CsvLine& line)
{
    line.fields.clear();
    if (badLine_ != 0 || at_ >= text_.size())
        return false;
    line.number = lineNumber_;
    std::string field;
    bool any = false;
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '"' && field.empty()) {
            // A quoted field runs to the quote that is not doubled.
            std::size_t j = at_ + 1;
            int lines = 0;
            bool closed = false;
            while (j < text_.size()) {
                if (text_[j] == '"') {
                    if (j + 1 < text_.size() && text_[j + 1] == '"') {
                        field += '"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                if (text_[j] == '\n')
                    ++lines;
                field += text_[j++];
            }
            if (!closed) {
                badLine_ = line.number;
                return false;
            }
            lineNumber_ += lines;
            any = true;
            at_ = j + 1;
            continue;
        }
        if (c == separator_) {
            line.fields.push_back(std::move(field));
            field.clear();
            any = true;
            ++at_;
            continue;
        }
        if (c == '\r' || c == '\n') {
            if (c == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n')
                ++at_;
            ++at_;
            ++lineNumber_;
            break;
        }
        // The rest of an unquoted field in one step.
        std::size_t end = at_ + 1;
        while (end < text_.size() && text_[end] != separator_ && text_[end] != '\r' && text_[end] != '\n')
            ++end;
        field.append(text_.data() + at_, end - at_);
        any = true;
        at_ = end;
    }
    if (any)
        line.fields.push_back(std::move(field));
    return true;
}

std::optional<std::vector<CsvLine>> SplitCsv(std::string_view text, char separator, int* badLine)
{
    CsvReader reader(text, separator);
    std::vector<CsvLine> lines;
    CsvLine line;
    while (reader.next(line))
        lines.push_back(line);
    if (reader.badLine() != 0) {
        if (badLine)
            *badLine = reader.badLine();
        return std::nullopt;
    }
    return lines;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace kestrova
