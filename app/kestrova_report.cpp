// SPDX-License-Identifier: GPL-3.0-or-later
// kestrova-report: the printouts of the tools from the command line.

#include <QFileInfo>
#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/report_tools.h"
#include "shell/file_io.h"
#include "shell/printing.h"
#include "shell/grid_exports.h"

using namespace kestrova::report;

namespace {

int Fail(const std::string& message)
{
    std::cerr << "kestrova-report: " << message << "\n";
    return 2;
}

// Writes all of `text` to standard output and flushes it; a failed write exits 1 with one line.
int WriteOutput(const std::string& text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout))
        return 0;
    const int error = errno;
    std::cerr << "cannot write output: " << (error ? std::strerror(error) : "write failed") << "\n";
    return 1;
}

// Qt's runtime folder (XDG_RUNTIME_DIR) must be the user's own, mode 0700, or Qt warns on
// standard error; without a usable one a private folder is made for the run and removed after.
class QuietQtRuntime {
public:
    QuietQtRuntime()
    {
        const char* given = std::getenv("XDG_RUNTIME_DIR");
        struct stat st {};
        if (given && *given && ::stat(given, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
            (st.st_mode & 0777) == 0700)
            return;
        std::error_code noTemp;
        const std::filesystem::path temp = std::filesystem::temp_directory_path(noTemp);
        if (noTemp)
            return;
        std::string pattern = (temp / "kestrova-report-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            made_ = pattern;
            ::setenv("XDG_RUNTIME_DIR", made_.c_str(), 1);
        }
    }
    ~QuietQtRuntime()
    {
        if (!made_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(made_, ignored);
        }
    }
    QuietQtRuntime(const QuietQtRuntime&) = delete;
    QuietQtRuntime& operator=(const QuietQtRuntime&) = delete;

private:
    std::string made_;
};

// The tool reports its own failures in one line; Qt's warnings would come before it.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << "kestrova-report: " << message.toStdString() << "\n";
}

// Writes an output file through `save` (empty text on success); a failure exits 1 with one line.
template <typename Save>
int WriteFile(const std::string& file, Save save)
{
    const QString reason = save(QString::fromStdString(file));
    if (reason.isEmpty())
        return 0;
    std::cerr << "kestrova-report: cannot write " << QuoteArg(file) << ": " << reason.toStdString() << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    // A closed pipe is a failed write like any other, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    const ReportCommand command = RunReportCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (command.help)
        return WriteOutput(ReportUsage);
    if (command.exitCode != 0) {
        std::cerr << command.error;
        return command.exitCode;
    }
    const CommonOptions& options = command.options;
    const ToolResult& result = command.result;
    const bool spreadsheet = !options.xlsx.empty();
    if (result.written)
        return 0;
    if (spreadsheet) {
        kestrova::ExportTable table = kestrova::TableFromCsv(result.csv, options.currency);
        table.title = command.toolName;
        table.inputs = result.inputs;
        return WriteFile(options.xlsx, [&](const QString& path) { return kestrova::SaveTableXlsx(table, path); });
    }
    if (options.csv && !options.csvFile.empty()) {
        const QByteArray bytes(result.csv.data(), static_cast<qsizetype>(result.csv.size()));
        return WriteFile(options.csvFile, [&](const QString& path) { return kestrova::SaveFileSafely(path, bytes); });
    }
    if (options.csv)
        return WriteOutput(result.csv);
    if (!options.pdf.empty()) {
        const QString target = QString::fromStdString(options.pdf);
        // A FIFO, a device or a folder is not replaced by a file.
        if (const QFileInfo info(target); info.exists() && !info.isFile())
            return Fail("--pdf: not a regular file: " + QuoteArg(options.pdf));
        // PDF output needs a GUI application object but no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        qInstallMessageHandler(KeepQtQuiet);
        const QuietQtRuntime runtime;
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);
        QString error;
        // The calculation was right; only the file could not be written.
        if (!kestrova::WriteReportPdf(result.report, target, &error)) {
            std::cerr << "kestrova-report: cannot write " << QuoteArg(options.pdf) << ": " << error.toStdString()
                      << "\n";
            return 1;
        }
        return 0;
    }
    return WriteOutput(result.report.toText());
}
