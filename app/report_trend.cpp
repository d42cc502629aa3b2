#include <QString>

#include <charconv>

#include "app/report_tools.h"
#include "core/messages.h"
#include "core/trend_database.h"
#include "core/trend_printout.h"
#include "shell/dates.h"
#include "shell/trend_files.h"

namespace kestrova::report {

namespace {

// The value as the file holds it: every digit, in plain decimals.
std::string CsvValue(double value)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

} // namespace

ToolResult RunTrend(const std::vector<std::string>& args, const CommonOptions& options)
{
    std::string file;
    bool sort = false;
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
    ResetTrendDatabase(db, TrendCapacityOnStart);
    if (OpenTrendFile(QString::fromStdString(file), db) != 0)
        return ToolFailure(1, MessageText(13));
    if (sort) {
        if (db.RecordCount == 0)
            return ToolFailure(1, MessageText(28));
        if (const int message = SortRecordsByDate(db); message != 0)
            return ToolFailure(1, MessageText(message));
    }
    if (db.RecordCount == 0)
        return ToolFailure(1, MessageText(8));

    ToolResult result;
    if (options.csv) {
        result.csv = "record,date,value\n";
        for (int i = 1; i <= db.RecordCount; ++i) {
            const TrendRecord& r = db.TrendRecords[i];
            result.csv += std::to_string(r.number) + "," + r.date.toIso() + "," + CsvValue(r.value) + "\n";
        }
        return result;
    }
    const TrendPrintOptions print{options.header, ShortDatePattern().toStdString(), options.printerFontChoice()};
    PrintTrendDatabase(result.report, db, print);
    return result;
}

} // namespace kestrova::report
