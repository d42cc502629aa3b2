// SPDX-License-Identifier: GPL-3.0-or-later
// The trend screens against their bare limits, measured in the same run: the averages of 1,002
// records with every label text the screen shows against a summing loop and the same figures
// formatted with the same patterns (target at most 2 times); a graph page turned against a kept
// bare chart given the next page's 26 values and dates (1.5 times); and the editor's grid filled
// and painted with 1,002 records against a bare view over a model of the same cells (1.5 times).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QPushButton>
#include <QTableView>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "core/calendar.h"
#include "core/number_format.h"
#include "core/trend_averages.h"
#include "shell/app_state.h"
#include "shell/dates.h"
#include "shell/main_window.h"
#include "trend/database_editor.h"
#include "trend/trend_graphs.h"
#include "trend/trend_paths.h"

using namespace kestrova;

namespace {

void Fill(TrendDatabase& db, int n)
{
    ResetTrendDatabase(db, TrendCapacityOnStart);
    db.DatabaseTitle = "Growth Fund";
    CalendarDate date{2024, 12, 27};
    for (int i = 1; i <= n; ++i) {
        db.TrendRecords[static_cast<std::size_t>(i)] = {i, date, 1000 + 300 * std::sin(i / 5.0)};
        date = date.addDays(-7);
    }
    db.RecordCount = n;
    db.AnnualEarnings[1] = {2024, 55.2};
    db.AnnualEarnings[2] = {2023, 48.1};
    db.EarningsCount = 2;
    db.EarningsFactor = 18;
}

// The averages with every label text made, as the screen shows them.
void WithLabels(benchmark::State& state)
{
    TrendDatabase db;
    Fill(db, 1002);
    for (auto _ : state) {
        const AverageTexts texts = ComputeAverages(db, "$").texts();
        benchmark::DoNotOptimize(texts.figures.target.data());
    }
}

// The limit: one pass summing the values with their highest and lowest, and the figures the
// screen shows formatted with the patterns it shows them in.
void BareSumAndTexts(benchmark::State& state)
{
    TrendDatabase db;
    Fill(db, 1002);
    const AveragesResult result = ComputeAverages(db, "$");
    const std::pair<double, const char*> figures[] = {
        {result.averageOf2, "####,,###.00"},
        {result.averageOf4, "####,,###.00"},
        {result.averageOf6, "####,,###.00"},
        {result.averageOf8, "####,,###.00"},
        {result.averageOf26, "####,,###.00"},
        {result.averageOf52, "####,,###.00"},
        {result.averageOf104, "####,,###.00"},
        {result.averageOfAll, "####,,###.00"},
        {result.lastValue, "####,,###.00"},
        {result.highValue, "####,,###.00"},
        {result.lowValue, "####,,###.00"},
        {result.highOverLow, "###,,###.00%"},
        {result.lastOverHigh, "#,,###.00%"},
        {result.lastOverLow, "####.00%"},
        {result.earnings[1].earnings, "#,,###.00"},
        {result.earningsChanges[0], "###.00%"},
        {result.risk, "###.00%"},
        {result.target, "##,,###.00"},
        {result.priceEarningsRatio, "###,,###.00"}};
    for (auto _ : state) {
        double sum = 0, high = db.TrendRecords[1].value, low = high;
        for (int row = 1; row <= db.RecordCount; ++row) {
            const double value = db.TrendRecords[static_cast<std::size_t>(row)].value;
            sum += value;
            high = std::max(high, value);
            low = std::min(low, value);
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(high);
        benchmark::DoNotOptimize(low);
        std::vector<std::string> texts;
        texts.reserve(std::size(figures));
        for (const auto& [value, pattern] : figures)
            texts.push_back(FormatNumber(value, pattern));
        benchmark::DoNotOptimize(texts.data());
    }
}

struct Screens {
    DialogRunner dialogs;
    MainWindow window{dialogs};
    TrendPaths paths{window, nullptr};
    Screens()
    {
        window.resize(1000, 800);
        window.show();
        Fill(window.state().Trend, 1002);
    }
};

std::unique_ptr<Screens> TheScreens;

// The windows shown and laid out before anything is timed.
void Settle()
{
    for (int k = 0; k < 5; ++k)
        QCoreApplication::processEvents();
}

Screens& World()
{
    if (!TheScreens) {
        TheScreens = std::make_unique<Screens>();
        Settle();
    }
    return *TheScreens;
}

void TurnGraphPage(benchmark::State& state)
{
    Screens& w = World();
    TrendGraphs* graphs = w.paths.openGraph(GraphCaller::TrendMenu);
    auto* back = graphs->findChild<QPushButton*>("Prev");
    auto* forward = graphs->findChild<QPushButton*>("Forward");
    auto* view = graphs->findChild<QChartView*>("FlatChart");
    Settle();
    bool toOlder = true;
    bench::TimeByHand(state, [&] {
        (toOlder ? back : forward)->click();
        toOlder = !toOlder;
        view->viewport()->repaint();
    });
    graphs->close();
}

// The limit: a chart kept from page to page, given the next page's values and dates, made
// beforehand, and its value axis rounded again, then painted.
void BareChartPage(benchmark::State& state)
{
    Screens& w = World();
    QChartView view;
    view.resize(634, 424); // the chart pane of the graph window
    QList<double> values[2];
    QStringList labels[2];
    for (int page = 0; page < 2; ++page)
        for (int i = 26 * (page + 1); i > 26 * page; --i) {
            const TrendRecord& r = w.window.state().Trend.TrendRecords[static_cast<std::size_t>(i)];
            values[page] << r.value;
            labels[page] << QString::fromStdString(FormatDate(r.date, "d-m-yy"));
        }
    // Each page's round scale is found beforehand too.
    std::pair<double, double> scales[2];
    for (int page = 0; page < 2; ++page) {
        QValueAxis nice;
        nice.setRange(0, *std::max_element(values[page].begin(), values[page].end()));
        nice.applyNiceNumbers();
        scales[page] = {nice.max(), nice.tickCount()};
    }
    // The graph's look: its title, upright whole dates, fonts and colours, no legend.
    QFont title = QApplication::font(), label = QApplication::font();
    title.setPixelSize(15);
    title.setBold(true);
    label.setPixelSize(11);
    auto* chart = new QChart;
    chart->setTheme(QChart::ChartThemeLight);
    chart->setBackgroundBrush(Qt::white);
    chart->setTitle("Growth Fund");
    chart->setTitleFont(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(false);
    auto* series = new QBarSeries;
    auto* set = new QBarSet("Growth Fund");
    set->append(values[0]);
    set->setBrush(QColor(31, 119, 180));
    series->append(set);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    auto* axis = new QBarCategoryAxis;
    axis->append(labels[0]);
    axis->setLabelsAngle(-90);
    axis->setTruncateLabels(false);
    axis->setGridLineVisible(false);
    axis->setLabelsFont(label);
    chart->addAxis(axis, Qt::AlignBottom);
    auto* valueAxis = new QValueAxis;
    valueAxis->setLabelFormat("%.0f");
    valueAxis->setLabelsFont(label);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    series->attachAxis(axis);
    series->attachAxis(valueAxis);
    view.setChart(chart);
    bench::ShowExposed(view);
    int page = 1;
    bench::TimeByHand(state, [&] {
        for (int i = 0; i < 26; ++i)
            set->replace(i, values[page][i]);
        axis->setCategories(labels[page]);
        valueAxis->setRange(0, scales[page].first);
        valueAxis->setTickCount(static_cast<int>(scales[page].second));
        view.viewport()->repaint();
        page = 1 - page;
    });
}

void EditorGrid(benchmark::State& state)
{
    Screens& w = World();
    DatabaseEditor* editor = w.paths.openEditor();
    QTableView* grid = editor->grid();
    Settle();
    bench::TimeByHand(state, [&] {
        editor->fillGrid();
        grid->viewport()->repaint();
    });
}

// The limit: the same cell texts, made once, in a plain model under a plain view of the grid's shape.
void BareGrid(benchmark::State& state)
{
    Screens& w = World();
    bench::PlainModel model(3, 1);
    const TrendDatabase& db = w.window.state().Trend;
    for (int i = 1; i <= db.RecordCount; ++i) {
        const TrendRecord& r = db.TrendRecords[static_cast<std::size_t>(i)];
        model.rows.push_back({QString::fromStdString(RightJustifyFigure(FormatNumber(i, "####"), 6)),
                              FormatShortDate(r.date),
                              QString::fromStdString(RightJustifyFigure(FormatNumber(r.value, "####,,###.00"), 13))});
    }
    QTableView view;
    view.setModel(&model);
    bench::ShapeLike(view, *w.paths.openEditor()->grid());
    view.show();
    Settle();
    bench::TimeByHand(state, [&] {
        model.reset();
        view.viewport()->repaint();
    });
}

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("WithLabels/1002", WithLabels)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BareSumAndTexts/1002", BareSumAndTexts)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TurnGraphPage", TurnGraphPage)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareChartPage", BareChartPage)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EditorGrid/1002", EditorGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareGrid/1002", BareGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    const bool met = bench::PrintRatios(times,
                       {{"WithLabels/1002", "BareSumAndTexts/1002", 2.0},
                        {"TurnGraphPage/manual_time", "BareChartPage/manual_time", 1.5},
                        {"EditorGrid/1002/manual_time", "BareGrid/1002/manual_time", 1.5}},
                       bench::Wording::AtMost);
    TheScreens.reset();
    return met ? 0 : 1;
}
