// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Trend databases shared by the averages, agreement and band tests.

#include <string>
#include <vector>

#include "core/trend_database.h"

namespace kestrova::testing {

// The three-record file of the layout's example: factor 15, earnings 2.45 for 1995 and 2.10 for 1994.
inline const char* const WorkedTrendFile = "3,2,\"Growth Fund\",15\r\n"
                                           "1995,2.45\r\n"
                                           "1994,2.1\r\n"
                                           "1,#1995-03-10#,1234.5\r\n"
                                           "2,#1995-03-03#,1220\r\n"
                                           "3,#1995-02-24#,1198.75\r\n";

// Records newest first, a week apart from `newest`, with the given values.
inline TrendDatabase WeeklyRecords(const std::vector<double>& values, CalendarDate newest, std::string title = {})
{
    TrendDatabase db;
    ResetTrendDatabase(db, TrendCapacityOnStart);
    db.DatabaseTitle = std::move(title);
    CalendarDate date = newest;
    for (std::size_t i = 0; i < values.size(); ++i) {
        db.TrendRecords[i + 1] = TrendRecord{static_cast<int>(i + 1), date, values[i]};
        date = date.addDays(-7);
    }
    db.RecordCount = static_cast<int>(values.size());
    return db;
}

inline void SetEarnings(TrendDatabase& db, const std::vector<EarningsRow>& rows, float factor)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        db.AnnualEarnings[i + 1] = rows[i];
    db.EarningsCount = static_cast<int>(rows.size());
    db.EarningsFactor = factor;
}

} // namespace kestrova::testing
