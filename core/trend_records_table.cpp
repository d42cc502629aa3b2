// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_records_table.h"

namespace kestrova {

// Turns a trend database into a three-column result table in one pass over its records. The cells
// of a row follow the order of the column list, so the two must change together.
ResultTable TrendRecordsTable(const TrendDatabase& db)
{
    ResultTable table;
    table.title = db.DatabaseTitle;
    table.columns = {
        {.name = "record", .heading = " Record", .kind = ColumnKind::Whole, .pattern = "####", .width = 6},
        {.name = "date", .heading = "        Date", .kind = ColumnKind::Date, .centred = true},
        {.name = "value", .heading = "   Data Value", .kind = ColumnKind::Money, .pattern = "####,,###.00", .width = 13,
         .plainDecimals = EveryDigit},
    };
    // Records start at index 1; with RecordCount 40 and 27 elements, rows 1 to 26 are added.
    for (int row = 1; row <= db.RecordCount && row < static_cast<int>(db.TrendRecords.size()); ++row) {
        const TrendRecord& record = db.TrendRecords[static_cast<std::size_t>(row)];
        table.addRow({double(record.number), record.date, record.value});
    }
    return table;
}

} // namespace kestrova
