// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "app/report_tools.h"
#include "core/calendar.h"
#include "app/report_modules.h"
#include "test_files.h"
#include "trend_examples.h"

using namespace kestrova::report;
using kestrova::testing::TempFile;

namespace {

using kestrova::testing::WorkedTrendFile;

// A date as the printout shows it: in the system's short date format.
std::string Shown(int year, int month, int day)
{
    // Building the expected date from the same pattern keeps the comparisons valid on a machine
    // with another date setting.
    return kestrova::FormatDate(kestrova::CalendarDate{year, month, day}, kestrova::report::LocaleDatePattern());
}

} // namespace

// The outer bands lie at 0.8 and 1.2 times the factor: 15 gives 12 and 18. For 1995, earnings of
// 2.45 give 2.45 * 12 = 29.40, 2.45 * 15 = 36.75 and 2.45 * 18 = 44.10. The closing line measures
// the last value against these, so 1,234.50 is above the band.
TEST(ReportBands, TheBandsPerEarningsYear)
{
    const TempFile file("worked.ksv", WorkedTrendFile);
    ToolResult r = RunBands({file.path()}, {});
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(r.report.toText(), " Fair-value bands of Growth Fund\n"
                                 " The price at which the price/earnings ratio is 12, 15 (the times earnings factor) and 18\n"
                                 "\n"
                                 "    Year     Earnings    At 12 times    At 15 times    At 18 times\n"
                                 "    1995         2.45          29.40          36.75          44.10\n"
                                 "    1994         2.10          25.20          31.50          37.80\n"
                                 "\n"
                                 " Last data value 1,234.50 on " + Shown(1995, 3, 10) + ": above the band of 1995 (29.40 to 44.10)\n");
    // The sample's last value stands inside the band of its latest earnings, 2023.
    r = RunBands({KESTROVA_SOURCE_DATA "/Sample.ksv"}, {});
    // 23.19 lies between the low price 22.27 and the fair price 27.84, so the line names both the
    // band and the side of the fair value.
    EXPECT_NE(r.report.toText().find(" Last data value 23.19 on " + Shown(2024, 6, 28) +
                                     ": in the band of 2023 (22.27 to 33.41), below its fair value 27.84\n"),
              std::string::npos)
        << r.report.toText();
    CommonOptions csv;
    csv.csv = true;
    r = RunBands({file.path()}, csv);
    // Earnings appear in their short form, 2.1 where the printout has 2.10, while prices keep two
    // decimals. The CSV has no line about the last value.
    EXPECT_EQ(r.csv, "year,earnings,low,fair,high\n"
                     "1995,2.45,29.40,36.75,44.10\n"
                     "1994,2.1,25.20,31.50,37.80\n");
}

TEST(ReportBands, WideFiguresAndRowsWithoutABand)
{
    // Earnings of a billion at factor 15.5: every digit of the prices stays, the columns move right.
    const TempFile file("wide.ksv", "1,3,\"Wide\",15.5\r\n"
                                    "1996,-0.4\r\n"
                                    "1995,1000000000\r\n"
                                    "0,3\r\n"
                                    "1,#1996-03-08#,12\r\n");
    // Three earnings rows are announced: a negative one, a billion, and one with year 0. The two
    // without a band still have to appear in the printout, each with its reason.
    const ToolResult r = RunBands({file.path()}, {});
    ASSERT_EQ(r.exitCode, 0) << r.error;
    const std::string text = r.report.toText();
    // The headings show 15.5 * 0.8 = 12.4 and 15.5 * 1.2 = 18.6. The year 0 is printed as blanks,
    // and rows keep the order of the file.
    EXPECT_NE(text.find("\n    Year     Earnings  At 12.4 times  At 15.5 times  At 18.6 times\n"
                        "    1996        -0.40   no band: earnings not above 0\n"
                        "    1995 1,000,000,000.00 12,400,000,000.00 15,500,000,000.00 18,600,000,000.00\n"
                        "                 3.00   no band: the row has no year\n"),
              std::string::npos)
        << text;
    // 1996 has no band of its own: the last value is measured against 1995's.
    EXPECT_NE(text.find("12.00 on " + Shown(1996, 3, 8) + ": below the band of 1995 (12,400,000,000.00 to 18,600,000,000.00)\n"), std::string::npos) << text;
}

TEST(ReportBands, ArgumentsAndDatabasesWithoutBands)
{
    // This file has a factor but no earnings rows; the next has earnings but a factor of 0. Each
    // lacks just one of the two figures a band is multiplied from, so each message is reached
    // separately.
    const TempFile noEarnings("no_earnings.ksv", "1,0,\"Plain\",15\r\n1,#1995-03-10#,12\r\n");
    const TempFile noFactor("no_factor.ksv", "1,1,\"Plain\",0\r\n1995,2.45\r\n1,#1995-03-10#,12\r\n");
    const TempFile two("two.ksv", WorkedTrendFile);
    // A wrong number of files is a bad call with exit code 2, while a file that is absent or lacks
    // the figures gives 1.
    const struct {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string errorStart;
    } cases[] = {
        {"no file", {}, 2, "bands: give the FILE.ksv"},
        {"two files", {two.path(), two.path()}, 2, "bands: give one FILE.ksv, not also"},
        {"a missing file", {"/nonexistent/none.ksv"}, 1, "File not found or wrong format."},
        {"no earnings", {noEarnings.path()}, 1, "The database holds no annual earnings. Fair-value bands need"},
        {"no factor", {noFactor.path()}, 1, "The database holds no times earnings factor. Fair-value bands need"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult r = RunBands(c.args, {});
        EXPECT_EQ(r.exitCode, c.exitCode);
        // rfind from position 0 can match only at the start, so this compares the beginning and
        // leaves the rest of the message free.
        EXPECT_EQ(r.error.rfind(c.errorStart, 0), 0u) << r.error;
    }
}
