// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/report_tools.h"
#include "core/capital_required.h"
#include "core/compound_growth.h"
#include "core/messages.h"
#include "core/plan_401k.h"
#include "core/retirement_income.h"

using namespace kestrova;
using namespace kestrova::report;

namespace {

// Runs the capital, retirement, compound growth and 401k report tools through their argument lists
// and checks exit codes, errors, printouts and CSV. One table covers refused arguments and failed
// calculations for the four tools. The other tests build the same inputs by hand, pass them to the
// core calculate and print functions, and expect the same text from the tool. CSV is compared with
// literal text, so those figures also pin the calculations.
Currency C(double v) { return Currency::fromDouble(v); }

// The tools share one function signature, so a single table can hold cases for the four of them.
struct Case {
    const char* name;
    ToolFunction run;
    std::vector<std::string> args;
    int exitCode;
    std::string error; // exact text when not empty
};

// Expects failures to explain themselves in a single line, whatever the text, and compares the
// exact text only where a case gives one.
void Check(const Case& c)
{
    SCOPED_TRACE(c.name);
    const ToolResult r = c.run(c.args, CommonOptions{});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.error;
    if (c.exitCode != 0) {
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
    // An empty error in the table means that the text is not compared, not that the tool must
    // return none.
    if (!c.error.empty()) {
        EXPECT_EQ(r.error, c.error);
    }
}

} // namespace

TEST(ReportPlanners, ArgumentsAndFailures)
{
    // Code 2 stands for an argument that is refused, code 1 for arguments that are read but cannot
    // be calculated or printed. So years=2.5 gives 2, while years=51 is a valid number over the
    // limit and gives 1. Pairs such as 25 and 26 characters sit on both sides of a limit. The
    // fixed withdrawal defaults to 1,000 a month, so a capital of 10,000 does not cover the 12,000
    // of the first year.
    const Case cases[] = {
        {"capital defaults", RunCapital, {}, 0, ""},
        {"capital unknown name", RunCapital, {"lump=5"}, 2, ""},
        {"capital negative", RunCapital, {"capital=-5"}, 2, ""},
        {"capital fractional years", RunCapital, {"years=2.5"}, 2, ""},
        {"capital beyond the amount rule", RunCapital, {"capital=1000000000001"}, 2,
         "capital: a plain decimal from 0 to 1,000,000,000,000, not \"1000000000001\""},
        {"capital rate 0", RunCapital, {"rate=0"}, 1, MessageText(Message::WrongOrMissingEntry)},
        {"capital 0 years", RunCapital, {"years=0"}, 1, MessageText(Message::WrongOrMissingEntry)},
        {"capital 51 years", RunCapital, {"years=51"}, 1, MessageText(Message::FiftyYearsLimit)},
        {"retirement defaults", RunRetirement, {}, 0, ""},
        {"retirement fixed defaults", RunRetirement, {"choice=fixed"}, 0, ""},
        {"retirement unknown choice", RunRetirement, {"choice=monthly"}, 2,
         "choice: percentage or fixed, not \"monthly\""},
        {"retirement fixed takes no years", RunRetirement, {"choice=fixed", "years=5"}, 2, ""},
        {"retirement 101% withdrawn", RunRetirement, {"withdrawal=101"}, 1, MessageText(Message::UnknownError)},
        {"retirement 51 years", RunRetirement, {"years=51"}, 1, MessageText(Message::FiftyYearsLimit)},
        {"retirement 0 years has nothing to print", RunRetirement, {"years=0"}, 1, MessageText(Message::NoDataToPrintCalculate)},
        {"retirement withdrawals above the capital", RunRetirement, {"choice=fixed", "capital=10000"}, 1,
         MessageText(Message::UnknownError)},
        {"compound no entries", RunCompound, {}, 2, ""},
        {"compound short entry", RunCompound, {"1000,2000"}, 2, ""},
        {"compound negative cost", RunCompound, {"-1000,2000,5"}, 2, ""},
        {"compound fractional years", RunCompound, {"1000,2000,2.5"}, 2, ""},
        {"compound name of 26 characters", RunCompound, {"1000,2000,5," + std::string(26, 'x')}, 2, ""},
        {"compound name of 25 characters", RunCompound, {"1000,2000,5," + std::string(25, 'x')}, 0, ""},
        {"compound cost 0", RunCompound, {"0,2000,5"}, 1, MessageText(Message::WrongOrMissingEntry)},
        {"compound 51 years", RunCompound, {"1000,2000,51"}, 1, MessageText(Message::FiftyYearsLimit)},
        {"401k defaults", Run401k, {}, 0, ""},
        {"401k unknown name", Run401k, {"bonus=5"}, 2, ""},
        {"401k fractional years", Run401k, {"years=2.5"}, 2, ""},
        {"401k 51 years", Run401k, {"years=51"}, 1, MessageText(Message::FiftyYearsLimit)},
        {"401k 0 years has nothing to print", Run401k, {"years=0"}, 1, MessageText(Message::NoDataToPrintCalculate)},
        {"401k the largest rates grow past what money holds", Run401k,
         {"salary=1000000000000", "contribution=999.99", "raise=999.99", "return=999.99", "years=50"}, 1,
         MessageText(Message::WrongOrMissingEntry)},
        {"retirement nothing from nothing", RunRetirement, {"choice=fixed", "capital=0", "withdrawal=0"}, 1,
         MessageText(Message::WrongOrMissingEntry)},
    };
    for (const Case& c : cases)
        Check(c);
}

TEST(ReportPlanners, CapitalPrintsWhatTheScreenPrints)
{
    CommonOptions options;
    options.header = "Plan";
    options.currency = "€";
    const ToolResult r = RunCapital({"capital=600", "rate=20", "years=1"}, options);
    ASSERT_EQ(r.exitCode, 0);
    const CapitalInputs in{C(600), C(20), C(1)};
    // The currency and header go to the print function directly, so the comparison also shows that
    // the tool passes both options on.
    EXPECT_EQ(r.report.toText(), PrintCapitalRequired("Plan", in, CalculateCapitalRequired(in), "€", PrinterFont::Standard).toText());

    options.csv = true;
    // 100 is invested at the start of each year: 100 x 1.10 = 110, then (110 + 100) x 1.10 = 231,
    // the capital asked for. Growth is 10 + 21 = 31.
    const ToolResult csv = RunCapital({"capital=231", "rate=10", "years=2"}, options);
    EXPECT_EQ(csv.csv, "year,invested,growth,value\n1,100.00,10.00,110.00\n2,100.00,21.00,231.00\n"
                       "total,200.00,31.00,231.00\n");
}

TEST(ReportPlanners, RetirementPrintsWhatTheScreenPrints)
{
    CommonOptions options;
    options.header = "Plan";
    // 58 lines a page select the Courier font, which is why the expected printout is made with
    // PrinterFont::Courier. The other tests leave the option alone and expect Standard.
    options.lines = 58;
    struct Case { std::vector<std::string> args; RetirementInputs in; };
    const Case cases[] = {
        {{"capital=100000", "rate=20", "withdrawal=15", "years=25"},
         {Withdrawal::Percentage, C(100000), C(20), C(15), C(25)}},
        {{"choice=fixed", "rate=10"}, {Withdrawal::FixedAmount, C(100000), C(10), C(1000), C(20)}},
    };
    for (const Case& c : cases) {
        const ToolResult r = RunRetirement(c.args, options);
        ASSERT_EQ(r.exitCode, 0) << r.error;
        EXPECT_EQ(r.report.toText(), PrintRetirement("Plan", c.in, CalculateRetirement(c.in), "$", PrinterFont::Courier).toText());
    }
    options.csv = true;
    // With no growth the default withdrawal takes 12,000 a year, so 24,000 lasts exactly two years
    // and the table stops at a value of 0.
    const ToolResult csv = RunRetirement({"choice=fixed", "capital=24000", "rate=0"}, options);
    EXPECT_EQ(csv.csv, "year,growth,income,value\n1,0.00,12000.00,12000.00\n2,0.00,12000.00,0.00\n"
                       "total,0.00,24000.00,0.00\n");
}

TEST(ReportPlanners, CompoundPrintsWhatTheScreenPrintsAndRefusesA23rdEntry)
{
    CommonOptions options;
    options.header = "Funds";
    // Only the first three commas separate fields. The rest is the name, so "Fund, class A" keeps
    // its comma.
    const ToolResult r = RunCompound({"1000,2000,5,Fund, class A", "25000,200000,20"}, options);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    CompoundTable table;
    AddCompoundEntry(table, {C(1000), C(2000), C(5), "Fund, class A"}, "$");
    AddCompoundEntry(table, {C(25000), C(200000), C(20), ""}, "$");
    EXPECT_EQ(r.report.toText(), PrintCompoundComparisons("Funds", table, PrinterFont::Standard).toText());

    // 22 entries are the most a table holds. The 23rd fails the whole run with code 1 and no
    // pages, instead of printing the first 22.
    EXPECT_EQ(RunCompound(std::vector<std::string>(22, "500,1000,6"), options).exitCode, 0);
    const ToolResult full = RunCompound(std::vector<std::string>(23, "500,1000,6"), options);
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.error, MessageText(Message::TwentyTwoEntriesLimit));
    EXPECT_TRUE(full.report.pages().empty());

