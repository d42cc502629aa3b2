// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/messages.h"

namespace kestrova {
namespace {

// The whole catalogue; with no details set, the variable messages show their fixed part only.
const std::pair<int, const char*> Catalogue[] = {
    {1, "No data to print. Calculate."},
    {2, "No data to graph. Calculate."},
    {3, "Wrong or missing entry, try again."},
    {4, "Wrong entry, 50 Years limit."},
    {5, "Wrong entry, 40 Years limit."},
    {6, "Limit is 22 entries."},
    {7, "Unknown error. Cannot complete."},
    {8, "No data to print."},
    {10, "Date cannot be greater than last record: "},
    {13, "File not found or wrong format. Check Filename and/or Directory."},
    {15, "No Records."},
    {16, "Record number does not exist."},
    {17, "No data to work with."},
    {18, "No Records to Correct."},
    {19, "Wrong Value entry: "},
    {20, "No complete record to add to database."},
    {23, "Cannot sort file."},
    {25, " Bad Filename. Must be in the form MYFILE.KSV"},
    {27, "Check data values for this error: "},
    {28, "No data. Either start a new database in 'Add and Edit Database' or 'Open a file from Disk'. "
         "Open the Sample .Ksv file to learn and use all the features. Be sure to read 'How to Use the "
         "Program' for full details."},
    {29, "Minimum of two weeks data required for Ratios."},
    {30, "Wrong date entry. Correct date format is "},
    {36, "Cannot complete graph, check data values for this error: "},
    {37, "Bad Filename. Must be in the form MYFILE.UMD"},
    {38, "Bad Filename. Must be in the form MYFILE.ULD"},
    {43, "Must be between  and "},
    {47, "Low number is greater than High."},
};

// Looks each number up with MessageOfNumber and asks for its text with no details, so both the
// number mapping and the wording must hold. Message 43 then reads "Must be between  and " with two
// adjacent blanks, because both bounds are empty.
TEST(MessageText, EveryNumberedTextIsExact)
{
    for (const auto& [number, text] : Catalogue) {
        SCOPED_TRACE(number);
        EXPECT_EQ(MessageText(MessageOfNumber(number)), text);
    }
}

// Covers both ways an unknown number can arrive: through the lookup, which must give
// Message::None, and through a cast, which skips the lookup.
TEST(MessageText, NumbersOutsideTheCatalogueAreEmpty)
{
    // Taken from Catalogue itself, so a number added there drops out of this check without a
    // second list to maintain.
    std::set<int> known;
    for (const auto& entry : Catalogue)
        known.insert(entry.first);
    // The range takes in negatives, zero, the gaps inside the catalogue such as 9 and 11, and the
    // numbers after 47.
    for (int number = -2; number <= 100; ++number) {
        if (known.count(number))
            continue;
        SCOPED_TRACE(number);
        EXPECT_EQ(MessageOfNumber(number), Message::None);
        // The cast yields a Message with no named value behind it, so MessageText must itself
        // answer with empty text.
        EXPECT_EQ(MessageText(static_cast<Message>(number)), "");
    }
    // The largest signed 16-bit value, far beyond the range of the loop.
    EXPECT_EQ(MessageOfNumber(32767), Message::None);
}

// The detail field serves messages 10, 19, 27 and 43, while 36 takes errorValue although its
// wording ends like that of 27. The fixed messages at the end of the table must come out unchanged
// even though all the details are filled in.
TEST(MessageText, EachVariablePartGoesOnlyWhereItBelongs)
{
    // Distinct values show which detail each message picks up and that it adds no separator.
    MessageDetails d;
    d.detail = "<detail>";
    d.lowLimit = "<low>";
    d.errorValue = "<error>";
    d.fileName = "<file>";
    d.todayShort = "<today>";
    const std::pair<int, const char*> cases[] = {
        {10, "Date cannot be greater than last record: <detail>"},
        {19, "Wrong Value entry: <detail>"},
        {27, "Check data values for this error: <detail>"},
        {25, "<file> Bad Filename. Must be in the form MYFILE.KSV"},
        {30, "Wrong date entry. Correct date format is <today>"},
        {36, "Cannot complete graph, check data values for this error: <error>"},
        {43, "Must be between <low> and <detail>"},
        {1, "No data to print. Calculate."},
        {13, "File not found or wrong format. Check Filename and/or Directory."},
        {37, "Bad Filename. Must be in the form MYFILE.UMD"},
        {47, "Low number is greater than High."},
    };
    for (const auto& [number, text] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(MessageText(MessageOfNumber(number), d), text);
    }
}

// The bounds are text, not numbers, and their blanks survive: " 1" and " 52" give "Must be between
// 1 and  52", with the blank of the sentence followed by the blank of the bound.
TEST(MessageText, RangeMessageTakesTheBoundsAsTheyAre)
{
    struct Case {
        const char* low;
        const char* high;
        const char* expected;
    };
    const Case cases[] = {
        {" 1", " 52", "Must be between  1 and  52"},
        {"1", "52", "Must be between 1 and 52"},
        {"  3 ", " 9  ", "Must be between   3  and  9  "},
        {"", "", "Must be between  and "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.low) + "|" + c.high);
        // A fresh object for each case, so no bound carries over from the one before.
        MessageDetails d;
        d.lowLimit = c.low;
        // The upper bound travels in the general detail field; lowLimit holds just the lower one.
        d.detail = c.high;
        EXPECT_EQ(MessageText(Message::MustBeBetween, d), c.expected);
    }
}

} // namespace
} // namespace kestrova
