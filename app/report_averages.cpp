// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "app/report_tools.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/trend_averages.h"
#include "core/trend_database.h"
#include "core/trend_editing.h"

namespace kestrova::report {

// Runs two tools on one trend database: one prints its averages line by line, the other cuts it
// down to a range of records and hands it on for output. Both load the file through ReadTrendArg,
// which returns a result only when it failed, to be passed on as it is. Their own checks of the
// arguments end with exit code 2, and those of the data with 1.
ToolResult RunAverages(const std::vector<std::string>& args, const CommonOptions& options)
{
    if (args.size() != 1 || args[0].empty())
        return ToolFailure(2, args.empty() ? "averages: give the FILE.ksv" : "averages: give one FILE.ksv, not also " +
                                                                                QuoteArg(args.size() > 1 ? args[1] : ""));
    if (options.csv)
        return ToolFailure(2, "averages: there is no CSV form; the figures are printed as \"caption: text\"");
    TrendDatabase db;
    if (auto failed = ReadTrendArg(args[0], db))
        return *failed;
    // The screen needs two records, as the editor's "&Ratios" does.
    if (db.RecordCount < 2)
        return ToolFailure(1, MessageText(Message::TwoWeeksRequired));
    const AveragesResult averages = ComputeAverages(db, options.currency);
    // A failure comes back as a message inside the result, and its detail has to be carried over
    // for the text.
    if (averages.message != Message::None) {
        MessageDetails details;
        details.detail = averages.messageDetail;
        return ToolFailure(1, MessageText(averages.message, details));
    }
    ToolResult result;
    for (const std::string& line : AverageLines(averages, db.RecordCount)) {
        result.report.at(1, line);
        result.report.endLine();
    }
    result.report.finish();
    return result;
}

ToolResult RunExtract(const std::vector<std::string>& args, const CommonOptions& options)
{
    // A '=' in the first argument is read as a missing file, as in "first=3 last=9", so a file
    // name holding one is refused too.
    if (args.empty() || args[0].empty() || args[0].find('=') != std::string::npos)
        return ToolFailure(2, "extract: give the FILE.ksv first, then first=N last=M");
    std::string error;
    const auto named = ParseNamedArgs({args.begin() + 1, args.end()}, {"first", "last"}, error);
    if (!named)
        return ToolFailure(2, "extract: " + error);
    int bounds[2] = {0, 0};
    const char* names[2] = {"first", "last"};
    for (int which = 0; which < 2; ++which) {
        const auto found = named->find(names[which]);
        if (found == named->end())
            return ToolFailure(2, std::string("extract: ") + names[which] + "= is missing (a record number)");
        const auto number = ParseNumberArg(found->second);
        // Checked before the cast below, which then loses nothing: "2.0" passes as 2 and "2.5" is
        // refused. 0 passes here and is turned down by the range check further on, which can name
        // the record count.
        if (!number || *number != std::floor(*number) || *number < 0 || *number > 32767)
            return ToolFailure(2, std::string("extract: ") + names[which] + "= must be a whole record number, not " +
                                      QuoteArg(found->second));
        bounds[which] = static_cast<int>(*number);
    }
    TrendDatabase db;
    // Read only once both numbers are well formed, so a mistyped one is reported without opening
    // the file.
    if (auto failed = ReadTrendArg(args[0], db))
        return *failed;
    if (db.RecordCount == 0)
        return ToolFailure(1, MessageText(Message::NoDatabase));
    // The window's checks: each number within 1..count (MustBeBetween), low not above high (LowAboveHigh).
    for (int bound : bounds)
        if (bound < 1 || bound > db.RecordCount) {
            MessageDetails details;
            details.lowLimit = NumberToText(1);
            details.detail = NumberToText(db.RecordCount);
            return ToolFailure(1, MessageText(Message::MustBeBetween, details));
        }
    // Works on `db` itself, so the output below holds just the records kept.
    if (const Message message = ExtractRecords(db, bounds[0], bounds[1]); message != Message::None)
        return ToolFailure(1, MessageText(message));

    return TrendDatabaseOutput(db, options);
}

} // namespace kestrova::report
