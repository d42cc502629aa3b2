// SPDX-License-Identifier: GPL-3.0-or-later
// The 50-year growth table: "&Calculate" up to the painted grid, and its printout to PDF, each
// against a bare Qt limit measured in the same run. Target: at most 1.5 times each limit.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <memory>

#include "bench/bench_support.h"
#include "core/growth.h"
#include "planners/growth_calculator.h"
#include "shell/main_window.h"
#include "shell/app_state.h"
#include "shell/printing.h"

using namespace kestrova;

namespace {

// Both sides of each comparison start from these inputs; fields not set here keep their defaults.
// Screen enters the three values one by one, so a field added here has to be entered there too, or
// the screen and the bare grid would calculate different tables.
GrowthInputs FiftyYears()
{
    GrowthInputs in;
    in.LumpSum = Currency::fromDouble(10000);
    in.Years = Currency::fromDouble(50);
    in.Increase = Currency::fromDouble(3);
    return in;
}

struct Screen {
    // Declared before window, which is built on it, and so destroyed after it.
    DialogRunner dialogs;
    std::unique_ptr<MainWindow> window;
    GrowthCalculator* screen = nullptr;
    Screen()
    {
        window = std::make_unique<MainWindow>(dialogs);
        window->state().GrowthMode = GrowthMode::YearTable;
        screen = new GrowthCalculator(*window);
        bench::ShowExposed(*screen);
        const GrowthInputs in = FiftyYears();
        screen->setEntryValue(1, in.LumpSum);
        screen->setEntryValue(4, in.Years);
        screen->setEntryValue(6, in.Increase);
    }
    // Runs before the members are destroyed, so the screen goes while the window it was built with
    // still exists.
    ~Screen() { delete screen; }
};

void BM_CalculateToGrid(benchmark::State& state)
{
    Screen s;
    auto* calc = s.screen->findChild<QPushButton*>("SCalc");
    auto* grid = s.screen->findChild<QTableView*>("SGrid");
    for (auto _ : state) {
        calc->click();
        // repaint() paints before it returns, where update() would only queue a paint for later,
        // outside the time measured.
        grid->viewport()->repaint();
    }
}
BENCHMARK(BM_CalculateToGrid)->Unit(benchmark::kMicrosecond);

void BM_BareGrid(benchmark::State& state)
{
    bench::PlainModel model(4, 0);
    QTableView view;
    view.setModel(&model);
    {
        // The screen's grid gives its shape, so that both paint the same cells.
        Screen s;
        bench::ShapeLike(view, *s.screen->findChild<QTableView*>("SGrid"));
    }
    bench::ShowExposed(view);
    for (auto _ : state) {
        // Calculated anew on each pass, because the click on the other side is timed with its
        // calculation.
        const GrowthResult r = CalculateGrowth(FiftyYears());
        model.set(bench::YearTableCells(r, &GrowthRow::invested, &GrowthRow::growth, &GrowthRow::value));
        view.viewport()->repaint();
    }
}
BENCHMARK(BM_BareGrid)->Unit(benchmark::kMicrosecond);

void BM_PrintoutToPdf(benchmark::State& state)
{
    const GrowthInputs in = FiftyYears();
    const GrowthResult r = CalculateGrowth(in);
    for (auto _ : state) {
        // Laying out the report is timed together with writing the PDF; only the growth result is
        // made beforehand.
        const Report report = PrintGrowthTable("Header", in, r, "$", PrinterFont::Courier);
        WriteReportPdf(report, bench::ScratchPath("growth.pdf"));
    }
}
BENCHMARK(BM_PrintoutToPdf)->Unit(benchmark::kMillisecond);

void BM_BarePrinter(benchmark::State& state)
{
    const GrowthInputs in = FiftyYears();
    // The report is laid out once, outside the timing, so the limit is the cost of printing it
    // alone.
    const Report report = PrintGrowthTable("Header", in, CalculateGrowth(in), "$", PrinterFont::Courier);
    for (auto _ : state)
        bench::PrintBare(report, bench::ScratchPath("growth.pdf"));
}
BENCHMARK(BM_BarePrinter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Comes before QApplication, which picks its platform when constructed. The benchmarks make
    // their widgets only when run, so BENCHMARK can register them before main.
    bench::OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    const bool met = bench::PrintRatios(
        times, {{"BM_CalculateToGrid", "BM_BareGrid", 1.5}, {"BM_PrintoutToPdf", "BM_BarePrinter", 1.5}},
        bench::Wording::AtMost);
    return met ? 0 : 1;
}
