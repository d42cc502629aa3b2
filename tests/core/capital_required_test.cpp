// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/capital_required.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/number_format.h"
#include "printed_figures.h"

using namespace kestrova;

namespace {

// Checks the yearly investment needed to reach a sum of capital, first as figures and then as a
// printed report. Inputs builds the three input amounts through C, CalculateCapitalRequired
// returns a row for each year with totals, and PrintCapitalRequired lays that result out in pages.
// The calculation reports failure by throwing CalcError, which MessageOf turns into a number for
// the table of failures. The printing tests pass the same inputs to both steps, since the report
// shows the inputs above the rows.
Currency C(double v) { return Currency::fromDouble(v); }

CapitalInputs Inputs(double capital, double rate, double years)
{
    return {C(capital), C(rate), C(years)};
}

// Compares amounts as they are displayed, thousands separators included, so the expected values
// can be written as they appear on paper.
std::string Cents(double v) { return FormatNumber(v, "####,,##0.00"); }

// Returns 0 when nothing is thrown, which the failure table uses for inputs that must pass. Only
// CalcError is caught; another kind of exception leaves this function and fails the test.
int MessageOf(const CapitalInputs& in)
{
    try {
        CalculateCapitalRequired(in);
    } catch (const CalcError& e) {
        return MessageNumber(e.message);
    }
    return 0;
}

} // namespace

