// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/report_tools.h"
#include "core/messages.h"
#include "test_files.h"

using namespace kestrova;
using namespace kestrova::report;
using kestrova::testing::TempFile;

namespace {

// Runs the averages and extract tools on small database files written for each test, and compares
// exit codes, messages and output. This database is shared by the success cases and the range
// checks: its first line gives 3 records, 2 earnings rows, the name and the times earnings factor
// 20. The earnings rows come next, then the records with the newest first, so 30 is the last
// value. Each test writes the text to its own temporary file and passes that path as a tool
// argument.
const std::string Fund = "3,2,\"Growth Fund\",20\r\n"
                         "1995,2\r\n"
                         "1994,1.6\r\n"
                         "1,#1995-03-10#,30\r\n"
                         "2,#1995-03-03#,40\r\n"
                         "3,#1995-02-24#,60\r\n";

std::vector<std::string> Lines(const std::string& text)
{
    // getline drops the line ends and yields no empty entry after a final one, so the expected
    // list needs no blank last element.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// The figures follow from values 30, 40 and 60: two weeks average (30 + 40) / 2 = 35.00, all three
// 130 / 3 = 43.33. Spans longer than the data print .00. Earnings of 2 against 1.6 are up 25%, and
// 30 / 2 gives the ratio 15. At 20 times earnings the price is 40, which is 33.33% above 30.
TEST(ReportAverages, EveryFigureAsCaptionAndText)
{
    const TempFile fund("fund.ksv", Fund);
    CommonOptions options;
    const ToolResult result = RunAverages({fund.path()}, options);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    // A printed line ends at its last character: the labels' trailing blanks do not show.
    const std::vector<std::string> expected = {
        "2 Weeks: 35.00",
        "4 Weeks: .00",
        "6 Weeks: .00",
        "8 Weeks: .00",
        "26 Weeks: .00",
        "52 Weeks: .00",
        "104 Weeks: .00",
        "3 Weeks (All): 43.33",
        "Market Direction: Need 8 Points",
        "Last Data Value: 30.00",
        "High and Last Data Value: -50.00%",
        "Low and Last Data Value: .00%",
        "High Value from all Data: 60.00",
        "Low Value from all Data: 30.00",
        "Difference        =: 100.00%",
        "Annual Earnings 1995: $2.00",
        "Change 1994 - 1995: 25.00%",
        "Price/Earnings Ratio: 15.00",
        "Risk at 20 times Earnings: 33.33%",
        "Could Rise to: 40.00",
    };
    EXPECT_EQ(Lines(result.report.toText()), expected);
}

TEST(ReportAverages, Failures)
{
    const TempFile one("one.ksv", "1,0,\"One\",0\r\n1,#1995-03-10#,30\r\n");
    // The zero stands in the middle record, so neither the first nor the last value gives the
    // reason for the refusal.
    const TempFile zero("zero.ksv", "3,0,\"Zero\",0\r\n1,#1995-03-10#,30\r\n2,#1995-03-03#,0\r\n3,#1995-02-24#,6\r\n");
    // The first line announces five records but one follows, which is reported with the same
    // message 13 as a missing file in the extract test.
    const TempFile broken("broken.ksv", "5,0,\"F\",0\r\n1,#2024-01-29#,1\r\n");
    // Exit code 2 marks a wrong call, including CSV output, which this tool does not offer; 1
    // marks a database it cannot work with. An empty error here means the text is not compared.
    const struct {
        std::vector<std::string> args;
        bool csv;
        int exitCode;
        std::string error;
    } cases[] = {
        {{one.path()}, false, 1, MessageText(MessageOfNumber(29))},
        {{zero.path()}, false, 1, MessageText(MessageOfNumber(27))},
        {{broken.path()}, false, 1, MessageText(MessageOfNumber(13))},
        {{}, false, 2, ""},
        {{one.path(), "x"}, false, 2, ""},
        {{one.path()}, true, 2, ""},
    };
    for (const auto& c : cases) {
        // The empty argument list has no first element to name, so it needs a label of its own.
        SCOPED_TRACE(c.args.empty() ? "no file" : c.args[0]);
        CommonOptions options;
        options.csv = c.csv;
        const ToolResult result = RunAverages(c.args, options);
        EXPECT_EQ(result.exitCode, c.exitCode);
        if (!c.error.empty()) {
            EXPECT_EQ(result.error, c.error);
        }
    }
}

TEST(ReportExtract, TheExtractedDatabase)
{
    const TempFile fund("extract.ksv", Fund);
    CommonOptions options;
    options.csv = true;
    // Both bounds are inclusive, and the extracted records are numbered again from 1: old records
    // 2 and 3 become 1 and 2.
    const ToolResult csv = RunExtract({fund.path(), "first=2", "last=3"}, options);
    ASSERT_EQ(csv.exitCode, 0) << csv.error;
    EXPECT_EQ(csv.csv, "record,date,value\n1,1995-03-03,40\n2,1995-02-24,60\n");

    options.csv = false;
    const ToolResult printed = RunExtract({fund.path(), "first=1", "last=1"}, options);
    ASSERT_EQ(printed.exitCode, 0) << printed.error;
    const std::string text = printed.report.toText();
    EXPECT_NE(text.find("Extracted"), std::string::npos);
    EXPECT_NE(text.find("30.00"), std::string::npos);
    EXPECT_EQ(text.find("40.00"), std::string::npos);
    // The earnings stay with the extracted records.
    EXPECT_NE(text.find("1995"), std::string::npos);
}

TEST(ReportExtract, Failures)
{
    const TempFile fund("bounds.ksv", Fund);
    // A bound outside the three records is refused with the allowed range, whose double blanks
    // belong to the text. first=3 with last=2 passes that check and fails on the order instead. A
    // missing bound, a fraction, an unknown name or no file is a wrong call.
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string error;
    } cases[] = {
        {{fund.path(), "first=0", "last=2"}, 1, "Must be between  1 and  3"},
        {{fund.path(), "first=1", "last=4"}, 1, "Must be between  1 and  3"},
        {{fund.path(), "first=3", "last=2"}, 1, MessageText(MessageOfNumber(47))},
        {{fund.path(), "first=1"}, 2, ""},
        {{fund.path(), "first=1.5", "last=2"}, 2, ""},
        {{fund.path(), "first=1", "last=2", "step=1"}, 2, ""},
        {{"first=1", "last=2"}, 2, ""},
        {{fund.path() + ".missing", "first=1", "last=2"}, 1, MessageText(MessageOfNumber(13))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
        const ToolResult result = RunExtract(c.args, CommonOptions{});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.error;
        if (!c.error.empty()) {
            EXPECT_EQ(result.error, c.error);
        }
    }
}
