// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "core/year_series.h"

namespace kestrova {
namespace {

// Starts at 1 because entry 0 of the points is not part of the series; the first value returned is
// therefore the starting balance, followed by one for each year.
std::vector<double> Ys(const YearSeries& s)
{
    std::vector<double> ys;
    for (size_t i = 1; i < s.points.size(); ++i)
        ys.push_back(s.points[i].value.toDouble());
    return ys;
}

// The label equals the index, so the starting balance has label 1 and the end of year 1 has label
// 2.
void ExpectXsCountFromOne(const YearSeries& s)
{
    for (size_t i = 1; i < s.points.size(); ++i)
        EXPECT_EQ(s.points[i].label, Currency::fromDouble(static_cast<double>(i))) << i;
}

TEST(BuildYearSeries, OneRowPerYear)
{
    // Row 0 is never written; rows 1..3 hold the balance at each year end.
    const std::vector<double> balances = {0, 900, 500.25, 0};
    const YearSeries s = BuildYearSeries(balances, 3, ScheduleView::Annual, 1, Currency::fromDouble(1000));
    EXPECT_EQ(s.graphPoints, 3);
    // Five entries for three years: the unused entry 0, the starting balance and three year ends.
    ASSERT_EQ(s.points.size(), 5u);
    EXPECT_EQ(Ys(s), (std::vector<double>{1000, 900, 500.25, 0}));
    ExpectXsCountFromOne(s);
}

TEST(BuildYearSeries, SeveralRowsPerYearTakeTheYearEndRow)
{
    // Twelve rows a year for two years.
    std::vector<double> balances(25);
    for (int j = 1; j <= 24; ++j)
        balances[j] = 2400 - 100 * j;
    // Year ends fall on rows 12 and 24, which hold 2400 - 1200 = 1200 and 2400 - 2400 = 0.
    const YearSeries s = BuildYearSeries(balances, 2, ScheduleView::AllPayments, 12, Currency::fromDouble(2400));
    EXPECT_EQ(s.graphPoints, 2);
    EXPECT_EQ(Ys(s), (std::vector<double>{2400, 1200, 0}));
    ExpectXsCountFromOne(s);
}

TEST(BuildYearSeries, AYearStopsAtTheFirstBalanceOfOneOrLess)
{
    // Paid off within the second year: the rows after it (left over from a longer table) are not read.
    std::vector<double> balances = {0, 300, 200, 100, 0.5, 777, 888};
    // With three rows a year, year 1 ends on row 3 with 100. Year 2 stops at row 4, where 0.5 is
    // already no more than 1, and so never reaches the 888 in row 6.
    const YearSeries s = BuildYearSeries(balances, 2, ScheduleView::AllPayments, 3, Currency::fromDouble(400));
    EXPECT_EQ(Ys(s), (std::vector<double>{400, 100, 0.5}));
}

TEST(BuildYearSeries, OneIsUsedUpButAnythingAboveIsNot)
{
    // Two rows a year; a year's window starts at the last row of the year before.
    const std::pair<double, std::vector<double>> cases[] = {
        {1.0, {10, 1.0, 1.0}},
        {1.01, {10, 1.01, 9}},
        {0.0, {10, 0.0, 0.0}},
        {-3.0, {10, -3.0, -3.0}},
    };
    for (const auto& [low, expected] : cases) {
        SCOPED_TRACE(low);
        // Year 1 ends on row 2, which holds `low`, and year 2 looks at that row again. At 1.0 or
        // below it stops there and repeats the value; at 1.01 it goes on to row 4 and gives 9.
        const std::vector<double> balances = {0, 5, low, 9, 9};
        EXPECT_EQ(Ys(BuildYearSeries(balances, 2, ScheduleView::AllPayments, 2, Currency::fromDouble(10))), expected);
    }
}

TEST(BuildYearSeries, AFractionalYearCountsAsAWholeYear)
{
    const std::vector<double> balances = {0, 10, 20, 30, 40};
    // A tiny excess is dropped but a larger one adds a year: 2.005 stays 2 while 2.02 becomes 3.
    // Zero years still leave the starting balance at entry 1.
    const std::pair<float, int> cases[] = {{2.0f, 2}, {2.005f, 2}, {2.02f, 3}, {2.5f, 3}, {0.2f, 1}, {0.0f, 0}};
    for (const auto& [years, points] : cases) {
        SCOPED_TRACE(years);
        const YearSeries s = BuildYearSeries(balances, years, ScheduleView::Annual, 1, Currency::fromDouble(5));
        EXPECT_EQ(s.graphPoints, points);
        EXPECT_EQ(s.points.size(), static_cast<size_t>(points + 2));
        EXPECT_EQ(s.points[1].value, Currency::fromDouble(5));
    }
}

// A table shorter than the term, even an empty one, must give zeros for the years it lacks rather
// than be read past its end.
TEST(BuildYearSeries, RowsBeyondTheTableReadZero)
{
    const YearSeries annual = BuildYearSeries({0, 50}, 3, ScheduleView::Annual, 1, Currency::fromDouble(60));
    EXPECT_EQ(Ys(annual), (std::vector<double>{60, 50, 0, 0}));
    const YearSeries monthly = BuildYearSeries({}, 2, ScheduleView::AllPayments, 12, Currency::fromDouble(60));
    EXPECT_EQ(Ys(monthly), (std::vector<double>{60, 0, 0}));
}

} // namespace
} // namespace kestrova
