// SPDX-License-Identifier: GPL-3.0-or-later
// The trend screens against their bare limits, measured in the same run: the averages on 1,002
// records against a summing loop (target at most 2 times), a graph page turned against a bare
// chart view given the same 26 values (1.5 times), and the editor's grid filled and painted
// with 1,002 records against a bare view over a model of the same cells (1.5 times).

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

#include <cmath>
#include <memory>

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

void Averages(benchmark::State& state)
{
    TrendDatabase db;
    Fill(db, 1002);
    for (auto _ : state)
        benchmark::DoNotOptimize(ComputeAverages(db, "$"));
}

// Not held to a target: the averages with every label text made, as the screen shows them.
void WithLabels(benchmark::State& state)
{
    TrendDatabase db;
    Fill(db, 1002);
    for (auto _ : state) {
        AveragesResult r = ComputeAverages(db, "$");
        benchmark::DoNotOptimize(r.labels().size());
    }
}

void BareSum(benchmark::State& state)
{
    TrendDatabase db;
    Fill(db, 1002);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 1; i <= db.RecordCount; ++i)
            sum += db.TrendRecords[static_cast<std::size_t>(i)].value;
        benchmark::DoNotOptimize(sum);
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
    TrendGraphs* graphs = w.paths.openGraph(2);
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

void BareChartPage(benchmark::State& state)
{
    Screens& w = World();
    QChartView view;
    view.resize(634, 424);
    view.show();
    Settle();
    QList<double> values;
    QStringList labels;
    for (int i = 26; i >= 1; --i) {
        const TrendRecord& r = w.window.state().Trend.TrendRecords[static_cast<std::size_t>(i)];
        values << r.value;
        labels << QString::fromStdString(FormatDate(r.date, "d-m-yy"));
    }
    bench::TimeByHand(state, [&] {
        auto* chart = new QChart;
        auto* series = new QBarSeries;
        auto* set = new QBarSet("");
        for (double v : values)
            *set << v;
        series->append(set);
        chart->addSeries(series);
        auto* axis = new QBarCategoryAxis;
        axis->append(labels);
        chart->addAxis(axis, Qt::AlignBottom);
        auto* valueAxis = new QValueAxis;
        chart->addAxis(valueAxis, Qt::AlignLeft);
        series->attachAxis(axis);
        series->attachAxis(valueAxis);
        QChart* old = view.chart();
        view.setChart(chart);
        delete old;
        view.viewport()->repaint();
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
    benchmark::RegisterBenchmark("Averages/1002", Averages)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("WithLabels/1002", WithLabels)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BareSum/1002", BareSum)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("TurnGraphPage", TurnGraphPage)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareChartPage", BareChartPage)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("EditorGrid/1002", EditorGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BareGrid/1002", BareGrid)->UseManualTime()->Unit(benchmark::kMillisecond);
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    bench::PrintRatios(times,
                       {{"Averages/1002", "BareSum/1002", 2.0},
                        {"TurnGraphPage/manual_time", "BareChartPage/manual_time", 1.5},
                        {"EditorGrid/1002/manual_time", "BareGrid/1002/manual_time", 1.5}},
                       bench::Wording::AtMost);
    TheScreens.reset();
    return 0;
}
