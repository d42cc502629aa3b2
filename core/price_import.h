// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A price history in CSV made into a trend database of weekly values. Errors: a PriceImportError
// naming the line (0 for the file as a whole) and the reason; nothing else is changed.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/trend_database.h"

namespace kestrova {

// The order of day, month and year in a date written as three numbers.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// "mdy", "dmy", "ymd", as `kestrova-report import dates=` takes them.
std::string_view DateOrderName(DateOrder order);
std::optional<DateOrder> DateOrderFromName(std::string_view name);
// "month first", "day first", "year first".
std::string_view DateOrderWords(DateOrder order);
// The order of a short date pattern's d, M and y ("M/d/yyyy": month first); nullopt without all three.
std::optional<DateOrder> DateOrderOfPattern(std::string_view pattern);

struct PriceImportOptions {
    // The order taken for a date column whose dates read in more than one ("1/5/2024" and the
    // like, and none above 12 to settle it); also lets "24/12/13" read year first. Without it such
    // a column is refused with its readings.
    std::optional<DateOrder> dateOrder;
    // The heading of the column to take the prices from (case ignored); empty: the close, found
    // by its heading.
    std::string column;
    bool operator==(const PriceImportOptions&) const = default;
};

// How a date of the file reads in one order.
struct DateReading {
    DateOrder order;
    CalendarDate date;
    bool operator==(const DateReading&) const = default;
};

struct PriceImportError {
    int line = 0;
    std::string reason;
    // A date column that reads in more than one order: `sampleDate`, one of its dates as written
    // that the orders read differently, and its date in each of them.
    std::string sampleDate{};
    std::vector<DateReading> readings{};
    // "Line 12: reason." or, for the whole file, "reason."
    std::string message() const;
    bool operator==(const PriceImportError&) const = default;
};

inline constexpr int MaxImportedRecords = 1000;

// Reads dated prices. Columns: a heading line naming the date (Date, Datum, Fecha, Data) picks the
// date column and the price column by its heading, the close first (Close, Close/Last, Closing
// Price, Last, Schluss, Schlusskurs, Cours, Clôture, Dernier, Chiusura, Cierre, ...), else the
// adjusted close, else a price (Price, Kurs, Preis, Prix, ...), else a value (Value, Wert, NAV);
// `options.column` names another. Without a date heading the first two columns are the date and
// the price. Fields are separated by commas, semicolons or tabs (the one the first line holds most
// of outside quotes, commas on a tie) and may be quoted; a UTF-8 byte-order mark, CR LF, LF or CR
// line ends and empty lines are taken.
// Dates: YYYY-MM-DD (a time after it ignored), M/D/YYYY, D/M/YYYY, D.M.YYYY, YYYY/M/D, two-digit
// years at the end, and month names ("Dec 13, 2024", "13 Dec 2024", "13-Dec-2024"); a time after
// any of them is ignored. Whether slashes or dashes put the month or the day first is decided by
// the whole column: a day above 12 settles it; a column that stays open takes
// `options.dateOrder`, or is refused with its readings.
// Prices: digits with "." as decimal point and "," grouping thousands; where the separator is not
// a comma, a decimal comma and "." grouping too, each price by its form, and one that reads both
// ways ("1.234") as the column's other prices show (else with the comma as decimal point). A line
// whose price is empty or "null" is passed over.
// The last price of each week (Monday to Sunday) becomes a record dated the day of that price,
// rounded to cents, newest first; at most 1,000 records, the newest kept (`weeksLeftOut`, when
// given, receives how many older weeks were left out). The database is titled `title` (double
// quotes and control characters left out), has no earnings, factor 0 and no file name, and is
// marked changed.
std::variant<TrendDatabase, PriceImportError> ImportPrices(std::string_view bytes, std::string_view title,
                                                           const PriceImportOptions& options,
                                                           int* weeksLeftOut = nullptr);
// The same, with the order of `datePattern` (a short date format, "" for none) for an open column.
std::variant<TrendDatabase, PriceImportError> ImportPrices(std::string_view bytes, std::string_view title,
                                                           std::string_view datePattern, int* weeksLeftOut = nullptr);

// The title made from a file name: the name without its folder and extension.
std::string TitleFromFileName(std::string_view fileName);

} // namespace kestrova
