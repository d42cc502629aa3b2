// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_check.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/report_tools.h"

namespace kestrova {
namespace {

// Rows newest first: (date, value) pairs as the file holds them.
TrendDatabase Series(const std::vector<std::pair<CalendarDate, double>>& rows)
{
    // Rows are filled from index 1 and row 0 stays as the reset left it. The rows passed in must
    // fit the start capacity, since nothing here checks their number.
    TrendDatabase db;
    ResetTrendDatabase(db, TrendCapacityOnStart);
    for (std::size_t i = 0; i < rows.size(); ++i)
        db.TrendRecords[i + 1] = {static_cast<int>(i + 1), rows[i].first, rows[i].second};
    db.RecordCount = static_cast<int>(rows.size());
    return db;
}

TEST(CheckTrendSeries, EachFindingOnASmallFixture)
{
    const TrendDatabase db = Series({
        {{2024, 3, 29}, 20.0},  // 1
        {{2024, 3, 15}, 19.5},  // 2: 14 days before row 1, a gap
        {{2024, 3, 15}, 19.0},  // 3: the same date as row 2
        {{2024, 3, 22}, 40.0},  // 4: later than row 3, out of order; 19 against 40 is a -52.5 % move
        {{2024, 3, 15}, 39.0},  // 5: a week apart, 2.6 %: no finding
        {{2024, 3, 5}, 30.0},   // 6: 10 days is no gap; 39 against 30 is exactly 30 %: no finding
        {{}, 0.0},              // 7: no date, no value: only the move from it is checked
    });
    const std::vector<TrendFinding> f = CheckTrendSeries(db);
    // Fatal on a mismatch, because f[0] to f[3] are indexed below. The pair of rows 3 and 4
    // accounts for two of the four findings.
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].kind, TrendFindingKind::MissingWeeks);
    EXPECT_EQ(f[0].newer, 1);
    EXPECT_EQ(f[0].days, 14);
    EXPECT_EQ(f[1].kind, TrendFindingKind::DuplicateDate);
    EXPECT_EQ(f[1].newer, 2);
    EXPECT_EQ(f[2].kind, TrendFindingKind::OutOfOrder);
    EXPECT_EQ(f[2].older, 4);
    // Days are the upper row's date minus the lower row's: 15 March minus 22 March is -7, so a
    // negative count goes with a wrong order.
    EXPECT_EQ(f[2].days, -7);
    EXPECT_EQ(f[3].kind, TrendFindingKind::LargeMove);
    EXPECT_EQ(f[3].newer, 3);
    // The change is a fraction of the older value, not a percentage: 19 / 40 - 1 = -0.525.
    EXPECT_NEAR(f[3].change, 19.0 / 40.0 - 1.0, 1e-12);
    EXPECT_EQ(SummariseTrendFindings(f), "1 gap of more than 10 days, 1 duplicate date, 1 date out of order, "
                                         "1 move of more than 40 %");
    EXPECT_EQ(SummariseTrendFindings({}), "");
    EXPECT_TRUE(CheckTrendSeries(Series({{{2024, 1, 8}, 10}, {{2024, 1, 1}, 10}})).empty());
}

TEST(SummariseFigureFindings, NamesOnlyTheKindsFoundThatChangeAFigure)
{
    // The remaining numbers are the same for each finding, so the expected texts depend on the
    // kinds and how often they occur.
    const auto finding = [](TrendFindingKind kind) { return TrendFinding{kind, 1, 2, 0, 0}; };
    using K = TrendFindingKind;
    struct Case {
        std::vector<TrendFinding> findings;
        std::string summary;
    };
    // Gaps alone give an empty text. The last case lists a move first, yet duplicates lead the
    // sentence: the order of the text is fixed by kind, not by the order of the findings.
    const Case cases[] = {
        {{}, ""},
        {{finding(K::MissingWeeks)}, ""},
        {{finding(K::MissingWeeks), finding(K::LargeMove)}, "1 move of more than 40 %"},
        {{finding(K::DuplicateDate), finding(K::DuplicateDate)}, "2 duplicate dates"},
        {{finding(K::LargeMove), finding(K::DuplicateDate), finding(K::OutOfOrder), finding(K::LargeMove)},
         "1 duplicate date, 1 date out of order and 2 moves of more than 40 %"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        EXPECT_EQ(SummariseFigureFindings(c.findings), c.summary);
    }
}

} // namespace

namespace report {
namespace {

TEST(ReportCheck, ListsTheFindingsWithTheirRecords)
{
    // 29 March is 21 days after 8 March, and 10 against 21 is a -52.4 % move. The lower pair, 7
    // days and 5 % apart, adds nothing.
    TrendDatabase db = Series({{{2024, 3, 29}, 10.0}, {{2024, 3, 8}, 21.0}, {{2024, 3, 1}, 20.0}});
    db.DatabaseTitle = "Split";
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "kestrova_check_test.ksv";
    {
        // The inner block closes the stream, so the text is flushed to disk before RunCheck opens
        // the file.
        std::ofstream out(file, std::ios::binary);
        out << WriteTrendFile(db);
    }
    ToolResult r = RunCheck({file.string()}, {});
    ASSERT_EQ(r.exitCode, 0) << r.error;
    const std::string text = r.report.toText();
    EXPECT_NE(text.find("1 gap of more than 10 days, 0 duplicate dates, 0 dates out of order, 1 move of more than 40 %"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Gap of more than 10 days (21 days)"), std::string::npos) << text;
    EXPECT_NE(text.find("Move of more than 40 % (-52.4 %)"), std::string::npos) << text;
    CommonOptions csv;
    csv.csv = true;
    r = RunCheck({file.string()}, csv);
    // The leading line end pins the match to the start of a CSV row: kind, row number, then the
    // newer row's date.
    EXPECT_NE(r.csv.find("\ngap,1,2024-03-29,"), std::string::npos) << r.csv;
    std::filesystem::remove(file);

    // A price history, as the trend menu's data-check message after an import names it.
    const std::filesystem::path prices = std::filesystem::temp_directory_path() / "kestrova_check_test.csv";
    {
        std::ofstream out(prices, std::ios::binary);
        // The same three prices, oldest first this time, must give the same counts as the trend
        // file above.
        out << "Date,Close\n2024-03-01,20\n2024-03-08,21\n2024-03-29,10\n";
    }
    r = RunCheck({prices.string()}, {});
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_NE(r.report.toText().find("1 gap of more than 10 days, 0 duplicate dates, 0 dates out of order, 1 move"),
              std::string::npos)
        << r.report.toText();
    {
        std::ofstream out(prices, std::ios::binary);
        out << "Date,Close\n2024-03-01,20\n2024-03-08,abc\n";
    }
    r = RunCheck({prices.string()}, {});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.error.find(": Line 3: the price \"abc\" is not a number."), std::string::npos) << r.error;
    std::filesystem::remove(prices);

    // Two exit codes are kept apart: 2 for a call without a file, 1 for a file that cannot be
    // read.
    EXPECT_EQ(RunCheck({}, {}).exitCode, 2);
    EXPECT_EQ(RunCheck({(std::filesystem::temp_directory_path() / "kestrova_no_such.ksv").string()}, {}).exitCode, 1);
}

} // namespace
} // namespace report
} // namespace kestrova
