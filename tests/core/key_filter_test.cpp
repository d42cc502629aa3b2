// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/key_filter.h"

namespace kestrova {
namespace {

TEST(DecimalKeyFilter, DigitsStopAfterTwoDecimals)
{
    struct Case {
        int key;
        const char* editText;
        int expected;
    };
    const Case cases[] = {
        {'5', "12.3", '5'},  {'5', "12.34", 0},  {'9', "1234", '9'},  {'0', "", '0'},
        {'.', "12.3", '.'},  {'.', "12.34", '.'}, {8, "12.34", 8},     {127, "12.34", 127},
        {'-', "", 0},        {'-', "12", 0},      {'a', "1", 0},       {',', "1", 0},
        {'e', "1", 0},       {' ', "1", 0},       {13, "1", 0},        {'7', "7.", '7'},
        {'1', ".5", '1'},    {'1', ".55", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + " after \"" + c.editText + "\"");
        int extra = 0;
        EXPECT_EQ(DecimalKeyFilter(c.key, c.editText, extra), c.expected);
        EXPECT_EQ(extra, 0);
    }
}

TEST(DecimalKeyFilter, ExtraDecimalsAllowOneKeyThenReset)
{
    int extra = 3;
    EXPECT_EQ(DecimalKeyFilter('5', "7.12", extra), '5');
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(DecimalKeyFilter('5', "7.123", extra), 0);

    extra = 3;
    EXPECT_EQ(DecimalKeyFilter('5', "7.123", extra), 0);
    EXPECT_EQ(extra, 0);

    // Keys that never reach the decimal test leave the setting for the next digit.
    extra = 3;
    EXPECT_EQ(DecimalKeyFilter(8, "7.12", extra), 8);
    EXPECT_EQ(DecimalKeyFilter('x', "7.12", extra), 0);
    EXPECT_EQ(DecimalKeyFilter('1', "712", extra), '1');
    EXPECT_EQ(extra, 3);

    // Two is the normal allowance, so it is not an extra one.
    extra = 2;
    EXPECT_EQ(DecimalKeyFilter('5', "7.12", extra), 0);
    EXPECT_EQ(extra, 2);
}

TEST(DecimalKeyFilter, JudgesTheTextTheKeyWouldMake)
{
    struct Case {
        int key;
        const char* before; // the text before the caret, a selection left out
        const char* after;  // the text after the caret
        int extra;
        int expected;
    };
    const Case cases[] = {
        // 12.34 selected whole and typed over.
        {'5', "", "", 0, '5'},
        // The caret before the point: the whole part grows.
        {'9', "12", ".34", 0, '9'},
        {'9', "", "12.34", 0, '9'},
        // The caret among the decimals.
        {'9', "12.", "4", 0, '9'},
        {'9', "12.3", "4", 0, 0},
        {'9', "12.", "", 0, '9'},
        // The last decimal selected and typed over.
        {'9', "12.3", "", 0, '9'},
        {'9', "7.1", "2", 3, '9'},
        {'9', "7.1", "23", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + "|" + c.after);
        int extra = c.extra;
        EXPECT_EQ(DecimalKeyFilter(c.key, c.before, extra, '.', c.after), c.expected);
    }
}

TEST(DecimalKeyFilter, TheLocaleSeparatorIsThePoint)
{
    struct Case {
        int key;
        const char* editText;
        int localePoint;
        int expected;
    };
    const Case cases[] = {
        {',', "1500", ',', '.'},   {'.', "1500", ',', '.'},  {',', "1500", '.', 0},
        {'5', "1500.7", ',', '5'}, {'5', "1500.75", ',', 0}, {',', "12.34", ',', '.'},
        {0x066B, "7", 0x066B, '.'}, {'a', "7", 'a', '.'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + " after \"" + c.editText + "\" with " + std::to_string(c.localePoint));
        int extra = 0;
        EXPECT_EQ(DecimalKeyFilter(c.key, c.editText, extra, c.localePoint), c.expected);
    }
}

TEST(PastedKeys, GroupSeparatorsLeftOutOnlyBesideTheLocalePoint)
{
    struct Case {
        std::u32string text;
        char32_t point;
        char32_t group;
        std::u32string keys;
    };
    const Case cases[] = {
        {U"1.500,75", U',', U'.', U"1500,75"},
        {U"1.500", U',', U'.', U"1.500"},           // no comma: the dot is the point, as typed
        {U"1\u00a0500,75", U',', U'\u00a0', U"1500,75"},
        {U"1,500.75", U'.', U',', U"1,500.75"},     // the key filter drops the comma itself
        {U"2500", U'.', U',', U"2500"},
        {U"abc", U',', U'.', U"abc"},
        {U"", U',', U'.', U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(&c - cases));
        EXPECT_EQ(PastedKeys(c.text, c.point, c.group), c.keys);
    }
}

TEST(DigitKeyFilter, OnlyDigitsAndEditingKeysPass)
{
    for (int key = 0; key < 256; ++key) {
        SCOPED_TRACE(key);
        const bool passes = key == 8 || key == 127 || (key >= '0' && key <= '9');
        EXPECT_EQ(DigitKeyFilter(key), passes ? key : 0);
    }
}

} // namespace
} // namespace kestrova
