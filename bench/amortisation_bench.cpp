// SPDX-License-Identifier: GPL-3.0-or-later
// The largest schedule: 40 years of weekly accelerated payments, every payment, dated.
// Computing is held to 3 times a bare loop of the same arithmetic, the PDF to 1.5 times a
// bare QPrinter writing the same lines.

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QString>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "core/amortisation.h"
#include "core/amortisation_printout.h"
#include "core/report.h"
#include "shell/printing.h"

namespace {

using namespace kestrova;

// Times the calculation, the grid texts and the PDF of one large loan schedule, and holds the
// first and last to a bare version of the same work. The benchmarks prepare their inputs before
// the timed loop, so only the work inside it counts. main runs them and pairs each measured run
// with its limit by function name, so renaming one means changing the name there too. The grid run
// is reported but has no limit. BM_BareLoop writes the loan's terms out again, so a change here
// must be carried over to it.
LoanInputs Largest()
{
    LoanInputs in;
    in.Term = Currency::fromUnits(40 * Currency::Scale);
    in.Frequency = PaymentFrequency::WeeklyAccelerated;
    in.PaymentView = ScheduleView::AllPayments;
    in.ShowDates = true;
    in.FirstPaymentDate = CalendarDate{2024, 1, 31};
    return in;
}

void BM_CalculateSchedule(benchmark::State& state)
{
    const LoanInputs in = Largest();
    for (auto _ : state) {
        AmortSchedule s = CalculateSchedule(in);
        // Keeps the compiler from dropping a schedule nobody reads. Building and freeing it are
        // both part of the time.
        benchmark::DoNotOptimize(s.AmortRows.data());
    }
}
BENCHMARK(BM_CalculateSchedule);

// The same recurrence, rows and dates into a plain preallocated table.
void BM_BareLoop(benchmark::State& state)
{
    const double P = 100000, R = 0.10125, T = 40;
    // Room for 40 * 52 + 50 = 2130 payments. The loop below stops sooner, once the loan is paid
    // off.
    const int m = 12, N = static_cast<int>(T * 52 + 50);
    const double q = 52.14285714;
    // The exponent is 12 / 12 = 1, so this is the plain monthly rate, 0.10125 / 12 = 0.0084375.
    const double iM = std::pow(1 + R / m, static_cast<double>(static_cast<float>(m) / 12.0f)) - 1;
    // The weekly rate that compounds to the same yearly growth: the exponent is 12 / 52.14, about
    // 0.23, which gives about 0.00194.
    const double iQ = std::pow(1 + R / m, m / q) - 1;
    // A quarter of the level monthly payment, paid every week: about 859 a month makes about 214.7
    // a week. The first week's interest is about 193.5, leaving some 21 for principal.
    const double A = P * iM * 0.25 / (1 - 1 / std::pow(1 + R / m, T * m));
    const CalendarDate first{2024, 1, 31};
    // One element more than N, as rows count from 1. Allocated outside the loop, so the limit
    // holds no allocation.
    std::vector<std::array<double, 8>> rows(static_cast<std::size_t>(N) + 1);
    for (auto _ : state) {
        double B = P, I = iQ * P, C = A - I, ci = 0, cp = 0;
        int last = 0;
        for (int r = 1; r <= N; ++r) {
            const double interest = I, principal = C;
            B -= C;
            I = iQ * B;
            C = A - I;
            // The payment that takes the balance below zero is still written. The row after it
            // would have negative interest, and that ends the schedule.
            if (interest < 0)
                break;
            ci += interest;
            cp += principal;
            rows[r] = {0, double(r), interest, principal, B, ci, cp,
                       double(first.addDays(7L * (r - 1)).toDayNumber())};
            last = r;
        }
        benchmark::DoNotOptimize(rows.data());
        benchmark::DoNotOptimize(last);
    }
}
BENCHMARK(BM_BareLoop);

void BM_FormatGrid(benchmark::State& state)
{
    const LoanInputs in = Largest();
    const AmortSchedule s = CalculateSchedule(in);
    for (auto _ : state) {
        AmortGrid g = FormatAmortGrid(in, s, "$", "M/d/yyyy");
        benchmark::DoNotOptimize(g.cells.data());
    }
}
BENCHMARK(BM_FormatGrid);

Report LargestPrintout()
{
    const LoanInputs in = Largest();
    Report report;
    AmortPrintOptions options;
    options.printerFont = PrinterFont::Courier;
    PrintAmortSchedule(report, in, CalculateSchedule(in), options);
    return report;
}

// The schedule is calculated beforehand, but the report is laid out anew each time, so the time
// covers both layout and writing.
void BM_PrintPdf(benchmark::State& state)
{
    const LoanInputs in = Largest();
    const AmortSchedule s = CalculateSchedule(in);
    AmortPrintOptions options;
    options.printerFont = PrinterFont::Courier;
    const QString path = bench::ScratchPath("schedule.pdf");
    for (auto _ : state) {
        Report report;
        PrintAmortSchedule(report, in, s, options);
        // A failed run is recorded with a negative time, which PrintRatios counts as a missed
        // target.
        if (!WriteReportPdf(report, path))
            state.SkipWithError("the PDF could not be written");
    }
}
BENCHMARK(BM_PrintPdf)->Unit(benchmark::kMillisecond);

// A bare printer: the same lines, one drawText each, a new page at each page break.
void BM_BarePrinter(benchmark::State& state)
{
    const Report report = LargestPrintout();
    // Lines are converted to QString before timing, leaving the limit with the drawing and writing
    // alone.
    std::vector<std::vector<QString>> pages;
    for (const auto& page : report.pages()) {
        pages.emplace_back();
        for (const std::string& line : page)
            pages.back().push_back(QString::fromStdString(line));
    }
    const QString path = bench::ScratchPath("bare.pdf");
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        QPainter painter(&printer);
        painter.setFont(QFont(QStringLiteral("Courier New"), 11));
        // Measured against the printer, since line steps in screen units would be far too small at
        // its resolution.
        const int step = QFontMetrics(painter.font(), &printer).lineSpacing();
        bool firstPage = true;
        for (const auto& page : pages) {
            // The painter starts on an open page, so asking for one before the first would leave a
            // blank sheet.
            if (!firstPage)
                printer.newPage();
            firstPage = false;
            // drawText takes the baseline; starting at 0 would put the first line above the page.
            int y = step;
            for (const QString& line : page) {
                painter.drawText(0, y, line);
                y += step;
            }
        }
        // Ending the painter completes the PDF, so that cost stays inside the timed loop.
        painter.end();
    }
}
BENCHMARK(BM_BarePrinter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    const bool met = bench::PrintRatios(times,
                                        {{"BM_CalculateSchedule", "BM_BareLoop", 3.0}, {"BM_PrintPdf", "BM_BarePrinter", 1.5}},
                                        bench::Wording::MetOrMissed);
    return met ? 0 : 1;
}
