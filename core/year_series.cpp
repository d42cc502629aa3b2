// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/year_series.h"

#include <cmath>

namespace kestrova {

YearSeries BuildYearSeries(const std::vector<double>& balances, float years, ScheduleView view,
                           int rowsPerYear, Currency startValue)
{
    auto balance = [&](long row) {
        return row >= 0 && row < static_cast<long>(balances.size()) ? balances[static_cast<size_t>(row)] : 0.0;
    };
    // A fractional year counts as a whole year.
    const int m = static_cast<int>(std::nearbyint(static_cast<double>(years) + 0.49));
    YearSeries series;
    series.graphPoints = m;
    series.points.assign(static_cast<size_t>(m > 0 ? m + 2 : 2), YearPoint{});
    if (view == ScheduleView::AllPayments) {
        for (int i = 1; i <= m; ++i) {
            const long first = i == 1 ? 1 : static_cast<long>(i - 1) * rowsPerYear;
            const long last = static_cast<long>(i) * rowsPerYear;
            for (long j = first; j <= last; ++j) {
                const double b = balance(j);
                series.points[static_cast<size_t>(i + 1)] = {Currency::fromDouble(i + 1), Currency::fromDouble(b)};
                // The balance is used up: later rows of the window are not read.
                if (b <= 1)
                    break;
            }
        }
    } else {
        for (int j = 1; j <= m; ++j)
            series.points[static_cast<size_t>(j + 1)] = {Currency::fromDouble(j + 1), Currency::fromDouble(balance(j))};
    }
    series.points[1] = {Currency::fromDouble(1), startValue};
    return series;
}

} // namespace kestrova
