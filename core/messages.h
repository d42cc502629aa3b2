// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: an unknown message number gives an empty text.

#include <string>

namespace kestrova {

// The variable parts a caller sets before a message is shown.
struct MessageDetails {
    std::string detail;      // appended to 10, 19, 27; upper bound of 43
    std::string lowLimit;    // lower bound of 43
    std::string errorValue;  // appended to 36, already converted to text
    std::string fileName;    // put before 25
    std::string todayShort;  // appended to 30: today in the short date format
    std::string saveFailure; // the file and the system's reason, on a line below 37 and 38
    std::string readFault;   // the field of a file and its text that could not be read, below 13
};

// The catalogue text of `number` with its variable part.
std::string MessageText(int number, const MessageDetails& details = {});

} // namespace kestrova
