// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/retirement_income.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "printed_figures.h"

using namespace kestrova;

namespace {

// Checks the yearly retirement plan, from the calculation to its printed report, for two ways of
// taking income: a percentage of the value or a fixed monthly amount. The small builders below
// turn plain doubles into inputs, which go through CalculateRetirement, and the resulting rows and
// totals are compared as formatted text or with a small tolerance. The printout tests hand the
// same inputs and result on to PrintRetirement and look at its pages line by line. Failures arrive
// as a thrown CalcError, so a test that expects one catches it and compares its message number.
Currency C(double v) { return Currency::fromDouble(v); }

RetirementInputs Percentage(double capital, double rate, double withdrawn, double years)
{
    return {Withdrawal::Percentage, C(capital), C(rate), C(withdrawn), C(years)};
}

// The last field, the years, is filled with 20 only because the struct needs a value; a
// fixed-amount plan runs until the capital is gone or 50 years have passed, as the cases with 17
// and 50 rows show.
RetirementInputs Fixed(double capital, double rate, double monthly)
{
    return {Withdrawal::FixedAmount, C(capital), C(rate), C(monthly), C(20)};
}

// This pattern keeps a zero before the decimal point, so an empty value reads "0.00" here, while
// the printed report shows the same value as ".00".
std::string Cents(double v) { return FormatNumber(v, "####,,##0.00"); }

// Turns the thrown error into a number that a table can hold. The result 0 stands for a
// calculation that finished, so a passing case and a failing one fit in the same column. An
// exception of another type is not caught and fails the test.
int MessageOf(const RetirementInputs& in)
{
    try {
        CalculateRetirement(in);
    } catch (const CalcError& e) {
        return MessageNumber(e.message);
    }
    return 0;
}

struct Row { int year; const char* growth; const char* income; const char* value; };

// The formatted figure is a std::string, so comparing it with the const char* of the expected row
// compares characters and not pointers. Comparing text also hides the half tenth of a cent that
// the figures carry.
void ExpectRow(const RetirementRow& row, const Row& e)
{
    SCOPED_TRACE(e.year);
    EXPECT_EQ(row.year, e.year);
    EXPECT_EQ(Cents(row.growth), e.growth);
    EXPECT_EQ(Cents(row.income), e.income);
    EXPECT_EQ(Cents(row.value), e.value);
}

} // namespace

