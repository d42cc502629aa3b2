// SPDX-License-Identifier: GPL-3.0-or-later
// The planners: "&Calculate" up to the painted grid against a bare view over a model of the same
// cells, and each printout to PDF against a bare printer writing the same lines, measured in the
// same run. Target: at most 1.5 times each limit.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <functional>
#include <memory>

#include "bench/bench_support.h"
#include "core/capital_required.h"
#include "core/number_format.h"
#include "core/compound_growth.h"
#include "core/plan_401k.h"
#include "core/retirement_income.h"
#include "planners/capital_calculator.h"
#include "planners/compound_growth_finder.h"
#include "planners/planner_401k.h"
#include "planners/retirement_calculator.h"
#include "shell/app_state.h"
#include "shell/main_window.h"
#include "shell/printing.h"

using namespace kestrova;

namespace {

// One planner as measured: its screen with the inputs set, and the bare computation of its cells.
struct Planner {
    // The objectName by which the timed code finds the button. It has to match the screen's own,
    // since the result of the lookup is used at once.
    const char* calculateButton;
    // Gives the bare model its width, so it has to equal the length of each row that `cells`
    // returns.
    int columns;
    // Makes a new screen on every call. The caller takes ownership, and the window passed in has
    // to outlive the screen.
    std::function<QWidget*(MainWindow&)> open;
    // Calculates and formats afresh on every call, so the bare grid's time includes that work too.
    std::function<std::vector<QStringList>()> cells;
    std::function<Report()> printout;
    // Above 1: a table that grows by one row a click, filled on a fresh screen each time.
    int clicks = 1;
};

// The boxes' values from element 1 on, as if typed.
void SetEntries(CalculatorScreen& screen, std::initializer_list<Currency> values)
{
    // Elements are numbered from 1, so the list has to follow the screen's own order of boxes.
    int element = 1;
    for (Currency value : values)
        screen.setEntryValue(element++, value);
}

// One source for the screen, the bare cells and the printout, so that all of them work on the same
// 50 years.
CapitalInputs CapitalFifty()
{
    return {Currency::fromWhole(1000000), Currency::fromWhole(8), Currency::fromWhole(50)};
}

// This object is built before main runs, when no QApplication exists yet. That is fine because the
// lambdas only create widgets once they are called.
const Planner Capital = {
    "CCalc", 4,
    [](MainWindow& w) -> QWidget* {
        auto* screen = new CapitalCalculator(w);
        const CapitalInputs in = CapitalFifty();
        SetEntries(*screen, {in.Capital, in.Rate, in.Years});
        return screen;
    },
    [] {
        return bench::YearTableCells(CalculateCapitalRequired(CapitalFifty()), &CapitalRow::invested, &CapitalRow::growth,
                                     &CapitalRow::value);
    },
    [] {
        const CapitalInputs in = CapitalFifty();
        return PrintCapitalRequired("Header", in, CalculateCapitalRequired(in), "$", PrinterFont::Courier);
    },
};

RetirementInputs RetirementFifty()
{
    return {Withdrawal::Percentage, Currency::fromWhole(500000), Currency::fromWhole(10), Currency::fromWhole(8),
            Currency::fromWhole(50)};
}

const Planner Retirement = {
    "RCalc", 4,
    [](MainWindow& w) -> QWidget* {
        auto* screen = new RetirementCalculator(w);
        const RetirementInputs in = RetirementFifty();
        // The kind of withdrawal is not entered here, so the screen's own initial choice has to
        // agree with the one in RetirementFifty.
        SetEntries(*screen, {in.Capital, in.Rate, in.Withdrawn, in.Years});
        return screen;
    },
    [] {
        return bench::YearTableCells(CalculateRetirement(RetirementFifty()), &RetirementRow::growth,
                                     &RetirementRow::income, &RetirementRow::value);
    },
    [] {
        const RetirementInputs in = RetirementFifty();
        return PrintRetirement("Header", in, CalculateRetirement(in), "$", PrinterFont::Courier);
    },
};

// Entry k costs 1000k, is worth 2500k and runs k years: the third is 3000, 7500, 3 years, "Fund
// 3". The names and figures differ, so no two lines of the printout are alike.
std::vector<CompoundInputs> CompoundEntries()
{
    std::vector<CompoundInputs> entries;
    for (int k = 1; k <= MaxCompoundEntries; ++k)
        entries.push_back({Currency::fromWhole(1000 * k), Currency::fromWhole(2500 * k), Currency::fromWhole(k),
                           "Fund " + std::to_string(k)});
    return entries;
}

CompoundTable CompoundFull()
{
    CompoundTable table;
    for (const CompoundInputs& in : CompoundEntries())
        AddCompoundEntry(table, in, "$");
    return table;
}

// The screen's figures entered as often as its table holds them, under the name its name box
// shows: what the timed clicks put in its grid.
CompoundTable CompoundClicked()
{
    CompoundInputs in = CompoundEntries().back();
    // Opening the screen types no name, so each clicked row carries the default one instead of
    // "Fund" and a number.
    in.Name = CompoundInputs{}.Name;
    CompoundTable table;
    for (int k = 0; k < MaxCompoundEntries; ++k)
        AddCompoundEntry(table, in, "$");
    return table;
}

// The last value sets the clicks to the table's capacity, so one iteration times filling a whole
// table.
const Planner Compound = {
    "FCalc", 6,
    [](MainWindow& w) -> QWidget* {
        auto* screen = new CompoundGrowthFinder(w);
        const CompoundInputs in = CompoundEntries().back();
        SetEntries(*screen, {in.Cost, in.Value, in.Years});
        return screen;
    },
    [] {
        const CompoundTable table = CompoundClicked();
        // Rows past the last entry stay blank. The table must not hold more than 24 entries, as
        // rows are assigned by index.
        std::vector<QStringList> rows(24, QStringList(6, QString()));
        for (int k = 0; k < table.count(); ++k) {
            const CompoundEntry& e = table.entries[k];
            rows[k] = {QString::fromStdString(e.inputs.Name), QString::fromStdString(NumberToText(e.inputs.Years.toDouble())),
                       "$" + bench::Figure(e.inputs.Cost.toDouble()), "$" + bench::Figure(e.inputs.Value.toDouble()),
                       bench::Figure(e.annualRate, "#,,###.000%"), bench::Figure(e.totalRate, "#,,###.00%")};
        }
        return rows;
    },
    [] { return PrintCompoundComparisons("Header", CompoundFull(), PrinterFont::Courier); },
    MaxCompoundEntries,
};

// Only three inputs are set; the others keep the defaults of Plan401kInputs. The screen is given
// all eight, so both sides calculate with the same values.
Plan401kInputs Plan401kFifty()
{
    Plan401kInputs in;
    in.Balance = Currency::fromWhole(25000);
    in.Inflation = Currency::fromWhole(2);
    in.Years = Currency::fromWhole(50);
    return in;
}

const Planner Plan401k = {
    "KCalc", 5,
    [](MainWindow& w) -> QWidget* {
        auto* screen = new Planner401k(w);
        const Plan401kInputs in = Plan401kFifty();
        SetEntries(*screen, {in.Balance, in.Salary, in.Contribution, in.Company, in.Raise, in.Return, in.Inflation,
                             in.Years});
        return screen;
    },
    [] {
        const Plan401kResult r = Calculate401k(Plan401kFifty());
        // The year is the row index: row 0 holds the balance alone, years up to 50 follow, row 51
        // stays blank and row 52 takes the totals. A term of 52 years or more would run into the
        // totals row.
        std::vector<QStringList> rows(54, QStringList(5, QString()));
        rows[0][4] = bench::Figure(r.balance);
        for (const Plan401kRow& row : r.rows)
            rows[row.year] = {QString::fromStdString(NumberToText(row.year)), bench::Figure(row.salary),
                              bench::Figure(row.contribution), bench::Figure(row.growth), bench::Figure(row.value)};
        rows[52] = {"Total:", "", "$" + bench::Figure(r.totals.contribution, "####,,##0.00"),
                    "$" + bench::Figure(r.totals.growth, "####,,##0.00"),
                    "$" + bench::Figure(r.totals.value, "####,,##0.00")};
        return rows;
    },
    [] {
        const Plan401kInputs in = Plan401kFifty();
        return Print401k("Header", in, Calculate401k(in), "$", PrinterFont::Courier);
    },
};

void CalculateToGrid(benchmark::State& state, const Planner& planner)
{
    // Order matters: the screen is destroyed first, then the window, then the dialogs it refers
    // to.
    DialogRunner dialogs;
    MainWindow window(dialogs);
    std::unique_ptr<QWidget> screen(planner.open(window));
    bench::ShowExposed(*screen);
    for (auto _ : state) {
        // A growing table starts on a fresh screen, which is not timed.
        if (planner.clicks > 1) {
            // The new screen is built before reset deletes the old one, so for a moment both exist
            // on the same window.
            screen.reset(planner.open(window));
            bench::ShowExposed(*screen);
            // Its first paint lays the view out; that belongs to opening the screen.
            screen->findChild<QTableView*>()->viewport()->repaint();
        }
        // Hands the measured seconds to the library, which uses them because main registers this
        // benchmark with UseManualTime. Making the fresh screen above therefore stays out of the
        // result.
        state.SetIterationTime(bench::SecondsOf([&] {
            auto* calc = screen->findChild<QPushButton*>(planner.calculateButton);
            for (int i = 0; i < planner.clicks; ++i)
                calc->click();
            // repaint paints before it returns, whereas update would only queue the work and leave
            // it outside the measured time.
            screen->findChild<QTableView*>()->viewport()->repaint();
        }));
    }
}

// The limit for CalculateToGrid: the same cells calculated, put into a plain model and painted by
// a plain QTableView.
void BareGrid(benchmark::State& state, const Planner& planner)
{
    bench::PlainModel model(planner.columns, 0);
    QTableView view;
    view.setModel(&model);
    {
        // The screen's grid gives its shape, so that both paint the same cells.
        DialogRunner dialogs;
        MainWindow window(dialogs);
        // Lives only in this block, so the planner's screen and window are gone before the timing
        // starts.
        std::unique_ptr<QWidget> screen(planner.open(window));
        bench::ShapeLike(view, *screen->findChild<QTableView*>());
    }
    bench::ShowExposed(view);
    bench::TimeByHand(state, [&] {
        // Mirrors the clicks: 24 blank rows first, then one row set per click, so that the model
        // reports its changes row by row instead of in one go. `cells` has to return at least as
        // many rows as there are clicks.
        if (planner.clicks > 1) {
            model.set(std::vector<QStringList>(24, QStringList(planner.columns, QString())));
            std::vector<QStringList> cells = planner.cells();
            for (int k = 0; k < planner.clicks; ++k)
                model.setRow(k, cells[k]);
        } else {
            model.set(planner.cells());
        }
        view.viewport()->repaint();
    });
}

// The calculation and the building of the report are inside the loop, so they count along with the
// writing of the PDF.
void PrintoutToPdf(benchmark::State& state, const Planner& planner)
{
    for (auto _ : state)
        WriteReportPdf(planner.printout(), bench::ScratchPath("planner.pdf"));
}

void BarePrinter(benchmark::State& state, const Planner& planner)
{
    // Built once, outside the loop, so the limit covers only the printing of finished lines.
    const Report report = planner.printout();
    for (auto _ : state)
        bench::PrintBare(report, bench::ScratchPath("planner.pdf"));
}

const std::pair<const char*, const Planner*> Planners[] = {
    {"Capital", &Capital},
    {"Retirement", &Retirement},
    {"Compound", &Compound},
    {"401k", &Plan401k},
};

} // namespace

