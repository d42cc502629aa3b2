// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A price history in CSV made into a trend database of weekly values. Errors: a PriceImportError
// naming the line (0 for the file as a whole) and the reason; nothing else is changed.

#include <string>
#include <string_view>
#include <variant>

#include "core/trend_database.h"

namespace kestrova {

struct PriceImportError {
    int line = 0;
    std::string reason;
    // "Line 12: reason." or, for the whole file, "reason."
    std::string message() const;
    bool operator==(const PriceImportError&) const = default;
};

inline constexpr int MaxImportedRecords = 1000;

// Reads dated prices: a heading line naming "Date" and "Close", "Adj Close", "Price" or "Value"
// (in that order of preference, case ignored) picks the columns, else the first two columns are
// date and price; comma or semicolon separated (the one the first line holds more of), fields
// may be quoted; a UTF-8 byte-order mark, CR LF or LF line ends and empty lines are taken; dates
// ISO (YYYY-MM-DD, a time after it ignored) or in `datePattern`; prices with "." or, between
// semicolons, "," as decimal separator and thousands grouped or not; a line whose price is
// empty or "null" has no price and is passed over. The last price of each week (Monday to
// Sunday) becomes a record dated the day of that price, rounded to cents, newest first; at most
// 1,000 records, the newest kept (`weeksLeftOut`, when given, receives how many older weeks were
// left out). The database is titled `title` (double quotes and control characters left out), has
// no earnings, factor 0 and no file name, and is marked changed.
std::variant<TrendDatabase, PriceImportError> ImportPrices(std::string_view bytes, std::string_view title,
                                                           std::string_view datePattern, int* weeksLeftOut = nullptr);

// The title made from a file name: the name without its folder and extension.
std::string TitleFromFileName(std::string_view fileName);

} // namespace kestrova
