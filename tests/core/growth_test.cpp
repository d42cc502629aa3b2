// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/growth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printed_figures.h"

using namespace kestrova;

namespace {

// Checks the investment growth calculation, its printed table, the printed comparison of several
// calculations and the yearly worth of regular deposits. Inputs builds the figures and
// CalculateGrowth turns them into year rows and totals. From there PrintGrowthTable makes a
// report, or ComparisonPrintLines makes lines that ComparisonPages collects for
// PrintGrowthComparisons. Some tests compare printed lines character by character; the width tests
// read the figures back out of the text and compare them with the calculated ones.
Currency C(double v) { return Currency::fromDouble(v); }

// The six arguments are all doubles, so two swapped ones still compile: the order is lump sum,
// annual amount, yearly increase, growth rate, inflation, years. The three rates are percentages,
// so 20 means 20%.
GrowthInputs Inputs(double lump, double annual, double increase, double rate, double inflation, double years)
{
    GrowthInputs in;
    in.LumpSum = C(lump);
    in.Annual = C(annual);
    in.Increase = C(increase);
    in.Rate = C(rate);
    in.Inflation = C(inflation);
    in.Years = C(years);
    return in;
}

// Year numbers of the table rows on each printed page.
std::vector<std::vector<int>> YearsPerPage(const Report& report)
{
    std::vector<std::vector<int>> pages;
    for (const auto& page : report.pages()) {
        std::vector<int> years;
        for (const std::string& line : page) {
            // Table rows are 73 characters wide and begin with a blank, which leaves out the
            // shorter lines.
            if (line.size() < 70 || line[0] != ' ')
                continue;
            // The year is right-aligned in columns 1 to 3: "   1" gives "  1", which stoi reads as
            // 1. The totals line gives "Tot" and a ruled line underscores, so both fail the digit
            // test. Three blanks are excluded as well, because stoi throws on them.
            const std::string head = line.substr(1, 3);
            if (head.find_first_not_of(" 0123456789") == std::string::npos && head != "   ")
                years.push_back(std::stoi(head));
        }
        // A page without rows still adds an empty list, so the size of the result equals the
        // number of printed pages.
        pages.push_back(years);
    }
    return pages;
}

} // namespace

