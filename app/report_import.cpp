// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/report_tools.h"
#include "core/trend_database.h"

namespace kestrova::report {

ToolResult RunImport(const std::vector<std::string>& args, const CommonOptions& options)
{
    std::string file;
    for (const std::string& arg : args) {
        if (file.empty() && !arg.empty())
            file = arg;
        else
            return ToolFailure(2, "import: give one FILE.csv, not also " + QuoteArg(arg));
    }
    if (file.empty())
        return ToolFailure(2, "import: give the FILE.csv of dated prices");
    TrendDatabase db;
    if (auto failed = ImportPriceArg(file, db))
        return *failed;
    if (!options.ksv.empty()) {
        // A database the layout cannot hold is refused before the old file is touched.
        if (!TrendFileWritable(db))
            return ToolFailure(1, "cannot write " + QuoteArg(options.ksv) +
                                      ": the database cannot be written as a .ksv file");
        ToolResult result;
        result.ksv = WriteTrendFile(db);
        return result;
    }
    return TrendDatabaseOutput(db, options);
}

} // namespace kestrova::report
