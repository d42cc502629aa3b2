// SPDX-License-Identifier: GPL-3.0-or-later
// The file chooser listing a folder of 500, 5,000 and 50,000 trend files (and a tenth as many
// others) on the disk, until its file list holds them and is painted, against the plain listing
// of the same folder by type: std::filesystem's directory iterator keeping the names of regular
// files whose extension the trend open lists, sorted, in a plain list view of the same size,
// painted. Target: at most 2 times.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QStringListModel>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "shell/app_state.h"
#include "shell/file_chooser.h"
#include "shell/main_window.h"

using namespace kestrova;

namespace {

// On the disk, as a user's folders are.
QTemporaryDir& Scratch()
{
    static QTemporaryDir dir(QDir::tempPath() + "/kestrova-bench-XXXXXX");
    return dir;
}

QString FolderOf(int files)
{
    static std::map<int, QString> folders;
    QString& folder = folders[files];
    if (folder.isEmpty()) {
        folder = Scratch().filePath(QString::number(files));
        QDir().mkpath(folder);
        for (int i = 0; i < files + files / 10; ++i) {
            QFile file(folder + (i < files ? QStringLiteral("/fund%1.ksv") : QStringLiteral("/notes%1.txt")).arg(i, 5, 10, QChar('0')));
            if (file.open(QIODevice::WriteOnly))
                file.write("0,0,\"\",0\r\n");
        }
        folder = QDir(folder).canonicalPath();
    }
    return folder;
}

struct Chooser {
    DialogRunner dialogs;
    MainWindow window{dialogs};
    std::unique_ptr<FileChooser> dialog;
    QListView* list = nullptr;
    Chooser()
    {
        window.state().ChooserFileType = ChooserFileType::Trend;
        window.state().ChooserDirectory = (Scratch().path() + "/").toStdString();
        dialog = std::make_unique<FileChooser>(window, ChooserMode::Open);
        bench::ShowExposed(*dialog);
        list = dialog->findChild<QListView*>("FileListBox");
    }
};

std::unique_ptr<Chooser> TheChooserWindow;

Chooser& TheChooser()
{
    if (!TheChooserWindow)
        TheChooserWindow = std::make_unique<Chooser>();
    return *TheChooserWindow;
}

void BM_ChooserLists(benchmark::State& state)
{
    const int files = static_cast<int>(state.range(0));
    const QString folder = FolderOf(files);
    Chooser& c = TheChooser();
    for (auto _ : state) {
        const double seconds = bench::SecondsOf([&] {
            c.dialog->moveTo(folder);
            c.list->viewport()->repaint();
        });
        if (c.list->model()->rowCount() != files) {
            state.SkipWithError("the chooser did not list the folder");
            break;
        }
        state.SetIterationTime(seconds);
        // The next listing starts from elsewhere, as a user's next folder does.
        c.dialog->moveTo(Scratch().path());
    }
}

// The extension in lower case, as the patterns are written.
std::string LowerExtension(const std::filesystem::path& path)
{
    std::string extension = path.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

void BM_PlainListing(benchmark::State& state)
{
    const int files = static_cast<int>(state.range(0));
    const std::filesystem::path folder = FolderOf(files).toStdString();
    // The listing shown in a plain list of the chooser's, as it must be shown to be chosen from.
    QStringListModel model;
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.resize(TheChooser().list->size());
    bench::ShowExposed(view);
    for (auto _ : state) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string extension = LowerExtension(entry.path());
            if ((extension == ".ksv" || extension == ".csv") && entry.is_regular_file())
                names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        QStringList shown;
        shown.reserve(static_cast<qsizetype>(names.size()));
        for (const std::string& name : names)
            shown << QString::fromStdString(name);
        model.setStringList(shown);
        view.viewport()->repaint();
        if (static_cast<int>(names.size()) != files) {
            state.SkipWithError("the plain listing missed files");
            break;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenWithoutDisplay();
    QApplication app(argc, argv);
    for (int files : {500, 5000, 50000}) {
        benchmark::RegisterBenchmark("BM_ChooserLists", BM_ChooserLists)->Arg(files)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_PlainListing", BM_PlainListing)->Arg(files)->Unit(benchmark::kMillisecond);
    }
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    std::vector<bench::Target> targets;
    for (const char* files : {"500", "5000", "50000"})
        targets.push_back({std::string("BM_ChooserLists/") + files + "/manual_time", std::string("BM_PlainListing/") + files, 2.0});
    const bool met = bench::PrintRatios(times, targets, bench::Wording::AtMost);
    TheChooserWindow.reset();
    return met ? 0 : 1;
}