TEST(Growth, YearRowsAndTotals)
{
    struct Row { int year; double invested, growth, value; };
    struct Case {
        const char* name;
        GrowthInputs in;
        std::vector<Row> rows;
        // Growth in the totals is the final value less everything invested, not the sum of the row
        // figures: with 5% inflation the rows show 0 growth, yet the total is 85.7375 - 100 =
        // -14.2625.
        Row totals;
    };
    // A year's payment is added before growth is taken. In the first case year 2 earns 20% of 120
    // + 100, which is 44, and ends at 264; year 3 earns 20% of 364, which is 72.8. Inflation then
    // takes its share of the value: 100, 95, 90.25, 85.7375.
    const Case cases[] = {
        {"annual 100 at 20% for 3 years", Inputs(0, 100, 0, 20, 0, 3),
         {{1, 100, 20, 120}, {2, 100, 44, 264}, {3, 100, 72.8, 436.8}}, {3, 300, 136.8, 436.8}},
        {"inflation 5% shrinks by 5% of the value", Inputs(100, 0, 0, 0, 5, 3),
         {{1, 100, 0, 95}, {2, 0, 0, 90.25}, {3, 0, 0, 85.7375}}, {3, 100, -14.2625, 85.7375}},
        {"inflation -5% raises the value", Inputs(100, 0, 0, 0, -5, 3),
         {{1, 100, 0, 105}, {2, 0, 0, 110.25}, {3, 0, 0, 115.7625}}, {3, 100, 15.7625, 115.7625}},
        {"increase 5% first applies in year 2", Inputs(0, 100, 5, 0, 0, 3),
         {{1, 100, 0, 100}, {2, 105, 0, 205}, {3, 110.25, 0, 315.25}}, {3, 315.25, 0, 315.25}},
        {"year 1 includes the lump sum", Inputs(1000, 100, 0, 10, 0, 2),
         {{1, 1100, 110, 1210}, {2, 100, 131, 1441}}, {2, 1200, 241, 1441}},
        {"one year", Inputs(0, 1000, 0, 20, 0, 1), {{1, 1000, 200, 1200}}, {1, 1000, 200, 1200}},
        {"zero years still computes year 1", Inputs(0, 1000, 0, 20, 0, 0), {{1, 1000, 200, 1200}},
         {0, 1000, 200, 1200}},
        {"years rounded to the nearest whole year", Inputs(0, 100, 0, 0, 0, 2.6),
         {{1, 100, 0, 100}, {2, 100, 0, 200}, {3, 100, 0, 300}}, {3, 300, 0, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GrowthResult r = CalculateGrowth(c.in);
        // The loop indexes both row lists, so their sizes must match first. The case of zero years
        // expects one row, while its totals keep the year 0.
        ASSERT_EQ(r.rows.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(r.rows[i].year, c.rows[i].year);
            EXPECT_NEAR(r.rows[i].invested, c.rows[i].invested, 1e-9);
            EXPECT_NEAR(r.rows[i].growth, c.rows[i].growth, 1e-9);
            EXPECT_NEAR(r.rows[i].value, c.rows[i].value, 1e-9);
        }
        EXPECT_EQ(r.totals.year, c.totals.year);
        EXPECT_NEAR(r.totals.invested, c.totals.invested, 1e-9);
        EXPECT_NEAR(r.totals.growth, c.totals.growth, 1e-9);
        EXPECT_NEAR(r.totals.value, c.totals.value, 1e-9);
    }
}

TEST(Growth, GrowthIsRoundedToFourDecimalsValueIsNot)
{
    // 1/3 of a unit of growth a year: G is cut to 4 decimals, V keeps the sum of those.
    const GrowthResult r = CalculateGrowth(Inputs(0, 1, 0, 100.0 / 3, 0, 2));
    EXPECT_DOUBLE_EQ(r.rows[0].growth, 0.3333);
    EXPECT_DOUBLE_EQ(r.rows[0].value, 1.3333);
    // Year 2 grows from the already rounded value: 33.3333% of 1.3333 + 1 is about 0.777766. The
    // expected 0.7778 shows rounding to the nearest unit, since dropping the further decimals
    // would give 0.7777.
    EXPECT_DOUBLE_EQ(r.rows[1].growth, 0.7778);
}

TEST(Growth, FailuresCarryTheirMessage)
{
    struct Case { const char* name; GrowthInputs in; int message; };
    // Message 4 stands for too many years and 3 for figures out of range. 50.5 goes to the even
    // neighbour 50 and is still accepted, whereas 51 is not. Inflation of -500% multiplies the
    // value by 6 a year, so 1e12 reaches 1.296e15 in year 4, above the Currency limit of about
    // 9.22e14.
    const Case cases[] = {
        {"51 years", Inputs(0, 1000, 0, 20, 0, 51), 4},
        {"50.5 years rounds to 50 and passes", Inputs(0, 1000, 0, 20, 0, 50.5), 0},
        {"lump sum near the money limit at 50% for 50 years", Inputs(9e14, 0, 0, 50, 0, 50), 3},
        {"value grown past the money limit by negative inflation", Inputs(1e12, 0, 0, 0, -500, 50), 3},
        {"growth 1e6 percent", Inputs(1e6, 0, 0, 1e6, 0, 50), 3},
        {"years beyond any count", Inputs(0, 1, 0, 1, 0, -1e9), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A 0 marks the case that must succeed, so it is kept away from the try block, where
        // returning normally counts as a failure.
        if (c.message == 0) {
            EXPECT_NO_THROW(CalculateGrowth(c.in));
            continue;
        }
        try {
            CalculateGrowth(c.in);
            // Reached only when nothing was thrown; without it a calculation that wrongly succeeds
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const CalcError& e) {
            EXPECT_EQ(MessageNumber(e.message), c.message);
        }
    }
}

TEST(GrowthPrintout, FiftyYearsBreakPagesByLinesPerPage)
{
    struct Case { PrinterFont font; int lastYearOnPage1; int lastYearOnPage2; };
    // 22 lines before the first row; later pages hold 6 heading lines.
    const Case cases[] = {{PrinterFont::Courier, 36, 36 + 52}, {PrinterFont::Standard, 31, 31 + 47}};
    const GrowthInputs in = Inputs(0, 1000, 0, 10, 0, 50);
    const GrowthResult r = CalculateGrowth(in);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastYearOnPage1);
        const Report report = PrintGrowthTable("Header", in, r, "$", c.font);
        const auto pages = YearsPerPage(report);
        // Both pages are indexed below, so a table that fits on one page or runs to three has to
        // end the test here.
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(pages[0].front(), 1);
        EXPECT_EQ(pages[0].back(), c.lastYearOnPage1);
        EXPECT_EQ(pages[1].front(), c.lastYearOnPage1 + 1);
        // The second page has room for more rows than are left, so the 50 years of the table end
        // it: the smaller of 50 and 88, or of 50 and 78.
        EXPECT_EQ(pages[1].back(), std::min(50, c.lastYearOnPage2));
        const int linesPerPage = c.font == PrinterFont::Courier ? 58 : 53;
        // The page ends after its last counted line with two empty lines and the page number.
        const auto& first = report.pages()[0];
        // The counted lines are followed by three more that do not count towards the limit, so a
        // full Courier page is 61 lines long and a full Standard page 56.
        ASSERT_EQ(static_cast<int>(first.size()), linesPerPage + 3);
        EXPECT_NE(first.back().find("Page"), std::string::npos);
        EXPECT_EQ(first.back().find("Page"), 39u);
    }
}

TEST(GrowthPrintout, HeaderInputsRowsAndTotals)
{
    const GrowthInputs in = Inputs(0, 100, 0, 20, 0, 3);
    const Report report = PrintGrowthTable("My header", in, CalculateGrowth(in), "$", PrinterFont::Standard);
    ASSERT_EQ(report.pages().size(), 1u);
    const auto& lines = report.pages()[0];
    // Index 27, the totals line, is the highest one used below.
    ASSERT_GE(lines.size(), 28u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], " My header");
    EXPECT_EQ(lines[3], std::string(24, ' ') + "Investment Growth Calculation");
    // Label and padding together take 51 characters, and the figure is right-aligned in the next
    // 14. An amount below one prints without a leading zero, so zero is "$.00".
    EXPECT_EQ(lines[6], " Amount of Lump Sum Invested at Start" + std::string(14, ' ') + "          $.00");
    EXPECT_EQ(lines[8], " Annual Amount Invested each Year" + std::string(18, ' ') + "       $100.00");
    // The percent sign stands after the 14 characters of the figure, so the digits still line up
    // with those of the amounts above.
    EXPECT_EQ(lines[10], " Increase the annual Investment Rate by" + std::string(12, ' ') + "           .00%");
    EXPECT_EQ(lines[12], " Annual Interest/Growth Rate(%)" + std::string(20, ' ') + "         20.00%");
    EXPECT_EQ(lines[14], " Time in Years" + std::string(37, ' ') + "             3");
    EXPECT_EQ(lines[19], " Year        Annual Investment      Interest/Growth         Current Value");
    EXPECT_EQ(lines[20], " " + std::string(72, '_'));
    // Year and gap take 4 + 12 = 16 characters, just as " Total:" and its gap take 7 + 9, which
    // keeps the totals under their columns. The rows carry no currency sign; the totals do.
    EXPECT_EQ(lines[22], "   1" + std::string(12, ' ') + "        100.00" + std::string(8, ' ') +
                             "        20.00" + std::string(9, ' ') + "       120.00");
    EXPECT_EQ(lines[24], "   3" + std::string(12, ' ') + "        100.00" + std::string(8, ' ') +
                             "        72.80" + std::string(9, ' ') + "       436.80");
    EXPECT_EQ(lines[25], " " + std::string(72, '_'));
    EXPECT_EQ(lines[27], " Total:" + std::string(9, ' ') + "       $300.00" + std::string(8, ' ') +
                             "      $136.80" + std::string(9, ' ') + "      $436.80");
}

