// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compound_growth.h"

#include <gtest/gtest.h>

#include <string>

#include "core/number_format.h"
#include "printed_figures.h"

using namespace kestrova;

namespace {

// Takes compound growth entries from typed inputs to the printed page. AddCompoundEntry works out
// the yearly and total rates and appends the entry's text lines to a CompoundTable, and
// PrintCompoundComparisons puts headings over those lines in a Report. A refused entry arrives as
// a CalcError, which MessageOf turns into a number to compare. Each test fills tables of its own,
// so the tests share no state.
Currency C(double v) { return Currency::fromDouble(v); }

CompoundInputs Entry(double cost, double value, double years, std::string name = "")
{
    return {C(cost), C(value), C(years), std::move(name)};
}

// Gives 0 when the entry is accepted, and the entry then stays in the table. A caller that counts
// entries afterwards must allow for that.
int MessageOf(CompoundTable& table, const CompoundInputs& in)
{
    try {
        AddCompoundEntry(table, in, "$");
    } catch (const CalcError& e) {
        return MessageNumber(e.message);
    }
    return 0;
}

} // namespace

TEST(CompoundGrowth, HelpExamplesAndEdges)
{
    struct Case {
        const char* name;
        CompoundInputs in;
        const char* printedRate; // "#,,###.0000%"
        const char* gridRate;    // "#,,###.000%"
        const char* total;       // "#,,###.00%"
    };
    // The yearly rate is the root of value over cost: 2000 / 1000 = 2, and its fifth root less 1
    // is 0.148698. The total is the plain gain, so 2000 falling to 1500 gives -500 / 2000 = -25%.
    // In the last case 9e14 / 0.01 is 9e16, where a double no longer resolves the 1 subtracted,
    // hence the round figure.
    const Case cases[] = {
        {"mutual fund", Entry(1000, 2000, 5), "14.8698%", "14.870%", "100.00%"},
        {"house", Entry(25000, 200000, 20), "10.9569%", "10.957%", "700.00%"},
        {"stripped bond", Entry(500, 1000, 6), "12.2462%", "12.246%", "100.00%"},
        {"the opening defaults", CompoundInputs{}, "14.8698%", "14.870%", "100.00%"},
        {"a value below the cost loses", Entry(2000, 1500, 3), "-9.1440%", "-9.144%", "-25.00%"},
        {"one year", Entry(100, 110, 1), "10.0000%", "10.000%", "10.00%"},
        {"50 years at the largest amounts", Entry(0.01, 9e14, 50), "118.3156%", "118.316%",
         "9,000,000,000,000,000,000.00%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompoundTable table;
        const CompoundEntry& e = AddCompoundEntry(table, c.in, "$");
        // Rates are held as fractions and the % in the pattern scales them by 100. Both patterns
        // round the same stored rate, once to four decimals and once to three.
        EXPECT_EQ(FormatNumber(e.annualRate, "#,,###.0000%"), c.printedRate);
        EXPECT_EQ(FormatNumber(e.annualRate, "#,,###.000%"), c.gridRate);
        EXPECT_EQ(FormatNumber(e.totalRate, "#,,###.00%"), c.total);
    }
}

TEST(CompoundGrowth, RefusedEntriesChangeNothing)
{
    CompoundTable table;
    AddCompoundEntry(table, Entry(1000, 2000, 5, "First"), "$");
    // Copied after one accepted entry, so that a refusal which wrote part of its lines would show
    // as a difference.
    const CompoundTable before = table;
    struct Case { const char* name; CompoundInputs in; int message; };
    const Case cases[] = {
        {"cost 0", Entry(0, 2000, 5), 3},
        {"value 0", Entry(1000, 0, 5), 3},
        {"term 0", Entry(1000, 2000, 0), 3},
        {"term 51", Entry(1000, 2000, 51), 4},
        {"term 51 and cost 0: the term is checked first", Entry(0, 2000, 51), 4},
        {"a negative cost has no rate", Entry(-1000, 2000, 5), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf(table, c.in), c.message);
        EXPECT_EQ(table.count(), 1);
        // The count alone could stay at 1 while stray lines were added, so the text is compared
        // too.
        EXPECT_EQ(table.page1, before.page1);
    }
}

TEST(CompoundGrowth, TwentyTwoEntriesOnTwoPagesAndNoTwentyThird)
{
    CompoundTable table;
    // Odd entries get a name and even ones none. Page 1 takes entries 1 to 11, six of them named.
    for (int k = 1; k <= 22; ++k)
        AddCompoundEntry(table, Entry(1000, 2000, 5, k % 2 ? "Named" : ""), "$");
    // An entry is an empty line, its name line when it has a name, the figures and a separator.
    EXPECT_EQ(table.page1.size(), 6u * 4 + 5u * 3);
    // Entries 12 to 22 start on an even number, so five are named and six are not: 20 + 18 = 38
    // lines.
    EXPECT_EQ(table.page2.size(), 5u * 4 + 6u * 3);
    EXPECT_EQ(MessageOf(table, Entry(1000, 2000, 5)), 6);
    EXPECT_EQ(table.count(), 22);
    // The term is checked before the room left in the table, so a full table still answers 4 here
    // and not 6.
    EXPECT_EQ(MessageOf(table, Entry(1000, 2000, 51)), 4);

    const Report report = PrintCompoundComparisons("H", table, PrinterFont::Standard);
    ASSERT_EQ(report.pages().size(), 2u);
    // The first page carries nine lines above its entries, a continued page three.
    EXPECT_EQ(report.pages()[0].size(), 9 + table.page1.size());
    EXPECT_EQ(report.pages()[1].size(), 3 + table.page2.size());
}

TEST(CompoundGrowthPrintout, HeadingsAndEntryLines)
{
    CompoundTable table;
    AddCompoundEntry(table, Entry(1000, 2000, 5, "XYZ mutual fund."), "$");
    AddCompoundEntry(table, Entry(25000, 200000, 20), "$");
    const Report report = PrintCompoundComparisons("Mine", table, PrinterFont::Courier);
    ASSERT_EQ(report.pages().size(), 1u);
    const auto& lines = report.pages()[0];
    // Nine heading lines, four for the named entry and three for the unnamed one.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_TRUE(report.courier);
    EXPECT_EQ(lines[1], " Mine");
    EXPECT_EQ(lines[3], std::string(26, ' ') + "Annual Compounding Comparisons");
    EXPECT_EQ(lines[6], " Term in          Cost of         Current or      Compounded at   Total Rate(%)");
    EXPECT_EQ(lines[7], "  Years        Investment       Future Value     Annual Rate(%)     over Period");
    EXPECT_EQ(lines[8], " " + std::string(78, '_'));
    EXPECT_EQ(lines[9], "");
    EXPECT_EQ(lines[10], " XYZ mutual fund.");
    EXPECT_EQ(lines[11], "    5           $1,000.00          $2,000.00           14.8698%       100.0000%");
    EXPECT_EQ(lines[12], " " + std::string(78, '_'));
    EXPECT_EQ(lines[13], "");
    // No name, no name line.
    EXPECT_EQ(lines[14], "   20          $25,000.00        $200,000.00           10.9569%       700.0000%");
    EXPECT_EQ(lines[15], " " + std::string(78, '_'));
}

TEST(CompoundGrowthPrintout, EveryFigureReadsBackAtEveryWidth)
{
    for (const std::string& currency : printed::TestCurrencies()) {
        SCOPED_TRACE(currency);
        CompoundTable table;
        std::vector<std::vector<double>> expected;
        for (double amount : printed::BoundaryAmounts()) {
            // Each amount is used once as the value and once as the cost, to reach both extremes
            // of the rates. That makes two entries per amount, so BoundaryAmounts may give at most
            // 11 before the table's limit of 22 refuses one.
            for (const CompoundInputs& in : {Entry(0.01, amount, 50), Entry(amount, 0.01, 1)}) {
                const CompoundEntry& e = AddCompoundEntry(table, in, currency);
                // Same order as the printed columns. The amounts are read back from the inputs
                // after their conversion to Currency, and the fractions become percentages.
                expected.push_back({in.Years.toDouble(), in.Cost.toDouble(), in.Value.toDouble(), e.annualRate * 100,
                                    e.totalRate * 100});
            }
        }
        std::vector<std::string> lines;
        // Page 1 before page 2 keeps the order of entry, so line i belongs to expected[i]. The
        // entries have no names, so dropping empty lines and separators leaves one line of figures
        // for each.
        for (const auto& page : {table.page1, table.page2})
            for (const std::string& line : page)
                if (!line.empty() && line[1] != '_')
                    lines.push_back(line);
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t i = 0; i < lines.size(); ++i)
            printed::ExpectFigures(lines[i], currency, expected[i], 4);
    }
}
