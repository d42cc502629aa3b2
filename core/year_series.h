// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: none; rows outside `balances` read as 0.

#include <vector>

#include "core/amortisation.h"
#include "core/money.h"

namespace kestrova {

struct YearPoint {
    Currency label; // the point's label value
    Currency value; // the value drawn
};

// One graph point per year out of a table with one or several rows per year. `balances[row]` is
// the balance after that row (index 0 is row 0). Returns points[0..wholeYears + 1] where
// points[0] is unused, points[1] is the start value and points[year + 1] the balance at the end
// of that year; wholeYears is the integer nearest to years + 0.49 and is the number of points to
// report as graphPoints.
struct YearSeries {
    std::vector<YearPoint> points; // index 1..wholeYears + 1 used
    int graphPoints = 0;
};
YearSeries BuildYearSeries(const std::vector<double>& balances, float years, ScheduleView view,
                           int rowsPerYear, Currency startValue);

} // namespace kestrova
