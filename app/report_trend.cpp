// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/report_tools.h"
#include "core/messages.h"
#include "core/trend_check.h"
#include "core/trend_database.h"
#include "core/number_format.h"
#include "core/trend_printout.h"
#include "core/trend_records_table.h"
#include "app/report_modules.h"
#include "files/trend_file_io.h"

namespace kestrova::report {

// Reads a price history named on the command line and either prints it or checks it for doubtful
// records. RunTrend and RunCheck both load their file through ReadTrendArg, which hands price
// files to ImportPriceArg and opens the others as trend files. The two loaders return nothing on
// success and a ready failure otherwise, which the caller passes on as it stands. Failures carry 2
// where the arguments need changing and 1 where the file or its data is at fault. Neither tool
// lays out a database without records.
std::optional<ToolResult> ImportPriceArg(const std::string& file, TrendDatabase& db, const PriceImportOptions& options,
                                         bool takesDates)
{
    auto imported = files::ImportPriceFile(file, options);
    if (const auto* error = std::get_if<PriceImportError>(&imported)) {
        if (error->readings.empty())
            return ToolFailure(1, "cannot import " + QuoteArg(file) + ": " + error->message());
        // Dates that read two ways: the user says which.
        std::string names;
        // Joins the possible orders into one phrase: two readings X and Y give "dates=X or
        // dates=Y".
        for (const DateReading& reading : error->readings)
            names += (names.empty() ? "dates=" : " or dates=") + std::string(DateOrderName(reading.order));
        // A caller that accepts a dates= argument can be told to add it, hence code 2; the others
        // have no such argument, so their message points to the import tool.
        if (takesDates)
            return ToolFailure(2, "import: " + QuoteArg(file) + ": " + error->reason + "; " + names + " says which");
        return ToolFailure(1, "cannot import " + QuoteArg(file) + ": " + error->reason + "; the import tool takes " +
                                  names + " for it");
    }
    // Reached only once the error case has returned. The caller's database is replaced whole here
    // and nowhere earlier, so a failed import leaves it as it was.
    db = std::move(std::get<TrendDatabase>(imported));
    return std::nullopt;
}

std::optional<ToolResult> ReadTrendArg(const std::string& file, TrendDatabase& db)
{
    if (files::IsPriceFileName(file))
        return ImportPriceArg(file, db);
    // A trend file is read into an existing database, so that is first reset to its starting
    // capacity; the import above replaces the whole object instead.
    ResetTrendDatabase(db, TrendCapacityOnStart);
    // Whatever message the open gives, the user sees this one text.
    if (files::OpenTrendFile(file, db) != Message::None)
        return ToolFailure(1, MessageText(Message::FileNotFoundOrWrongFormat));
    return std::nullopt;
}

ToolResult TrendDatabaseOutput(const TrendDatabase& db, const CommonOptions& options)
{
    if (options.csv)
        return TableOutput(TrendRecordsTable(db), options);
    ToolResult result;
    const TrendPrintOptions print{options.header, LocaleDatePattern(), options.printerFont()};
    PrintTrendDatabase(result.report, db, print);
    return result;
}

ToolResult RunTrend(const std::vector<std::string>& args, const CommonOptions& options)
{
    std::string file;
    bool sort = false;
    // --sort may stand before or after the file. A second file name is refused, and so is an empty
    // argument: "a.ksv --sort b.ksv" fails at b.ksv.
    for (const std::string& arg : args) {
        if (arg == "--sort") {
            sort = true;
        } else if (file.empty() && !arg.empty()) {
            file = arg;
        } else {
            return ToolFailure(2, "trend: give one FILE.ksv, not also " + QuoteArg(arg));
        }
    }
    if (file.empty())
        return ToolFailure(2, "trend: give the FILE.ksv to print");

    // Read as the trend menu's open reads it, sorted as "Sort &Database" sorts it.
    TrendDatabase db;
    if (auto failed = ReadTrendArg(file, db))
        return *failed;
    if (sort) {
        // Tested before sorting, so an empty database gives a different message with --sort than
        // without it.
        if (db.RecordCount == 0)
            return ToolFailure(1, MessageText(Message::NoDatabase));
        if (const Message message = SortRecordsByDate(db); message != Message::None)
            return ToolFailure(1, MessageText(message));
    }
    if (db.RecordCount == 0)
        return ToolFailure(1, MessageText(Message::NoDataToPrint));
    return TrendDatabaseOutput(db, options);
}

ToolResult RunCheck(const std::vector<std::string>& args, const CommonOptions& options)
{
    if (args.size() != 1 || args[0].empty())
        return ToolFailure(2, "check: give one FILE.ksv to check");
    TrendDatabase db;
    if (auto failed = ReadTrendArg(args[0], db))
        return *failed;
    if (db.RecordCount == 0)
        return ToolFailure(1, MessageText(Message::NoDataToPrint));

    // Findings refer to records by their index in db, so db must not be sorted or changed between
    // this call and the printing below.
    const std::vector<TrendFinding> findings = CheckTrendSeries(db);
    // Indexed by the value of TrendFindingKind: the titles must stay in the order of that enum,
    // and a new kind needs a title here.
    const char* titles[] = {"Gap of more than 10 days", "Duplicate date", "Date out of order", "Move of more than 40 %"};
    if (options.csv)
        return TableOutput(TrendFindingsTable(db, findings), options);
    ToolResult result;
    const std::string pattern = LocaleDatePattern();
    // A reference into result, so what is printed through it is already in the object returned.
    Report& out = result.report;
    StartToolPrintout(out, options);
    out.at(2, "Checking " + (db.DatabaseTitle.empty() ? args[0] : db.DatabaseTitle) + ": " +
                  std::to_string(db.RecordCount) + " records");
    out.endLine();
    out.at(2, findings.empty() ? std::string("No findings") : SummariseTrendFindings(findings));
    out.endLine();
    for (const TrendFinding& finding : findings) {
        const TrendRecord& newer = db.TrendRecords[finding.newer];
        const TrendRecord& older = db.TrendRecords[finding.older];
        out.endLine();
        out.at(2, titles[static_cast<int>(finding.kind)]);
        // The change is held as a fraction: 0.425 prints as "(42.5 %)". The other kinds show the
        // days between the two records instead.
        out.put(finding.kind == TrendFindingKind::LargeMove
                    ? " (" + FormatNumber(finding.change * 100.0, "##0.0") + " %)"
                    : " (" + std::to_string(finding.days) + " days)");
        out.endLine();
        // Newer record first, then the older, in the same columns so that dates and values stand
        // under each other.
        for (const TrendRecord* record : {&newer, &older}) {
            out.at(4, "record");
            out.figure(11, 5, std::to_string(record->number));
            out.at(18, FormatDate(record->date, pattern));
            out.figure(30, 14, FormatNumber(record->value, "####,,##0.00##"));
            out.endLine();
        }
    }
    out.finish();
    return result;
}

} // namespace kestrova::report
