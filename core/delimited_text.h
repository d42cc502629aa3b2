// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Delimited text split into fields: the one tokenizer under the settings file, the loan and trend
// files, the price import and CSV. Errors: none thrown; a quoted field that is never closed comes
// back as a field that ends FieldEnd::Unclosed, and the reader decides what that means.

#include <cstddef>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// How a field may be enclosed.
enum class Quoting {
    // As spreadsheets write CSV: a double quote at a field's first byte opens it, two in a row
    // inside stand for one, and what follows the closing quote up to the separator is part of the
    // field. Blanks belong to the field.
    Spreadsheet,
    // As this program's own files are written: blanks (spaces, tabs) before a field are skipped,
    // a mark there opens the field and the next such mark closes it (no doubling), and what stands
    // between the closing mark and the field's end is kept apart in DelimitedField::after.
    Marks,
};

struct Dialect {
    char separator = ',';
    Quoting quoting = Quoting::Spreadsheet;
    // Spreadsheet: '"' only. Marks: the characters that may enclose a field ('"', and '#' for the
    // trend file's dates).
    std::string_view marks = "\"";
    // False: a line end inside an enclosed field leaves it unclosed, and reading goes on at the
    // next line (each line of a loan file is read on its own).
    bool enclosedFieldsSpanLines = true;
};

enum class FieldEnd : unsigned char {
    Separator, // another field of the same line follows
    Line,      // CR LF, LF or a lone CR
    Text,      // the end of the text
    Unclosed,  // an enclosed field without its closing mark: its text is empty
};

struct DelimitedField {
    // Without its quotes or marks (Marks: also without the blanks before it; the ones after it
    // are the reader's to trim). Valid as long as the DelimitedText that gave it.
    std::string_view text;
    std::string_view after; // Marks: what stood between the closing mark and the field's end
    int line = 0;           // the 1-based line of the text where the field's record starts
    int index = 0;          // the field's place in its line, 0 for the first
    char mark = 0;          // the quote or mark that enclosed it, 0 for a plain field
    FieldEnd end = FieldEnd::Text;

    DelimitedField() = default;
    // A plain field.
    DelimitedField(std::string_view text, int line, int index, FieldEnd end)
        : text(text), line(line), index(index), end(end)
    {
    }
};

class DelimitedText {
public:
    DelimitedText(std::string_view text, Dialect dialect);

    // The next field; false at the end of the text. An empty line is one empty plain field.
    bool next(DelimitedField& field);
    // The fields of the next line, keeping at most `most` of them (the others are read past);
    // false at the end of the text. A line without any byte, or in Marks quoting of blanks only,
    // holds no field. An unclosed field ends the line and is not kept: `unclosed` says so.
    bool nextLine(std::vector<DelimitedField>& fields, bool* unclosed = nullptr,
                  std::size_t most = std::numeric_limits<std::size_t>::max());

    // The offset of the next byte to be read, and the line it is on.
    std::size_t position() const { return at_; }
    int lineNumber() const { return lineNumber_; }

private:
    bool isLineEnd(std::size_t at) const { return text_[at] == '\r' || text_[at] == '\n'; }
    bool isMark(char c) const { return (kinds_[static_cast<unsigned char>(c)] & Mark) != 0; }
    // Where a plain field starting at `from` ends: its separator, a line end or the text's end.
    std::size_t plainEnd(std::size_t from) const;
    // Spreadsheet quoting: a line without quotes split where it lies; false, reading nothing, for
    // a line that needs its fields read one by one.
    bool splitPlainLine(std::vector<DelimitedField>& fields, std::size_t most);
    // Past the rest of a line without its fields; false where it cannot be done at once.
    bool skipPlainRest();
    // Past the line end at `at_`, counting the line.
    void endLine();
    FieldEnd finish(std::size_t end);
    bool quotedField(DelimitedField& field);
    bool markedField(DelimitedField& field);

    std::string_view text_;
    Dialect dialect_;
    // Each byte's part in splitting a line.
    enum Kind : unsigned char { Separator = 1, LineEnd = 2, Quote = 4, Mark = 8 };
    unsigned char kinds_[256] = {};
    std::size_t at_ = 0;
    int lineNumber_ = 1;
    int recordLine_ = 1;
    int index_ = 0;
    bool afterSeparator_ = false; // a field follows even at the end of the text ("a," holds two)
    // Fields whose text is not a run of the input (doubled quotes, text after a closing quote);
    // a deque, so that earlier fields' views stay where they are.
    std::deque<std::string> owned_;
};

// The field without the blanks and tabs at either end.
inline std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace kestrova
