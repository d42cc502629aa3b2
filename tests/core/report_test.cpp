// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/report.h"

namespace kestrova {
namespace {

// Checks how Report places text and right-aligned figures in columns, ends lines and pages, and
// turns the pages into text. Columns count from 1 and in characters. A figure too wide for its
// field pushes the rest of its line to the right, and that push lasts until the line ends. The
// later tests use the shared set-up, page-break and end functions, where the caller counts the
// printed lines and PageBreakIfDue compares that count with the page length.
TEST(Report, TextGoesToItsColumnLikeAPrinterTab)
{
    Report r;
    r.at(2, "Year");
    r.at(14, "Value");
    r.endLine();
    r.at(5, "abcdef");
    r.at(7, "x"); // already past column 7: continues on a new line
    r.put("yz");
    r.endLine();
    // Column 0 is treated as the left edge, the same as column 1.
    r.at(0, "left edge");
    // finish() also closes a line that is still open, so the last text is not lost without
    // endLine().
    r.finish();
    ASSERT_EQ(r.pages().size(), 1u);
    const Report::Page expected = {" Year        Value", "    abcdef", "      xyz", "left edge"};
    EXPECT_EQ(r.pages()[0], expected);
}

TEST(Report, ColumnsCountCharactersNotBytes)
{
    // A money column with a euro sign must line up with the same column holding a dollar sign.
    Report r;
    r.at(2, "$5.00");
    r.at(12, "x");
    r.endLine();
    // The literal is split because a hex escape takes in every hex digit that follows: in one
    // piece, \xac and the 5 would be read as a single escape. The euro sign is three bytes but one
    // column.
    r.at(2, "\xe2\x82\xac" "5.00");
    r.at(12, "x");
    r.endLine();
    r.at(2, "Zo\xc3\xab");
    r.at(4, "y"); // already past column 4
    r.finish();
    const Report::Page expected = {" $5.00     x", " \xe2\x82\xac" "5.00     x", " Zo\xc3\xab", "   y"};
    EXPECT_EQ(r.pages()[0], expected);
}

// The field is given as its first column and its width. The second report writes the blanks out by
// hand: 14 columns less the 9 characters of $1,000.00 leave 5.
TEST(Report, FiguresThatFitArePlacedAsRightJustifyPlacesThem)
{
    Report byField;
    byField.at(2, "Total:");
    byField.figure(17, 14, "$1,000.00");
    byField.figure(39, 13, "\xe2\x82\xac" "25.00");
    byField.figure(61, 13, "9,999,999.99");
    byField.endLine();
    Report byText;
    byText.at(2, "Total:");
    byText.at(17, "     $1,000.00");
    byText.at(39, "       \xe2\x82\xac" "25.00");
    byText.at(61, " 9,999,999.99");
    byText.endLine();
    EXPECT_EQ(byField.pages(), byText.pages());
}

TEST(Report, WideFiguresAreKeptWholeAndPushTheLine)
{
    // Expected lines are written with the columns they end in: a figure's right edge is its field's
    // last column plus the push of the figures before it.
    const struct {
        const char* what;
        std::function<void(Report&)> place;
        const char* expected;
    } cases[] = {
        {"a wide figure takes the blanks before its field, the column edges stay",
         [](Report& r) {
             r.figure(2, 5, "1");
             // Ten characters in a field of nine start one column early, at 12, and still end at
             // 21. Nothing is pushed, so the next field ends at 33 as usual.
             r.figure(13, 9, "119,996.33");
             r.figure(25, 9, "1,000.00");
             r.at(40, "x");
         },
         "     1     119,996.33    1,000.00      x"},
        {"without room before it a figure pushes what follows by its overflow",
         [](Report& r) {
             r.figure(1, 3, "25");
             // Text ends at column 3 and one blank must stay, so the 13 characters run from 5 to
             // 17 instead of ending at 15. The push of 2 moves the next right edge from 27 to 29
             // and the bar from 29 to 31.
             r.figure(4, 12, "$1,000,000.00");
             r.figure(16, 12, "$1,000.00");
             r.at(29, "|");
         },
         " 25 $1,000,000.00   $1,000.00 |"},
        {"a figure filling its field still keeps one blank after the text before it",
         [](Report& r) {
             r.figure(1, 3, "abc");
             // def fills columns 4 to 6 but needs a blank after abc, so it moves to 5 to 7. The
             // percent sign takes column 8, and gh then needs another blank and ends at 11 instead
             // of 9, a push of 2.
             r.figure(4, 3, "def");
             r.put("%");
             r.figure(8, 2, "gh");
         },
         "abc def% gh"},
        {"a text already past the field: the figure follows one blank later, never on a new line",
         [](Report& r) {
             r.at(2, "a long label that runs on");
             // The label ends at column 26, so the figure takes 28 to 32. Its field ends at 15,
             // which makes a push of 17 and moves "end" from column 40 to 57.
             r.figure(10, 6, "12.50");
             r.at(40, "end");
         },
         " a long label that runs on 12.50                        end"},
        {"the line starts at column 1 at the furthest left",
         [](Report& r) {
             // No column is left of 1, so the fifth character goes to the right and pushes the x
             // from 8 to 9.
             r.figure(1, 4, "12345");
             r.at(8, "x");
         },
         "12345   x"},
        {"characters, not bytes: a euro sign takes one column",
         [](Report& r) {
             r.figure(1, 5, "\xe2\x82\xac" "1.00");
             r.figure(6, 6, "\xe2\x82\xac" "10.00");
             r.figure(12, 3, "\xe2\x82\xac" "100.00");
             r.at(22, "x");
         },
         "\xe2\x82\xac" "1.00 \xe2\x82\xac" "10.00 \xe2\x82\xac" "100.00       x"},
        {"an empty figure places nothing",
         [](Report& r) {
             r.at(1, "a");
             r.figure(2, 3, "");
             r.figure(5, 1, "b");
         },
         "a   b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Report r;
        c.place(r);
        r.endLine();
        ASSERT_EQ(r.pages().size(), 1u);
        // A figure never wraps in these cases, so whatever is placed must still be one line.
        ASSERT_EQ(r.pages()[0].size(), 1u);
        EXPECT_EQ(r.pages()[0][0], c.expected);
    }
}

TEST(Report, ThePushEndsWithTheLine)
{
    Report r;
    // Five characters in a field of two end at column 5, so the push is 5 - 2 = 3.
    r.figure(1, 2, "12345");
    EXPECT_EQ(r.push(), 3);
    r.endLine();
    EXPECT_EQ(r.push(), 0);
    r.at(4, "x");
    r.figure(6, 3, "1");
    r.finish();
    EXPECT_EQ(r.toText(), "12345\n   x   1\n");

    ReportLine line;
    line.figure(1, 3, "1,000");
    line.at(6, "y");
    EXPECT_EQ(line.text(), "1,000  y");
    // A ReportLine cannot start a new line by itself. It returns false for a column already passed
    // and leaves its text and push as they were, where Report would continue on the next line.
    EXPECT_FALSE(line.at(3, "z"));
    EXPECT_EQ(line.push(), 2);
    line.clear();
    EXPECT_TRUE(line.empty());
    EXPECT_EQ(line.push(), 0);
}

TEST(Report, EmptyLinesAndTrailingBlanksOfAPage)
{
    Report r;
    r.endLine();
    r.at(3, "a   ");
    r.endLine();
    r.newPage();
    r.at(1, "b");
    r.finish();
    EXPECT_EQ(r.toText(), "\n  a\n\fb\n");
}

// Set-up prints one empty line and returns the page length for the font. Callers have to count
// that line, and PrinterEnd adds no text of its own.
TEST(Report, PrinterSetupStartsWithAnEmptyLineAndSetsTheLength)
{
    Report standard;
    EXPECT_EQ(PrinterSetup(standard, PrinterFont::Standard), 53);
    EXPECT_FALSE(standard.courier);
    Report courier;
    EXPECT_EQ(PrinterSetup(courier, PrinterFont::Courier), 58);
    EXPECT_TRUE(courier.courier);
    PrinterEnd(courier);
    EXPECT_EQ(courier.toText(), "\n");
}

// A printout in the shared shape: set-up, header, rows with the page-break rule, end.
Report PrintRows(int rows, PrinterFont font, int& pagesBroken)
{
    Report r;
    const int length = PrinterSetup(r, font);
    r.at(2, "Header");
    r.endLine();
    r.endLine();
    // Three lines are already printed: the empty one from the set-up, the header and the empty one
    // after it.
    int counter = 3;
    // Printed again at the top of each new page. These are five lines, which with the empty line
    // that opens a page make the 6 the counter restarts from.
    auto headings = [&] {
        r.endLine();
        r.endLine();
        r.at(2, "Heading");
        r.endLine();
        r.at(2, "_____");
        r.endLine();
        r.endLine();
    };
    pagesBroken = 0;
    for (int i = 1; i <= rows; ++i) {
        r.at(2, "row " + std::to_string(i));
        r.endLine();
        ++counter;
        // The check follows each row, after the counter has been raised. Checking less often could
        // step over the multiple of the page length and miss the break.
        if (PageBreakIfDue(r, counter, length, font, headings))
            ++pagesBroken;
    }
    PrinterEnd(r);
    return r;
}

TEST(PageBreakIfDue, BreaksWhenTheCounterIsAMultipleOfThePageLength)
{
    for (const PrinterFont font : {PrinterFont::Standard, PrinterFont::Courier}) {
        const int length = font == PrinterFont::Courier ? 58 : 53;
        SCOPED_TRACE(length);
        int broken = 0;
        // With 53 lines a page, 49 rows bring the counter to 3 + 49 = 52, one short of a break.
        // The 50 rows of the next run reach 53.
        const Report r = PrintRows(length - 4, font, broken);
        EXPECT_EQ(broken, 0);
        EXPECT_EQ(r.pages().size(), 1u);

        const Report once = PrintRows(length - 3, font, broken);
        EXPECT_EQ(broken, 1);
        ASSERT_EQ(once.pages().size(), 2u);
        const Report::Page& first = once.pages()[0];
        // Rows fill the page to `length` lines, then two empty lines and the page number.
        ASSERT_EQ(first.size(), static_cast<size_t>(length + 3));
        EXPECT_EQ(first[length - 1], " row " + std::to_string(length - 3));
        EXPECT_EQ(first[length], "");
        EXPECT_EQ(first[length + 1], "");
        EXPECT_EQ(first[length + 2], std::string(39, ' ') + "Page 1");
        const Report::Page& second = once.pages()[1];
        const Report::Page start = {"", "", "", " Heading", " _____", ""};
        // The break comes right after the last row, so the second page holds the headings and no
        // rows.
        EXPECT_EQ(second, start);

        // After the break the counter stands at 6, so the next page holds length - 6 rows.
        const Report twice = PrintRows(length - 3 + length - 6, font, broken);
        EXPECT_EQ(broken, 2);
        ASSERT_EQ(twice.pages().size(), 3u);
        EXPECT_EQ(twice.pages()[1].back(), std::string(39, ' ') + "Page 2");
        EXPECT_EQ(twice.pages()[1].size(), static_cast<size_t>(length + 3));
        EXPECT_EQ(twice.pages()[1][0], "");
        EXPECT_EQ(twice.pages()[1][6], " row " + std::to_string(length - 2));
        EXPECT_EQ(twice.pages()[2], start);
        const std::string text = twice.toText();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 2);
    }
}

TEST(PageBreakIfDue, CounterAfterBreakIsTheCallers)
{
    Report r;
    PrinterSetup(r, PrinterFont::Standard);
    // 106 is 2 x 53. A multiple is enough, so a caller may also let the counter run on over
    // several pages.
    int counter = 106;
    // The last argument is the value the counter gets after the break, for callers whose headings
    // take another number of lines. Headings may be left out with nullptr.
    EXPECT_TRUE(PageBreakIfDue(r, counter, 53, PrinterFont::Standard, nullptr, 7));
    EXPECT_EQ(counter, 7);
    counter = 54;
    EXPECT_FALSE(PageBreakIfDue(r, counter, 53, PrinterFont::Standard, nullptr));
    EXPECT_EQ(counter, 54);
    // A page length of 0 means no page breaks, and the function returns false for it.
    EXPECT_FALSE(PageBreakIfDue(r, counter, 0, PrinterFont::Standard, nullptr));
}

} // namespace
} // namespace kestrova
