// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_editing.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/number_format.h"

namespace kestrova {

// Turns typed values into numbers and carries out the edits that add, correct, insert or extract
// records in a TrendDatabase. AddNewestRecord places its record by shifting rows, without a sort,
// while CorrectRecord and InsertRecord change one row and let SortRecordsByDate reorder and
// renumber. Both first compare the date with row 1, so they count on the newest record standing
// there. A refused date does not stop the sort.
double CutToTwoDecimals(std::string_view text)
{
    const std::size_t point = text.find('.');
    // Point plus 3 keeps the point and two digits: in "12.349" the point is at 2, so five
    // characters, "12.34", remain.
    if (point != std::string_view::npos)
        text = text.substr(0, std::min(text.size(), point + 3));
    return TextToNumber(text);
}

namespace {

// False for an empty table or an unreadable date in row 1, so the date check then lets the change
// through.
bool LaterThanNewest(const TrendDatabase& db, const CalendarDate& date)
{
    return db.RecordCount > 0 && db.TrendRecords[1].date.isValid() && db.TrendRecords[1].date < date;
}

} // namespace

Message AddNewestRecord(TrendDatabase& db, const CalendarDate& date, double value)
{
    if (db.RecordCount >= db.capacity())
        return Message::TableFull;
    if (db.RecordCount > 0 && !std::isfinite(db.TrendRecords[1].value))
        return Message::WrongValueEntry;
    db.DatabaseChanged = true;
    auto& rows = db.TrendRecords;
    rows[0].date = date;
    rows[0].value = value;
    db.RecordCount += 1;
    // Runs from the bottom up so that each row is copied before it is overwritten; the last step
    // brings the staged row 0 into row 1.
    for (int row = db.RecordCount; row >= 1; --row) {
        rows[static_cast<std::size_t>(row)].date = rows[static_cast<std::size_t>(row - 1)].date;
        rows[static_cast<std::size_t>(row)].value = rows[static_cast<std::size_t>(row - 1)].value;
        rows[static_cast<std::size_t>(row)].number = row;
    }
    return Message::None;
}

Message CorrectRecord(TrendDatabase& db, int recordNumber, const CalendarDate& date, bool hasValue, double value)
{
    Message result = Message::None;
    if (LaterThanNewest(db, date)) {
        result = Message::DateAfterLastRecord;
    } else if (recordNumber >= 1 && recordNumber <= db.RecordCount) {
        auto& row = db.TrendRecords[static_cast<std::size_t>(recordNumber)];
        row.date = date;
        if (hasValue)
            row.value = value;
    }
    // Also reached with a record number out of range, which changes no row and gives no message of
    // its own.
    const Message sorted = SortRecordsByDate(db);
    return result != Message::None ? result : sorted;
}

Message InsertRecord(TrendDatabase& db, const CalendarDate& date, bool hasValue, double value)
{
    Message result = Message::None;
    if (LaterThanNewest(db, date)) {
        result = Message::DateAfterLastRecord;
    } else if (hasValue) {
        if (db.RecordCount >= db.capacity())
            return Message::TableFull;
        db.RecordCount += 1;
        auto& row = db.TrendRecords[static_cast<std::size_t>(db.RecordCount)];
        row.number = db.RecordCount;
        row.date = date;
        row.value = value;
    }
    const Message sorted = SortRecordsByDate(db);
    return result != Message::None ? result : sorted;
}

Message ExtractRecords(TrendDatabase& db, int low, int high)
{
    if (low > high)
        return Message::LowAboveHigh;
    // Copied out first because the assign below clears the table. The range is clipped to existing
    // rows: 0 to 9 with 4 records keeps 1 to 4.
    std::vector<TrendRecord> kept;
    const int count = std::min(db.RecordCount, db.capacity());
    for (int row = std::max(low, 1); row <= std::min(high, count); ++row)
        kept.push_back(db.TrendRecords[static_cast<std::size_t>(row)]);
    db.TrendRecords.assign(TrendCapacityOnStart + 1, TrendRecord{});
    int renumbered = 0;
    for (const TrendRecord& record : kept) {
        ++renumbered;
        db.TrendRecords[static_cast<std::size_t>(renumbered)] = {renumbered, record.date, record.value};
    }
    db.RecordCount = renumbered;
    db.DatabaseTitle = "Extracted";
    db.DatabaseFile = "Extract.ksv";
    return Message::None;
}

} // namespace kestrova