    options.csv = true;
    const ToolResult csv = RunCompound({"1000,2000,5,Fund, \"A\"", "2000,1500,3"}, options);
    // A name with a comma or quotes is put in quotes, with the inner quotes doubled. The annual
    // rate is the yearly root of value over cost: 2 to the power 1/5 is 1.148698, so 14.8698%. The
    // second entry loses value, 2000 to 1500, and its rates are negative: -25% in total.
    EXPECT_EQ(csv.csv, "entry,name,years,cost,value,annual_rate,total_rate\n"
                       "1,\"Fund, \"\"A\"\"\",5,1000.00,2000.00,14.8698,100\n"
                       "2,,3,2000.00,1500.00,-9.144,-25\n");
}

TEST(ReportPlanners, Plan401kPrintsWhatTheScreenPrints)
{
    CommonOptions options;
    options.header = "Retire at 65";
    const ToolResult r = Run401k({"balance=10000", "inflation=3", "years=3"}, options);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    // Fields not set here keep the Plan401kInputs defaults, so the test also requires the tool to
    // start from them.
    Plan401kInputs in;
    in.Balance = C(10000);
    in.Inflation = C(3);
    in.Years = C(3);
    EXPECT_EQ(r.report.toText(), Print401k("Retire at 65", in, Calculate401k(in), "$", PrinterFont::Standard).toText());

    options.csv = true;
    const ToolResult csv = Run401k({"balance=10000", "inflation=3", "years=2"}, options);
    // Year 1: 10,000 + 4,500 grows by 10%, or 1,450, to 15,950, and 3% inflation leaves 15,950 x
    // 0.97 = 15,471.50. The total contribution includes the opening balance: 10,000 + 4,500 +
    // 4,680 = 19,180. The total growth is what the final value adds to that, 21,501.65 - 19,180 =
    // 2,321.65, and not the sum of the growth column.
    EXPECT_EQ(csv.csv, "year,salary,contribution,growth,value\nbalance,,,,10000.00\n"
                       "1,50000.00,4500.00,1450.00,15471.50\n2,52000.00,4680.00,2015.15,21501.65\n"
                       "total,,19180.00,2321.65,21501.65\n");
}
