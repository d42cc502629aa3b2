// SPDX-License-Identifier: GPL-3.0-or-later
// What the benchmarks share: running them, their times by name, the ratio lines against the
// targets, and the bare Qt limits several of them are measured against.
#pragma once

#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/number_format.h"
#include "core/report.h"

namespace kestrova::bench {

// Seconds per iteration by run name; runs timed by hand end in "/manual_time". A run that
// failed (SkipWithError) is held as a negative time.
using Times = std::map<std::string, double>;

class TimesReporter : public benchmark::ConsoleReporter {
public:
    Times seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.error_occurred) {
                seconds[run.benchmark_name()] = -1;
                continue;
            }
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                // The fastest repetition: a run that met a slow spell of the machine says nothing of the code.
                const double perIteration = run.real_accumulated_time / static_cast<double>(run.iterations);
                const auto [at, added] = seconds.emplace(run.benchmark_name(), perIteration);
                if (!added && at->second >= 0)
                    at->second = std::min(at->second, perIteration);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

// Runs the registered benchmarks the command line selects, printing them as usual. Unless the
// command line says otherwise, each runs `times` times (three unless a benchmark says), the runs
// of all of them in random order, so that a measured run and its limit meet the same spells of a
// busy machine.
inline Times RunBenchmarks(int& argc, char** argv, int times = 3)
{
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(times);
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    // Given first, so that the same flags on the command line win.
    args.insert(args.begin() + 1, {repetitions.data(), interleaving});
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return std::move(reporter.seconds);
}

// A measured run, the bare limit it is held to, and the largest ratio allowed.
struct Target {
    std::string measured;
    std::string limit;
    double atMost;
};

// "(target at most 1.50)" with "  OVER" past it, or "(target 1.5)" followed by "met" or "MISSED".
enum class Wording { AtMost, MetOrMissed };

// One line per target; true when all of them are met. A target neither of whose runs was chosen
// (--benchmark_filter) is left out; one whose run failed, or whose other run is missing, is missed.
inline bool PrintRatios(const Times& times, const std::vector<Target>& targets, Wording wording)
{
    bool allMet = true;
    for (const Target& t : targets) {
        const auto m = times.find(t.measured);
        const auto b = times.find(t.limit);
        if (m == times.end() && b == times.end())
            continue;
        if (m == times.end() || b == times.end() || m->second < 0 || b->second <= 0) {
            std::printf("%s / %s: a run failed or did not run  MISSED\n", t.measured.c_str(), t.limit.c_str());
            allMet = false;
            continue;
        }
        const double ratio = m->second / b->second;
        const bool met = ratio <= t.atMost;
        const char* a = t.measured.c_str();
        const char* l = t.limit.c_str();
        if (wording == Wording::AtMost)
            std::printf("%s / %s = %.2f (target at most %.2f)%s\n", a, l, ratio, t.atMost, met ? "" : "  OVER");
        else
            std::printf("%s / %s = %.2f (target %.1f) %s\n", a, l, ratio, t.atMost, met ? "met" : "MISSED");
        allMet = allMet && met;
    }
    return allMet;
}

// Offscreen unless a display was given, so a screen benchmark also runs without X.
inline void OffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// A file in a temporary folder that goes when the benchmark ends.
inline QString ScratchPath(const QString& name)
{
    static QTemporaryDir dir;
    return dir.filePath(name);
}

template <class Work>
double SecondsOf(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// For runs registered with UseManualTime: each iteration's time is that of work() alone.
template <class Work>
void TimeByHand(benchmark::State& state, Work&& work)
{
    for (auto _ : state)
        state.SetIterationTime(SecondsOf(work));
}

inline QString Figure(double value, const char* pattern = "####,,###.00")
{
    return QString::fromStdString(FormatNumber(value, pattern));
}

// The grid limit: cell texts made beforehand, in a plain model, one column centred, the others right.
class PlainModel : public QAbstractTableModel {
public:
    PlainModel(int columns, int centred) : columns_(columns), centred_(centred) {}
    std::vector<QStringList> rows;
    void set(std::vector<QStringList> r)
    {
        beginResetModel();
        rows = std::move(r);
        endResetModel();
    }
    // One row changed, as a table that grows by a row at a time changes.
    void setRow(int row, QStringList cells)
    {
        rows[row] = std::move(cells);
        emit dataChanged(index(row, 0), index(row, columns_ - 1), {Qt::DisplayRole});
    }
    // The same rows shown afresh.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& = {}) const override { return int(rows.size()); }
    int columnCount(const QModelIndex& = {}) const override { return columns_; }
    QVariant data(const QModelIndex& i, int role) const override
    {
        if (role == Qt::DisplayRole)
            return rows[i.row()][i.column()];
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter | (i.column() == centred_ ? Qt::AlignHCenter : Qt::AlignRight));
        return {};
    }

private:
    int columns_;
    int centred_;
};

// Shown and exposed: a window shown but not yet exposed skips every repaint(), so a timed repaint
// before the window system has answered paints nothing.
inline void ShowExposed(QWidget& widget)
{
    widget.show();
    const QWidget* window = widget.window();
    // Up to a deadline: with no event pending yet, a pass of the event loop returns at once, and
    // a busy window system answers later than a count of passes lasts. No sleeping: a processor
    // left idle would start the timed work slower.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) &&
           std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!window->windowHandle() || !window->windowHandle()->isExposed()) {
        std::fprintf(stderr, "the benchmark's window was never exposed: its repaints would paint nothing\n");
        std::exit(2);
    }
    QCoreApplication::processEvents();
}

