// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan_401k.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/number_format.h"
#include "printed_figures.h"

using namespace kestrova;

namespace {

// Rounds to four decimals and throws CalcError outside the money range, so test inputs must stay
// inside it.
Currency C(double v) { return Currency::fromDouble(v); }

// Fills Plan401kInputs by position. The values are all Currency, so two swapped arguments would
// still compile; keep the order in step with the struct. Rates are given in percent, 5 meaning 5%.
Plan401kInputs Inputs(double balance, double salary, double contribution, double company, double raise,
                      double ret, double inflation, double years)
{
    return {C(balance), C(salary), C(contribution), C(company), C(raise), C(ret), C(inflation), C(years)};
}

// Rounds to two decimals for comparison as text, so tiny differences in the doubles do not matter.
std::string Cents(double v) { return FormatNumber(v, "####,,##0.00"); }

// Returns the number of the message the calculation fails with, or 0 when it succeeds.
int MessageOf(const Plan401kInputs& in)
{
    try {
        Calculate401k(in);
    } catch (const CalcError& e) {
        return MessageNumber(e.message);
    }
    return 0;
}

} // namespace

// A year's contributions earn the full year's return. With the defaults, 9% of 50,000 is 4,500,
// growth is 450 and the value 4,950; in year 2 growth is 10% of 4,950 + 4,680, or 963. Inflation
// then reduces the sum: 10,000 + 4,500 + 1,450 = 15,950, less 3%, is 15,471.50.
TEST(Plan401k, ProjectionRowsAndTotals)
{
    // Expected figures for one year, as printed text. A case may list selected years, since year
    // picks the row to compare.
    struct Row { int year; const char* salary; const char* contribution; const char* growth; const char* value; };
    struct Case {
        const char* name;
        Plan401kInputs in;
        std::vector<Row> rows;
        int years;
        // The contribution total includes the starting balance: 10,000 + 14,047.20 = 24,047.20.
        // Growth is the final value less that, 28,135.56 - 24,047.20 = 4,088.36, so it is net of
        // inflation and differs from the sum of the rows' growth.
        Row totals; // salary unused
    };
    const Case cases[] = {
        {"defaults", Plan401kInputs{},
         {{1, "50,000.00", "4,500.00", "450.00", "4,950.00"}, {2, "52,000.00", "4,680.00", "963.00", "10,593.00"},
          {3, "54,080.00", "4,867.20", "1,546.02", "17,006.22"},
          {25, "128,165.21", "11,534.87", "61,266.52", "673,931.75"}},
         25, {25, "", "187,406.58", "486,525.16", "673,931.75"}},
        {"a balance with inflation: values in today's money, the balance in the total", Inputs(10000, 50000, 5, 4, 4, 10, 3, 3),
         {{1, "50,000.00", "4,500.00", "1,450.00", "15,471.50"}, {2, "52,000.00", "4,680.00", "2,015.15", "21,501.65"},
          {3, "54,080.00", "4,867.20", "2,636.89", "28,135.56"}},
         3, {3, "", "24,047.20", "4,088.36", "28,135.56"}},
        {"inflation above the return: the growth total is negative", Inputs(0, 50000, 5, 4, 4, 2, 5, 5),
         {{5, "58,492.93", "5,264.36", "459.30", "22,253.06"}}, 5, {5, "", "24,373.45", "-2,120.39", "22,253.06"}},
        {"0 years: no rows, year 1 in the totals", Inputs(0, 50000, 5, 4, 4, 10, 0, 0), {}, 0,
         {0, "", "4,500.00", "450.00", "4,950.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Plan401kResult r = Calculate401k(c.in);
        // Must stop the test on a mismatch, because the rows are indexed by year below.
        ASSERT_EQ(static_cast<int>(r.rows.size()), c.years);
        for (const Row& e : c.rows) {
            SCOPED_TRACE(e.year);
            const Plan401kRow& row = r.rows[e.year - 1];
            EXPECT_EQ(row.year, e.year);
            EXPECT_EQ(Cents(row.salary), e.salary);
            EXPECT_EQ(Cents(row.contribution), e.contribution);
            EXPECT_EQ(Cents(row.growth), e.growth);
            EXPECT_EQ(Cents(row.value), e.value);
        }
        EXPECT_EQ(r.totals.year, c.totals.year);
        EXPECT_EQ(Cents(r.totals.contribution), c.totals.contribution);
        EXPECT_EQ(Cents(r.totals.growth), c.totals.growth);
        EXPECT_EQ(Cents(r.totals.value), c.totals.value);
    }
}

// Uses the defaults because they have no inflation; with inflation a row's value is less than the
// sum of its parts. The previous value starts at 0 since the default balance is zero.
TEST(Plan401k, EveryRowAddsUpAndTheBalanceRowNeedsMoreThanOne)
{
    const Plan401kResult r = Calculate401k({});
    double previous = 0;
    for (const Plan401kRow& row : r.rows) {
        SCOPED_TRACE(row.year);
        EXPECT_NEAR(row.value, previous + row.contribution + row.growth, 1e-6);
        previous = row.value;
    }
    EXPECT_NEAR(r.totals.contribution + r.totals.growth, r.totals.value, 1e-6);
    EXPECT_FALSE(r.balanceRow());
    // A balance of exactly 1 gets no row of its own, while 1.01 does.
    EXPECT_FALSE(Calculate401k(Inputs(1, 50000, 5, 4, 4, 10, 0, 2)).balanceRow());
    EXPECT_TRUE(Calculate401k(Inputs(1.01, 50000, 5, 4, 4, 10, 0, 2)).balanceRow());
}

// Pins the limits from both sides: 50 years pass and 51 give message 4. Amounts that outgrow
// Currency during the projection give message 3, as does a negative term.
TEST(Plan401k, FailuresCarryTheirMessage)
{
    struct Case { const char* name; Plan401kInputs in; int message; };
    const Case cases[] = {
        {"51 years", Inputs(0, 50000, 5, 4, 4, 10, 0, 51), 4},
        {"50 years pass", Inputs(0, 50000, 5, 4, 4, 10, 0, 50), 0},
        {"the largest rates grow past what money holds", Inputs(0, 9e14, 999.99, 999.99, 999.99, 999.99, 0, 50), 3},
        {"the largest salary for one year", Inputs(0, 9e14, 5, 4, 0, 0, 0, 1), 0},
        {"a negative term", Inputs(0, 50000, 5, 4, 4, 10, 0, -2), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf(c.in), c.message);
    }
}

// The blocks of blanks are written out as counts, so that a shifted column shows up as a failure.
TEST(Plan401kPrintout, InputBlockBalanceRowsAndTotals)
{
    const Plan401kInputs in = Inputs(10000, 50000, 5, 4, 4, 10, 3, 2);
    const Report report = Print401k("H", in, Calculate401k(in), "$", PrinterFont::Standard);
    ASSERT_EQ(report.pages().size(), 1u);
    const auto& lines = report.pages()[0];
    // The lines are indexed up to 31 below, so the count has to be right before any is read.
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[3], std::string(24, ' ') + "Investment Growth - 401K Plan");
    EXPECT_EQ(lines[6], " Current balance in your 401K account" + std::string(14, ' ') + "    $10,000.00");
    EXPECT_EQ(lines[8], " Your current annual salary" + std::string(24, ' ') + "    $50,000.00");
    EXPECT_EQ(lines[10], " Your annual 401K rate of contribution" + std::string(14, ' ') + "          5.00%");
    EXPECT_EQ(lines[18], " Estimated rate of annual inflation" + std::string(17, ' ') + "          3.00%");
    EXPECT_EQ(lines[20], " The number of years to retirement" + std::string(17, ' ') + "             2");
    EXPECT_EQ(lines[23], "  Year   Annual Salary   Contributions   Interest/Growth    Current Value");
    EXPECT_EQ(lines[24], "  " + std::string(71, '_'));
    // The starting balance stands alone in the value column above year 1, and is present because
    // it is more than 1.
    EXPECT_EQ(lines[26], std::string(60, ' ') + "    10,000.00");
    EXPECT_EQ(lines[27], "   1" + std::string(5, ' ') + "   50,000.00" + std::string(3, ' ') + "      4,500.00" +
                             std::string(5, ' ') + "     1,450.00" + std::string(4, ' ') + "    15,471.50");
    EXPECT_EQ(lines[29], "  " + std::string(71, '_'));
    // The totals carry the currency symbol, unlike the yearly rows. Contributions are 10,000 +
    // 4,500 + 4,680 = 19,180, and growth is 21,501.65 - 19,180 = 2,321.65.
    EXPECT_EQ(lines[31], " Total:" + std::string(17, ' ') + "    $19,180.00" + std::string(5, ' ') +
                             "    $2,321.65" + std::string(4, ' ') + "   $21,501.65");
}

// With the standard font the first page ends at a count of 53, from 26 + 27 years, or 27 + 26 when
// a balance row takes a line. Courier reaches 58, from 26 + 32.
TEST(Plan401kPrintout, PagesBreakAfterTheCountedLines)
{
    // The counter stands at 26 (27 with a balance row) before the first year.
    struct Case { double balance; PrinterFont font; int lastYearOnPage1; };
    for (const Case& c : {Case{0, PrinterFont::Standard, 27}, Case{0, PrinterFont::Courier, 32}, Case{5000, PrinterFont::Standard, 26}}) {
        SCOPED_TRACE(c.lastYearOnPage1);
        // Fifty years are too many for one page with either font, yet fit on two.
        const Plan401kInputs in = Inputs(c.balance, 50000, 5, 4, 4, 10, 0, 50);
        const Report report = Print401k("", in, Calculate401k(in), "$", c.font);
        ASSERT_EQ(report.pages().size(), 2u);
        const auto& first = report.pages()[0];
        EXPECT_EQ(first.back(), std::string(39, ' ') + "Page 1");
        // The last year stands four lines from the end of the page, the final line being the page
        // number. The year is right-justified in the three columns after the leading blank, and
        // stoi skips any padding.
        EXPECT_EQ(std::stoi(first[first.size() - 4].substr(1, 3)), c.lastYearOnPage1);
    }
}

// Prints boundary amounts with several currencies and compares the figures found in the text with
// the calculated values, so a cut or merged figure shows.
TEST(Plan401kPrintout, EveryFigureReadsBackAtEveryWidth)
{
    for (double amount : printed::BoundaryAmounts()) {
        // The first set grows for 50 years and may overflow. The second has no salary and no
        // rates, so its balance stays flat and large amounts still reach the printout.
        for (const Plan401kInputs& in : {Inputs(amount, amount, 5, 4, 4, 10, 3, 50), Inputs(amount, 0, 0, 0, 0, 0, 0, 3)}) {
            Plan401kResult r;
            try {
                r = Calculate401k(in);
            } catch (const CalcError& e) {
                // Overflow is an accepted outcome for large amounts, but it must carry message 3;
                // there is then nothing to print.
                EXPECT_EQ(MessageNumber(e.message), 3);
                continue;
            }
            for (const std::string& currency : printed::TestCurrencies()) {
                SCOPED_TRACE(::testing::Message() << currency << " amount " << amount);
                const Report report = Print401k("H", in, r, currency, PrinterFont::Standard);
                std::vector<std::string> rows;
                std::string totals;
                std::string balance;
                for (const auto& page : report.pages())
                    for (const std::string& line : page) {
                        // Sorts the lines by how they begin. The label is exactly 37 characters
                        // long, and cutting it keeps the digits of "401K" away from the amount. A
                        // yearly row has the last digit of its year at index 3. The balance row is
                        // the first line with 40 leading blanks; the page number has 39 and does
                        // not match.
                        if (line.rfind(" Current balance", 0) == 0)
                            printed::ExpectFigures(line.substr(37), currency, {amount});
                        else if (line.rfind(" Your current annual salary", 0) == 0)
                            printed::ExpectFigures(line.substr(27), currency, {in.Salary.toDouble()});
                        else if (line.rfind(" Total:", 0) == 0)
                            totals = line;
                        else if (line.size() > 4 && std::isdigit(static_cast<unsigned char>(line[3])))
                            rows.push_back(line);
                        else if (line.rfind(std::string(40, ' '), 0) == 0 && balance.empty())
                            balance = line;
                    }
                // Rows are gathered across all pages, so a year lost or repeated at a page break
                // is caught here, before the two lists are indexed together.
                ASSERT_EQ(rows.size(), r.rows.size());
                for (size_t y = 0; y < rows.size(); ++y) {
                    const Plan401kRow& row = r.rows[y];
                    printed::ExpectFigures(rows[y], currency,
                                           {double(row.year), row.salary, row.contribution, row.growth, row.value});
                }
                printed::ExpectFigures(totals, currency, {r.totals.contribution, r.totals.growth, r.totals.value});
                // The balance line is checked just when the result calls for one, since small
                // balances print none.
                if (r.balanceRow())
                    printed::ExpectFigures(balance, currency, {r.balance});
            }
        }
    }
}
