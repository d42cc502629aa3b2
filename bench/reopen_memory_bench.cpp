// SPDX-License-Identifier: GPL-3.0-or-later
// Screens reopened hold their memory: every tool opened from the main menu and left with its
// "E&xit" button 50 times over, as a user going back and forth does. The process may grow by
// under 1 MiB from the end of the first round to the end of the last (freed memory handed back
// to the system before each reading, so that only what is still held counts). Needs an X display
// (run it under xvfb-run).

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <malloc.h>
#include <unistd.h>

#include "app/tools.h"
#include "bench/bench_support.h"
#include "shell/app_setup.h"
#include "shell/main_window.h"

using namespace kestrova;

namespace {

// Every menu button that opens a tool, and the objectName of that tool's way back.
struct Tool {
    const char* button;
    const char* exit;
};
const Tool Tools[] = {
    {"Savings", "SExit"},  {"SavComp", "SExit"},  {"CapReq", "CExit"},    {"CompCompare", "FExit"},
    {"Plan401", "KExit"},  {"Retirement", "RExit"}, {"Canadian", "MExit"}, {"LoanPmt", "MExit"},
    {"Ratios", "ExitMenu"},
};
constexpr int Rounds = 50;
constexpr long Allowed = 1024; // KiB

void Settle()
{
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

long ResidentKiB()
{
    malloc_trim(0);
    long pages = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Opens each tool from the menu and leaves it again; false when a button is missing.
bool Round(MainWindow& window)
{
    for (const Tool& tool : Tools) {
        QWidget* menu = window.findChild<QWidget*>("MenuMain");
        auto* open = menu ? menu->findChild<QPushButton*>(tool.button) : nullptr;
        if (!open) {
            std::fprintf(stderr, "no menu button %s\n", tool.button);
            return false;
        }
        open->click();
        Settle();
        QPushButton* exit = nullptr;
        for (QPushButton* button : window.findChildren<QPushButton*>(tool.exit))
            if (button->isVisible())
                exit = button;
        if (!exit) {
            std::fprintf(stderr, "no way back from %s\n", tool.button);
            return false;
        }
        exit->click();
        Settle();
    }
    return true;
}

} // namespace

int Run(int argc, char** argv);

int main(int argc, char** argv)
{
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "reopen_memory_bench needs an X display (run it under xvfb-run)\n");
        return 2;
    }
    // A home of its own, so that no user settings are read or written.
    std::string home = (std::filesystem::temp_directory_path() / "kestrova-bench-XXXXXX").string();
    if (!::mkdtemp(home.data()))
        return 2;
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    const int result = Run(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}

int Run(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetUpApplication(app);
    DialogRunner dialogs;
    MainWindow window(dialogs);
    RegisterTools(window);
    bench::ShowExposed(window);
    // The first round loads what every later one uses (fonts, styles, code).
    if (!Round(window))
        return 2;
    const long before = ResidentKiB();
    for (int round = 1; round < Rounds; ++round)
        if (!Round(window))
            return 2;
    const long after = ResidentKiB();
    const long grown = after - before;
    const bool met = grown < Allowed;
    std::printf("%d rounds of %zu tools: %ld KiB after the first, %ld KiB after the last\n", Rounds,
                std::size(Tools), before, after);
    std::printf("grown by %ld KiB (target under %ld KiB)%s\n", grown, Allowed, met ? "" : "  OVER");
    return met ? 0 : 1;
}
