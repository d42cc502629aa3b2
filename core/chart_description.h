// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a graph window draws, as a tool describes it: the title, the bars' labels and values and
// how the value axis reads. Built from a tool's result table. Errors: none.

#include <string>
#include <string_view>
#include <vector>

#include "core/amortisation.h"
#include "core/money.h"
#include "core/result_table.h"

namespace kestrova {

enum class ChartKind {
    Years,      // one bar a year, labelled with its year
    Comparison, // one bar a plan or investment, each with its key entry
};

struct ChartSeries {
    std::string name;
    std::vector<double> values; // one per label
};

// A band between two values at each label; without `low`, a line through `high`.
struct ChartBand {
    std::string name;
    std::vector<double> low;
    std::vector<double> high;
};

struct ChartDescription {
    ChartKind kind = ChartKind::Years;
    std::string title;
    std::string valueAxisTitle; // empty: the axis has no title
    bool money = true;          // the values are amounts: their axis is led by the currency symbol
    std::vector<std::string> labels;
    std::vector<ChartSeries> series; // the planners draw one
    // Drawn over the bars, widest first (the odds of a plan: 10th to 90th percentile, 25th to
    // 75th, the median).
    std::vector<ChartBand> bands;
    // The results the chart stands for; a chart of one result carries a second, unlabelled point.
    // 0: nothing calculated, no chart.
    int points = 0;
    // The lines a printed chart carries under its print header: the tool's title and the inputs
    // the chart was made from, as the tool's printout writes them.
    std::vector<std::string> printLines;

    bool empty() const { return points == 0; }
    const std::vector<double>& values() const;
};

// A bar a year from `valueColumn` of the table's year rows (those with a "year"), `points` of them.
ChartDescription YearValuesChart(const ResultTable& table, std::string_view valueColumn, std::string title, int points);
// The value at the start of each year: `start`, then the values of the years before.
ChartDescription StartValuesChart(const ResultTable& table, std::string_view valueColumn, double start,
                                  std::string title, int points);
// A bar a row from `valueColumn`, held as money as the graph holds it, keyed by `labels`.
ChartDescription ComparisonChart(const ResultTable& table, std::string_view valueColumn, std::vector<std::string> labels,
                                 std::string title, std::string valueAxisTitle, bool money);
// The planner's bars of `plan` with the odds table's bands over them, a point a year of the odds
// (a year the plan's chart does not reach has no bar).
ChartDescription OddsBandsChart(const ChartDescription& plan, const ResultTable& odds);
// The balance at the start of each year, from the schedule table's balances.
ChartDescription ScheduleChart(const ResultTable& table, const AmortSchedule& schedule, Currency start);

} // namespace kestrova
