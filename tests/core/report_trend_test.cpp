// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/report_tools.h"
#include "core/messages.h"
#include "test_files.h"

using namespace kestrova;
using namespace kestrova::report;
using kestrova::testing::TempFile;

namespace {

// Runs the trend tool with argument lists and options, then checks the result it returns: exit
// code, error text, CSV and printed pages. The tests write the small input files themselves, while
// the sample's path is joined at compile time from KESTROVA_SOURCE_DATA and a file name, so that
// macro must expand to a string literal.
const std::string Sample = KESTROVA_SOURCE_DATA "/Sample.ksv";

} // namespace

TEST(ReportTrend, ArgumentsAndFailures)
{
    // The header starts with 5 but one record line follows; in empty.ksv and reversed.ksv that
    // first number equals the number of record lines.
    const TempFile broken("broken.ksv", "5,0,\"F\",0\r\n1,#2024-01-29#,1\r\n");
    const TempFile empty("empty.ksv", "0,0,\"Nothing\",0\r\n");
    const TempFile folder("folder.ksv", "");
    // A directory cannot be created under a name that a file holds, so the file has to go first.
    std::filesystem::remove(folder.path());
    std::filesystem::create_directory(folder.path());
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
        std::string error; // exact when not empty
    };
    const Case cases[] = {
        {"the sample", {Sample}, 0, ""},
        {"the sample sorted", {Sample, "--sort"}, 0, ""},
        {"no file", {}, 2, ""},
        {"only --sort", {"--sort"}, 2, ""},
        {"two files", {Sample, Sample}, 2, ""},
        {"a missing file", {"/nonexistent/none.ksv"}, 1, MessageText(Message::FileNotFoundOrWrongFormat)},
        {"a broken file", {broken.path()}, 1, MessageText(Message::FileNotFoundOrWrongFormat)},
        {"a folder", {folder.path()}, 1, MessageText(Message::FileNotFoundOrWrongFormat)},
        {"no records", {empty.path()}, 1, MessageText(Message::NoDataToPrint)},
        {"no records to sort", {empty.path(), "--sort"}, 1, MessageText(Message::NoDatabase)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult r = RunTrend(c.args, CommonOptions{});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.error;
        // The cases with exit code 2 name no exact text in the table, so this check alone makes
        // sure they report something.
        if (c.exitCode != 0) {
            EXPECT_FALSE(r.error.empty());
        }
        if (!c.error.empty()) {
            EXPECT_EQ(r.error, c.error);
        }
    }
}

TEST(ReportTrend, CsvInTheFilesOrderOrSorted)
{
    const TempFile reversed("reversed.ksv", "3,0,\"Reversed\",0\r\n"
                                            "7,#2024-01-01#,.5\r\n"
                                            "8,#2024-01-08#,20\r\n"
                                            "9,#2024-01-15#,1234567.125\r\n");
    CommonOptions csv;
    csv.csv = true;
    // Without --sort the numbers 7 to 9 and their order stay as in the file. With it the latest
    // date comes first and numbering restarts, so record 9 becomes record 1.
    EXPECT_EQ(RunTrend({reversed.path()}, csv).csv, "record,date,value\n"
                                                    "7,2024-01-01,0.5\n"
                                                    "8,2024-01-08,20\n"
                                                    "9,2024-01-15,1234567.125\n");
    EXPECT_EQ(RunTrend({"--sort", reversed.path()}, csv).csv, "record,date,value\n"
                                                              "1,2024-01-15,1234567.125\n"
                                                              "2,2024-01-08,20\n"
                                                              "3,2024-01-01,0.5\n");
}

TEST(ReportTrend, TheSamplePrintsOnPagesOfTheChosenLength)
{
    for (int lines : {53, 58}) {
        SCOPED_TRACE(lines);
        CommonOptions options;
        options.lines = lines;
        options.header = "Weekly prices";
        const ToolResult r = RunTrend({Sample}, options);
        ASSERT_EQ(r.exitCode, 0) << r.error;
        const auto& pages = r.report.pages();
        // 104 records: 45 a page with the standard font, 50 with Courier New.
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(pages[0][1], " Weekly prices");
        EXPECT_EQ(pages[0][3], std::string(29, ' ') + "Sample Growth Fund");
        EXPECT_EQ(r.report.courier, lines == 58);
        // Two full pages leave 104 - 2 * 45 = 14 records for the third, or 104 - 2 * 50 = 4. The
        // other 8 lines are the page length less its records: 53 - 45 or 58 - 50.
        const std::size_t lastRecords = lines == 58 ? 4 : 14;
        EXPECT_EQ(pages[2].size(), 8 + lastRecords);
    }
}
