// SPDX-License-Identifier: GPL-3.0-or-later
// The first 3D chart of a session: from the click on "Show Graph in &3D" in a shown graph window
// of 25 years to the first frame of its bars, against a bare Q3DBars of the same values and year
// labels in a window of the same size, made by a module loaded the same way, to its first frame. Both
// include loading the 3D libraries, so each run is a process of its own. Target: at most 1.2.
// Needs an X display with OpenGL (run it under xvfb-run).

#include <QApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "charts/planner_graph_window.h"
#include "shell/app_state.h"
#include "shell/main_window.h"

using namespace kestrova;

namespace {

constexpr int Years = 25;

QList<double> Values()
{
    QList<double> values;
    double value = 10000;
    for (int year = 1; year <= Years; ++year)
        values << (value *= 1.08);
    return values;
}

QStringList Labels()
{
    QStringList labels;
    for (int year = 1; year <= Years; ++year)
        labels << QString::number(2024 + year);
    return labels;
}

// Turns the event loop until a 3D graph window has been exposed and has drawn its first frame;
// the time from `timer`'s start, or -1 when none came within 60 seconds.
double UntilFirstFrame(const QElapsedTimer& timer)
{
    class FrameWatch : public QObject {
    public:
        bool drawn = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* window = static_cast<QWindow*>(watched);
            // The graph draws its frame in its handler of the expose or update request that
            // follows this filter: the frame is swapped once the event loop turns again.
            if ((event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest) && window->isExposed())
                QTimer::singleShot(0, this, [this] { drawn = true; });
            return false;
        }
    } watch;
    QList<QWindow*> watched;
    QElapsedTimer limit;
    limit.start();
    while (!watch.drawn && limit.elapsed() < 60000) {
        for (QWindow* window : QGuiApplication::allWindows())
            if (window->inherits("QAbstract3DGraph") && !watched.contains(window)) {
                window->installEventFilter(&watch);
                watched << window;
            }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return watch.drawn ? timer.nsecsElapsed() / 1e9 : -1;
}

int RunKestrova(int argc, char** argv)
{
    QApplication app(argc, argv);
    DialogRunner dialogs;
    MainWindow window(dialogs);
    window.resize(1000, 800);
    ChartDescription chart;
    chart.title = "Investment growth";
    for (const QString& label : Labels())
        chart.labels.push_back(label.toStdString());
    const QList<double> values = Values();
    chart.series = {{chart.title, std::vector<double>(values.begin(), values.end())}};
    chart.points = Years;
    auto* graphs = new PlannerGraphWindow(window, nullptr, chart);
    window.showChild(graphs);
    bench::ShowExposed(window);
    auto* threeD = graphs->findChild<QPushButton*>("ThreeDee");
    QElapsedTimer timer;
    timer.start();
    threeD->click();
    const double seconds = UntilFirstFrame(timer);
    if (graphs->kind() != PlannerGraphWindow::Kind::Bars3D)
        return 3;
    std::printf("%.6f\n", seconds);
    return seconds < 0 ? 2 : 0;
}

int RunBare(int argc, char** argv)
{
    QApplication app(argc, argv);
    // A window of the graph window's chart size, shown before the chart is asked for.
    QWidget host;
    host.resize(634, 424);
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    bench::ShowExposed(host);
    const QList<double> values = Values();
    const QStringList labels = Labels();
    QElapsedTimer timer;
    timer.start();
    QLibrary module(QCoreApplication::applicationDirPath() + "/kbare_bars3d");
    using Create = QWidget* (*)(QWidget*, const QList<double>&, const QStringList&);
    auto create = reinterpret_cast<Create>(module.resolve("kestrova_bare_bars3d"));
    if (!create) {
        std::fprintf(stderr, "%s\n", qPrintable(module.errorString()));
        return 3;
    }
    layout->addWidget(create(&host, values, labels));
    const double seconds = UntilFirstFrame(timer);
    std::printf("%.6f\n", seconds);
    return seconds < 0 ? 2 : 0;
}

// One run in a process of its own; its seconds, or -1 when it failed.
double Child(const char* self, const char* role)
{
    const std::string command = std::string("'") + self + "' " + role;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    double seconds = -1;
    if (std::fscanf(pipe, "%lf", &seconds) != 1)
        seconds = -1;
    return ::pclose(pipe) == 0 ? seconds : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--kestrova") == 0)
        return RunKestrova(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return RunBare(argc, argv);
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "first_3d_chart_bench needs an X display (run it under xvfb-run)\n");
        return 2;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    std::vector<const char*> order;
    for (int i = 0; i < runs; ++i)
        order.insert(order.end(), {"--kestrova", "--bare"});
    std::shuffle(order.begin(), order.end(), std::mt19937(std::random_device()()));
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    double kestrova = 1e9, bare = 1e9;
    for (const char* role : order) {
        const double seconds = Child(self.c_str(), role);
        if (seconds < 0) {
            std::fprintf(stderr, "a run failed (%s): no 3D chart was drawn\n", role + 2);
            return 1;
        }
        double& fastest = std::strcmp(role, "--bare") == 0 ? bare : kestrova;
        fastest = std::min(fastest, seconds);
    }
    const double ratio = kestrova / bare;
    std::printf("runs: %d each, in random order, the fastest of each\n", runs);
    std::printf("bare Q3DBars : %8.1f ms\n", bare * 1000);
    std::printf("first 3D     : %8.1f ms\n", kestrova * 1000);
    const bool met = ratio <= 1.2;
    std::printf("ratio        : %8.2f  (target at most 1.20)%s\n", ratio, met ? "" : "  OVER");
    return met ? 0 : 1;
}
