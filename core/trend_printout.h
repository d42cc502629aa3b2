// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: PrintTrendDatabase returns NoDataToPrint when there are no records to print.

#include <string>

#include "core/report.h"
#include "core/trend_database.h"

namespace kestrova {

struct TrendPrintOptions {
    std::string header;                   // the print header text
    std::string datePattern = "yyyy-MM-dd"; // the short date pattern of the records' dates
    PrinterFont printerFont = PrinterFont::Standard;
};

// The database title as it stands at the top of the database printout.
void PrintTrendTitle(Report& report, const TrendDatabase& db);

// The database printout into `report`: the records, with the earnings table beside the first
// five, and the page breaks of the line counter. Returns 0, or 8 when RecordCount is 0.
Message PrintTrendDatabase(Report& report, const TrendDatabase& db, const TrendPrintOptions& options);

} // namespace kestrova
