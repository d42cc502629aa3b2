// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/year_series.h"

#include <cmath>

namespace kestrova {

// Picks one balance a year out of a balance table, for a graph that begins with the start value.
// In the AllPayments view a year is a window of rows and the last row read gives its point;
// otherwise the row number is the year itself.
YearSeries BuildYearSeries(const std::vector<double>& balances, float years, ScheduleView view,
                           int rowsPerYear, Currency startValue)
{
    auto balance = [&](long row) {
        return row >= 0 && row < static_cast<long>(balances.size()) ? balances[static_cast<size_t>(row)] : 0.0;
    };
    // A fractional year counts as a whole year.
    const int wholeYears = static_cast<int>(std::nearbyint(static_cast<double>(years) + 0.49));
    YearSeries series;
    // 2.3 years give 2.79 and so 3, while 2.0 give 2.49 and stay 2. The start point is not
    // counted.
    series.graphPoints = wholeYears;
    // At least two elements, so that points[1] exists even for zero or negative years.
    series.points.assign(static_cast<size_t>(wholeYears > 0 ? wholeYears + 2 : 2), YearPoint{});
    if (view == ScheduleView::AllPayments) {
        for (int year = 1; year <= wholeYears; ++year) {
            // With 12 rows a year, year 1 reads rows 1 to 12 and year 2 rows 12 to 24, so a
            // balance used up at row 12 ends year 2 at once.
            const long first = year == 1 ? 1 : static_cast<long>(year - 1) * rowsPerYear;
            const long last = static_cast<long>(year) * rowsPerYear;
            for (long row = first; row <= last; ++row) {
                const double rowBalance = balance(row);
                series.points[static_cast<size_t>(year + 1)] = {Currency::fromDouble(year + 1),
                                                                Currency::fromDouble(rowBalance)};
                // The balance is used up: later rows of the window are not read.
                if (rowBalance <= 1)
                    break;
            }
        }
    } else {
        for (int year = 1; year <= wholeYears; ++year)
            series.points[static_cast<size_t>(year + 1)] = {Currency::fromDouble(year + 1),
                                                            Currency::fromDouble(balance(year))};
    }
    series.points[1] = {Currency::fromDouble(1), startValue};
    return series;
}

} // namespace kestrova
