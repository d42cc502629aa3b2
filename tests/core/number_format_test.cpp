// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "core/number_format.h"

namespace kestrova {
namespace {

// One value, the pattern applied to it and the exact text expected.
struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(FormatNumber, EveryPatternOfTheScreensAndPrintouts)
{
    const FormatCase cases[] = {
        {1000, "####,,###.00", "1,000.00"},
        {0, "####,,###.00", ".00"},
        {0.5, "####,,###.00", ".50"},
        {30000, "###,,###.00", "30,000.00"},
        {1234567.891, "####,,###.00", "1,234,567.89"},
        {999.995, "####,,###.00", "1,000.00"},
        {0, "####,,##0.00", "0.00"},
        {0.07, "####,,##0.00", "0.07"},
        {12345.6, "#####,,##0.00", "12,345.60"},
        {45.5, "##,,###.00", "45.50"},
        {1500, "#,,###", "1,500"},
        {1500.25, "#,,###.00", "1,500.25"},
        {1234.5, "###,###.00", "1,234.50"},
        {0.2, "###.00%", "20.00%"},
        {0, "###.00%", ".00%"},
        {0.148698, "#,,###.000%", "14.870%"},
        {0.148698, "#,,###.0000%", "14.8698%"},
        {0.25, "#,,###.00%", "25.00%"},
        {12.5, "###,,###.00%", "1,250.00%"},
        {0.05, "####.00%", "5.00%"},
        {25, "###", "25"},
        {0, "###", ""},
        {24.5, "###", "25"},
        {7, "####", "7"},
        {3, "##", "3"},
        {6.125, "##.00", "6.13"},
        {6.5, "###.00", "6.50"},
        {6.1255, "###.000", "6.126"},
        {3.14159, "###.##", "3.14"},
        {0.0075, "0.########", "0.0075"},
        {0.123456789, "0.########", "0.12345679"},
        {0, "0.00", "0.00"},
        {1.005, "0.00", "1.01"},
        {2.675, "####,,###.00", "2.68"},
        {-2.675, "####,,###.00", "-2.68"},
        {-1234.5, "####,,###.00", "-1,234.50"},
        {-0.001, "####,,###.00", ".00"},
        {-0.05, "###.00%", "-5.00%"},
        {0.005, "###.00", ".01"},
        {1e15, "####,,###.00", "1,000,000,000,000,000.00"},
        {0.5, "###,,###.00", ".50"},
        {0, "###,,###.00", ".00"},
        {1234567890.5, "####,,##0.00", "1,234,567,890.50"},
        {0, "#####,,##0.00", "0.00"},
        {12345, "####", "12345"},
        {0, "#", ""},
        {7.4, "#", "7"},
        {0, "0", "0"},
        {0.4, "0", "0"},
        {0.5, ".00", ".50"},
        {12.345, ".00", "12.35"},
        {0, ".00%", ".00%"},
        {0.075, ".00%", "7.50%"},
        {99.995, "###.00", "100.00"},
        {365.25, "###.##", "365.25"},
        {0.0041666666666667, "0.########", "0.00416667"},
        // Binary values just below the half: the 15-digit form decides, not the binary one.
        {0.285, "##.00", ".29"},
        {1.255, "###.00", "1.26"},
        {-0.005, "###.00", "-.01"},
        {1.0 / 3.0, "###.000%", "33.333%"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " of " + std::to_string(c.value));
        EXPECT_EQ(FormatNumber(c.value, c.pattern), c.expected);
    }
}

// The figure by the rule itself, the slow way: printf's 15 digits, then rounded half away
// from zero as decimal text.
std::string ByTheRule(double value, int minWhole, int decimals, int minDecimals, bool grouped)
{
    char buffer[512];
    // One digit before the point and 14 after make 15 significant digits. The sign is left out
    // here and put back at the end, so rounding works on the magnitude alone.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buffer;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits += *p;
    // The exponent plus one is the number of digits before the decimal point: 1234.565 prints with
    // e+03, so point is 4.
    int point = std::atoi(p + 1) + 1;
    if (digits.find_first_not_of('0') == std::string::npos) {
        digits = "0";
        point = 1;
    }
    // Small values need zeros between the decimal point and their first digit. For 0.00123 the
    // exponent is -3 and point is -2, so two zeros go in front and the whole part becomes empty.
    if (point <= 0) {
        digits.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    // The number of digits that survive, and so also the index of the first one dropped. The
    // padding below makes sure that digit exists, even for 1e308 with its 309 whole digits.
    const size_t keep = static_cast<size_t>(point + decimals);
    if (digits.size() < keep + 1)
        digits.resize(keep + 1, '0');
    // The first dropped digit settles the rounding, since a half goes up in magnitude whatever
    // follows it. It must be read before the resize cuts it off.
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        // Carries through trailing nines: 999.995 with two decimals keeps 99999, which turns into
        // 00000 and leaves i at 0.
        size_t i = keep;
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        // The carry ran out at the front, so a new leading 1 is added and the whole part grows by
        // a digit: 999.995 becomes 1000.00. This also covers keep being 0, as when 0.5 is rounded
        // to a whole number and gives 1.
        if (i == 0) {
            digits.insert(0, 1, '1');
            ++point;
        } else {
            ++digits[i - 1];
        }
    }
    // Split after rounding, because the carry may have moved the point.
    std::string whole = digits.substr(0, static_cast<size_t>(point));
    std::string fraction = digits.substr(static_cast<size_t>(point));
    // With nothing but zeros the search returns npos, and the minimum turns that into erasing the
    // whole string.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    // Drops optional trailing zeros down to the required count: 0.0075 with eight optional
    // decimals goes from 00750000 to 0075.
    while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0')
        fraction.pop_back();
    // Must be worked out before the padding below, which would make the whole part non-empty and
    // let a rounded-away negative keep its minus sign.
    const bool zero = whole.empty() && fraction.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(whole.size()) < minWhole)
        whole.insert(0, static_cast<size_t>(minWhole) - whole.size(), '0');
    // Works from the right, so an inserted comma does not shift the positions still to come:
    // 1234567 becomes 1234,567 and then 1,234,567.
    if (grouped)
        for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3)
            whole.insert(static_cast<size_t>(i), 1, ',');
    // The point depends on the pattern, not on the digits left, so 3 with "###.##" gives "3." with
    // nothing after it.
    return (value < 0 && !zero ? "-" : "") + whole + (decimals > 0 || minDecimals > 0 ? "." : "") + fraction;
}

