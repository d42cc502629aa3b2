// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_printout.h"

#include <algorithm>

#include "core/number_format.h"

namespace kestrova {

// Prints a trend database through a Report, one line a record. PrintTrendDatabase takes the lines
// per page from StartPrintout, writes the title and headings, then prints rows while a line
// counter rises with them; PageBreakIfDue gets that counter and the shorter headings for the next
// page. PrinterEnd comes last, and not at all when there was nothing to print.
void PrintTrendTitle(Report& report, const TrendDatabase& db)
{
    report.at(30, db.DatabaseTitle);
    report.endLine();
}

Message PrintTrendDatabase(Report& report, const TrendDatabase& db, const TrendPrintOptions& options)
{
    // A RecordCount above the capacity is cut to it; zero or less returns before anything reaches
    // the report.
    const int count = std::min(db.RecordCount, db.capacity());
    if (count <= 0)
        return Message::NoDataToPrint;
    auto line = [&report](int column, const std::string& text) {
        report.at(column, text);
        report.endLine();
    };

    const int linesPerPage = StartPrintout(report, options.header, options.printerFont);
    int counter = 3;
    // The five lines written next: title, blank, column headings, rule, blank.
    counter += 5;
    PrintTrendTitle(report, db);
    report.endLine();
    line(10, "Record        Date            Data           Year      Earnings");
    line(10, std::string(63, '_'));
    report.endLine();

    // The pages after a break carry the shorter heading without the earnings columns.
    auto pageHeadings = [&] {
        report.endLine();
        report.endLine();
        line(35, db.DatabaseTitle);
        report.endLine();
        line(10, "Record        Date            Data");
        line(10, std::string(34, '_'));
        report.endLine();
    };

    for (int row = 1; row <= count; ++row) {
        const TrendRecord& record = db.TrendRecords[row];
        report.figure(10, 3, FormatNumber(row, "###"));
        report.figure(20, 10, FormatDate(record.date, options.datePattern));
        report.figure(32, 12, FormatNumber(record.value, "####,,###.00"));
        // The earnings share the row number of the records, so the limit is tested before the
        // look-up; a year of 0 leaves both columns empty.
        if (row <= MaxEarningsRows && db.AnnualEarnings[row].year != 0) {
            report.figure(55, 4, FormatNumber(db.AnnualEarnings[row].year, "####"));
            report.figure(63, 10, FormatNumber(db.AnnualEarnings[row].earnings, "##,,###.00"));
        }
        report.endLine();
        ++counter;
        // A page full after the last record is ended by PrinterEnd, not by a page of headings only.
        if (row < count)
            PageBreakIfDue(report, counter, linesPerPage, options.printerFont, pageHeadings, 8);
    }
    PrinterEnd(report);
    return Message::None;
}

} // namespace kestrova
