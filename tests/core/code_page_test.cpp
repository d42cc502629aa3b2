// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/code_page.h"

namespace kestrova {
namespace {

TEST(IsValidUtf8, AcceptsWellFormedAndRefusesTheRest)
{
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain", true},
        {"Zo\xc3\xab", true},
        {"\xe2\x82\xac", true},          // euro sign
        {"\xf0\x9f\x92\xb0", true},      // U+1F4B0
        {"\xf4\x8f\xbf\xbf", true},      // U+10FFFF
        {"Zo\xeb", false},               // Windows-1252
        {"\xa3", false},                 // a lone continuation byte
        {"\xc3", false},                 // cut short
        {"\xe2\x82", false},
        {"\xc0\xaf", false},             // overlong
        {"\xe0\x80\xaf", false},         // overlong
        {"\xed\xa0\x80", false},         // surrogate
        {"\xf4\x90\x80\x80", false},     // past U+10FFFF
        {"\xf5\x80\x80\x80", false},
        {"\xff", false},
        {"\xe2\x28\xa1", false},         // second byte not a continuation
    };
    for (const auto& [bytes, valid] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(IsValidUtf8(bytes), valid);
    }
}

TEST(Windows1252ToUtf8, ReadsEveryByteAsItsCharacter)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\xa3", "\xc2\xa3"},                        // pound sign
        {"Zo\xeb", "Zo\xc3\xab"},
        {"\x80", "\xe2\x82\xac"},                    // euro sign
        {"\x99\x9f", "\xe2\x84\xa2\xc5\xb8"},        // trade mark sign, Y with diaeresis
        {"\xff", "\xc3\xbf"},
        {"\x81\x9d", "\xc2\x81\xc2\x9d"},            // undefined: the control of that number
        {"ab\x01", "ab\x01"},
        {std::string("\0", 1), std::string("\0", 1)},
    };
    for (const auto& [bytes, utf8] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(Windows1252ToUtf8(bytes), utf8);
        EXPECT_TRUE(IsValidUtf8(Windows1252ToUtf8(bytes)));
    }
    // All 256 byte values give valid UTF-8.
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += char(c);
    EXPECT_TRUE(IsValidUtf8(Windows1252ToUtf8(all)));
}

TEST(TextAsUtf8, KeepsUtf8AndReadsTheRestAsWindows1252)
{
    EXPECT_EQ(TextAsUtf8("Zo\xc3\xab"), "Zo\xc3\xab");
    EXPECT_EQ(TextAsUtf8("Zo\xeb"), "Zo\xc3\xab");
    // One bad byte is enough for the whole text to be read in the code page.
    EXPECT_EQ(TextAsUtf8("\xc3\xab\xeb"), "\xc3\x83\xc2\xab\xc3\xab");
}

TEST(Utf8CutLength, CutsBetweenCharacters)
{
    const std::string euros = "\xe2\x82\xac\xe2\x82\xac"; // two euro signs
    const std::tuple<std::string, size_t, size_t> cases[] = {
        {"abc", 5, 3}, {"abc", 3, 3}, {"abc", 2, 2}, {"abc", 0, 0},
        {euros, 6, 6}, {euros, 5, 3}, {euros, 4, 3}, {euros, 3, 3}, {euros, 2, 0},
        // Not UTF-8 at all: cut at the limit.
        {std::string(10, '\xa3'), 6, 6},
    };
    for (const auto& [text, limit, length] : cases) {
        SCOPED_TRACE(text + " " + std::to_string(limit));
        EXPECT_EQ(Utf8CutLength(text, limit), length);
    }
}

} // namespace
} // namespace kestrova
