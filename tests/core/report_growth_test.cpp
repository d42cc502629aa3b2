#include <gtest/gtest.h>

#include "app/report_tools.h"
#include "core/growth.h"
#include "core/messages.h"

using namespace kestrova;
using namespace kestrova::report;

TEST(ReportGrowth, ArgumentsResultsAndFailures)
{
    struct Case {
        const char* name;
        ToolFunction run;
        std::vector<std::string> args;
        int exitCode;
        std::string error; // exact text when not empty
    };
    const Case cases[] = {
        {"defaults", RunGrowth, {}, 0, ""},
        {"unknown name", RunGrowth, {"lumps=5"}, 2, ""},
        {"negative lump", RunGrowth, {"lump=-5"}, 2, ""},
        {"fractional years", RunGrowth, {"years=2.5"}, 2, ""},
        {"51 years", RunGrowth, {"years=51"}, 1, MessageText(4)},
        {"overflow", RunGrowth, {"lump=900000000000", "rate=500", "years=50"}, 1, MessageText(3)},
        {"no years to print", RunGrowth, {"years=0"}, 1, MessageText(1)},
        {"negative inflation", RunGrowth, {"inflation=-5"}, 0, ""},
        {"no rows", RunComparisons, {}, 2, ""},
        {"short row", RunComparisons, {"0,100,0,20,0"}, 2, ""},
        {"row of 51 years", RunComparisons, {"0,100,0,20,0,51"}, 1, MessageText(4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult r = c.run(c.args, CommonOptions{});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.error;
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
    GrowthInputs in;
    in.Annual = Currency::fromDouble(100);
    in.Years = Currency::fromDouble(3);
    EXPECT_EQ(r.report.toText(), PrintGrowthTable("Plan", in, CalculateGrowth(in), "$", 1).toText());
}

TEST(ReportGrowth, ComparisonsKeepTheOrderAndRefuseThe23rdRow)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= 23; ++i)
        rows.push_back("0," + std::to_string(100 * i) + ",0,20,0,3");
    const ToolResult r = RunComparisons(rows, CommonOptions{});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.error, MessageText(6));
    ASSERT_EQ(r.report.pages().size(), 2u);
    const std::string text = r.report.toText();
    EXPECT_NE(text.find("$2,200.00"), std::string::npos);
    EXPECT_EQ(text.find("$2,300.00"), std::string::npos);
    // Row 16 opens the second page.
    const auto& second = r.report.pages()[1];
    ASSERT_GE(second.size(), 4u);
    EXPECT_NE(second[3].find("$1,600.00"), std::string::npos);
    EXPECT_LT(text.find("$100.00"), text.find("$200.00"));
}