TEST(CapitalRequired, WorkedExamplesToTheCent)
{
    struct Row { int year; const char* invested; const char* growth; const char* value; };
    struct Case {
        const char* name;
        CapitalInputs in;
        std::vector<Row> rows; // the first rows, and the last when `last` is set
        Row last;
        Row totals;
    };
    // Each year's investment earns interest for that same year. For 231.00 at 10%, 100.00 grows to
    // 110.00, then 210.00 earns 21.00 and ends at 231.00. The totals row carries the year after
    // the last one. In the default case it shows 4,414.02 and not 25 * 176.56 = 4,414.00, because
    // the yearly amount is kept unrounded.
    const Case cases[] = {
        {"defaults: 100,000.00 in 25 years at 20%", {},
         {{1, "176.56", "35.31", "211.87"}, {2, "176.56", "77.69", "466.12"}},
         {25, "176.56", "16,666.67", "100,000.00"}, {26, "4,414.02", "95,585.98", "100,000.00"}},
        {"600.00 in 1 year at 20%", Inputs(600, 20, 1), {{1, "500.00", "100.00", "600.00"}},
         {1, "500.00", "100.00", "600.00"}, {2, "500.00", "100.00", "600.00"}},
        {"231.00 in 2 years at 10%", Inputs(231, 10, 2), {{1, "100.00", "10.00", "110.00"}},
         {2, "100.00", "21.00", "231.00"}, {3, "200.00", "31.00", "231.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CapitalResult r = CalculateCapitalRequired(c.in);
        // This must hold before the loop, which uses year - 1 as the index into the rows.
        ASSERT_EQ(static_cast<int>(r.rows.size()), c.last.year);
        std::vector<Row> expected = c.rows;
        // For a one-year case the last row is also the first, so it is simply checked twice.
        expected.push_back(c.last);
        for (const Row& e : expected) {
            SCOPED_TRACE(e.year);
            const CapitalRow& row = r.rows[e.year - 1];
            EXPECT_EQ(row.year, e.year);
            EXPECT_EQ(Cents(row.invested), e.invested);
            EXPECT_EQ(Cents(row.growth), e.growth);
            EXPECT_EQ(Cents(row.value), e.value);
        }
        EXPECT_EQ(r.totals.year, c.totals.year);
        EXPECT_EQ(Cents(r.totals.invested), c.totals.invested);
        EXPECT_EQ(Cents(r.totals.growth), c.totals.growth);
        EXPECT_EQ(Cents(r.totals.value), c.totals.value);
    }
}

TEST(CapitalRequired, FirstGrowthUnroundedLaterGrowthInCentsValueUnrounded)
{
    const CapitalResult r = CalculateCapitalRequired({});
    EXPECT_DOUBLE_EQ(r.rows[0].growth, r.annual * 0.2);
    // The first growth must really have a fraction of a cent. Otherwise the check above would pass
    // for a rounded value too.
    EXPECT_NE(r.rows[0].growth * 100, std::floor(r.rows[0].growth * 100));
    for (size_t i = 1; i < r.rows.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const CapitalRow& row = r.rows[i];
        // Rounding an amount that is already in whole cents changes nothing, so this holds only if
        // the later growth was rounded beforehand.
        EXPECT_DOUBLE_EQ(row.growth, std::floor(row.growth * 100 + 0.5) / 100);
        // The value grows by the whole growth: shown cents may differ by one from the shown growth.
        const double whole = row.value - r.rows[i - 1].value - r.annual;
        // Rounding to cents moves a figure by half a cent at most; the 1e-9 covers the error of
        // the subtractions.
        EXPECT_NEAR(whole, row.growth, 0.005 + 1e-9);
    }
}

TEST(CapitalRequired, FailuresCarryTheirMessage)
{
    struct Case { const char* name; CapitalInputs in; int message; };
    // The term is tested on both sides of its limit, with 50 years accepted and 51 refused with
    // message 4. A capital of zero is a valid question with zero as its answer, unlike a zero rate
    // or term, which would end up as a divisor. The largest amounts must get through 50 years
    // without overflowing.
    const Case cases[] = {
        {"rate 0 divides by zero", Inputs(100000, 0, 25), 3},
        {"0 years divides by zero", Inputs(100000, 20, 0), 3},
        {"51 years", Inputs(100000, 20, 51), 4},
        {"50 years pass", Inputs(100000, 20, 50), 0},
        {"capital 0 needs nothing", Inputs(0, 20, 5), 0},
        {"largest rate", Inputs(100000, 999.99, 50), 0},
        {"largest capital at the largest rate", Inputs(9e14, 999.99, 50), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MessageOf(c.in), c.message);
    }
}

TEST(CapitalRequiredPrintout, InputBlockRowsTotalsAndPageBreaks)
{
    const CapitalInputs in = Inputs(600, 20, 1);
    const Report report = PrintCapitalRequired("Head", in, CalculateCapitalRequired(in), "$", PrinterFont::Standard);
    ASSERT_EQ(report.pages().size(), 1u);
    // The fixed indices below count the blank lines too, so adding or removing a line in the
    // report shifts them all.
    const auto& lines = report.pages()[0];
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[1], " Head");
    EXPECT_EQ(lines[3], std::string(21, ' ') + "Amount of Annual Investment Required");
    EXPECT_EQ(lines[6], " Amount of Capital I want on Retirement." + std::string(11, ' ') + "       $600.00");
    // The rate's digits line up with the amount above it; the "%" stands one column further.
    EXPECT_EQ(lines[8], " Annual Interest/Growth Rate(%)." + std::string(20, ' ') + "        20.00%");
    EXPECT_EQ(lines[10], " At the end of how many Years." + std::string(21, ' ') + "             1");
    EXPECT_EQ(lines[14], " Year        Annual Investment      Interest/Growth         Current Value");
    EXPECT_EQ(lines[15], " " + std::string(72, '_'));
    EXPECT_EQ(lines[17], "   1" + std::string(12, ' ') + "        500.00" + std::string(8, ' ') +
                             "       100.00" + std::string(9, ' ') + "       600.00");
    EXPECT_EQ(lines[18], " " + std::string(72, '_'));
    // The totals carry the currency sign while the yearly rows do not. The sign takes the place of
    // a blank, so the digits stay in line with the column above.
    EXPECT_EQ(lines[20], " Total:" + std::string(9, ' ') + "       $500.00" + std::string(8, ' ') +
                             "      $100.00" + std::string(9, ' ') + "      $600.00");

    // The counter starts at 18: a 53-line page ends after year 35, a 58-line page after year 40.
    struct Case { PrinterFont font; int lastYearOnPage1; };
    for (const Case& c : {Case{PrinterFont::Standard, 35}, Case{PrinterFont::Courier, 40}}) {
        SCOPED_TRACE(c.lastYearOnPage1);
        const CapitalInputs fifty = Inputs(100000, 10, 50);
        const Report paged = PrintCapitalRequired("", fifty, CalculateCapitalRequired(fifty), "$", c.font);
        ASSERT_EQ(paged.pages().size(), 2u);
        const auto& first = paged.pages()[0];
        EXPECT_EQ(first.back(), std::string(39, ' ') + "Page 1");
        // The last year on a page stands three lines above the page number, and its year fills
        // columns 1 to 3. The second page must go on with the very next year, so no row is lost or
        // printed twice at the break.
        EXPECT_EQ(std::stoi(first[first.size() - 4].substr(1, 3)), c.lastYearOnPage1);
        EXPECT_EQ(std::stoi(paged.pages()[1][6].substr(1, 3)), c.lastYearOnPage1 + 1);
    }
}

TEST(CapitalRequiredPrintout, EveryFigureReadsBackAtEveryWidth)
{
    for (double capital : printed::BoundaryAmounts()) {
        // The lowest and highest rates bring out the narrowest and widest growth figures for the
        // same capital.
        for (double rate : {0.01, 999.99}) {
            const CapitalInputs in = Inputs(capital, rate, 50);
            const CapitalResult r = CalculateCapitalRequired(in);
            for (const std::string& currency : printed::TestCurrencies()) {
                SCOPED_TRACE(::testing::Message() << currency << " capital " << capital << " rate " << rate);
                const Report report = PrintCapitalRequired("H", in, r, currency, PrinterFont::Standard);
                std::vector<std::string> rows;
                std::string totals;
                for (const auto& page : report.pages())
                    for (const std::string& line : page) {
                        // Lines are told apart by how they begin. The offsets 40 and 32 are the
                        // lengths of the two labels and cut them off before the figures are read.
                        // A yearly row is known by a digit in column 3, where the right-aligned
                        // year ends. The cast keeps isdigit defined for bytes above ASCII, which a
                        // currency sign may contain.
                        if (line.rfind(" Amount of Capital", 0) == 0)
                            printed::ExpectFigures(line.substr(40), currency, {capital});
                        else if (line.rfind(" Annual Interest", 0) == 0)
                            printed::ExpectFigures(line.substr(32), currency, {rate});
                        else if (line.rfind(" Total:", 0) == 0)
                            totals = line;
                        else if (line.size() > 4 && std::isdigit(static_cast<unsigned char>(line[3])))
                            rows.push_back(line);
                    }
                // Rows are gathered across the page breaks, so a year dropped or repeated at a
                // break shows up in this count.
                ASSERT_EQ(rows.size(), 50u);
                for (size_t y = 0; y < rows.size(); ++y) {
                    const CapitalRow& row = r.rows[y];
                    // The year is the first figure on the line and is read back along with the
                    // three amounts.
                    printed::ExpectFigures(rows[y], currency, {double(row.year), row.invested, row.growth, row.value});
                }
                printed::ExpectFigures(totals, currency, {r.totals.invested, r.totals.growth, r.totals.value});
            }
        }
    }
}
