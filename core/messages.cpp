// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/messages.h"

#include <algorithm>
#include <iterator>

namespace kestrova {

namespace {

// Where a message's variable part goes.
enum class Variable { None, Detail, Range, ErrorValue, FileName, TodayShort, ReadFault, SaveFailure };

// Pairs a message with its fixed wording and the kind of detail MessageText joins to it; the kind
// also settles whether that detail goes behind, in front or on a line below.
struct CatalogueEntry {
    Message message;
    const char* text;
    Variable variable;
};

// Entries are found by their message, not by position, so their order is free, but of two entries
// for one message only the first would be used. Details are joined without a separator, which is
// why texts such as "Must be between " end in a blank and the one that follows a file name begins
// with one.
const CatalogueEntry Catalogue[] = {
    {Message::NoDataToPrintCalculate, "No data to print. Calculate.", Variable::None},
    {Message::NoDataToGraphCalculate, "No data to graph. Calculate.", Variable::None},
    {Message::WrongOrMissingEntry, "Wrong or missing entry, try again.", Variable::None},
    {Message::FiftyYearsLimit, "Wrong entry, 50 Years limit.", Variable::None},
    {Message::FortyYearsLimit, "Wrong entry, 40 Years limit.", Variable::None},
    {Message::TwentyTwoEntriesLimit, "Limit is 22 entries.", Variable::None},
    {Message::UnknownError, "Unknown error. Cannot complete.", Variable::None},
    {Message::NoDataToPrint, "No data to print.", Variable::None},
    {Message::DateAfterLastRecord, "Date cannot be greater than last record: ", Variable::Detail},
    {Message::FileNotFoundOrWrongFormat, "File not found or wrong format. Check Filename and/or Directory.", Variable::ReadFault},
    {Message::NoRecords, "No Records.", Variable::None},
    {Message::NoSuchRecord, "Record number does not exist.", Variable::None},
    {Message::NoDataToWorkWith, "No data to work with.", Variable::None},
    {Message::NoRecordsToCorrect, "No Records to Correct.", Variable::None},
    {Message::WrongValueEntry, "Wrong Value entry: ", Variable::Detail},
    {Message::NoCompleteRecord, "No complete record to add to database.", Variable::None},
    {Message::CannotSortFile, "Cannot sort file.", Variable::None},
    {Message::BadTrendFileName, " Bad Filename. Must be in the form MYFILE.KSV", Variable::FileName},
    {Message::CheckDataValues, "Check data values for this error: ", Variable::Detail},
    {Message::NoDatabase, "No data. Either start a new database in 'Add and Edit Database' or 'Open a file from Disk'. Open the Sample .Ksv file to learn and use all the features. Be sure to read 'How to Use the Program' for full details.", Variable::None},
    {Message::TwoWeeksRequired, "Minimum of two weeks data required for Ratios.", Variable::None},
    {Message::WrongDateEntry, "Wrong date entry. Correct date format is ", Variable::TodayShort},
    {Message::CannotCompleteGraph, "Cannot complete graph, check data values for this error: ", Variable::ErrorValue},
    {Message::BadMortgageFileName, "Bad Filename. Must be in the form MYFILE.UMD", Variable::SaveFailure},
    {Message::BadLoanFileName, "Bad Filename. Must be in the form MYFILE.ULD", Variable::SaveFailure},
    {Message::MustBeBetween, "Must be between ", Variable::Range},
    {Message::LowAboveHigh, "Low number is greater than High.", Variable::None},
};

// The pointer leads into the constant table, so it stays valid; a message without an entry gives
// null, which both callers test for.
const CatalogueEntry* Find(Message message)
{
    const auto it = std::find_if(std::begin(Catalogue), std::end(Catalogue),
                                 [message](const CatalogueEntry& entry) { return entry.message == message; });
    return it == std::end(Catalogue) ? nullptr : &*it;
}

// A text on a line of its own below the message, when there is one.
std::string Below(const std::string& text, const std::string& extra)
{
    // An empty extra adds no line break, so the message does not end in a blank line.
    return extra.empty() ? text : text + "\n" + extra;
}

} // namespace

// Turns a plain number into a message. The cast by itself does not show that the number names one,
// so the catalogue decides: a number without an entry becomes None.
Message MessageOfNumber(int number)
{
    const auto message = static_cast<Message>(number);
    return Find(message) ? message : Message::None;
}

std::string MessageText(Message message, const MessageDetails& details)
{
    const CatalogueEntry* entry = Find(message);
    // None has no entry of its own, so it yields an empty text here, as does any other message
    // left out of the catalogue.
    if (!entry)
        return {};
    const std::string text = entry->text;
    switch (entry->variable) {
    case Variable::Detail:
        return text + details.detail;
    // The upper limit travels in the general detail field: lowLimit "1" and detail "40" give "Must
    // be between 1 and 40".
    case Variable::Range:
        return text + details.lowLimit + " and " + details.detail;
    case Variable::ErrorValue:
        return text + details.errorValue;
    // The one case where the detail comes first: "A.TXT" gives "A.TXT Bad Filename. Must be in the
    // form MYFILE.KSV".
    case Variable::FileName:
        return details.fileName + text;
    // The date passed in serves as the sample of the expected format, so it must already be
    // formatted that way.
    case Variable::TodayShort:
        return text + details.todayShort;
    // The reason for a failed read is optional; without one the general wording stands alone.
    case Variable::ReadFault:
        return Below(text, details.readFault);
    case Variable::SaveFailure:
        return Below(text, details.saveFailure);
    case Variable::None:
        break;
    }
    return text;
}

} // namespace kestrova
