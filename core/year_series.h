// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: none; rows outside `balances` read as 0.

#include <vector>

#include "core/amortisation.h"
#include "core/money.h"

namespace kestrova {

struct YearPoint {
    Currency x; // the point's label value
    Currency y; // the value drawn
};

// One graph point per year out of a table with one or several rows per year. `balances[j]` is
// the balance after row j (index 0 is row 0). Returns points[0..m] where points[0] is unused,
// points[1] is the start value and points[i + 1] the balance at the end of year i; m is the
// integer nearest to years + 0.49 and is the number of points to report as GraphPoints.
struct YearSeries {
    std::vector<YearPoint> points; // index 1..m+1 used
    int graphPoints = 0;
};
YearSeries BuildYearSeries(const std::vector<double>& balances, float years, ScheduleView view,
                           int rowsPerYear, Currency startValue);

} // namespace kestrova
