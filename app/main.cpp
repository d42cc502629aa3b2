// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QIcon>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "app/tools.h"
#include "shell/main_window.h"
#include "shell/app_setup.h"
#include "shell/file_names.h"
#include "shell/paths.h"

namespace {

const char* const Usage =
    "Usage: kestrova [FILE...]\n"
    "       kestrova --help | --version\n"
    "\n"
    "A workbench for personal finance: investment planners, mortgage and loan tables\n"
    "and a trend database of weekly prices.\n"
    "\n"
    "  FILE           a trend database (.ksv), mortgage or loan data (.umd, .uld)\n"
    "                 or a price history (.csv), opened in its tool; one file is\n"
    "                 open at a time, so of several the first is opened\n"
    "  -h, --help     print this help and exit\n"
    "  -v, --version  print the version and exit\n"
    "  --             take every argument after it as a file\n"
    "\n"
    "The standard options of Qt programs (-platform, -display, ...) are taken as well.\n"
    "The printouts without a window: kestrova-report --help.\n";

const char* const Version =
    "kestrova " KESTROVA_VERSION "\n"
    "License GPL-3.0-or-later. There is NO WARRANTY, to the extent permitted by law.\n";

enum class Request { Window, Help, Version, UnknownOption };

struct CommandLine {
    Request request = Request::Window;
    QString unknownOption; // the first one, for Request::UnknownOption
    QStringList files;
};

// --help and --version win over anything else on the line; "--" ends the options.
CommandLine ReadCommandLine(const QStringList& arguments)
{
    CommandLine line;
    bool options = true;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (options && a == QLatin1String("--")) {
            options = false;
        } else if (options && (a == QLatin1String("-h") || a == QLatin1String("--help"))) {
            line.request = Request::Help;
            return line;
        } else if (options && (a == QLatin1String("-v") || a == QLatin1String("--version"))) {
            line.request = Request::Version;
            return line;
        } else if (options && a.size() > 1 && a.startsWith(QLatin1Char('-'))) {
            if (line.unknownOption.isEmpty())
                line.unknownOption = a;
        } else {
            line.files.append(a);
        }
    }
    if (!line.unknownOption.isEmpty())
        line.request = Request::UnknownOption;
    return line;
}

// The files of the command line Qt has left (its own options are gone from argv by now), as
// the system's bytes, relative ones taken from the folder the program was started in.
QStringList FileArguments(int argc, char** argv)
{
    QByteArray here;
    if (char* folder = ::getcwd(nullptr, 0)) {
        here = folder;
        std::free(folder);
    }
    QStringList files;
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (options && a == "--") {
            options = false;
            continue;
        }
        if (a.isEmpty() || (options && a.size() > 1 && a.startsWith('-')))
            continue;
        files << kestrova::FileNameText(a.startsWith('/') || here.isEmpty() ? a : here + '/' + a);
    }
    return files;
}

// A help text that could not be written (a closed pipe, a full disk) is a failure too.
int Print(const char* text)
{
    if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    std::fputs("kestrova: cannot write to standard output\n", stderr);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Help and version are answered before Qt looks for a display, so they work without one.
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw.append(QString::fromLocal8Bit(argv[i]));
    const CommandLine first = ReadCommandLine(raw);
    if (first.request == Request::Help)
        return Print(Usage);
    if (first.request == Request::Version)
        return Print(Version);

    QApplication app(argc, argv);
    // Qt has taken its own options (-platform, -style, ...) off the line by now.
    const CommandLine line = ReadCommandLine(app.arguments());
    if (line.request == Request::UnknownOption) {
        std::fprintf(stderr, "kestrova: unknown option '%s'\nTry 'kestrova --help'.\n",
                     qPrintable(line.unknownOption));
        return 2;
    }
    kestrova::SetUpApplication(app);
    app.setWindowIcon(QIcon(kestrova::DataFile("kestrova.svg")));
    kestrova::PrepareUserFolders();

    // Read before the menu makes the working folder the current one.
    const QStringList files = FileArguments(argc, argv);
    kestrova::MainWindow window;
    kestrova::RegisterTools(window);
    // The start-up benchmark measures the time to the first painted menu.
    if (qEnvironmentVariableIsSet("KESTROVA_EXIT_AFTER_PAINT")) {
        QObject::connect(&window, &kestrova::MainWindow::menuPainted, &app,
                         [&app] { QTimer::singleShot(0, &app, &QCoreApplication::quit); });
    }
    window.show();
    QTimer::singleShot(0, &window, [&window, files] {
        kestrova::ShowHomeFolderProblem(window);
        window.openFiles(files);
    });
    return app.exec();
}
