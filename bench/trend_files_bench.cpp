// SPDX-License-Identifier: GPL-3.0-or-later
// The trend database's file against its bare limit, measured in the same run on the disk:
// reading, sorting (reversed order) and saving a 1,002-record .ksv file against reading the same
// bytes and saving them as any safe save must, written to a new file beside the target, flushed
// to the disk and renamed over it (target: at most 1.5 times), the fastest of five runs each.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <fcntl.h>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "bench/bench_support.h"
#include "core/trend_database.h"
#include "shell/trend_files.h"

using namespace kestrova;

namespace {

// On the disk, where users keep their files: a save is not done until its bytes are there.
QTemporaryDir& Scratch()
{
    static QTemporaryDir dir(QDir::tempPath() + "/kestrova-bench-XXXXXX");
    return dir;
}

// 1,002 weekly records, oldest first, so the sort has the whole table to reverse.
QString ReversedFile()
{
    static const QString path = [] {
        TrendDatabase db;
        ResetTrendDatabase(db, TrendCapacityOnStart);
        db.DatabaseTitle = "Reversed Fund";
        db.EarningsCount = 5;
        for (int i = 1; i <= 5; ++i)
            db.AnnualEarnings[i] = {2030.0 - i, 1.25 * i};
        db.EarningsFactor = 16;
        db.RecordCount = 1002;
        for (int i = 1; i <= 1002; ++i)
            db.TrendRecords[i] = TrendRecord{i, CalendarDate{2000, 1, 7}.addDays(7L * i), 1000.0 + i * 0.25};
        const QString file = Scratch().filePath("reversed.ksv");
        const std::string bytes = WriteTrendFile(db);
        std::ofstream(file.toStdString(), std::ios::binary) << bytes;
        return file;
    }();
    return path;
}

void BM_ReadSortWriteKsv(benchmark::State& state)
{
    const QString in = ReversedFile();
    const QString out = Scratch().filePath("sorted.ksv");
    for (auto _ : state) {
        TrendDatabase db;
        if (OpenTrendFile(in, db) != Message::None || SortRecordsByDate(db) != Message::None || !SaveTrendFile(out, db).isEmpty()) {
            state.SkipWithError("the trend file did not read, sort and save");
            break;
        }
        benchmark::DoNotOptimize(db.RecordCount);
    }
}
BENCHMARK(BM_ReadSortWriteKsv)->Unit(benchmark::kMicrosecond);

void BM_BareSafeSave(benchmark::State& state)
{
    const std::string in = ReversedFile().toStdString();
    const std::string out = Scratch().filePath("bare.ksv").toStdString();
    const std::string temporary = out + ".new";
    std::vector<char> bytes(1 << 20);
    for (auto _ : state) {
        const int reader = ::open(in.c_str(), O_RDONLY | O_CLOEXEC);
        const ssize_t size = ::read(reader, bytes.data(), bytes.size());
        ::close(reader);
        const int writer = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const bool done = size > 0 && ::write(writer, bytes.data(), static_cast<size_t>(size)) == size &&
                          ::fsync(writer) == 0;
        ::close(writer);
        if (!done || ::rename(temporary.c_str(), out.c_str()) != 0) {
            state.SkipWithError("the bare save failed");
            break;
        }
    }
}
BENCHMARK(BM_BareSafeSave)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Five runs each, not three: more of the save's run is on the processor than the bare save's,
    // and a shared machine's spells reach it there more often.
    const bench::Times times = bench::RunBenchmarks(argc, argv, 5);
    const bool met = bench::PrintRatios(times, {{"BM_ReadSortWriteKsv", "BM_BareSafeSave", 1.5}}, bench::Wording::AtMost);
    return met ? 0 : 1;
}
