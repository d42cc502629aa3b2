// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "core/window_settings.h"
#include "test_files.h"

namespace kestrova {
namespace {

TEST(WindowSettings, ReadsWhatQtsSettingsFilesHold)
{
    const WindowSettings read = ParseWindowSettings(testing::ReadFixture("window_zoomed.conf"));
    EXPECT_EQ(read.zoom, 1.5);
    EXPECT_EQ(read.position, (WindowPair{60, 40}));
    EXPECT_EQ(read.size, (WindowPair{1000, 760}));
    EXPECT_EQ(read.maximised, false);
    EXPECT_EQ(FormatWindowSettings(read), testing::ReadFixture("window_zoomed.conf"));
}

TEST(WindowSettings, ValuesOfAnySizeAndUnreadableOnes)
{
    const struct {
        std::string line;
        WindowSettings expected;
    } cases[] = {
        {"position=@Point(2147483647 2147483647)", {.position = WindowPair{2147483647, 2147483647}}},
        {"position=@Point(-2147483649 99999999999)", {.position = WindowPair{-2147483649LL, 99999999999LL}}},
        // Past 64 bits, not two numbers, not a point: no place.
        {"position=@Point(99999999999999999999 1)", {}},
        {"position=@Point(1)", {}},
        {"position=@Size(1 2)", {}},
        {"position=@Point(1 2", {}},
        {"size=@Size(700 500)\r", {.size = WindowPair{700, 500}}},
        {"zoom=1e308", {.zoom = 1e308}},
        {"zoom=inf", {}},
        {"zoom=nan", {}},
        {"zoom=big", {}},
        {" zoom = 2 ", {.zoom = 2.0}},
        {"maximised=true", {.maximised = true}},
        {"maximised=1", {}},
        {"[Other]\nzoom=2", {}},
        {"zoom=2\nzoom=x", {}},
        {"zoom=x\nzoom=2", {.zoom = 2.0}},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line);
        const WindowSettings read = ParseWindowSettings("[General]\n" + line + "\n");
        EXPECT_EQ(read, expected);
        EXPECT_EQ(ParseWindowSettings(FormatWindowSettings(read)), read);
    }
    EXPECT_EQ(ParseWindowSettings(testing::ReadFixture("window_limits.conf")).zoom, 1e308);
}

} // namespace
} // namespace kestrova
