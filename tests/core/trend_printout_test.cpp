// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_printout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace kestrova;

namespace {

// Fills records 1 to `records` and leaves entry 0 as the reset left it, because the record list
// counts from 1. Each record is a week older than the one before and its value is 1200 plus its
// number, so record 3 is dated 21 February 2025 and holds 1203. The loop does not grow the list,
// so `records` must fit the room made by ResetTrendDatabase.
TrendDatabase Database(int records)
{
    TrendDatabase db;
    ResetTrendDatabase(db, TrendCapacityOnStart);
    db.DatabaseTitle = "Growth Fund";
    db.RecordCount = records;
    for (int i = 1; i <= records; ++i)
        db.TrendRecords[i] = TrendRecord{i, CalendarDate{2025, 3, 7}.addDays(-7L * (i - 1)), 1200.0 + i};
    return db;
}

// The record numbers printed on each page, as "first-last".
std::vector<std::string> RecordRuns(const Report& report)
{
    std::vector<std::string> runs;
    for (const auto& page : report.pages()) {
        int first = 0, last = 0;
        for (const std::string& line : page) {
            // A record line: blanks up to column 10, then the number right-justified in 3.
            if (line.size() < 12 || line.compare(0, 9, std::string(9, ' ')) != 0 || !std::isdigit(static_cast<unsigned char>(line[11])))
                continue;
            // Takes columns 10 to 12; std::stoi skips the leading blanks, so "  1" gives 1. It
            // throws when it finds no number, which is why heading lines must be skipped first:
            // "Record" has a "c" where the last digit would stand.
            const int number = std::stoi(line.substr(9, 3));
            // Zero means no record seen yet, which works because records count from 1. A page
            // without record lines would give "0-0".
            if (first == 0)
                first = number;
            last = number;
        }
        runs.push_back(std::to_string(first) + "-" + std::to_string(last));
    }
    return runs;
}

} // namespace

// A title alone is not enough to print: with a record count of 0 the report must not even get an
// empty page.
TEST(TrendPrintout, NoRecordsIsMessage8AndPrintsNothing)
{
    Report report;
    EXPECT_EQ(MessageNumber(PrintTrendDatabase(report, Database(0), {})), 8);
    EXPECT_TRUE(report.pages().empty());
}

TEST(TrendPrintout, TheRecordsWithTheEarningsBesideTheFirstFive)
{
    TrendDatabase db = Database(3);
    db.EarningsCount = 2;
    db.AnnualEarnings[1] = {1995, 2.45};
    db.AnnualEarnings[2] = {1994, 12345.1};
    // A value below one prints without a leading zero, as ".50". This row is also past the two
    // earnings rows, so its line must end right after the value, with no trailing blanks.
    db.TrendRecords[3].value = 0.5;
    Report report;
    ASSERT_EQ(MessageNumber(PrintTrendDatabase(report, db, {"My header", "M/d/yyyy", PrinterFont::Standard})), 0);
    const std::string expected = "\n"
                                 " My header\n"
                                 "\n"
                                 "                             Growth Fund\n"
                                 "\n"
                                 "         Record        Date            Data           Year      Earnings\n"
                                 "         _______________________________________________________________\n"
                                 "\n"
                                 "           1         3/7/2025      1,201.00           1995          2.45\n"
                                 "           2        2/28/2025      1,202.00           1994     12,345.10\n"
                                 "           3        2/21/2025           .50\n";
    EXPECT_EQ(report.toText(), expected);
}

// A full page holds 50 records in Courier and 45 in Standard. The pair 50 and 51 pins the edge:
// exactly 50 records leave no empty second page, while one more opens a page for record 51 alone.
TEST(TrendPrintout, PagesBreakByTheLineCounter)
{
    struct Case {
        PrinterFont font;
        int records;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {PrinterFont::Courier, 120, {"1-50", "51-100", "101-120"}},
        {PrinterFont::Standard, 120, {"1-45", "46-90", "91-120"}},
        {PrinterFont::Courier, 50, {"1-50"}},
        {PrinterFont::Courier, 51, {"1-50", "51-51"}},
        {PrinterFont::Standard, 44, {"1-44"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.records) + " records, font " + std::to_string(static_cast<int>(c.font)));
        Report report;
        ASSERT_EQ(MessageNumber(PrintTrendDatabase(report, Database(c.records), {"", "yyyy-MM-dd", c.font})), 0);
        EXPECT_EQ(RecordRuns(report), c.runs);
    }
    // Without earnings the Year and Earnings headings are left out and the rule shrinks to 34
    // characters. The headings are repeated on page 2, and the page number is the last line of a
    // full page.
    Report report;
    PrintTrendDatabase(report, Database(120), {"", "yyyy-MM-dd", PrinterFont::Courier});
    const auto& second = report.pages().at(1);
    const std::vector<std::string> top(second.begin(), second.begin() + 8);
    const std::vector<std::string> expected = {"", "", "", "                                  Growth Fund", "",
                                               "         Record        Date            Data",
                                               "         " + std::string(34, '_'), ""};
    EXPECT_EQ(top, expected);
    const auto& first = report.pages().at(0);
    EXPECT_EQ(first.back(), std::string(39, ' ') + "Page 1");
    EXPECT_EQ(report.pages().at(1).back(), std::string(39, ' ') + "Page 2");
}

TEST(TrendPrintout, AWideFigureKeepsEveryDigit)
{
    TrendDatabase db = Database(1);
    db.TrendRecords[1].value = 123456789012.5;
    db.EarningsCount = 1;
    db.AnnualEarnings[1] = {12345, 9876543.21};
    Report report;
    ASSERT_EQ(MessageNumber(PrintTrendDatabase(report, db, {"", "yyyy-MM-dd", PrinterFont::Standard})), 0);
    // The only record's row is the last line, as a short page in this font gets no page number.
    // The checks search for the figures rather than compare columns, since figures wider than
    // their columns may shift the row but must not lose digits.
    const std::string& row = report.pages().at(0).back();
    EXPECT_NE(row.find("123,456,789,012.50"), std::string::npos) << row;
    EXPECT_NE(row.find(" 12345 "), std::string::npos) << row;
    EXPECT_NE(row.find("9,876,543.21"), std::string::npos) << row;
}
