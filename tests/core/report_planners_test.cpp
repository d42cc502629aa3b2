#include <gtest/gtest.h>

#include <algorithm>

#include "app/report_tools.h"
#include "core/capital_required.h"
#include "core/messages.h"

using namespace kestrova;
using namespace kestrova::report;

namespace {

Currency C(double v) { return Currency::fromDouble(v); }

struct Case {
    const char* name;
    ToolFunction run;
    std::vector<std::string> args;
    int exitCode;
    std::string error; // exact text when not empty
};

void Check(const Case& c)
{
    SCOPED_TRACE(c.name);
    const ToolResult r = c.run(c.args, CommonOptions{});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.error;
    if (c.exitCode != 0) {
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
    if (!c.error.empty()) {
        EXPECT_EQ(r.error, c.error);
    }
}

} // namespace

TEST(ReportPlanners, ArgumentsAndFailures)
{
    const Case cases[] = {
        {"capital defaults", RunCapital, {}, 0, ""},
        {"capital unknown name", RunCapital, {"lump=5"}, 2, ""},
        {"capital negative", RunCapital, {"capital=-5"}, 2, ""},
        {"capital fractional years", RunCapital, {"years=2.5"}, 2, ""},
        {"capital beyond money", RunCapital, {"capital=1000000000000000000"}, 2, ""},
        {"capital rate 0", RunCapital, {"rate=0"}, 1, MessageText(3)},
        {"capital 0 years", RunCapital, {"years=0"}, 1, MessageText(3)},
        {"capital 51 years", RunCapital, {"years=51"}, 1, MessageText(4)},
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
    EXPECT_EQ(r.report.toText(), PrintCapitalRequired("Plan", in, CalculateCapitalRequired(in), "€", 0).toText());

    options.csv = true;
    const ToolResult csv = RunCapital({"capital=231", "rate=10", "years=2"}, options);
    // Unrounded figures, one line per year and the totals.
    EXPECT_EQ(csv.csv.rfind("year,invested,growth,value\n1,", 0), 0u);
    EXPECT_NE(csv.csv.find("\n2,"), std::string::npos);
    EXPECT_NE(csv.csv.find("\ntotal,"), std::string::npos);
    EXPECT_EQ(std::count(csv.csv.begin(), csv.csv.end(), '\n'), 4);
}
