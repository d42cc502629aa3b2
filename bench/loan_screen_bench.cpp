// SPDX-License-Identifier: GPL-3.0-or-later
// The largest mortgage schedule on its screen (40 years of weekly payments on 363 days, every
// payment, dated: 2,064 grid rows): "&Calculate" up to the painted grid, and scrolling that grid
// from its first to its last row a page at a time, each against a bare QTableView of the same
// size, font and column widths over a plain model holding the same cell texts. The bare
// calculation computes the same schedule and shows the texts made beforehand. And the grid's
// "Export as CSV..." once its file is chosen: the table the grid shows, written as CSV and saved
// safely on the disk, against the same schedule's figures in plain decimals written with
// snprintf, flushed to the disk and renamed into place. Target: at most 1.5 times each limit.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <cstdio>
#include <memory>
#include <string>

#include <QDir>
#include <QTemporaryDir>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include "bench/bench_support.h"
#include "core/amortisation.h"
#include "core/amortisation_printout.h"
#include "loans/loan_screen.h"
#include "shell/app_state.h"
#include "shell/dates.h"
#include "shell/grid_exports.h"
#include "shell/main_window.h"

using namespace kestrova;

namespace {

LoanInputs Largest()
{
    LoanInputs in;
    in.Term = Currency::fromWhole(40);
    in.Frequency = PaymentFrequency::OneWeek;
    in.DayCount = DayCount::Days363; // 363 days: the most weekly payments
    in.PaymentView = ScheduleView::AllPayments;
    in.ShowDates = true;
    in.FirstPaymentDate = CalendarDate{2024, 1, 31};
    return in;
}

struct Screen {
    DialogRunner dialogs;
    std::unique_ptr<MainWindow> window;
    LoanScreen* screen = nullptr;
    QPushButton* calc = nullptr;
    QTableView* grid = nullptr;
    Screen()
    {
        window = std::make_unique<MainWindow>(dialogs);
        window->state().TableMode = TableMode::Mortgage;
        screen = new LoanScreen(*window);
        screen->show();
        AppState& s = window->state();
        const LoanInputs in = Largest();
        s.Loan = in;
        screen->setEntryValue(1, in.Principal);
        screen->setEntryValue(2, in.Rate);
        screen->setEntryValue(3, in.Term);
        calc = screen->findChild<QPushButton*>("MCalc");
        grid = screen->findChild<QTableView*>("MGrid");
        Settle();
    }
    ~Screen() { delete screen; }
    static void Settle()
    {
        for (int k = 0; k < 5; ++k)
            QCoreApplication::processEvents();
    }
};

// The real grid's cells, shape and font, in a plain view.
struct Bare {
    bench::PlainModel model{6, 0};
    QTableView view;
    explicit Bare(const QTableView& like)
    {
        const LoanInputs in = Largest();
        const AmortGrid cells = FormatAmortGrid(in, CalculateSchedule(in), "$", ShortDatePattern().toStdString());
        for (std::size_t r = 1; r < cells.cells.size(); ++r) {
            QStringList row;
            for (const std::string& text : cells.cells[r])
                row << QString::fromStdString(text);
            model.rows.push_back(row);
        }
        view.setModel(&model);
        bench::ShapeLike(view, like);
        view.show();
        Screen::Settle();
    }
};

// From the first row to the last, a page at a time, each page painted.
void ScrollThrough(QTableView& view)
{
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(0);
    view.viewport()->repaint();
    const int step = std::max(1, bar->pageStep());
    for (int v = step; v < bar->maximum() + step; v += step) {
        bar->setValue(std::min(v, bar->maximum()));
        view.viewport()->repaint();
    }
}

// Each iteration's time is the CPU time the program's thread spent on `work`: the grid is drawn
// in this thread, and wall time on a busy machine would measure the other programs as well.
template <class Work>
void TimeOnThread(benchmark::State& state, Work&& work)
{
    const auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    for (auto _ : state) {
        const double start = now();
        work();
        state.SetIterationTime(now() - start);
    }
}

std::unique_ptr<Screen> TheScreen;

// The screen, calculated and scrolled through once, so that neither side pays for the first
// glyphs and shaping plans.
Screen& World()
{
    if (!TheScreen) {
        TheScreen = std::make_unique<Screen>();
        TheScreen->calc->click();
        ScrollThrough(*TheScreen->grid);
        Bare warm(*TheScreen->grid);
        ScrollThrough(warm.view);
    }
    return *TheScreen;
}

void CalculateToGrid(benchmark::State& state)
{
    Screen& s = World();
    TimeOnThread(state, [&] {
        s.calc->click();
        s.grid->viewport()->repaint();
    });
    if (s.grid->model()->rowCount() < 2000)
        state.SkipWithError("the grid was not filled");
}

void BareCalculateToGrid(benchmark::State& state)
{
    Screen& s = World();
    s.calc->click();
    Bare bare(*s.grid);
    const LoanInputs in = Largest();
    TimeOnThread(state, [&] {
        AmortSchedule schedule = CalculateSchedule(in);
        benchmark::DoNotOptimize(schedule.AmortRows.data());
        bare.model.reset();
        bare.view.viewport()->repaint();
    });
}

// On the disk, where exports go.
QString ExportPath(const char* name)
{
    static QTemporaryDir dir(QDir::tempPath() + "/kestrova-bench-XXXXXX");
    return dir.filePath(QString::fromLatin1(name));
}

void ExportCsv(benchmark::State& state)
{
    Screen& s = World();
    s.calc->click();
    Screen::Settle();
    const QString path = ExportPath("export.csv");
    TimeOnThread(state, [&] {
        if (!SaveTableCsv(*s.screen->shownTable(), path).isEmpty())
            state.SkipWithError("the export failed");
    });
}

void BareCsv(benchmark::State& state)
{
    const LoanInputs in = Largest();
    const AmortSchedule schedule = CalculateSchedule(in);
    const std::string path = ExportPath("bare.csv").toStdString();
    const std::string temporary = path + ".new";
    TimeOnThread(state, [&] {
        std::string csv = "Year,Payment,Interest,Principal,Balance,Cumulative Interest,Cumulative Principal,Date\n";
        char cell[64];
        for (int r = 1; r <= schedule.LastRow; ++r) {
            const AmortRow& row = schedule.AmortRows[r];
            for (int c = 0; c <= 6; ++c) {
                if (row.written(c)) {
                    std::snprintf(cell, sizeof cell, c <= 1 ? "%.0f," : "%.2f,", row.number(c));
                    csv += cell;
                } else {
                    csv += ',';
                }
            }
            if (const CalendarDate* d = row.date()) {
                std::snprintf(cell, sizeof cell, "%04d-%02d-%02d", d->year, d->month, d->day);
                csv += cell;
            }
            csv += '\n';
        }
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool done = fd >= 0 && ::write(fd, csv.data(), csv.size()) == static_cast<ssize_t>(csv.size()) &&
                          ::fsync(fd) == 0;
        ::close(fd);
        if (!done || ::rename(temporary.c_str(), path.c_str()) != 0)
            state.SkipWithError("the bare export failed");
    });
}

void ScrollGrid(benchmark::State& state)
{
    Screen& s = World();
    s.calc->click();
    Screen::Settle();
    TimeOnThread(state, [&] { ScrollThrough(*s.grid); });
}

void BareScrollGrid(benchmark::State& state)
{
    Screen& s = World();
    s.calc->click();
    Bare bare(*s.grid);
    TimeOnThread(state, [&] { ScrollThrough(bare.view); });
}

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    // Long enough for several passes of the scroll, which takes a good part of a second.
    using Run = void (*)(benchmark::State&);
    const std::pair<const char*, Run> runs[] = {{"CalculateToGrid", CalculateToGrid},
                                                {"BareCalculateToGrid", BareCalculateToGrid},
                                                {"ScrollGrid", ScrollGrid},
                                                {"BareScrollGrid", BareScrollGrid},
                                                {"ExportCsv", ExportCsv},
                                                {"BareCsv", BareCsv}};
    for (const auto& [name, run] : runs)
        benchmark::RegisterBenchmark(name, run)->UseManualTime()->MinTime(3.0)->Unit(benchmark::kMillisecond);
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    const bool met = bench::PrintRatios(
        times,
        {{"CalculateToGrid/min_time:3.000/manual_time", "BareCalculateToGrid/min_time:3.000/manual_time", 1.5},
         {"ScrollGrid/min_time:3.000/manual_time", "BareScrollGrid/min_time:3.000/manual_time", 1.5},
         {"ExportCsv/min_time:3.000/manual_time", "BareCsv/min_time:3.000/manual_time", 1.5}},
        bench::Wording::AtMost);
    TheScreen.reset();
    return met ? 0 : 1;
}
