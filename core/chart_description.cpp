// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/chart_description.h"

#include <cmath>

#include "core/year_series.h"

namespace kestrova {

// Builds the description of a graph from a tool's result table: the labels and values of its bars,
// and for a plan's odds the bands over them. The builders collect labels and values row by row and
// hand them to Bars, which cuts or pads both to the same length; what differs from a plain year
// chart is set afterwards. OddsBandsChart works on a finished plan chart and finds its bars by
// label text, so both must write years the same way. values() gives the first series, or a shared
// empty list when there is none, so its reference is valid even for an empty chart.
const std::vector<double>& ChartDescription::values() const
{
    static const std::vector<double> none;
    return series.empty() ? none : series.front().values;
}

namespace {

// Rounds to a whole year, so that a year held as a double reads the same in every chart;
// OddsBandsChart compares these texts.
std::string YearLabel(double year)
{
    return std::to_string(std::llround(year));
}

struct YearValue {
    double year;
    double value;
};

// Rows without a year are left out, so they get no bar. A year row without a value stays in as 0,
// which keeps the years in step.
std::vector<YearValue> YearRows(const ResultTable& table, std::string_view valueColumn)
{
    std::vector<YearValue> out;
    const int year = table.column("year");
    const int value = table.column(valueColumn);
    for (int row = 0; row < table.rowCount(); ++row)
        if (const std::optional<double> rowYear = table.number(row, year))
            out.push_back({*rowYear, table.number(row, value).value_or(0.0)});
    return out;
}

// `points` bars, or two for one result: the second then keeps its value but no label.
ChartDescription Bars(std::string title, int points, std::vector<std::string> labels, std::vector<double> values)
{
    // A negative count is raised to 0 before the cast, as it would otherwise become a huge size.
    const std::size_t shown = points == 1 ? 2 : static_cast<std::size_t>(std::max(points, 0));
    // Callers may pass more or fewer entries than are shown: extra ones are dropped, missing
    // labels become empty and missing values 0.
    labels.resize(shown);
    values.resize(shown, 0.0);
    if (points == 1)
        labels[1].clear();
    ChartDescription chart;
    chart.title = std::move(title);
    chart.labels = std::move(labels);
    // `title` has been moved from by now, so the series takes its name from chart.title; the order
    // of these lines matters.
    chart.series = {{chart.title, std::move(values)}};
    chart.points = points;
    return chart;
}

} // namespace

ChartDescription YearValuesChart(const ResultTable& table, std::string_view valueColumn, std::string title, int points)
{
    std::vector<std::string> labels;
    std::vector<double> values;
    for (const YearValue& row : YearRows(table, valueColumn)) {
        // Stopping at `points` also means that a count of 0 or less takes no row at all.
        if (static_cast<int>(labels.size()) >= points)
            break;
        labels.push_back(YearLabel(row.year));
        values.push_back(row.value);
    }
    return Bars(std::move(title), points, std::move(labels), std::move(values));
}

ChartDescription StartValuesChart(const ResultTable& table, std::string_view valueColumn, double start,
                                  std::string title, int points)
{
    const std::vector<YearValue> rows = YearRows(table, valueColumn);
    std::vector<std::string> labels;
    // `start` pushes each value one label later, and Bars drops the surplus last one. With start
    // 100, year-end values 110 and 121 and 2 points, year 1 shows 100 and year 2 shows 110. With a
    // single year and 1 point, the year-end value stays as the unlabelled second bar.
    std::vector<double> values{start};
    for (const YearValue& row : rows) {
        labels.push_back(YearLabel(row.year));
        values.push_back(row.value);
    }
    return Bars(std::move(title), points, std::move(labels), std::move(values));
}

ChartDescription ComparisonChart(const ResultTable& table, std::string_view valueColumn, std::vector<std::string> labels,
                                 std::string title, std::string valueAxisTitle, bool money)
{
    // The column index is tested before it is used on table.columns, so a negative one simply
    // counts as no percent column.
    const int value = table.column(valueColumn);
    // Percents are drawn as percents.
    const bool fraction = value >= 0 && table.columns[value].kind == ColumnKind::Percent && table.columns[value].percentOfOne;
    std::vector<double> values;
    for (int row = 0; row < table.rowCount(); ++row) {
        const double cell = table.number(row, value).value_or(0.0);
        // A percent column held as a fraction of one is scaled first, so 0.085 is drawn as 8.5.
        values.push_back(Currency::fromDouble(fraction ? cell * 100 : cell).toDouble());
    }
    ChartDescription chart =
        Bars(std::move(title), table.rowCount(), std::move(labels), std::move(values));
    // Bars leaves the kind at its default of one bar a year, so it has to be set here.
    chart.kind = ChartKind::Comparison;
    chart.valueAxisTitle = std::move(valueAxisTitle);
    chart.money = money;
    return chart;
}

// Each odds row with a year adds one label, one bar value and one entry to each list the bands
// use. The row is skipped before anything is added, which keeps them all the same length.
ChartDescription OddsBandsChart(const ChartDescription& plan, const ResultTable& odds)
{
    const int year = odds.column("year");
    std::vector<std::string> labels;
    std::vector<double> values;
    ChartBand wide{"10th to 90th percentile", {}, {}};
    ChartBand middle{"25th to 75th percentile", {}, {}};
    ChartBand median{"Median", {}, {}};
    const auto at = [&odds](int row, const char* name) { return odds.number(row, odds.column(name)).value_or(0.0); };
    for (int row = 0; row < odds.rowCount(); ++row) {
        const std::optional<double> rowYear = odds.number(row, year);
        if (!rowYear)
            continue;
        const std::string label = YearLabel(*rowYear);
        // Stays 0 when the plan has no bar for this year. The blank label of a one-result chart
        // never matches, as YearLabel always gives at least a digit.
        double value = 0;
        for (std::size_t point = 0; point < plan.labels.size() && point < plan.values().size(); ++point)
            if (plan.labels[point] == label) {
                value = plan.values()[point];
                break;
            }
        labels.push_back(label);
        values.push_back(value);
        wide.low.push_back(at(row, "p10"));
        wide.high.push_back(at(row, "p90"));
        middle.low.push_back(at(row, "p25"));
        middle.high.push_back(at(row, "p75"));
        // The median fills only `high`, which makes it a line and not a band.
        median.high.push_back(at(row, "p50"));
    }
    const int points = static_cast<int>(labels.size());
    ChartDescription chart = Bars(plan.title.empty() ? std::string("Value at end of each Year") : plan.title, points,
                                  std::move(labels), std::move(values));
    chart.valueAxisTitle = plan.valueAxisTitle;
    chart.money = true;
    // Printed, the bands' page carries the plan's own inputs.
    chart.printLines = plan.printLines;
    // The drawing order is widest first, so the narrower band and the median come over the wide
    // one.
    chart.bands = {std::move(wide), std::move(middle), std::move(median)};
    return chart;
}

ChartDescription ScheduleChart(const ResultTable& table, const AmortSchedule& schedule, Currency start)
{
    // The leading 0 moves the balances up by one, so the balance of table row 0 is at index 1.
    std::vector<double> balances{0.0};
    const int balance = table.column("balance");
    for (int row = 0; row < table.rowCount(); ++row)
        balances.push_back(table.number(row, balance).value_or(0.0));
    const YearSeries series =
        BuildYearSeries(balances, schedule.YearsToFinal, schedule.PaymentView, schedule.PaymentsPerYear, start);
    std::vector<std::string> labels;
    std::vector<double> values;
    // Point 0 of the series gets no bar.
    for (std::size_t point = 1; point < series.points.size(); ++point) {
        // Rounded to a whole number to compare with FromYear. The period loop starts at 1 because
        // each rate is compared with the one before: 5%, then 6% from year 4, puts an up arrow
        // after the 4.
        const long year = std::lround(series.points[point].label.toDouble());
        std::string label = YearLabel(series.points[point].label.toDouble());
        // The year a new rate starts is marked by an arrow of its direction, narrow enough to
        // leave the labels beside it clear.
        for (std::size_t period = 1; period < schedule.RatePeriods.size(); ++period)
            if (schedule.RatePeriods[period].FromYear == year)
                label += schedule.RatePeriods[period].Rate > schedule.RatePeriods[period - 1].Rate ? "\u2191"
                                                                                                   : "\u2193";
        labels.push_back(std::move(label));
        values.push_back(series.points[point].value.toDouble());
    }
    std::string title = schedule.GraphTitle;
    // The arrows are explained in the title only when there is a second rate period, the same
    // condition under which a label can carry one.
    if (schedule.RatePeriods.size() > 1)
        title += " (\u2191\u2193: the rate changes)";
    return Bars(std::move(title), series.graphPoints, std::move(labels), std::move(values));
}

} // namespace kestrova
