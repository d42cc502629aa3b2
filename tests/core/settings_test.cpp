// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/code_page.h"
#include "core/settings.h"

namespace kestrova {

void PrintTo(const PersonalSettings& s, std::ostream* out)
{
    *out << "{\"" << s.currency << "\", " << (s.font == PrinterFont::Courier ? 1 : 0) << ", \"" << s.name << "\", \"" << s.further << "\"}";
}

namespace {

const PersonalSettings Defaults{"", PrinterFont::Standard, "", ""};

TEST(ParseSettings, ReadsTheFourFields)
{
    const std::pair<std::string, PersonalSettings> cases[] = {
        {"\"$\",0,\"\",\"\"\r\n", {"$", PrinterFont::Standard, "", ""}},
        {"\"Fr\",1,\"Ann Example\",\"x,y\"\r\n", {"Fr", PrinterFont::Courier, "Ann Example", "x,y"}},
        {"\"$\",1,\"A, B\",\"\"", {"$", PrinterFont::Courier, "A, B", ""}},
        {"\"$\",0,\"Name\",\"\"\n", {"$", PrinterFont::Standard, "Name", ""}},
        {"\" \",0,\"\",\"\"\r\n", {" ", PrinterFont::Standard, "", ""}},
        {"\"\",1,\"\",\"\"\r\n", {"", PrinterFont::Courier, "", ""}},
        {"\"$\" , 1 , \"N\" , \"F\"\r\n", {"$", PrinterFont::Courier, "N", "F"}},
        {"\"$\",2,\"N\",\"F\"\r\n", {"$", PrinterFont::Standard, "N", "F"}},
        {"\"$\",x,\"N\",\"F\"\r\n", {"$", PrinterFont::Standard, "N", "F"}},
        {"\"$\",1,\"N\",\"F\"\r\nsecond line,\"ignored\"\r\n", {"$", PrinterFont::Courier, "N", "F"}},
        {"$,1,N,F\r\n", {"$", PrinterFont::Courier, "N", "F"}},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(ParseSettings(bytes, Defaults), expected);
    }
}

TEST(ParseSettings, WhatCannotBeReadKeepsThePreviousValues)
{
    const PersonalSettings previous{"$", PrinterFont::Courier, "Old", "kept"};
    const std::pair<std::string, PersonalSettings> cases[] = {
        {"", previous},
        {"\r\n", previous},
        {"\"Fr", previous},
        {"\"Fr\"", {"Fr", PrinterFont::Courier, "Old", "kept"}},
        {"\"Fr\",0", {"Fr", PrinterFont::Standard, "Old", "kept"}},
        {"\"Fr\",0,\"Na", {"Fr", PrinterFont::Standard, "Old", "kept"}},
        {"\"Fr\",0,\"Name\",", {"Fr", PrinterFont::Standard, "Name", ""}},
        {std::string("\0\x01\xff\"\x80", 5), {std::string("\0\x01\xc3\xbf\"\xe2\x82\xac", 8), PrinterFont::Courier, "Old", "kept"}},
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
    const PersonalSettings previous{"$", PrinterFont::Courier, "Old", "kept"};
    for (const std::string& bytes : {ascending, descending, std::string(5000, '"'), std::string(5000, '\r')}) {
        const PersonalSettings read = ParseSettings(bytes, previous);
                EXPECT_EQ(ParseSettings(FormatSettings(read), {}), ParseSettings(FormatSettings(read), previous));
        EXPECT_EQ(ParseSettings(FormatSettings(read), {}), WrittenSettings(read));
    }
    // A line ended by a lone carriage return is still one line.
    EXPECT_EQ(ParseSettings("\"$\",1,\"N\",\"F\"\r\"x\"", Defaults), (PersonalSettings{"$", PrinterFont::Courier, "N", "F"}));
}

TEST(ParseSettings, AHugeFileIsReadOnlyAtItsStart)
{
    std::string huge = "\"$\",1,\"" + std::string(200000, 'n');
    huge += "\",\"F\"\r\n";
    // The name's closing quote lies beyond what is read.
    EXPECT_EQ(ParseSettings(huge, Defaults), (PersonalSettings{"$", PrinterFont::Courier, "", ""}));
    const std::string longLine(1 << 20, ',');
    EXPECT_EQ(ParseSettings(longLine, Defaults), (PersonalSettings{"", PrinterFont::Standard, "", ""}));
}

TEST(ParseSettings, FieldsThatAreNotUtf8AreReadInWindows1252)
{
    const std::pair<std::string, PersonalSettings> cases[] = {
        {"\"\xa3\",0,\"Zo\xeb\",\"\"\r\n", {"\xc2\xa3", PrinterFont::Standard, "Zo\xc3\xab", ""}},
        {"\"\x80\",1,\"Bj\xf6rk\",\"\"\r\n", {"\xe2\x82\xac", PrinterFont::Courier, "Bj\xc3\xb6rk", ""}},
        // Each field is judged on its own: a UTF-8 name beside a code-page symbol.
        {"\"\xa3\",0,\"Zo\xc3\xab\",\"\"\r\n", {"\xc2\xa3", PrinterFont::Standard, "Zo\xc3\xab", ""}},
        {"\"\xc2\xa3\",0,\"Zo\xeb\",\"\"\r\n", {"\xc2\xa3", PrinterFont::Standard, "Zo\xc3\xab", ""}},
        // The further field is nobody's to read: its bytes are kept.
        {"\"$\",0,\"N\",\"\xa3\xeb\"\r\n", {"$", PrinterFont::Standard, "N", "\xa3\xeb"}},
    };
    for (const auto& [bytes, expected] : cases) {
        SCOPED_TRACE(bytes);
        const PersonalSettings read = ParseSettings(bytes, Defaults);
        EXPECT_EQ(read, expected);
        // Written back in UTF-8, it reads the same again.
        EXPECT_EQ(ParseSettings(FormatSettings(read), {"?", PrinterFont::Courier, "?", "?"}), read);
    }
}

TEST(FormatSettings, NeverWritesMoreThanTheReaderReads)
{
    const std::string pound = "\xc2\xa3";
    std::string pounds;
    for (int i = 0; i < 40000; ++i)
        pounds += pound;
    struct Case {
        const char* what;
        PersonalSettings settings;
        PersonalSettings kept; // what must come back whole
    };
    const Case cases[] = {
        // The file the fuzzer found: a fourth field as long as the reader's limit.
        {"long further field", {"$", PrinterFont::Courier, "Kim Sample", std::string(SettingsReadLimit, 'f')}, {"$", PrinterFont::Courier, "Kim Sample", ""}},
        {"further field one byte too long",
         {"Fr", PrinterFont::Standard, "N", std::string(SettingsReadLimit - 12 - 3 + 1, 'f')}, {"Fr", PrinterFont::Standard, "N", ""}},
        // A code-page name grows when it is written in UTF-8; the symbol and font stay.
        {"long name", {pound, PrinterFont::Courier, pounds, "x"}, {pound, PrinterFont::Courier, "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = FormatSettings(c.settings);
        EXPECT_LE(line.size(), SettingsReadLimit);
        EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
        const PersonalSettings read = ParseSettings(line, {"?", PrinterFont::Standard, "?", "?"});
        EXPECT_EQ(read, WrittenSettings(c.settings));
        EXPECT_EQ(read.currency, c.kept.currency);
        EXPECT_EQ(read.font, c.kept.font);
        if (!c.kept.name.empty()) {
            EXPECT_EQ(read.name, c.kept.name);
        }
        // What is cut is cut at the end and between two characters.
        EXPECT_EQ(c.settings.name.compare(0, read.name.size(), read.name), 0);
        EXPECT_EQ(c.settings.further.compare(0, read.further.size(), read.further), 0);
        EXPECT_TRUE(IsValidUtf8(read.name));
    }
    // Exactly at the limit nothing is cut.
    const PersonalSettings fits{"Fr", PrinterFont::Standard, "N", std::string(SettingsReadLimit - 12 - 3, 'f')};
    EXPECT_EQ(FormatSettings(fits).size(), SettingsReadLimit);
    EXPECT_EQ(WrittenSettings(fits), fits);
}

TEST(FormatSettings, WritesTheLineBackExactly)
{
    EXPECT_EQ(FormatSettings({"$", PrinterFont::Standard, "", ""}), "\"$\",0,\"\",\"\"\r\n");
    EXPECT_EQ(FormatSettings({"Fr", PrinterFont::Courier, "Ann", "4th"}), "\"Fr\",1,\"Ann\",\"4th\"\r\n");
    // A quote or line end would make the file unreadable, so none is written.
    EXPECT_EQ(FormatSettings({"\"", PrinterFont::Courier, "A\"B\r\nC", ""}), "\"\",1,\"ABC\",\"\"\r\n");
}

TEST(FormatSettings, ReadingBackGivesTheSameSettings)
{
    const PersonalSettings cases[] = {
        {"$", PrinterFont::Standard, "", ""}, {"€", PrinterFont::Courier, "Zoë, Ltd.", "x"}, {" ", PrinterFont::Standard, "  padded  ", "a,b,c"}, {"", PrinterFont::Courier, "", ""}};
    for (const PersonalSettings& s : cases) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(ParseSettings(FormatSettings(s), {"?", PrinterFont::Standard, "?", "?"}), s);
    }
}

} // namespace
} // namespace kestrova
