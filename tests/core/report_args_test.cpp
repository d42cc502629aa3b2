// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/report_tools.h"

namespace kestrova::report {
namespace {

// Checks how report tool arguments are parsed, quoted and refused, from raw strings up to the
// command that picks a tool. The parsers hand back an empty optional on refusal, and
// ParseNamedArgs also fills the caller's error string. QuoteArg makes arbitrary bytes fit for a
// one-line message, and the text checks use it for their own traces. The last test takes the tool
// names from the program's output, so it needs no list of its own.
TEST(ParseNamedArgs, SplitsNameAndValue)
{
    std::string error;
    // The first equals sign ends the name, so "extra=1:2=3" keeps "1:2=3" as its value. "term=" is
    // accepted with an empty value.
    const auto named = ParseNamedArgs({"rate=6.5", "term=", "dates=2025-01-01", "extra=1:2=3"},
                                      {"rate", "term", "dates", "extra"}, error);
    ASSERT_TRUE(named);
    const std::map<std::string, std::string> expected = {
        {"rate", "6.5"}, {"term", ""}, {"dates", "2025-01-01"}, {"extra", "1:2=3"}};
    EXPECT_EQ(*named, expected);
    // No arguments give a filled optional holding an empty map, which a caller can tell apart from
    // a refusal.
    const auto none = ParseNamedArgs({}, {"rate"}, error);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST(ParseNamedArgs, RefusesWhatIsNotANamedValueOfTheTool)
{
    // An empty name counts as malformed, not as unknown. Names are case-sensitive, and a repeated
    // name is refused instead of the last value winning.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"rate"}, "expected name=value, got \"rate\""},
        {{"=5"}, "expected name=value, got \"=5\""},
        {{"Rate=5"}, "unknown name \"Rate\"; the names are rate, term"},
        {{"years=5"}, "unknown name \"years\"; the names are rate, term"},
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
    // strtod alone would accept a leading blank, an exponent, "nan", "inf" and hex. The last entry
    // is 41 plain digits, which a double could hold roughly, so a limit refuses it and not its
    // characters.
    for (const char* bad : {"", " 5", "5 ", "$100", "1,000", "1e3", "1.2.3", "-", "+", ".", "--5", "5%", "nan",
                            "inf", "0x10", "12345678901234567890123456789012345678901"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseNumberArg(bad));
    }
}

TEST(QuoteArg, AtMostSixtyCharactersOnOneLine)
{
    const std::string sixty(60, 'x');
    // Each euro sign takes three bytes in UTF-8. The cut must fall after 60 characters, at byte
    // 180, not after 60 bytes.
    const std::string euros = [] { std::string e; for (int i = 0; i < 61; ++i) e += "\u20ac"; return e; }();
    // A two-byte control character becomes one question mark, while a broken sequence gives one
    // for each byte. Some literals are split because a hex escape would swallow a following "e",
    // "f" or "5".
    const std::pair<std::string, std::string> cases[] = {
        {"", "\"\""},
        {"1e308", "\"1e308\""},
        {sixty, "\"" + sixty + "\""},
        {sixty + "y", "\"" + sixty + "...\""},
        {std::string(100000, 'z'), "\"" + std::string(60, 'z') + "...\""},
        {euros, "\"" + euros.substr(0, 60 * 3) + "...\""},
        {"a\nb\rc\td\x7f" "e\xc2\x85" "f", "\"a?b?c?d?e?f\""},
        {"\xa3" "5", "\"?5\""},
        {"\xe2\x82", "\"??\""},
    };
    for (const auto& [text, quoted] : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_EQ(QuoteArg(text), quoted);
    }
}

TEST(IsPrintableText, RefusesControlsAndBytesThatAreNotUtf8)
{
    for (const char* good : {"", "$", "kr", "\u20ac", "\u00a3", "Zo\u00eb's plan", "\U0001F600", "\u00a0"}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(IsPrintableText(good));
    }
    // The NUL is built by count, since a literal would end there and give the empty string, which
    // is accepted above.
    const std::string bad[] = {
        std::string(1, '\0'), "a\tb", "line\n", "\r", "\x1b[31m", "\x7f", "\xc2\x80", "\xc2\x9f",
        "\xa3", "Zo\xeb", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82",
        "\xff",
    };
    for (const std::string& text : bad) {
        SCOPED_TRACE(QuoteArg(text));
        EXPECT_FALSE(IsPrintableText(text));
    }
}

// The error line's list and the usage name the same tools, each once, and each of them runs.
TEST(ReportCommand, EveryToolIsListedOnceAndHasItsUsage)
{
    const ReportCommand none = RunReportCommand({});
    const std::string prefix = "kestrova-report: no tool given; the tools are ";
    ASSERT_EQ(none.error.rfind(prefix, 0), 0u) << none.error;
    std::vector<std::string> listed;
    // The extra 1 drops the line's last character, which would otherwise cling to the last tool
    // name.
    std::string rest = none.error.substr(prefix.size(), none.error.size() - prefix.size() - 1);
    for (size_t comma; (comma = rest.find(", ")) != std::string::npos; rest = rest.substr(comma + 2))
        listed.push_back(rest.substr(0, comma));
    listed.push_back(rest);

    std::set<std::string> inUsage;
    const std::string& usage = ReportUsage();
    // A tool line is indented by exactly two blanks; deeper lines continue a description and are
    // skipped. If "tools:" were absent, the search would start at npos, find nothing and leave the
    // set empty, failing the comparison below.
    for (size_t at = usage.find("tools:\n"); (at = usage.find("\n  ", at)) != std::string::npos; ++at)
        if (usage[at + 3] != ' ')
            inUsage.insert(usage.substr(at + 3, usage.find(' ', at + 3) - at - 3));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), inUsage);
    for (const std::string& name : listed)
        EXPECT_EQ(RunReportCommand({name}).error.find("unknown tool"), std::string::npos) << name;
}

} // namespace
} // namespace kestrova::report
