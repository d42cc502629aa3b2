// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/delimited_text.h"

using namespace kestrova;

namespace {

// Checks how DelimitedText splits text into fields under several dialects, which set the
// separator, the quoting and the marks. The reader is driven in two ways: nextLine collects the
// fields of a whole line, and next hands out one field at a time with what ended it. Lines
// squeezes the results of nextLine into a short string, so that a case fits in one table row. The
// last test walks next and compares field by field.
const Dialect Spreadsheet{',', Quoting::Spreadsheet};
const Dialect Semicolons{';', Quoting::Spreadsheet};
const Dialect Marks{',', Quoting::Marks, "\"#"};
const Dialect MarksByLine{',', Quoting::Marks, "\"", false};

// Each line as "N[field|field]": an enclosed field between its marks, what followed its closing
// mark after a "+", an unclosed field as "!".
std::string Lines(std::string_view text, const Dialect& dialect, std::size_t most = std::numeric_limits<std::size_t>::max())
{
    DelimitedText reader(text, dialect);
    std::vector<DelimitedField> fields;
    std::string out;
    for (;;) {
        // Read before nextLine moves the reader on. A quoted field may span lines, so the number
        // is that of the record's first line, and the next record can jump from 1 to 3.
        const int line = reader.lineNumber();
        bool unclosed = false;
        if (!reader.nextLine(fields, &unclosed, most))
            return out;
        out += (out.empty() ? "" : " ") + std::to_string(line) + "[";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const DelimitedField& f = fields[i];
            EXPECT_EQ(f.line, line);
            EXPECT_EQ(f.index, static_cast<int>(i));
            // A plain field has a zero mark, which tests false, so its text is shown bare.
            out += (i ? "|" : "") + (f.mark ? std::string(1, f.mark) + std::string(f.text) + f.mark : std::string(f.text));
            if (!f.after.empty())
                out += "+" + std::string(f.after);
        }
        // An unclosed field is reported by the flag and is not among the fields. The bar is added
        // only when a field came before it: a,"b gives [a|!] but "b alone gives [!].
        out += unclosed ? (fields.empty() ? "!]" : "|!]") : "]";
    }
}

struct LinesCase {
    const char* name;
    std::string text;
    // A reference, so it must name a dialect that outlives the table. The constants above do, and
    // they are initialised first because they stand earlier in the same source.
    const Dialect& dialect;
    std::string lines;
    std::size_t most = std::numeric_limits<std::size_t>::max();
};

// The same text can read differently by dialect. Doubled quotes in "a""b" stand for one quote
// under Spreadsheet, giving the single field a"b, while under Marks the field is a and "b" follows
// its closing mark. A limit on the fields wanted drops the others from the result but still scans
// them, so a line end inside a dropped quoted field does not start a new record.
const LinesCase Cases[] = {
    // As spreadsheets write CSV.
    {"plain fields", "a,b\nc", Spreadsheet, "1[a|b] 2[c]"},
    {"every line end", "a\r\nb\rc\n", Spreadsheet, "1[a] 2[b] 3[c]"},
    {"empty lines hold no field, blanks do", "a\n\n \n\r\n", Spreadsheet, "1[a] 2[] 3[ ] 4[]"},
    {"blanks belong to the field", " a , b ", Spreadsheet, "1[ a | b ]"},
    {"a separator at the end", "a,\nb,", Spreadsheet, "1[a|] 2[b|]"},
    {"empty fields", ",,", Spreadsheet, "1[||]"},
    {"a quoted separator and line end", "\"a,b\nc\",d\ne", Spreadsheet, "1[\"a,b\nc\"|d] 3[e]"},
    {"doubled quotes", "\"a\"\"b\",\"\"\"\"", Spreadsheet, "1[\"a\"b\"|\"\"\"]"},
    {"an empty quoted field is a field", "\"\"\n", Spreadsheet, "1[\"\"]"},
    {"text after the closing quote", "\"a\"b c,d", Spreadsheet, "1[\"ab c\"|d]"},
    {"a quote inside a plain field", "a\"b,c\"", Spreadsheet, "1[a\"b|c\"]"},
    {"a quote after blanks is plain", " \"a,b\"", Spreadsheet, "1[ \"a|b\"]"},
    {"an unclosed quote ends the reading", "a,\"b\nc,d", Spreadsheet, "1[a|!]"},
    {"an unclosed quote first", "\"b", Spreadsheet, "1[!]"},
    {"semicolons", "a;b,c\n\"x;y\";z", Semicolons, "1[a|b,c] 2[\"x;y\"|z]"},
    {"only the fields wanted", "a,b,c\nd,e", Spreadsheet, "1[a|b] 2[d|e]", 2},
    {"a quote past the fields wanted still hides its line end", "a,b,\"c\nd\"\ne", Spreadsheet, "1[a|b] 3[e]", 2},
    {"a lone CR past the fields wanted", "a,b,c\rd", Spreadsheet, "1[a] 2[d]", 1},
    // As the program's own files are written.
    {"blanks before a field go", " a,\t b ,  \"c\"", Marks, "1[a|b |\"c\"]"},
    {"what follows a closing mark is kept apart", "\"ab\"cd,e", Marks, "1[\"ab\"+cd|e]"},
    {"no doubled marks", "\"a\"\"b\"", Marks, "1[\"a\"+\"b\"]"},
    {"marks over line ends", "\"a\nb\",c\nd", Marks, "1[\"a\nb\"|c] 3[d]"},
    {"a date between number signs", "1,#2024-01-02#,5", Marks, "1[1|#2024-01-02#|5]"},
    {"a mark inside a plain field", "a\"b,c#", Marks, "1[a\"b|c#]"},
    {"a line of blanks holds no field", "  \t \na", Marks, "1[] 2[a]"},
    {"an unclosed mark runs to the end", "a,\"b\nc,d", Marks, "1[a|!]"},
    {"line by line, an unclosed mark ends its line only", "a,\"b\nc\",d", MarksByLine, "1[a|!] 2[c\"|d]"},
    {"line by line, marks close on their line", "\"a\",\"b\"\r\nc", MarksByLine, "1[\"a\"|\"b\"] 2[c]"},
};

} // namespace

