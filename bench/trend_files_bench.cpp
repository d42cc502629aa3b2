// SPDX-License-Identifier: GPL-3.0-or-later
// The trend database's files and the file chooser, each against a bare limit measured in the
// same run: reading, sorting (reversed order) and writing a 1,002-record .ksv file against a bare
// std::ifstream/std::ofstream read and write of the same bytes (target: at most 3 times); the
// chooser opening on a folder of 5,000 files against a bare QFileSystemModel in a QListView on
// the same folder (target: at most 1.5 times).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QListView>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <sstream>

#include "bench/bench_support.h"
#include "core/trend_database.h"
#include "shell/app_state.h"
#include "shell/file_chooser.h"
#include "shell/main_window.h"
#include "shell/trend_files.h"

using namespace kestrova;

namespace {

// On a memory file system where there is one: the disk's flush, the same for every safe save,
// would otherwise hide the time of the code measured here.
QTemporaryDir& Scratch()
{
    static QTemporaryDir dir(QDir("/dev/shm").isReadable() ? QStringLiteral("/dev/shm/kestrova-bench-XXXXXX")
                                                           : QDir::tempPath() + "/kestrova-bench-XXXXXX");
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
        if (OpenTrendFile(in, db) != 0 || SortRecordsByDate(db) != 0 || !SaveTrendFile(out, db).isEmpty()) {
            state.SkipWithError("the trend file did not read, sort and save");
            break;
        }
        benchmark::DoNotOptimize(db.RecordCount);
    }
}
BENCHMARK(BM_ReadSortWriteKsv)->Unit(benchmark::kMicrosecond);

void BM_BareStreams(benchmark::State& state)
{
    const std::string in = ReversedFile().toStdString();
    const std::string out = Scratch().filePath("bare.ksv").toStdString();
    for (auto _ : state) {
        std::ifstream reader(in, std::ios::binary);
        std::stringstream bytes;
        bytes << reader.rdbuf();
        std::ofstream writer(out, std::ios::binary | std::ios::trunc);
        writer << bytes.str();
        writer.flush();
        benchmark::DoNotOptimize(writer.good());
    }
}
BENCHMARK(BM_BareStreams)->Unit(benchmark::kMicrosecond);

QString FolderOf5000()
{
    static const QString path = [] {
        const QString folder = Scratch().filePath("many");
        QDir().mkpath(folder);
        for (int i = 0; i < 5000; ++i) {
            QFile file(folder + QStringLiteral("/fund%1.ksv").arg(i, 4, 10, QChar('0')));
            if (file.open(QIODevice::WriteOnly))
                file.write("0,0,\"\",0\r\n");
        }
        return QDir(folder).canonicalPath();
    }();
    return path;
}

// Turns the event loop until the view lists all 5,000 files and has painted them.
bool WaitForListing(QListView* view)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        auto* model = view->model();
        if (model && model->rowCount(view->rootIndex()) == 5000) {
            view->viewport()->repaint();
            return true;
        }
    }
    return false;
}

void BM_ChooserOpens(benchmark::State& state)
{
    const QString folder = FolderOf5000();
    DialogRunner dialogs;
    MainWindow window(dialogs);
    for (auto _ : state) {
        window.state().ChooserFileType = ChooserTrendFile;
        window.state().ChooserDirectory = (folder + "/").toStdString();
        auto chooser = std::make_unique<FileChooser>(window, "Open");
        chooser->show();
        if (!WaitForListing(chooser->findChild<QListView*>("FileListBox"))) {
            state.SkipWithError("the chooser did not list the folder");
            break;
        }
    }
}
BENCHMARK(BM_ChooserOpens)->Unit(benchmark::kMillisecond);

void BM_BareFileSystemModel(benchmark::State& state)
{
    const QString folder = FolderOf5000();
    for (auto _ : state) {
        QFileSystemModel model;
        QListView view;
        view.setModel(&model);
        view.setRootIndex(model.setRootPath(folder));
        view.resize(151, 132);
        view.show();
        if (!WaitForListing(&view)) {
            state.SkipWithError("the bare view did not list the folder");
            break;
        }
    }
}
BENCHMARK(BM_BareFileSystemModel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    bench::PrintRatios(times,
                       {{"BM_ReadSortWriteKsv", "BM_BareStreams", 3.0}, {"BM_ChooserOpens", "BM_BareFileSystemModel", 1.5}},
                       bench::Wording::AtMost);
    return 0;
}