int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform plugin when it is constructed.
    bench::OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    for (const auto& [name, planner] : Planners) {
        const std::string n = name;
        // The library copies the name, so the temporary string may end with this statement. The
        // parts of the name return below as keys for the targets and must stay the same in both
        // places.
        benchmark::RegisterBenchmark((n + "/CalculateToGrid").c_str(), CalculateToGrid, *planner)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((n + "/BareGrid").c_str(), BareGrid, *planner)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
        // Without UseManualTime the library times the loop itself, and the run name gets no
        // suffix.
        benchmark::RegisterBenchmark((n + "/PrintoutToPdf").c_str(), PrintoutToPdf, *planner)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((n + "/BarePrinter").c_str(), BarePrinter, *planner)
            ->Unit(benchmark::kMillisecond);
    }
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    std::vector<bench::Target> targets;
    for (const auto& [name, planner] : Planners) {
        const std::string n = name;
        // Grid times are measured by hand, which the run names say.
        targets.push_back({n + "/CalculateToGrid/manual_time", n + "/BareGrid/manual_time", 1.5});
        targets.push_back({n + "/PrintoutToPdf", n + "/BarePrinter", 1.5});
    }
    // The exit code is 0 only when the targets are met, so a script can act on it.
    const bool met = bench::PrintRatios(times, targets, bench::Wording::AtMost);
    return met ? 0 : 1;
}