TEST(GrowthComparisons, RowLinesAndPages)
{
    const GrowthInputs in = Inputs(0, 100, 0, 20, 0, 3);
    const auto lines = ComparisonPrintLines(in, CalculateGrowth(in), "$");
    ASSERT_EQ(lines.size(), 3u);
    // The columns are years, lump sum, annual amount, growth rate, yearly increase, inflation,
    // total invested and final value. The final value is the one amount printed without the
    // currency sign.
    EXPECT_EQ(lines[0], "  3        $.00     $100.00  20.00%    .00%    .00%      $300.00        436.80");
    EXPECT_EQ(lines[1], " " + std::string(77, '_'));
    EXPECT_EQ(lines[2], "");

    struct Case { int rows; size_t page1Rows; size_t page2Rows; size_t printedPages; };
    // The first page takes 15 rows, so row 16 is the first to need a second one: 22 rows split
    // into 15 and 7. An empty second page is not printed.
    const Case cases[] = {{1, 1, 0, 1}, {15, 15, 0, 1}, {16, 15, 1, 2}, {22, 15, 7, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        ComparisonPages pages;
        for (int r = 1; r <= c.rows; ++r)
            pages.add(r, lines);
        // A row brings three lines with it, the figures, a ruled line and a blank, hence the
        // factor 3.
        EXPECT_EQ(pages.page1.size(), 3 * c.page1Rows);
        EXPECT_EQ(pages.page2.size(), 3 * c.page2Rows);
        const Report report = PrintGrowthComparisons("H", pages, PrinterFont::Standard);
        ASSERT_EQ(report.pages().size(), c.printedPages);
        const auto& first = report.pages()[0];
        EXPECT_EQ(first[3], std::string(29, ' ') + "Investment Growth Comparisons");
        EXPECT_EQ(first[6], " Year Lump Sum   Annual     Interest Salary   Inflation   Total       Current");
        EXPECT_EQ(first[9], "");
        EXPECT_EQ(first[10], lines[0]);
        if (c.printedPages == 2) {
            const auto& second = report.pages()[1];
            ASSERT_GE(second.size(), 4u);
            EXPECT_EQ(second[0], "");
            // The second page starts its rows at index 3 instead of 10.
            EXPECT_EQ(second[3], lines[0]);
        }
    }
}

// Lump sum, annual amount, rate and years around the widths of the printed fields.
std::vector<GrowthInputs> WideFigureCases()
{
    std::vector<GrowthInputs> cases;
    for (double amount : printed::BoundaryAmounts()) {
        cases.push_back(Inputs(amount, 0, 0, 0, 0, 2));
        // The annual amount is paid in three times, so this bound keeps the total invested below
        // 3e12.
        if (amount < 1e12)
            cases.push_back(Inputs(0, amount, 0, 0, 0, 3));
    }
    cases.push_back(Inputs(0, 1000, 0, 20, 0, 50));        // a final value of 54,596,629.00
    cases.push_back(Inputs(1e9, 100000000, 0, 20, 0, 50)); // growth figures of 13 digits
    cases.push_back(Inputs(5000, 1000, 1000, 1000, 0, 4)); // rates of 1,000%
    // Inflation of -99.99% multiplies the value by 1.9999 a year, so a lump sum that needs six
    // digits before the point ends near 799,880 although nothing was paid in and no growth was
    // earned.
    cases.push_back(Inputs(99999.99, 0, 0, 0, -99.99, 3));
    return cases;
}

TEST(GrowthPrintout, EveryFigureReadsBackAtEveryWidth)
{
    // The number beside a label is an index into the elements array below, not the position of the
    // line on the page. The printed order differs from the array's: the increase is element 6 but
    // stands third.
    const std::pair<const char*, int> block[] = {
        {" Amount of Lump Sum Invested at Start", 1}, {" Annual Amount Invested each Year", 2},
        {" Increase the annual Investment Rate by", 6}, {" Annual Interest/Growth Rate(%)", 3},
        {" Time in Years", 4}, {" Adjust Current Value for Annual Inflation Rate(%)", 5},
    };
    for (const GrowthInputs& in : WideFigureCases()) {
        const GrowthResult r = CalculateGrowth(in);
        // Element 0 only fills the place, because the indexes in block start at 1.
        const double elements[] = {0, in.LumpSum.toDouble(), in.Annual.toDouble(), in.Rate.toDouble(),
                                   in.Years.toDouble(), in.Inflation.toDouble(), in.Increase.toDouble()};
        for (const std::string& currency : printed::TestCurrencies()) {
            for (const PrinterFont font : {PrinterFont::Standard, PrinterFont::Courier}) {
                SCOPED_TRACE(::testing::Message() << currency << " lump " << elements[1] << " annual " << elements[2]
                                                  << " rate " << elements[3] << " font " << static_cast<int>(font));
                const Report report = PrintGrowthTable("H", in, r, currency, font);
                size_t labels = 0;
                std::vector<std::string> rows;
                std::string totals;
                for (const auto& page : report.pages()) {
                    for (const std::string& line : page) {
                        for (const auto& [label, element] : block) {
                            if (line.rfind(label, 0) == 0) {
                                ++labels;
                                // Just the text after the label is read, so nothing in the label
                                // can be taken for a figure.
                                printed::ExpectFigures(line.substr(std::string(label).size()), currency, {elements[element]});
                            }
                        }
                        // The totals line has to be tested first. A table row then has the last
                        // digit of its year in column 3 and nothing but blanks before the year;
                        // the page number is no row because its text starts at column 39.
                        if (line.rfind(" Total:", 0) == 0)
                            totals = line;
                        else if (line.size() > 4 && line.find_first_not_of(' ') < 4 && std::isdigit(static_cast<unsigned char>(line[3])))
                            rows.push_back(line);
                    }
                }
                // There are six labels, so a lost input line and one printed twice would both
                // change this count.
                EXPECT_EQ(labels, 6u);
                ASSERT_EQ(rows.size(), r.rows.size());
                for (size_t y = 0; y < rows.size(); ++y) {
                    const GrowthRow& row = r.rows[y];
                    printed::ExpectFigures(rows[y], currency, {double(row.year), row.invested, row.growth, row.value});
                }
                printed::ExpectFigures(totals, currency, {r.totals.invested, r.totals.growth, r.totals.value});
            }
        }
    }
}

TEST(GrowthComparisons, EveryFigureReadsBackAtEveryWidth)
{
    for (const std::string& currency : printed::TestCurrencies()) {
        SCOPED_TRACE(currency);
        ComparisonPages pages;
        std::vector<std::vector<double>> expected;
        for (const GrowthInputs& in : WideFigureCases()) {
            const GrowthResult r = CalculateGrowth(in);
            // Row numbers start at 1 and follow the rows already stored, so expected[i] belongs to
            // row i + 1. Cases beyond MaxComparisonRows are left out.
            const int row = static_cast<int>(expected.size()) + 1;
            if (row > MaxComparisonRows)
                break;
            pages.add(row, ComparisonPrintLines(in, r, currency));
            expected.push_back({double(r.years), in.LumpSum.toDouble(), in.Annual.toDouble(), in.Rate.toDouble(),
                                in.Increase.toDouble(), in.Inflation.toDouble(), r.totalInvested(), r.finalValue()});
        }
        // More than 15 rows guarantee that the second page is filled and read back too.
        ASSERT_GT(expected.size(), 15u);
        const Report report = PrintGrowthComparisons("H", pages, PrinterFont::Standard);
        std::vector<std::string> rows;
        for (const auto& page : report.pages())
            for (const std::string& line : page)
                if (line.size() > 3 && std::isdigit(static_cast<unsigned char>(line[2])))
                    rows.push_back(line);
        ASSERT_EQ(rows.size(), expected.size());
        for (size_t i = 0; i < rows.size(); ++i)
            printed::ExpectFigures(rows[i], currency, expected[i]);
    }
}

TEST(YearlyAmount, PeriodsAndRates)
{
    struct Case { double deposit, rate; int periods; std::optional<double> result; };
    // A deposit earns simple interest from the start of its period to the end of the year. 100
    // four times a year at 12% earns 3% a quarter for 4 + 3 + 2 + 1 quarters, which is 30, so the
    // result is 430. The sum is rounded to cents: 0.12065 becomes 0.12. A rate of 0 gives no
    // result at all.
    const Case cases[] = {
        {10, 12, 12, 127.80},
        {100, 12, 4, 430.00},
        {100, 12, 2, 218.00},
        {100, 0, 12, std::nullopt},
        {0.01, 1, 12, 0.12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deposit << " at " << c.rate << " x" << c.periods);
        const auto r = YearlyAmount(C(c.deposit), C(c.rate), c.periods);
        ASSERT_EQ(r.has_value(), c.result.has_value());
        // Where no result is expected both sides are empty, and there is nothing to dereference.
        if (r) {
            EXPECT_DOUBLE_EQ(*r, *c.result);
        }
    }
}
