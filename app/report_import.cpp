// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/report_tools.h"
#include "core/price_import.h"
#include "core/trend_database.h"

namespace kestrova::report {

namespace {

// dates= and column= are the import's names; any other argument is the file, "a=b.csv" too.
bool IsImportName(const std::string& arg)
{
    // Searching backwards from position 0 can match only at the very start, so "my-dates=1.csv" is
    // taken as a file.
    return arg.rfind("dates=", 0) == 0 || arg.rfind("column=", 0) == 0;
}

} // namespace

ToolResult RunImport(const std::vector<std::string>& args, const CommonOptions& options)
{
    // Empty means no file yet. An empty argument could not be told from that, so it is refused in
    // the loop instead of being stored.
    std::string file;
    std::vector<std::string> named;
    for (const std::string& arg : args) {
        if (IsImportName(arg))
            named.push_back(arg);
        else if (file.empty() && !arg.empty())
            file = arg;
        else
            return ToolFailure(2, "import: give one FILE.csv, not also " + QuoteArg(arg));
    }
    std::string error;
    const auto values = ParseNamedArgs(named, {"dates", "column"}, error);
    if (!values)
        return ToolFailure(2, "import: " + error);
    PriceImportOptions import;
    // Without dates= the order keeps its default from PriceImportOptions; an empty order is a
    // failure only when a name was given and not recognised.
    if (const auto dates = values->find("dates"); dates != values->end()) {
        import.dateOrder = DateOrderFromName(dates->second);
        if (!import.dateOrder)
            return ToolFailure(2, "import: dates= is mdy, dmy or ymd (the order of month, day and year), not " +
                                      QuoteArg(dates->second));
    }
    if (const auto column = values->find("column"); column != values->end()) {
        if (column->second.empty() || !IsPrintableText(column->second))
            return ToolFailure(2, "import: column= is the heading of the file's price column, not " +
                                      QuoteArg(column->second));
        import.column = column->second;
    }
    // Comes after the names are checked, so a wrong dates= or column= is reported even when the
    // file is missing too.
    if (file.empty())
        return ToolFailure(2, "import: give the FILE.csv of dated prices");
    TrendDatabase db;
    if (auto failed = ImportPriceArg(file, db, import, true))
        return *failed;
    if (!options.ksv.empty()) {
        // A database the layout cannot hold is refused before the old file is touched.
        if (!TrendFileWritable(db))
            return ToolFailure(1, "cannot write " + QuoteArg(options.ksv) +
                                      ": the database cannot be written as a .ksv file");
        // Nothing is written to options.ksv here: the file's contents go back in the result, and
        // the path serves only for the message above.
        ToolResult result;
        result.ksv = WriteTrendFile(db);
        return result;
    }
    // Reached only when no .ksv file was asked for; the imported prices are then the output
    // themselves.
    return TrendDatabaseOutput(db, options);
}

} // namespace kestrova::report
