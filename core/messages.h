// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: a message outside the catalogue (None, TableFull) gives an empty text.

#include <string>

namespace kestrova {

// The catalogue's messages; each value is the message's number, which files and tests keep.
enum class Message : int {
    TableFull = -1, // not in the catalogue: the trend editor words it itself
    None = 0,
    NoDataToPrintCalculate = 1,
    NoDataToGraphCalculate = 2,
    WrongOrMissingEntry = 3,
    FiftyYearsLimit = 4,
    FortyYearsLimit = 5,
    TwentyTwoEntriesLimit = 6,
    UnknownError = 7,
    NoDataToPrint = 8,
    DateAfterLastRecord = 10,
    FileNotFoundOrWrongFormat = 13,
    NoRecords = 15,
    NoSuchRecord = 16,
    NoDataToWorkWith = 17,
    NoRecordsToCorrect = 18,
    WrongValueEntry = 19,
    NoCompleteRecord = 20,
    CannotSortFile = 23,
    BadTrendFileName = 25,
    CheckDataValues = 27,
    NoDatabase = 28,
    TwoWeeksRequired = 29,
    WrongDateEntry = 30,
    CannotCompleteGraph = 36,
    BadMortgageFileName = 37,
    BadLoanFileName = 38,
    MustBeBetween = 43,
    LowAboveHigh = 47,
};

// The catalogue number of a message, as files and tests keep it.
constexpr int MessageNumber(Message message) { return static_cast<int>(message); }
// The message of a number kept as a number; a number outside the catalogue gives None.
Message MessageOfNumber(int number);

// The variable parts a caller sets before a message is shown.
struct MessageDetails {
    std::string detail;      // appended to DateAfterLastRecord, WrongValueEntry, CheckDataValues; upper bound of MustBeBetween
    std::string lowLimit;    // lower bound of MustBeBetween
    std::string errorValue;  // appended to CannotCompleteGraph, already converted to text
    std::string fileName;    // put before BadTrendFileName
    std::string todayShort;  // appended to WrongDateEntry: today in the short date format
    std::string saveFailure; // the file and the system's reason, on a line below BadMortgageFileName and BadLoanFileName
    std::string readFault;   // the field of a file and its text that could not be read, below FileNotFoundOrWrongFormat
};

// The catalogue text of `message` with its variable part.
std::string MessageText(Message message, const MessageDetails& details = {});

} // namespace kestrova