// A bare view given a real grid's font, row height, heading, column widths and size, so that
// both paint the same cells.
inline void ShapeLike(QTableView& view, const QTableView& like)
{
    view.setFont(like.font());
    view.verticalHeader()->setVisible(like.verticalHeader()->isVisible());
    view.verticalHeader()->setSectionResizeMode(like.verticalHeader()->sectionResizeMode(0));
    view.verticalHeader()->setDefaultSectionSize(like.verticalHeader()->defaultSectionSize());
    view.horizontalHeader()->setStretchLastSection(like.horizontalHeader()->stretchLastSection());
    view.setWordWrap(like.wordWrap());
    view.horizontalHeader()->setFixedHeight(like.horizontalHeader()->height());
    for (int c = 0; c < view.model()->columnCount(); ++c)
        view.setColumnWidth(c, like.columnWidth(c));
    view.resize(like.size());
}

// A 50-year table's cells as its grid shows them: the year and three figures on rows 1..50,
// the "Total:" row below a blank one.
template <class Result, class Row>
std::vector<QStringList> YearTableCells(const Result& r, double Row::*first, double Row::*second, double Row::*third)
{
    std::vector<QStringList> rows(53, QStringList(4, QString()));
    for (const Row& row : r.rows)
        rows[row.year - 1] = {QString::fromStdString(NumberToText(row.year)), Figure(row.*first), Figure(row.*second),
                              Figure(row.*third)};
    rows[51] = {"Total:", "$" + Figure(r.totals.*first, "####,,##0.00"), "$" + Figure(r.totals.*second, "####,,##0.00"),
                "$" + Figure(r.totals.*third, "####,,##0.00")};
    return rows;
}

// The printer limit: the report's lines, one drawText each, a new page at each page break.
inline void PrintBare(const Report& report, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPainter painter(&printer);
    painter.setFont(QFont("Courier New", 11));
    const QFontMetricsF metrics(painter.font(), &printer);
    bool first = true;
    for (const auto& page : report.pages()) {
        if (!first)
            printer.newPage();
        first = false;
        double y = metrics.ascent();
        for (const std::string& line : page) {
            painter.drawText(QPointF(0, y), QString::fromStdString(line));
            y += metrics.lineSpacing();
        }
    }
    painter.end();
}

} // namespace kestrova::bench
