#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/settings.h"

namespace kestrova {

void PrintTo(const PersonalSettings& s, std::ostream* out)
{
    *out << "{\"" << s.currency << "\", " << s.fontChoice << ", \"" << s.name << "\", \"" << s.further << "\"}";
}

namespace {

const PersonalSettings Defaults{"", 0, "", ""};

TEST(ParseSettings, ReadsTheFourFields)
{
    const std::pair<std::string, PersonalSettings> cases[] = {
        {"\"$\",0,\"\",\"\"\r\n", {"$", 0, "", ""}},
        {"\"Fr\",1,\"Ann Example\",\"x,y\"\r\n", {"Fr", 1, "Ann Example", "x,y"}},
        {"\"$\",1,\"A, B\",\"\"", {"$", 1, "A, B", ""}},
        {"\"$\",0,\"Name\",\"\"\n", {"$", 0, "Name", ""}},
        {"\" \",0,\"\",\"\"\r\n", {" ", 0, "", ""}},
        {"\"\",1,\"\",\"\"\r\n", {"", 1, "", ""}},
        {"\"$\" , 1 , \"N\" , \"F\"\r\n", {"$", 1, "N", "F"}},
        {"\"$\",2,\"N\",\"F\"\r\n", {"$", 0, "N", "F"}},
        {"\"$\",x,\"N\",\"F\"\r\n", {"$", 0, "N", "F"}},
        {"\"$\",1,\"N\",\"F\"\r\nsecond line,\"ignored\"\r\n", {"$", 1, "N", "F"}},
        {"$,1,N,F\r\n", {"$", 1, "N", "F"}},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ParseSettings(bytes, Defaults), expected);
    }
}

TEST(ParseSettings, WhatCannotBeReadKeepsThePreviousValues)
{
    const PersonalSettings previous{"$", 1, "Old", "kept"};
    const std::pair<std::string, PersonalSettings> cases[] = {
        {"", previous},
        {"\r\n", previous},
        {"\"Fr", previous},
        {"\"Fr\"", {"Fr", 1, "Old", "kept"}},
        {"\"Fr\",0", {"Fr", 0, "Old", "kept"}},
        {"\"Fr\",0,\"Na", {"Fr", 0, "Old", "kept"}},
        {"\"Fr\",0,\"Name\",", {"Fr", 0, "Name", ""}},
        {std::string("\0\x01\xff\"\x80", 5), {std::string("\0\x01\xff\"\x80", 5), 1, "Old", "kept"}},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ParseSettings(bytes, previous), expected);
    }
}

TEST(ParseSettings, GarbageNeverBreaksTheReader)
{
    // Every byte value once, in both orders; whatever is read, the font stays a known choice.
    std::string ascending;
    for (int c = 0; c < 256; ++c)
        ascending += static_cast<char>(c);
    const std::string descending(ascending.rbegin(), ascending.rend());
    const PersonalSettings previous{"$", 1, "Old", "kept"};
    for (const std::string& bytes : {ascending, descending, std::string(5000, '"'), std::string(5000, '\r')}) {
        const PersonalSettings read = ParseSettings(bytes, previous);
        EXPECT_TRUE(read.fontChoice == 0 || read.fontChoice == 1);
        EXPECT_EQ(ParseSettings(FormatSettings(read), {}), ParseSettings(FormatSettings(read), previous));
    }
    // A line ended by a lone carriage return is still one line.
    EXPECT_EQ(ParseSettings("\"$\",1,\"N\",\"F\"\r\"x\"", Defaults), (PersonalSettings{"$", 1, "N", "F"}));
}

TEST(ParseSettings, AHugeFileIsReadOnlyAtItsStart)
{
    std::string huge = "\"$\",1,\"" + std::string(200000, 'n');
    huge += "\",\"F\"\r\n";
    // The name's closing quote lies beyond what is read.
    EXPECT_EQ(ParseSettings(huge, Defaults), (PersonalSettings{"$", 1, "", ""}));
    const std::string longLine(1 << 20, ',');
    EXPECT_EQ(ParseSettings(longLine, Defaults), (PersonalSettings{"", 0, "", ""}));
}

TEST(FormatSettings, WritesTheLineBackExactly)
{
    EXPECT_EQ(FormatSettings({"$", 0, "", ""}), "\"$\",0,\"\",\"\"\r\n");
    EXPECT_EQ(FormatSettings({"Fr", 1, "Ann", "4th"}), "\"Fr\",1,\"Ann\",\"4th\"\r\n");
    // A quote or line end would make the file unreadable, so none is written.
    EXPECT_EQ(FormatSettings({"\"", 1, "A\"B\r\nC", ""}), "\"\",1,\"ABC\",\"\"\r\n");
}

TEST(FormatSettings, ReadingBackGivesTheSameSettings)
{
    const PersonalSettings cases[] = {
        {"$", 0, "", ""}, {"€", 1, "Zoë, Ltd.", "x"}, {" ", 0, "  padded  ", "a,b,c"}, {"", 1, "", ""}};
    for (const PersonalSettings& s : cases) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(ParseSettings(FormatSettings(s), {"?", 0, "?", "?"}), s);
    }
}

} // namespace
} // namespace kestrova