TEST(DelimitedText, TableOfLines)
{
    for (const LinesCase& c : Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.text, c.dialect, c.most), c.lines);
    }
}

TEST(DelimitedText, FieldByFieldWithHowEachEnds)
{
    struct Expected {
        std::string text;
        // Separator promises one more field on the line, even an empty one: "a," gives a with
        // Separator and then an empty field with Text. Line and Text tell a line end from the end
        // of the whole text.
        FieldEnd end;
        int line;
        int index;
    };
    struct Case {
        const char* name;
        std::string text;
        const Dialect& dialect;
        std::vector<Expected> fields;
    };
    // Two results differ from nextLine. An empty line is one empty field here but no field there,
    // and an unclosed field is returned here with empty text where nextLine only sets its flag.
    const Case cases[] = {
        {"lines and the text's end", "a,b\r\nc", Spreadsheet,
         {{"a", FieldEnd::Separator, 1, 0}, {"b", FieldEnd::Line, 1, 1}, {"c", FieldEnd::Text, 2, 0}}},
        {"a separator at the very end leaves an empty field", "a,", Spreadsheet,
         {{"a", FieldEnd::Separator, 1, 0}, {"", FieldEnd::Text, 1, 1}}},
        {"an empty line is one empty field", "\na", Marks, {{"", FieldEnd::Line, 1, 0}, {"a", FieldEnd::Text, 2, 0}}},
        {"a record over two lines keeps its first line", "\"x\ny\",z\nw", Spreadsheet,
         {{"x\ny", FieldEnd::Separator, 1, 0}, {"z", FieldEnd::Line, 1, 1}, {"w", FieldEnd::Text, 3, 0}}},
        {"an unclosed field", "a,\"b", Spreadsheet, {{"a", FieldEnd::Separator, 1, 0}, {"", FieldEnd::Unclosed, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DelimitedText reader(c.text, c.dialect);
        DelimitedField field;
        std::size_t n = 0;
        while (reader.next(field)) {
            // Must come before the index below, since a surplus field would read past the expected
            // ones. It also stops a reader that never ends.
            ASSERT_LT(n, c.fields.size());
            const Expected& e = c.fields[n++];
            EXPECT_EQ(field.text, e.text);
            EXPECT_EQ(field.end, e.end);
            EXPECT_EQ(field.line, e.line);
            EXPECT_EQ(field.index, e.index);
        }
        // Catches a reader that stops too early, which the loop itself would not notice.
        EXPECT_EQ(n, c.fields.size());
        // The whole text must be used up, also when its last field is unclosed.
        EXPECT_EQ(reader.position(), c.text.size());
    }
}
