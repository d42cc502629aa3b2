// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/window_settings.h"
#include "test_files.h"

namespace kestrova {
namespace {

// Reading and writing are checked as exact opposites, so the fixture must be byte for byte in the
// form FormatWindowSettings produces, including the order of its lines.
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
    // An empty expected value means the line leaves every setting unset. For a repeated key the
    // last line decides even when it is unreadable: "zoom=2" then "zoom=x" gives no zoom, while
    // the reverse order gives 2. Positions reach past 32 bits, as -2147483649 shows.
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
        // What was accepted must survive being written and read again, so 1e308 may not lose
        // digits and settings with nothing set must come back the same.
        EXPECT_EQ(ParseWindowSettings(FormatWindowSettings(read)), read);
    }
    EXPECT_EQ(ParseWindowSettings(testing::ReadFixture("window_limits.conf")).zoom, 1e308);
}

TEST(WindowSettings, RecentFilesAndTheFitToWindowZoom)
{
    const WindowSettings read = ParseWindowSettings(testing::ReadFixture("window_recent.conf"));
    EXPECT_EQ(read.fitToWindow, true);
    EXPECT_EQ(read.zoom, 1.75);
    // These names need escaping in the file: a line break would split the entry, a leading blank
    // would be trimmed, and a plain percent sign would look like an escape. The lone byte E9 is
    // not valid UTF-8 and must still come back unchanged.
    const std::map<std::string, std::vector<std::string>> recent = {
        {"ksv", {"/home/me/Documents/Kestrova/Growth Fund.ksv", "/home/me/prices.csv"}},
        {"uld", {"/home/me/car\nloan.uld"}},
        {"umd", {" My house%.umd", "/home/me/caf\xe9.umd"}},
    };
    EXPECT_EQ(read.recent, recent);
    EXPECT_EQ(FormatWindowSettings(read), testing::ReadFixture("window_recent.conf"));
    // The window's own settings read as they did before the recent files were kept beside them.
    const std::string file = testing::ReadFixture("window_recent.conf");
    // Cuts the file just before its recent section. Once the recent lists are copied over,
    // equality proves that the section changes no other setting.
    WindowSettings general = ParseWindowSettings(file.substr(0, file.find("[Recent]")));
    EXPECT_TRUE(general.recent.empty());
    general.recent = read.recent;
    EXPECT_EQ(general, read);
}

TEST(WindowSettings, RecentLinesOfEveryShape)
{
    using Files = std::vector<std::string>;
    // The number after the type sets the place, not the order of lines, so entry 7 is dropped
    // although it comes first. An unreadable repeat removes the earlier entry, and the number must
    // be plain: 0, 01 and a missing number are ignored.
    const struct {
        std::string lines;
        Files ksv;
    } cases[] = {
        {"ksv1=/a.ksv\nksv2=/b.ksv", {"/a.ksv", "/b.ksv"}},
        {"ksv2=/b.ksv\nksv1=/a.ksv", {"/a.ksv", "/b.ksv"}},
        {"ksv1=/a.ksv\nksv1=/b.ksv", {"/b.ksv"}},
        {"ksv1=/a.ksv\nksv1=%zz", {}},
        {"ksv1=/a%4", {}},
        {"ksv1=/a%", {}},
        {"ksv1=", {}},
        {"ksv0=/a.ksv", {}},
        {"ksv01=/a.ksv", {}},
        {"KSV1=/a.ksv", {}},
        {"ksv=/a.ksv", {}},
        {"ksv1=%2Fa%20b%20", {"/a b "}},
        {"ksv1=/a.ksv\n[Other]\nksv2=/b.ksv", {"/a.ksv"}},
        {"ksv7=/7\nksv1=/1\nksv2=/2\nksv3=/3\nksv4=/4\nksv5=/5\nksv6=/6", {"/1", "/2", "/3", "/4", "/5", "/6"}},
    };
    for (const auto& [lines, ksv] : cases) {
        SCOPED_TRACE(lines);
        // The closing "zoom=3" falls outside [General], so zoom must stay 2 whatever the lines
        // before it hold.
        const WindowSettings read = ParseWindowSettings("[General]\nzoom=2\n[Recent]\n" + lines + "\nzoom=3\n");
        EXPECT_EQ(read.zoom, 2.0);
        // A type with no entry in the map counts as an empty list; calling at() on it would throw.
        EXPECT_EQ(read.recent.count("ksv") ? read.recent.at("ksv") : Files(), ksv);
        EXPECT_EQ(ParseWindowSettings(FormatWindowSettings(read)), read);
    }
}

TEST(WindowSettings, ARememberedFileComesFirstOnce)
{
    WindowSettings settings;
    for (int i = 1; i <= 7; ++i)
        RememberRecentFile(settings, "umd", "/" + std::to_string(i) + ".umd");
    // The list keeps six names, newest first, so the seventh pushes out "/1.umd".
    EXPECT_EQ(settings.recent["umd"], (std::vector<std::string>{"/7.umd", "/6.umd", "/5.umd", "/4.umd", "/3.umd", "/2.umd"}));
    // A name already listed moves to the front instead of being added twice; the others keep their
    // order and nothing drops off.
    RememberRecentFile(settings, "umd", "/4.umd");
    EXPECT_EQ(settings.recent["umd"], (std::vector<std::string>{"/4.umd", "/7.umd", "/6.umd", "/5.umd", "/3.umd", "/2.umd"}));
    // No type, or no name: nothing to remember.
    RememberRecentFile(settings, "", "/x.ksv");
    RememberRecentFile(settings, "ksv", "");
    // Counts map entries, so it also catches a refused call that leaves an empty list behind under
    // "" or "ksv".
    EXPECT_EQ(settings.recent.size(), 1u);
}

} // namespace
} // namespace kestrova
