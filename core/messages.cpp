// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/messages.h"

#include <map>

namespace kestrova {

namespace {
const std::map<int, std::string>& Catalogue()
{
    static const std::map<int, std::string> texts = {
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
        {28, "No data. Either start a new database in 'Add and Edit Database' or 'Open a file from Disk'. Open the Sample .Ksv file to learn and use all the features. Be sure to read 'How to Use the Program' for full details."},
        {29, "Minimum of two weeks data required for Ratios."},
        {30, "Wrong date entry. Correct date format is "},
        {36, "Cannot complete graph, check data values for this error: "},
        {37, "Bad Filename. Must be in the form MYFILE.UMD"},
        {38, "Bad Filename. Must be in the form MYFILE.ULD"},
        {43, "Must be between "},
        {47, "Low number is greater than High."},
    };
    return texts;
}
} // namespace

std::string MessageText(int number, const MessageDetails& details)
{
    const auto& texts = Catalogue();
    const auto it = texts.find(number);
    if (it == texts.end())
        return {};
    const std::string& text = it->second;
    switch (number) {
    case 10:
    case 19:
    case 27:
        return text + details.detail;
    case 25:
        return details.fileName + text;
    case 30:
        return text + details.todayShort;
    case 36:
        return text + details.errorValue;
    case 43:
        return text + details.lowLimit + " and " + details.detail;
    case 13:
        return details.readFault.empty() ? text : text + "\n" + details.readFault;
    case 37:
    case 38:
        return details.saveFailure.empty() ? text : text + "\n" + details.saveFailure;
    default:
        return text;
    }
}

} // namespace kestrova
