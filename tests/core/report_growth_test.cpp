// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/report_tools.h"
#include "core/growth.h"
#include "core/messages.h"

using namespace kestrova;
using namespace kestrova::report;

// Drives the growth and comparisons tools through their argument lists and checks exit codes,
// messages, printouts and CSV. Both share one function type, so a table of cases can hold either.
// Arguments are parsed first, and a malformed one ends with exit code 2; well-formed values that
// the calculation refuses end with 1. The successful runs are compared with the calculation and
// print functions of the core, or with figures that can be worked out by hand.
TEST(ReportGrowth, ArgumentsResultsAndFailures)
{
    struct Case {
        const char* name;
        ToolFunction run;
        std::vector<std::string> args;
        int exitCode;
        std::string error; // exact text when not empty
    };
    // Growth runs on defaults when given nothing, while comparisons needs at least one row. 51
    // years is a valid whole number, so it passes the parser and fails on the limit of 50 with
    // exit code 1; 2.5 years already fails in the parser. Inflation may be negative, a lump sum
    // may not.
    const Case cases[] = {
        {"defaults", RunGrowth, {}, 0, ""},
        {"unknown name", RunGrowth, {"lumps=5"}, 2, ""},
        {"negative lump", RunGrowth, {"lump=-5"}, 2, ""},
        {"fractional years", RunGrowth, {"years=2.5"}, 2, ""},
        {"51 years", RunGrowth, {"years=51"}, 1, MessageText(Message::FiftyYearsLimit)},
        {"overflow", RunGrowth, {"lump=900000000000", "rate=500", "years=50"}, 1, MessageText(Message::WrongOrMissingEntry)},
        {"no years to print", RunGrowth, {"years=0"}, 1, MessageText(Message::NoDataToPrintCalculate)},
        {"negative inflation", RunGrowth, {"inflation=-5"}, 0, ""},
        {"no rows", RunComparisons, {}, 2, ""},
        {"short row", RunComparisons, {"0,100,0,20,0"}, 2, ""},
        {"row of 51 years", RunComparisons, {"0,100,0,20,0,51"}, 1, MessageText(Message::FiftyYearsLimit)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult r = c.run(c.args, CommonOptions{});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.error;
        // A failure must say something even where the table does not fix the wording.
        if (c.exitCode != 0) {
            EXPECT_FALSE(r.error.empty());
        }
        if (!c.error.empty()) {
            EXPECT_EQ(r.error, c.error);
        }
    }
}

TEST(ReportGrowth, PrintsWhatTheScreenPrints)
{
    CommonOptions options;
    options.header = "Plan";
    options.lines = 58;
    const ToolResult r = RunGrowth({"lump=0", "annual=100", "rate=20", "years=3"}, options);
    ASSERT_EQ(r.exitCode, 0);
    // Only the annual amount and the years are set here. The lump sum, the rate and the rest stay
    // at the defaults of GrowthInputs, so the test holds only while those agree with lump=0,
    // rate=20 and what RunGrowth assumes for names not given.
    GrowthInputs in;
    in.Annual = Currency::fromDouble(100);
    in.Years = Currency::fromDouble(3);
    EXPECT_EQ(r.report.toText(), PrintGrowthTable("Plan", in, CalculateGrowth(in), "$", PrinterFont::Courier).toText());
}

TEST(ReportGrowth, ComparisonsKeepTheOrderAndRefuseThe23rdRow)
{
    // Row i carries an annual amount of 100 * i, so the amount identifies the row in the printout:
    // $1,600.00 is row 16 and $2,200.00 is row 22.
    std::vector<std::string> rows;
    for (int i = 1; i <= 22; ++i)
        rows.push_back("0," + std::to_string(100 * i) + ",0,20,0,3");
    const ToolResult r = RunComparisons(rows, CommonOptions{});
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(r.error, "");
    ASSERT_EQ(r.report.pages().size(), 2u);
    const std::string text = r.report.toText();
    EXPECT_NE(text.find("$2,200.00"), std::string::npos);
    // Row 16 opens the second page.
    const auto& second = r.report.pages()[1];
    // The fourth line is read next, so a shorter page has to stop the test here.
    ASSERT_GE(second.size(), 4u);
    EXPECT_NE(second[3].find("$1,600.00"), std::string::npos);
    // The dollar sign belongs to the search text; without it "100.00" would also match inside
    // $1,100.00.
    EXPECT_LT(text.find("$100.00"), text.find("$200.00"));

    // A 23rd row is a failed calculation, as on the screen: message 6, nothing printed.
    rows.push_back("0,2300,0,20,0,3");
    // The limit applies to both kinds of output, and neither may hold the first 22 rows after the
    // refusal.
    for (bool csv : {false, true}) {
        CommonOptions options;
        options.csv = csv;
        const ToolResult refused = RunComparisons(rows, options);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.error, MessageText(Message::TwentyTwoEntriesLimit));
        EXPECT_TRUE(refused.report.pages().empty());
        EXPECT_EQ(refused.csv, "");
    }
    // A bad argument is still a bad argument, whatever the count.
    rows.back() = "0,abc,0,20,0,3";
    EXPECT_EQ(RunComparisons(rows, CommonOptions{}).exitCode, 2);
}

