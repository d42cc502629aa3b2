// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: the operations return a message, None when they completed (CannotSortFile for a sort
// stopped by a date that cannot be read, UnknownError for a record that cannot be deleted; the file
// reader gives FileNotFoundOrWrongFormat for every file that does not hold the layout).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"
#include "core/messages.h"

namespace kestrova {

// One row of the series: its record number, its date (invalid when the cell is empty) and value.
struct TrendRecord {
    int number = 0;
    CalendarDate date;
    double value = 0;
    bool operator==(const TrendRecord&) const = default;
};

// One row of the earnings table; year 0 and earnings 0 is an empty row.
struct EarningsRow {
    double year = 0;
    double earnings = 0;
    bool operator==(const EarningsRow&) const = default;
};

inline constexpr int TrendCapacityOnStart = 1002; // start-up, a failed open, an extraction
inline constexpr int TrendCapacityOnOpen = 1000;  // a file read, "&Delete All"
inline constexpr int MaxEarningsRows = 5;

// The database in memory. Row 1 is the newest record and the rows run back in time; row 0 is the
// editor's staging row. The table holds rows 0..capacity.
struct TrendDatabase {
    std::vector<TrendRecord> TrendRecords = std::vector<TrendRecord>(TrendCapacityOnStart + 1);
    int RecordCount = 0;
    std::array<EarningsRow, MaxEarningsRows + 1> AnnualEarnings{}; // rows 1..EarningsCount, latest first
    int EarningsCount = 0;
    float EarningsFactor = 0;
    std::string DatabaseTitle;      // UTF-8
    bool TitleInWindows1252 = false; // the file held the title in Windows-1252; it is written back so
    std::string DatabaseFile;
    int DatabaseChanged = false; // 1 after a record was added in the normal way, until a save

    int capacity() const { return static_cast<int>(TrendRecords.size()) - 1; }
    bool operator==(const TrendDatabase&) const = default;
};

// The date a deleted record is given before the sort drops it: earlier than any real data.
inline constexpr CalendarDate DeletionMarkerDate{1500, 2, 19};

// Empties the database: records (rows 0..capacity) and earnings cleared, both counts 0, factor 0,
// title and file name empty. DatabaseChanged is the caller's.
void ResetTrendDatabase(TrendDatabase& db, int capacity);

// The date offered for the next record: row 1's date plus 7 days, or `today` for an empty database.
CalendarDate NextProposedDate(const TrendDatabase& db, const CalendarDate& today);

// Sorts rows 1..RecordCount newest first by a diminishing-increment insertion sort that never
// swaps equal dates, renumbers them and drops a last row that carries the deletion marker.
// Returns None, or CannotSortFile when a date cannot be read (the rows stay as far as the sort had got).
Message SortRecordsByDate(TrendDatabase& db);

// Removes the record (1..RecordCount) by marking and sorting. Returns None, or UnknownError (nothing changed).
Message DeleteRecord(TrendDatabase& db, int recordNumber);

// Moves the used earnings rows up over empty ones and recounts EarningsCount.
void CompactEarnings(TrendDatabase& db);

// The largest .ksv file the reader takes: far more than 1,000 records and five years need.
inline constexpr long long MaxTrendFileBytes = 1 << 20;

// Whether the reader will read back what the writer writes: counts in range, a title without
// quotes or control characters, readable dates, finite numbers.
bool TrendFileWritable(const TrendDatabase& db);

// The database in the .ksv layout: CR LF lines, quoted title, dates between number signs. A title
// read in Windows-1252 is written in it again where the code page holds every character (and its
// bytes cannot be taken for UTF-8), else in UTF-8.
std::string WriteTrendFile(const TrendDatabase& db);

// Reads the .ksv layout into `db` (records in rows 0..1000, or up to 1002 for a file that holds
// more; file order, record numbers as read). A title that is not valid UTF-8 was written by an
// older program in Windows-1252 and is read as such. Returns None; or FileNotFoundOrWrongFormat for any text that does not hold the
// layout, with `db` then empty (capacity 1002, factor 0). DatabaseFile and DatabaseChanged are
// the caller's.
Message ReadTrendFile(std::string_view bytes, TrendDatabase& db);

} // namespace kestrova
