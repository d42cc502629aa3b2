// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/report_tools.h"
#include "test_files.h"

using namespace kestrova;
using namespace kestrova::report;
using kestrova::testing::TempFile;

// Runs the import tool on price files whose dates may be ambiguous and checks which order of day
// and month it settles on, or how it refuses. Each case passes the file with optional dates= and
// column= arguments and compares the CSV or the error line. At the end the trend tool gets the
// same ambiguous file and has to point to the import.
TEST(ReportImport, DatesAndColumnByName)
{
    // Month first, 5 January and 12 January; day first, 1 May and 1 December.
    const TempFile open("open.csv", "Date,Close,Adj Close\n1/5/2024,10,9.5\n1/12/2024,11,10.5\n");
    // 13 cannot be a month, so this date has one reading and the file settles its own order.
    const TempFile settled("settled.csv", "Date,Close\n13/12/2024,103.5\n");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string out; // the CSV, or the error line
    };
    // Output records run from the newest to the oldest, the reverse of the input file. Read month
    // first, 1/12/2024 is 12 January; day first it is 1 December, and either way it becomes record
    // 1. Without column= the prices come from Close even though Adj Close is there. A column name
    // missing from the file gives exit code 1, an unusable argument 2.
    const Case cases[] = {
        {"an open order is refused with the names that settle it", {open.path()}, 2,
         "import: " + QuoteArg(open.path()) + ": the dates can be read month first or day first (\"1/5/2024\" is "
         "2024-01-05 or 2024-05-01); dates=mdy or dates=dmy says which"},
        {"month first", {open.path(), "dates=mdy"}, 0, "record,date,value\n1,2024-01-12,11\n2,2024-01-05,10\n"},
        {"day first", {"dates=dmy", open.path()}, 0, "record,date,value\n1,2024-12-01,11\n2,2024-05-01,10\n"},
        {"the adjusted close asked for", {open.path(), "dates=mdy", "column=Adj Close"}, 0,
         "record,date,value\n1,2024-01-12,10.5\n2,2024-01-05,9.5\n"},
        {"a settled file needs no order", {settled.path()}, 0, "record,date,value\n1,2024-12-13,103.5\n"},
        {"an order the dates overrule", {settled.path(), "dates=mdy"}, 0, "record,date,value\n1,2024-12-13,103.5\n"},
        {"an order that is none", {settled.path(), "dates=dym"}, 2,
         "import: dates= is mdy, dmy or ymd (the order of month, day and year), not \"dym\""},
        {"an order given twice", {settled.path(), "dates=mdy", "dates=dmy"}, 2, "import: \"dates\" given twice"},
        {"an empty column", {settled.path(), "column="}, 2,
         "import: column= is the heading of the file's price column, not \"\""},
        {"a column the file has not", {settled.path(), "column=Volume"}, 1,
         "cannot import " + QuoteArg(settled.path()) + ": Line 1: no column is headed \"Volume\" (the headings are "
         "\"Date, Close\")."},
    };
    CommonOptions csv;
    csv.csv = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult r = RunImport(c.args, csv);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.error;
        // The exit code decides which text is compared, so one field serves both outcomes.
        EXPECT_EQ(c.exitCode == 0 ? r.csv : r.error, c.out);
    }
    // The other tools that take a price file name the import that settles it.
    const ToolResult trend = RunTrend({open.path()}, csv);
    // The same open dates give exit code 1 here, where import answers with 2.
    EXPECT_EQ(trend.exitCode, 1);
    EXPECT_NE(trend.error.find("the import tool takes dates=mdy or dates=dmy for it"), std::string::npos) << trend.error;
}
