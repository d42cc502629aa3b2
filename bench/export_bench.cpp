// SPDX-License-Identifier: GPL-3.0-or-later
// The export of the largest schedule (2,130 rows) to .xlsx against libxlsxwriter writing the same
// cells (target 1.5 times), and a 20-year daily price history (5,000 lines) imported against a
// bare read of its lines (target 5 times: a one-off action on files of a few megabytes, whose
// readers are written to be read first). The CSV export is measured from the grid, on the loan
// screen (loan_screen_bench).

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include "bench/bench_support.h"
#include "core/amortisation.h"
#include "core/result_table.h"
#include "core/schedule_table.h"
#include "core/price_import.h"
#include "spreadsheet/xlsx_writer.h"

namespace {

using namespace kestrova;

// Times two file jobs against bare versions of them: writing a large loan schedule as a workbook,
// and importing a long price history from CSV text. Each pair shares its data, built once on first
// use by Largest or DailyPrices and kept for the rest of the run, so both sides handle the same
// rows. main pairs the runs by function name and turns the ratios into the exit code. These inputs
// must be the ones Largest is calculated from, as the table is built from both together.
LoanInputs LargestInputs()
{
    LoanInputs in;
    in.Term = Currency::fromUnits(40 * Currency::Scale);
    in.Frequency = PaymentFrequency::OneWeek;
    in.PaymentView = ScheduleView::AllPayments;
    in.ShowDates = true;
    in.FirstPaymentDate = CalendarDate{2024, 1, 31};
    return in;
}

// Calculated on the first call, which both workbook benchmarks make before their loops, so it is
// not in their times.
const AmortSchedule& Largest()
{
    static const AmortSchedule s = CalculateSchedule(LargestInputs());
    return s;
}

void BM_ExportXlsx(benchmark::State& state)
{
    // Building the table is left out of the time; what is measured is turning it into workbook
    // bytes and saving them.
    const ResultTable t = ScheduleTable(LargestInputs(), Largest());
    const std::string path = bench::ScratchPath("export.xlsx").toStdString();
    for (auto _ : state) {
        const std::string bytes = XlsxBytes(t, {HeadingForm::Report, "$", "Loan"});
        // The unnamed stream closes at the end of this statement, so the file is flushed within
        // the timed loop, as the bare version's is.
        std::ofstream(path, std::ios::binary) << bytes;
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["rows"] = t.rowCount();
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);

// The same cells and number formats straight through libxlsxwriter.
void BM_BareXlsx(benchmark::State& state)
{
    const AmortSchedule& s = Largest();
    const std::string path = bench::ScratchPath("bare.xlsx").toStdString();
    for (auto _ : state) {
        // Made afresh each time, because workbook_close writes the file and frees the workbook
        // with its sheet and formats.
        lxw_workbook* book = workbook_new(path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Loan");
        lxw_format* money = workbook_add_format(book);
        format_set_num_format(money, "\"$\"#,##0.00");
        lxw_format* whole = workbook_add_format(book);
        format_set_num_format(whole, "0");
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "yyyy-mm-dd");
        for (int c = 0; c < 8; ++c)
            worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), "Heading", nullptr);
        // Schedule rows count from 1 and the headings take sheet row 0, so row r of the schedule
        // is row r of the sheet.
        for (int r = 1; r <= s.LastRow; ++r) {
            const AmortRow& row = s.AmortRows[r];
            // Columns 0 to 6 hold numbers, the first two whole and the rest money. Cells the
            // schedule left unwritten are skipped, so the sheet gets no false zeros.
            for (int c = 0; c <= 6; ++c)
                if (row.written(c))
                    worksheet_write_number(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), row.number(c),
                                           c <= 1 ? whole : money);
            // A row without a date gives a null pointer and leaves column 7 empty. The trailing
            // zeros below are the time of day.
            if (const CalendarDate* d = row.date()) {
                lxw_datetime when = {d->year, d->month, d->day, 0, 0, 0.0};
                worksheet_write_datetime(sheet, static_cast<lxw_row_t>(r), 7, &when, date);
            }
        }
        worksheet_freeze_panes(sheet, 1, 0);
        // The workbook is put together and written to disk here, so this call has to stay inside
        // the loop.
        benchmark::DoNotOptimize(workbook_close(book));
    }
}
BENCHMARK(BM_BareXlsx)->Unit(benchmark::kMillisecond);

const std::string& DailyPrices()
{
    static const std::string csv = [] {
        std::string text = "Date,Open,High,Low,Close,Adj Close,Volume\n";
        CalendarDate day{2004, 1, 5};
        char line[160];
        for (int i = 0; i < 5000; ++i) {
            // Climbs by 0.37 a line from 100.00 to 358.63 at the 700th, then starts again, so
            // prices vary but are the same on every run.
            const double price = 100.0 + (i % 700) * 0.37;
            std::snprintf(line, sizeof line, "%s,%.2f,%.2f,%.2f,%.2f,%.6f,%d\n", day.toIso().c_str(), price, price + 1,
                          price - 1, price, price * 0.98, 100000 + i);
            text += line;
            // Five trading days a week: about twenty years.
            day = day.addDays(day.toDayNumber() % 7 == 4 ? 3 : 1);
        }
        return text;
    }();
    return csv;
}

void BM_ImportPrices(benchmark::State& state)
{
    // Fetched before the loop, so that making the 5,000 lines does not count as import time.
    const std::string& csv = DailyPrices();
    for (auto _ : state) {
        auto result = ImportPrices(csv, "Fund", "M/d/yyyy");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_ImportPrices)->Unit(benchmark::kMicrosecond);

void BM_BareLines(benchmark::State& state)
{
    const std::string& csv = DailyPrices();
    for (auto _ : state) {
        // The stream takes its own copy of the text on each pass, and that copy is part of the
        // limit.
        std::istringstream in(csv);
        std::string line;
        std::size_t count = 0;
        // Adding up the lengths gives each line a use, so the reading cannot be optimised away.
        while (std::getline(in, line))
            count += line.size();
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_BareLines)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    // Returns false if either pair is over its ratio or has a failed run. A pair left out entirely
    // by a filter does not count against the result.
    const bool met = bench::PrintRatios(times,
                                        {{"BM_ExportXlsx", "BM_BareXlsx", 1.5},
                                         {"BM_ImportPrices", "BM_BareLines", 5.0}},
                                        bench::Wording::MetOrMissed);
    return met ? 0 : 1;
}
