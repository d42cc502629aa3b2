// SPDX-License-Identifier: GPL-3.0-or-later
// kestrova-report: the printouts of the tools from the command line. It links no Qt: the short
// date format, the PDF writer and the spreadsheet writer come from modules loaded when asked for.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/report_modules.h"
#include "app/report_tools.h"
#include "core/result_table.h"
#include "files/file_io.h"

using namespace kestrova::report;

namespace {

// Writes all of `text` to standard output and flushes it; a failed write exits 1 with one line.
int WriteOutput(const std::string& text)
{
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout))
        return 0;
    const int error = errno;
    std::cerr << "kestrova-report: cannot write output: " << (error ? std::strerror(error) : "write failed") << "\n";
    return 1;
}

// An output file's save: nothing on success, else one line and exit 1.
int SavedFile(const std::string& file, const std::string& reason)
{
    if (reason.empty())
        return 0;
    std::cerr << "kestrova-report: cannot write " << QuoteArg(file) << ": " << reason << "\n";
    return 1;
}

int WriteXlsx(const std::string& file, const kestrova::ResultTable& table, const std::string& currency)
{
    std::string reason;
    const auto save = reinterpret_cast<kestrova::SaveXlsxFunction>(
        LoadModuleFunction(kestrova::XlsxModuleFile, kestrova::SaveXlsxSymbol, &reason));
    if (save)
        save({&table, kestrova::HeadingForm::Report, currency, file}, reason);
    return SavedFile(file, reason);
}

// On the paper asked for, else the locale's.
int WritePdf(const std::string& file, const kestrova::Report& report, const std::string& paper)
{
    std::string error;
    const auto render = reinterpret_cast<RenderReportPdfFunction>(
        LoadModuleFunction(PdfModuleFile, RenderReportPdfSymbol, &error));
    std::string pdf;
    if (!render || !render(ReportPdfPages{&report.pages(), report.courier, paper.empty() ? LocalePaper() : paper}, pdf, error))
        return SavedFile(file, error);
    return SavedFile(file, kestrova::files::SaveFileSafely(file, pdf));
}

} // namespace

int main(int argc, char** argv)
{
    // A closed pipe is a failed write like any other, not a silent end; so is a write past the
    // file-size limit, which then fails with "File too large".
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    const ReportCommand command = RunReportCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (command.help)
        return WriteOutput(ReportUsage());
    if (command.version)
        return WriteOutput(std::string(ReportVersion) + "\n");
    if (command.exitCode != 0) {
        std::cerr << command.error;
        return command.exitCode;
    }
    const CommonOptions& options = command.options;
    const ToolResult& result = command.result;
    if (!options.ksv.empty())
        return SavedFile(options.ksv, kestrova::files::SaveFileChecked(options.ksv, result.ksv));
    if (!options.xlsx.empty()) {
        kestrova::ResultTable table = *result.table;
        table.title = command.toolName;
        return WriteXlsx(options.xlsx, table, options.currency);
    }
    if (options.csv && !options.csvFile.empty())
        return SavedFile(options.csvFile, kestrova::files::SaveFileSafely(options.csvFile, result.csv));
    if (options.csv)
        return WriteOutput(result.csv);
    if (!options.pdf.empty())
        return WritePdf(options.pdf, result.report, options.paper);
    return WriteOutput(result.report.toText());
}
