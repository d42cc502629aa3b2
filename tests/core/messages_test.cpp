#include <gtest/gtest.h>

#include "core/messages.h"

namespace kestrova {
namespace {

TEST(MessageText, FixedTextsAreExact)
{
    const std::pair<int, const char*> cases[] = {
        {1, "No data to print. Calculate."},
        {3, "Wrong or missing entry, try again."},
        {5, "Wrong entry, 40 Years limit."},
        {13, "File not found or wrong format. Check Filename and/or Directory."},
        {28, "No data. Either start a new database in 'Add and Edit Database' or 'Open a file from Disk'. "
             "Open the Sample .Ksv file to learn and use all the features. Be sure to read 'How to Use the "
             "Program' for full details."},
        {38, "Bad Filename. Must be in the form MYFILE.ULD"},
        {47, "Low number is greater than High."},
    };
    for (const auto& [number, text] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(MessageText(number), text);
    }
}

TEST(MessageText, VariablePartsGoWhereTheCatalogueSays)
{
    MessageDetails d;
    d.detail = "12/31/2024";
    d.lowLimit = " 1";
    d.errorValue = " 0";
    d.fileName = "C:\\DATA.TXT";
    d.todayShort = "3/15/2025";
    const std::pair<int, const char*> cases[] = {
        {10, "Date cannot be greater than last record: 12/31/2024"},
        {19, "Wrong Value entry: 12/31/2024"},
        {27, "Check data values for this error: 12/31/2024"},
        {25, "C:\\DATA.TXT Bad Filename. Must be in the form MYFILE.KSV"},
        {30, "Wrong date entry. Correct date format is 3/15/2025"},
        {36, "Cannot complete graph, check data values for this error:  0"},
        {1, "No data to print. Calculate."},
    };
    for (const auto& [number, text] : cases) {
        SCOPED_TRACE(number);
        EXPECT_EQ(MessageText(number, d), text);
    }
}

TEST(MessageText, RangeMessageKeepsTheBoundsBlanks)
{
    MessageDetails d;
    d.lowLimit = " 1";
    d.detail = " 52";
    EXPECT_EQ(MessageText(43, d), "Must be between  1 and  52");
}

TEST(MessageText, UnknownNumbersAreEmpty)
{
    for (int number : {0, 9, 11, 44, 48, -1, 32767})
        EXPECT_EQ(MessageText(number), "") << number;
}

} // namespace
} // namespace kestrova
