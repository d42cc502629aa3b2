// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: each operation returns a message, None when it completed: DateAfterLastRecord for a
// corrected or inserted date later than the newest record, WrongValueEntry for a newest value that
// is not a number, CannotSortFile when the sort after a change stops, LowAboveHigh for an
// extraction range turned round, and TableFull when no row is left for a new record (the database
// is then unchanged).

#include <string_view>

#include "core/calendar.h"
#include "core/trend_database.h"

namespace kestrova {

// A typed data value with at most two decimals, cut off, not rounded: "12.349" gives 12.34.
double CutToTwoDecimals(std::string_view text);

// A normal add: the record becomes row 1 and every older record moves down one row, whatever
// its date. Sets DatabaseChanged.
Message AddNewestRecord(TrendDatabase& db, const CalendarDate& date, double value);

// Gives the record a new date and, when `hasValue`, a new value; then sorts. A date later than
// the newest record's drops the change (DateAfterLastRecord) and sorts all the same.
Message CorrectRecord(TrendDatabase& db, int recordNumber, const CalendarDate& date, bool hasValue, double value);

// Adds a record at the end when `hasValue`, and sorts it into its place by date. The same
// date check as a correction.
Message InsertRecord(TrendDatabase& db, const CalendarDate& date, bool hasValue, double value);

// Replaces the records by records low..high renumbered from 1 (table rows 0..1002), titles the
// database "Extracted" with the file name "Extract.ksv"; earnings and factor are kept.
Message ExtractRecords(TrendDatabase& db, int low, int high);

} // namespace kestrova