// In a percentage plan both growth and income are taken from the value at the start of the year:
// 100,000 grows by 20,000 and pays 15,000, which leaves 105,000, and year 2 then works from that.
// In a fixed plan the final year pays out what is left: 8,668.45 plus growth of 341.80 gives the
// 9,010.25 of year 17. The value in the totals row is the closing value, not a sum.
TEST(Retirement, YearRowsAndTotalsOfBothChoices)
{
    struct Case {
        const char* name;
        RetirementInputs in;
        std::vector<Row> rows; // {year, ...}: compared with that year's row
        int years;
        Row totals;
    };
    const Case cases[] = {
        {"percentage, the help example: income and value rise by 5% a year, cut to cents",
         Percentage(100000, 20, 15, 25),
         {{1, "20,000.00", "15,000.00", "105,000.00"}, {2, "21,000.00", "15,750.00", "110,250.00"},
          {3, "22,050.00", "16,537.50", "115,762.50"}, {4, "23,152.50", "17,364.37", "121,550.62"},
          {25, "64,501.97", "48,376.47", "338,635.34"}},
         25, {25, "954,541.73", "715,906.19", "338,635.34"}},
        {"percentage defaults", Percentage(500000, 10, 8, 20),
         {{1, "50,000.00", "40,000.00", "510,000.00"}, {20, "72,840.55", "58,272.44", "742,973.62"}},
         20, {20, "1,214,868.45", "971,894.68", "742,973.62"}},
        {"percentage with 0 years: no rows, a totals row of zeros", Percentage(100000, 20, 15, 0), {}, 0,
         {0, "0.00", "0.00", "0.00"}},
        {"fixed, the help example: the capital is gone in year 17", Fixed(100000, 10, 1000),
         {{1, "9,459.47", "12,000.00", "97,459.47"}, {16, "1,387.55", "12,000.00", "8,668.45"},
          {17, "341.80", "9,010.25", "0.00"}},
         17, {17, "101,010.25", "201,010.25", "0.00"}},
        {"fixed, growth keeps up: 50 years and no final year", Fixed(100000, 10, 500),
         {{1, "9,729.73", "6,000.00", "103,729.73"}, {50, "404,033.74", "6,000.00", "4,441,072.83"}},
         50, {50, "4,641,072.83", "300,000.00", "4,441,072.83"}},
        {"fixed, a year-end value of exactly twelve amounts ends in a final year", Fixed(24000, 0, 1000),
         {{1, "0.00", "12,000.00", "12,000.00"}, {2, "0.00", "12,000.00", "0.00"}},
         2, {2, "0.00", "24,000.00", "0.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RetirementResult r = CalculateRetirement(c.in);
        // This has to be an assertion that stops the test, because the loop below uses the
        // expected years as indexes, and a shorter result would be read past its end.
        ASSERT_EQ(r.years(), c.years);
        // Years count from 1 and the rows from 0, hence the year less one. Only chosen years are
        // listed, so a case can check year 25 without spelling out the years before it.
        for (const Row& e : c.rows)
            ExpectRow(r.rows[e.year - 1], e);
        EXPECT_EQ(r.totals.year, c.totals.year);
        EXPECT_EQ(Cents(r.totals.growth), c.totals.growth);
        EXPECT_EQ(Cents(r.totals.income), c.totals.income);
        EXPECT_EQ(Cents(r.totals.value), c.totals.value);
    }
}

TEST(Retirement, CentsAreCutAndIncomeKeepsItsHalfTenth)
{
    const RetirementResult r = CalculateRetirement(Percentage(100000, 20, 15, 5));
    // Multiplying by 100 turns the added 0.0005 into 0.05 of a cent, which is the fraction
    // expected after the whole cents are taken off.
    for (const RetirementRow& row : r.rows) {
        SCOPED_TRACE(row.year);
        // Cut to whole cents, then 0.0005 added.
        EXPECT_NEAR(row.income * 100 - std::floor(row.income * 100), 0.05, 1e-6);
        EXPECT_NEAR(row.value * 100 - std::floor(row.value * 100), 0.05, 1e-6);
    }
    // 121,550.625 is cut, not rounded.
    EXPECT_NEAR(r.rows[3].value, 121550.6205, 1e-9);
}

TEST(Retirement, FixedAmountCapitalGoneYearAndTotals)
{
    // The year-by-year loop below leaves out the first row, which has no row before it, and the
    // last one, where less than the full 12,000 is withdrawn and the equation would not hold.
    const RetirementResult r = CalculateRetirement(Fixed(100000, 10, 1000));
    EXPECT_TRUE(r.capitalGone);
    const RetirementRow& last = r.rows.back();
    EXPECT_LT(last.income, 12000);
    // An exact comparison: the closing value is a true zero, without the half tenth of a cent that
    // a percentage plan adds to its values.
    EXPECT_EQ(last.value, 0);
    // Year by year the value falls by the withdrawals less the growth.
    for (size_t i = 1; i + 1 < r.rows.size(); ++i)
        EXPECT_NEAR(r.rows[i - 1].value + r.rows[i].growth - 12000, r.rows[i].value, 0.01);
    // Once the capital is gone, everything put in or earned has been paid out: 100,000 +
    // 101,010.25 = 201,010.25.
    EXPECT_NEAR(r.totals.income, 100000 + r.totals.growth, 0.01);
    // At 500 a month only 6,000 leaves in a year while the first year alone earns 9,729.73, so the
    // capital keeps growing and the flag must stay off.
    EXPECT_FALSE(CalculateRetirement(Fixed(100000, 10, 500)).capitalGone);
}

// The cases come in pairs around a limit: 50 years pass and 51 do not, and twelve payments of
// 1,000 may use up a capital of 12,000 but not one of 10,000. With 100% withdrawn, the income of
// year 1 comes to 100,000.0005, just above the 100,000 it is taken from.
TEST(Retirement, FailuresCarryTheirMessage)
{
    struct Case { const char* name; RetirementInputs in; int message; };
    const Case cases[] = {
        {"percentage, 51 years", Percentage(100000, 20, 15, 51), 4},
        {"percentage, 50 years pass", Percentage(100000, 20, 15, 50), 0},
        {"percentage, 101% withdrawn", Percentage(100000, 20, 101, 5), 7},
        {"percentage, 100% withdrawn exceeds the value by the half tenth added", Percentage(100000, 20, 100, 5), 7},
        {"percentage, 99.99% withdrawn passes", Percentage(100000, 20, 99.99, 5), 0},
        {"percentage, the largest rate grows past what money holds", Percentage(9e14, 999.99, 0, 50), 3},
        {"fixed, withdrawals above the capital", Fixed(10000, 10, 1000), 7},
        {"fixed, capital 0 and amount 0 divide 0 by 0", Fixed(0, 10, 0), 3},
        {"fixed, withdrawals equal to the capital pass", Fixed(12000, 0, 1000), 0},
        {"fixed, the largest rate grows past what money holds", Fixed(100000, 999.99, 1000), 3},
        {"fixed, years are not read", {Withdrawal::FixedAmount, C(100000), C(10), C(1000), C(99)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf(c.in), c.message);
    }
}

// Changing the choice resets the capital and the withdrawal and keeps the rate. The years survive
// the change to the fixed amount but go back to 20 on the return, so switching there and back does
// not restore what was typed: 250,000, 9 and 30 are lost.
TEST(Retirement, EachChoiceSetsItsDefaults)
{
    RetirementInputs typed = Percentage(250000, 12.5, 9, 30);
    const RetirementInputs fixed = RetirementDefaults(Withdrawal::FixedAmount, typed);
    EXPECT_EQ(fixed, (RetirementInputs{Withdrawal::FixedAmount, C(100000), C(12.5), C(1000), C(30)}));
    const RetirementInputs back = RetirementDefaults(Withdrawal::Percentage, fixed);
    EXPECT_EQ(back, (RetirementInputs{Withdrawal::Percentage, C(100000), C(12.5), C(8), C(20)}));
}

TEST(RetirementPrintout, BothChoicesBlockRowsAndTotals)
{
    {
        const RetirementInputs in = Percentage(100000, 20, 15, 2);
        const Report report = PrintRetirement("H", in, CalculateRetirement(in), "$", PrinterFont::Standard);
        const auto& lines = report.pages().at(0);
        // With two years the rows stand at indexes 18 and 19, the rule at 20 and the totals at 22,
        // so 23 lines are expected. The assertion stops the test before any of these indexes is
        // used.
        ASSERT_EQ(lines.size(), 23u);
        EXPECT_EQ(lines[3], std::string(26, ' ') + "Retirement Income Calculation");
        EXPECT_EQ(lines[6], " Current Value of your Investments on Retirement" + std::string(2, ' ') + "   $100,000.00");
        EXPECT_EQ(lines[8], " Annual Interest/Growth Rate (%)" + std::string(19, ' ') + "        20.00%");
        EXPECT_EQ(lines[10], " Annual Income Withdrawn as a (%) of Current Value " + std::string("        15.00%"));
        EXPECT_EQ(lines[12], " Time in Years" + std::string(36, ' ') + "             2");
        EXPECT_EQ(lines[15], " Year         Interest/Growth         Annual Income         Current Value");
        EXPECT_EQ(lines[16], " " + std::string(72, '_'));
        EXPECT_EQ(lines[18], "   1" + std::string(12, ' ') + "    20,000.00" + std::string(9, ' ') +
                                 "     15,000.00" + std::string(8, ' ') + "   105,000.00");
        EXPECT_EQ(lines[20], " " + std::string(72, '_'));
        EXPECT_EQ(lines[22], " Total:" + std::string(9, ' ') + "   $41,000.00" + std::string(9, ' ') +
                                 "    $30,750.00" + std::string(8, ' ') + "  $110,250.00");
    }
    {
        const RetirementInputs in = Fixed(100000, 10, 1000);
        const Report report = PrintRetirement("H", in, CalculateRetirement(in), "$", PrinterFont::Standard);
        const auto& lines = report.pages().at(0);
        // The fixed block has no line for the years, so all that follows stands two lines higher
        // than in the percentage block: the headings move from 15 to 13 and the first row from 18
        // to 16. Year 17 is then at 16 + 16 = 32.
        EXPECT_EQ(lines[10], " Monthly Amount of Cash Withdrawn" + std::string(17, ' ') + "     $1,000.00");
        EXPECT_EQ(lines[13], " Year         Interest/Growth         Annual Income         Current Value");
        EXPECT_EQ(lines[16], "   1" + std::string(12, ' ') + "     9,459.47" + std::string(9, ' ') +
                                 "     12,000.00" + std::string(8, ' ') + "    97,459.47");
        EXPECT_EQ(lines[32], "  17" + std::string(12, ' ') + "       341.80" + std::string(9, ' ') +
                                 "      9,010.25" + std::string(8, ' ') + "          .00");
        EXPECT_EQ(lines[35], " Total:" + std::string(9, ' ') + "  $101,010.25" + std::string(9, ' ') +
                                 "   $201,010.25" + std::string(8, ' ') + "         $.00");
    }
}

TEST(RetirementPrintout, PagesBreakTwoLinesEarly)
{
    // The counter stands two above the lines printed: 20 ("Percentage"), 18 ("Fixed Amount").
    struct Case { RetirementInputs in; PrinterFont font; int lastYearOnPage1; };
    const Case cases[] = {
        {Percentage(100000, 20, 15, 50), PrinterFont::Standard, 33},
        {Percentage(100000, 20, 15, 50), PrinterFont::Courier, 38},
        {Fixed(100000, 10, 500), PrinterFont::Standard, 35},
        {Fixed(100000, 10, 500), PrinterFont::Courier, 40},
    };
    // Adding the last year to the counter's start gives the same sum for both choices: 20 + 33 and
    // 18 + 35 make 53 in the standard font, 20 + 38 and 18 + 40 make 58 in Courier.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastYearOnPage1);
        const Report report = PrintRetirement("", c.in, CalculateRetirement(c.in), "$", c.font);
        ASSERT_EQ(report.pages().size(), 2u);
        const auto& first = report.pages()[0];
        EXPECT_EQ(first.back(), std::string(39, ' ') + "Page 1");
        // The last row of the page stands three lines above the page number. The year is
        // right-aligned in its column, and stoi skips the blanks in front of it.
        EXPECT_EQ(std::stoi(first[first.size() - 4].substr(1, 3)), c.lastYearOnPage1);
    }
}

TEST(RetirementPrintout, EveryFigureReadsBackAtEveryWidth)
{
    for (double capital : printed::BoundaryAmounts()) {
        // The three plans push the columns in different directions: one is drained almost entirely
        // in its first year, one grows about elevenfold a year, and one has no growth and pays
        // about its whole capital in a year.
        const RetirementInputs cases[] = {Percentage(capital, 0.01, 99.99, 50), Fixed(capital, 999.99, 0.01),
                                          Fixed(capital, 0, capital / 12)};
        for (const RetirementInputs& in : cases) {
            RetirementResult r;
            try {
                r = CalculateRetirement(in);
            } catch (const CalcError& e) {
                // Some amounts outgrow what money can hold, and that is the one failure accepted
                // here; a different message fails the test. There is no result to print then, so
                // the case is skipped.
                EXPECT_EQ(MessageNumber(e.message), 3);
                continue;
            }
            for (const std::string& currency : printed::TestCurrencies()) {
                SCOPED_TRACE(::testing::Message() << currency << " capital " << capital);
                const Report report = PrintRetirement("H", in, r, currency, PrinterFont::Courier);
                std::vector<std::string> rows;
                std::string totals;
                for (const auto& page : report.pages())
                    for (const std::string& line : page) {
                        // Lines are recognised by their text because long plans run over to
                        // further pages and their indexes shift. The label is 48 characters long,
                        // so what follows it holds just the capital. A yearly row is known by the
                        // digit at index 3, where the right-aligned year ends.
                        if (line.rfind(" Current Value of your", 0) == 0)
                            printed::ExpectFigures(line.substr(48), currency, {capital});
                        else if (line.rfind(" Total:", 0) == 0)
                            totals = line;
                        else if (line.size() > 4 && std::isdigit(static_cast<unsigned char>(line[3])))
                            rows.push_back(line);
                    }
                // Checked first, since the loop below uses one index for both lists.
                ASSERT_EQ(rows.size(), r.rows.size());
                for (size_t y = 0; y < rows.size(); ++y) {
                    const RetirementRow& row = r.rows[y];
                    printed::ExpectFigures(rows[y], currency, {double(row.year), row.growth, row.income, row.value});
                }
                printed::ExpectFigures(totals, currency, {r.totals.growth, r.totals.income, r.totals.value});
            }
        }
    }
}