TEST(ReportGrowth, CsvHoldsPlainDecimals)
{
    CommonOptions options;
    options.csv = true;
    // Growth compounds: 10% of 100,000 is 10,000, then 10% of 110,000 is 11,000, then 12,100. The
    // total row adds up invested and growth, 33,100.00, but repeats the final value instead of
    // summing the values.
    const ToolResult growth = RunGrowth({"lump=100000", "annual=0", "rate=10", "years=3"}, options);
    ASSERT_EQ(growth.exitCode, 0) << growth.error;
    EXPECT_EQ(growth.csv,
              "year,invested,growth,value\n"
              "1,100000.00,10000.00,110000.00\n"
              "2,0.00,11000.00,121000.00\n"
              "3,0.00,12100.00,133100.00\n"
              "total,100000.00,33100.00,133100.00\n");
    // A row is given as lump, annual, increase, rate, inflation, years, while the CSV puts the
    // years first and the rate before the increase. So 2.5 and 6.125 change places in the output.
    const ToolResult rows = RunComparisons({"100000,1500.5,2.5,6.125,-1,10"}, options);
    ASSERT_EQ(rows.exitCode, 0) << rows.error;
    const std::string prefix = "row,years,lump,annual,rate,increase,inflation,invested,value\n1,10,100000.00,1500.50,6.125,2.5,-1,";
    EXPECT_EQ(rows.csv.substr(0, prefix.size()), prefix);
    // An "e" would betray an exponent in the large figures. The search starts after the prefix
    // because the column headings contain that letter.
    EXPECT_EQ(rows.csv.find('e', prefix.size()), std::string::npos) << rows.csv;
}

TEST(ReportGrowth, ErrorsNameTheRule)
{
    // The message states the kind of number, its range and the text received. For years this is
    // the parser's wide range, not the limit of 50, which is checked later.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"lump=1e308"}, "lump: a plain decimal from 0 to 1,000,000,000,000, not \"1e308\""},
        {{"years=2.5"}, "years: a whole number from 0 to 1,000,000,000,000, not \"2.5\""},
        {{"inflation=x"}, "inflation: a plain decimal from -1,000,000,000,000 to 1,000,000,000,000, not \"x\""},
    };
    for (const auto& [args, error] : cases) {
        SCOPED_TRACE(error);
        const ToolResult r = RunGrowth(args, CommonOptions{});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.error, error);
    }
    // Rows are counted from 1, so the short second argument is reported as row 2.
    const ToolResult row = RunComparisons({"0,100,0,20,0,3", "0,100,0,20,0"}, CommonOptions{});
    EXPECT_EQ(row.error, "comparisons: row 2 is LUMP,ANNUAL,INCREASE,RATE,INFLATION,YEARS, not \"0,100,0,20,0\"");
    const ToolResult value = RunComparisons({"0,-100,0,20,0,3"}, CommonOptions{});
    EXPECT_EQ(value.error, "comparisons: row 1: annual: a plain decimal from 0 to 1,000,000,000,000, not \"-100\"");
}

TEST(ReportGrowth, WideFiguresArePrintedWhole)
{
    struct Case {
        const char* name;
        ToolFunction run;
        std::vector<std::string> args;
        const char* currency;
        int lines;
        std::string expected; // one whole line of the printout
    };
    // 1,000 paid in at the start of each of 50 years at 20% grows to 54,596,629.00, the same in
    // both tools. In the last case a rate of 100% doubles the sum each year and inflation of -100%
    // doubles it again: 99,999.99 * 4^10 = 104,857,589,514.24. Figures too wide for their column
    // push the line out and lose no digit.
    const Case cases[] = {
        {"50 years", RunGrowth, {"years=50"}, "$", 58,
         " Total:             $50,000.00       $54,546,629.00        $54,596,629.00"},
        {"a lump sum of a billion", RunGrowth, {"lump=1000000000", "annual=0", "rate=0", "years=1"}, "$", 53,
         " Amount of Lump Sum Invested at Start           $1,000,000,000.00"},
        {"comparisons in kr", RunComparisons, {"0,1000,0,20,0,50"}, "kr", 53,
         " 50       kr.00  kr1,000.00  20.00%    .00%    .00%  kr50,000.00 54,596,629.00"},
        {"comparisons past 10^12", RunComparisons, {"1000000000,100000000,0,20,0,50"}, "kr", 53,
         " 50 kr1,000,000,000.00 kr100,000,000.00  20.00%    .00%    .00% kr6,000,000,000.00 14,560,101,040,003.40"},
        {"comparisons of rates of 100%", RunComparisons, {"99999.99,0,100,100,-100,10"}, "EUR", 53,
         " 10 EUR99,999.99      EUR.00 100.00% 100.00% -100.00% EUR99,999.99 104,857,589,514.24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommonOptions options;
        options.currency = c.currency;
        options.lines = c.lines;
        const ToolResult r = c.run(c.args, options);
        ASSERT_EQ(r.exitCode, 0) << r.error;
        const std::string text = r.report.toText();
        // The line breaks on both sides demand the whole line, so a cut figure or an extra
        // character fails.
        EXPECT_NE(text.find("\n" + c.expected + "\n"), std::string::npos) << text;
    }
}