// Compares FormatNumber with the independent calculation in ByTheRule over fixed edge values and
// generated ones.
TEST(FormatNumber, AgreesWithTheRuleOverEveryMagnitude)
{
    // The meaning of each pattern is spelled out by hand, so ByTheRule does not have to parse the
    // text. A new entry needs fields that match its pattern.
    struct Pattern {
        const char* text;
        int minWhole;
        int decimals;
        int minDecimals;
        bool grouped;
    };
    const Pattern patterns[] = {{"####,,###.00", 0, 2, 2, true}, {"###.##", 0, 2, 0, false},
                                {"####", 0, 0, 0, false},        {"0.########", 1, 8, 0, false},
                                {"###.000", 0, 3, 3, false},     {"#####,,##0.00", 1, 2, 2, true}};
    // Among these are the smallest subnormal, the smallest normal and the largest finite double.
    std::vector<double> values = {0.125, 0.285, 1.005, 2.675, 1234.565, 999.995, 0.0049999999999999, 1e15 / 3,
                                  5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 123456789012.345};
    // A fixed seed for the xorshift steps below, so each run tests the same values. It must not be
    // zero, because the steps would then yield zero forever.
    std::uint64_t bits = 0x9E3779B97F4A7C15u;
    for (int i = 0; i < 5000; ++i) {
        bits ^= bits << 13;
        bits ^= bits >> 7;
        bits ^= bits << 17;
        // Magnitudes from 1e-12 to 1e18, with whole cents, halves and thirds among them.
        const double scale = std::pow(10.0, static_cast<double>(bits % 31) - 12);
        // The top 53 bits times 2^-53 give a value from 0 up to but not including 1, which a
        // double holds exactly.
        const double unit = static_cast<double>(bits >> 11) * 0x1.0p-53;
        values.push_back((bits & 1 ? -1 : 1) * unit * scale);
        values.push_back(std::round(unit * 1e7) / 100);
        // Puts a 5 in the fourth decimal: 1234.5 / 1000 is 1.2345, a tie for the pattern with
        // three decimals.
        values.push_back((std::round(unit * 1e6) + 0.5) / 1000);
        values.push_back(std::round(unit * 1e6) / 3);
    }
    // ASSERT stops at the first mismatch instead of flooding the output from some 120,000
    // comparisons. The value is printed in hexadecimal so that the exact double can be reproduced.
    for (const double v : values)
        for (const Pattern& p : patterns)
            ASSERT_EQ(FormatNumber(v, p.text), ByTheRule(v, p.minWhole, p.decimals, p.minDecimals, p.grouped))
                << p.text << " of " << std::hexfloat << v;
}

// Characters that are not part of the number pattern stay in place on either side, including a
// trailing blank.
TEST(FormatNumber, LiteralTextAroundThePatternIsCopied)
{
    EXPECT_EQ(FormatNumber(0, "###.00 "), ".00 ");
    EXPECT_EQ(FormatNumber(5, "$###.00"), "$5.00");
}

TEST(FormatNumber, NotANumberGivesEmptyText)
{
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN(), "###.00"), "");
    EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), "####,,###.00"), "");
}

