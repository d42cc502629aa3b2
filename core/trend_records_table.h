// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A trend database's records as a result table. Errors: none.

#include "core/result_table.h"
#include "core/trend_database.h"

namespace kestrova {

// Record, date and value, newest first as the database holds them: the value with every digit
// it has in the report tool's CSV, with two decimals in the grid.
ResultTable TrendRecordsTable(const TrendDatabase& db);

} // namespace kestrova
