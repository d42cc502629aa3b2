#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/report_tools.h"

namespace kestrova::report {
namespace {

TEST(ParseNamedArgs, SplitsNameAndValue)
{
    std::string error;
    const auto named = ParseNamedArgs({"rate=6.5", "term=", "dates=2025-01-01", "extra=1:2=3"},
                                      {"rate", "term", "dates", "extra"}, error);
    ASSERT_TRUE(named);
    const std::map<std::string, std::string> expected = {
        {"rate", "6.5"}, {"term", ""}, {"dates", "2025-01-01"}, {"extra", "1:2=3"}};
    EXPECT_EQ(*named, expected);
    const auto none = ParseNamedArgs({}, {"rate"}, error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(ParseNamedArgs, RefusesWhatIsNotANamedValueOfTheTool)
{
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"rate"}, "expected name=value, got \"rate\""},
        {{"=5"}, "expected name=value, got \"=5\""},
        {{"Rate=5"}, "unknown name \"Rate\""},
        {{"years=5"}, "unknown name \"years\""},
        {{"rate=5", "rate=6"}, "\"rate\" given twice"},
    };
    for (const auto& [args, message] : cases) {
        SCOPED_TRACE(message);
        std::string error;
        EXPECT_FALSE(ParseNamedArgs(args, {"rate", "term"}, error));
        EXPECT_EQ(error, message);
    }
}

TEST(ParseNumberArg, PlainDecimalsOnly)
{
    const std::pair<const char*, double> good[] = {
        {"1000", 1000}, {"6.125", 6.125}, {"-5", -5}, {"+2", 2}, {".5", 0.5}, {"5.", 5}, {"0", 0}};
    for (const auto& [text, value] : good) {
        SCOPED_TRACE(text);
        const auto v = ParseNumberArg(text);
        ASSERT_TRUE(v);
        EXPECT_DOUBLE_EQ(*v, value);
    }
    for (const char* bad : {"", " 5", "5 ", "$100", "1,000", "1e3", "1.2.3", "-", "+", ".", "--5", "5%", "nan",
                            "inf", "0x10", "12345678901234567890123456789012345678901"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseNumberArg(bad));
    }
}

} // namespace
} // namespace kestrova::report