// A value that is not negative gets a blank where the minus would stand, and a fraction has no
// zero before its point. Rounding to 15 significant digits hides binary noise, so 0.1 + 0.2 reads
// " .3".
TEST(NumberToText, LeadingBlankInPlaceOfPlus)
{
    const std::pair<double, const char*> cases[] = {
        {25, " 25"}, {-3.5, "-3.5"}, {0.5, " .5"}, {0, " 0"}, {1234567.25, " 1234567.25"},
        {0.1 + 0.2, " .3"}, {-0.25, "-.25"}, {1e20, " 1E+20"},
        {1.0 / 3.0, " .333333333333333"}, {123456789.123456789, " 123456789.123457"},
        // Small values keep their 15 significant digits.
        {0.0000123456789012345, " .0000123456789012345"},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(NumberToText(value), expected);
    }
}

// Reads as much of the start as forms a number and ignores the rest, so "1,000" gives 1 and "1e"
// gives 1. Blanks are skipped even between digits, which makes " 1 2.5x" 12.5. Text with no
// leading number gives 0, and so does the overflowing "1e999".
TEST(TextToNumber, ReadsAsAnEntryBoxDoes)
{
    const std::pair<const char*, double> cases[] = {
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"$100.00", 0},
        {"100", 100},
        {" 1 2.5x", 12.5},
        {"-3", -3},
        {"+4.25", 4.25},
        {"1e3", 1000},
        {"1e", 1},
        {"12.34.56", 12.34},
        {".5", 0.5},
        {"5.", 5},
        {"1,000", 1},
        {"7%", 7},
        {"-", 0},
        {".", 0},
        {"1e999", 0},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_DOUBLE_EQ(TextToNumber(text), expected);
    }
}

// Text that is too long loses characters on the right, and a width of zero or less gives empty
// text.
TEST(RightJustify, PadsOrCutsToTheWidthInCharacters)
{
    // The literals are split after the euro bytes because a hex escape has no length limit and
    // would otherwise take in the digit 1 that follows.
    const std::tuple<const char*, int, const char*> cases[] = {
        {"25", 6, "    25"},
        {"12345", 4, "1234"},
        {"abcd", 4, "abcd"},
        {"", 3, "   "},
        {"x", 0, ""},
        {"x", -2, ""},
        // A euro or pound sign is one character of several bytes.
        {"\xe2\x82\xac", 2, " \xe2\x82\xac"},
        {"\xc2\xa3", 2, " \xc2\xa3"},
        {"\xe2\x82\xac" "1,000.00", 12, "   \xe2\x82\xac" "1,000.00"},
        {"\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac", 2, "\xe2\x82\xac\xe2\x82\xac"},
        {"Zo\xc3\xab", 2, "Zo"},
    };
    for (const auto& [text, width, expected] : cases) {
        SCOPED_TRACE(std::string(text) + " in " + std::to_string(width));
        EXPECT_EQ(RightJustify(text, width), expected);
    }
}

// Unlike RightJustify, a figure wider than its column overflows it, since a cut amount would read
// as a different number. A width of zero or less therefore returns the text unchanged.
TEST(RightJustifyFigure, PadsButNeverCuts)
{
    const std::tuple<const char*, int, const char*> cases[] = {
        {"25", 6, "    25"},
        {"12345", 4, "12345"},
        {"$1,000,000,000.00", 13, "$1,000,000,000.00"},
        {"$100.00", 7, "$100.00"},
        {"", 3, "   "},
        {"x", 0, "x"},
        {"x", -2, "x"},
        {"\xe2\x82\xac" "1,000.00", 11, "  \xe2\x82\xac" "1,000.00"},
        {"\xe2\x82\xac" "1,000.00", 6, "\xe2\x82\xac" "1,000.00"},
    };
    for (const auto& [text, width, expected] : cases) {
        SCOPED_TRACE(std::string(text) + " in " + std::to_string(width));
        EXPECT_EQ(RightJustifyFigure(text, width), expected);
    }
    // Money in a width keeps every digit whatever the symbol.
    EXPECT_EQ(FormatMoney("$", 1e9, "###,,###.00", 13), "$1,000,000,000.00");
    // The symbol counts towards the width: two characters plus ten fill the 12 exactly, so no
    // blank is added.
    EXPECT_EQ(FormatMoney("kr", 100000, "###,,###.00", 12), "kr100,000.00");
    EXPECT_EQ(FormatMoney("EUR", 99999.99, "###,,###.00", 12), "EUR99,999.99");
    EXPECT_EQ(FormatMoney("$", 5, "###,,###.00", 12), "       $5.00");
}

// Blanks inside the text stay, and text made of blanks alone becomes empty.
TEST(Trim, RemovesOuterBlanksOnly)
{
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("    "), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(Trim("$"), "$");
}

} // namespace
} // namespace kestrova
