// SPDX-License-Identifier: GPL-3.0-or-later
#include <QString>

#include "app/report_tools.h"
#include "shell/trend_files.h"

namespace kestrova::report {

ToolResult RunImport(const std::vector<std::string>& args, const CommonOptions& options)
{
    std::string file;
    std::string ksv;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--ksv") {
            if (i + 1 >= args.size() || args[i + 1].empty())
                return ToolFailure(2, "import: --ksv needs a file name");
            ksv = args[++i];
        } else if (file.empty() && !args[i].empty()) {
            file = args[i];
        } else {
            return ToolFailure(2, "import: give one FILE.csv, not also " + QuoteArg(args[i]));
        }
    }
    if (file.empty())
        return ToolFailure(2, "import: give the FILE.csv of dated prices");
    TrendDatabase db;
    if (auto failed = ImportPriceArg(file, db))
        return *failed;
    if (!ksv.empty()) {
        if (const QString reason = SaveTrendFile(QString::fromStdString(ksv), db); !reason.isEmpty())
            return ToolFailure(1, "cannot write " + QuoteArg(ksv) + ": " + reason.toStdString());
        ToolResult result;
        result.written = true;
        return result;
    }
    return TrendDatabaseOutput(db, options);
}

} // namespace kestrova::report
