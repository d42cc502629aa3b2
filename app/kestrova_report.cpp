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

struct ToolEntry {
    const char* name;
    ToolFunction run;
};

const ToolEntry Tools[] = {
    {"growth", RunGrowth},
    {"comparisons", RunComparisons},
    {"mortgage", RunMortgage},
    {"loan", RunLoan},
    {"capital", RunCapital},
    {"retirement", RunRetirement},
    {"trend", RunTrend},
    {"import", RunImport},
    {"averages", RunAverages},
    {"extract", RunExtract},
    {"compound", RunCompound},
    {"401k", Run401k},
    {"reconcile", RunReconcile},
    {"compare", RunCompare},
};

const char* Usage =
    "usage: kestrova-report TOOL name=value ... [--header TEXT] [--lines 53|58] [--currency SYMBOL]\n"
    "                       [--csv [FILE.csv]] [--xlsx FILE] [--pdf FILE]\n"
    "tools:\n"
    "  growth lump= annual= increase= rate= inflation= years=\n"
    "  comparisons LUMP,ANNUAL,INCREASE,RATE,INFLATION,YEARS ...\n"
    "  mortgage principal= rate= term= compounding= frequency= days= view= dates= extra=\n"
    "  loan principal= rate= months= compounding= frequency= days= view= dates= extra=\n"
    "  capital capital= rate= years=\n"
    "  retirement choice=percentage capital= rate= withdrawal= years=\n"
    "  retirement choice=fixed capital= rate= withdrawal=   (withdrawal: the monthly amount)\n"
    "  compound COST,VALUE,YEARS[,NAME] ...\n"
    "  401k balance= salary= contribution= company= raise= return= inflation= years=\n"
    "  trend FILE.ksv [--sort]\n"
    "  import FILE.csv [--ksv OUT.ksv]\n"
    "  reconcile principal= rate= term=|months= payment= [rows=I1:P1,I2:P2,...] [best=N]\n"
    "  averages FILE.ksv\n"
    "  extract FILE.ksv first= last=\n"
    "  compare mortgage|loan|growth A... -- B...   (B's names left out are A's; yearly=AMOUNT)\n";

// Characters, not bytes: a symbol such as the euro sign takes three bytes in UTF-8.
size_t CharacterCount(const std::string& text)
{
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++count;
    return count;
}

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

bool IsHeaderText(const std::string& text) { return IsPrintableText(text); }

bool IsCurrencySymbol(const std::string& text)
{
    return IsPrintableText(text) && CharacterCount(text) <= 2 && text.find('"') == std::string::npos;
}

} // namespace

int main(int argc, char** argv)
{
    // A closed pipe is a failed write like any other, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> all(argv + 1, argv + argc);
    if (all.empty()) {
        std::cerr << Usage;
        return 2;
    }
    for (const std::string& a : all)
        if (a == "--help" || a == "-h")
            return WriteOutput(Usage);

    CommonOptions options;
    std::vector<std::string> toolArgs;
    std::string toolName;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& a = all[i];
        auto value = [&]() -> const std::string* { return i + 1 < all.size() ? &all[++i] : nullptr; };
        if (a == "--header") {
            const std::string* v = value();
            if (!v)
                return Fail("--header needs a text");
            if (!IsHeaderText(*v))
                return Fail("--header: a text in UTF-8 without control characters, not " + QuoteArg(*v));
            options.header = *v;
        } else if (a == "--lines") {
            const std::string* v = value();
            if (!v)
                return Fail("--lines needs 53 or 58");
            if (*v != "53" && *v != "58")
                return Fail("--lines: 53 or 58, not " + QuoteArg(*v));
            options.lines = std::stoi(*v);
        } else if (a == "--currency") {
            const std::string* v = value();
            if (!v)
                return Fail("--currency needs a symbol");
            if (!IsCurrencySymbol(*v))
                return Fail("--currency: a symbol of at most two characters, no double quote or control character, "
                            "not " + QuoteArg(*v));
            options.currency = v->empty() ? "$" : *v;
        } else if (a == "--" && toolName == "compare") {
            // The compare tool's divider between its two plans.
            toolArgs.push_back(a);
        } else if (a == "--sort") {
            // The trend tool's own option: it sorts the database before printing.
            toolArgs.push_back(a);
        } else if (a == "--ksv") {
            // The import tool's own option and its file.
            toolArgs.push_back(a);
            if (const std::string* v = value())
                toolArgs.push_back(*v);
        } else if (a == "--csv") {
            options.csv = true;
            // Only a name ending in .csv is the output file; anything else stays the tool's.
            if (i + 1 < all.size() && all[i + 1].size() > 4 &&
                QString::fromStdString(all[i + 1]).endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
                options.csvFile = all[++i];
        } else if (a == "--xlsx") {
            const std::string* v = value();
            if (!v || v->empty())
                return Fail("--xlsx needs a file name");
            options.xlsx = *v;
        } else if (a == "--pdf") {
            const std::string* v = value();
            if (!v || v->empty())
                return Fail("--pdf needs a file name");
            options.pdf = *v;
        } else if (a.rfind("--", 0) == 0) {
            return Fail("unknown option " + QuoteArg(a));
        } else if (toolName.empty()) {
            toolName = a;
        } else {
            toolArgs.push_back(a);
        }
    }
    if (options.csv && !options.pdf.empty())
        return Fail("--csv and --pdf cannot be used together");
    if (!options.xlsx.empty() && (options.csv || !options.pdf.empty()))
        return Fail("--xlsx cannot be used with --csv or --pdf");
    const bool spreadsheet = !options.xlsx.empty();
    // The spreadsheet is made from the same table as the CSV.
    if (spreadsheet)
        options.csv = true;

    ToolFunction run = nullptr;
    for (const ToolEntry& tool : Tools)
        if (toolName == tool.name)
            run = tool.run;
    if (!run)
        return Fail(toolName.empty() ? "no tool given; the tools are growth, comparisons, mortgage, loan"
                                     : "unknown tool " + QuoteArg(toolName) +
                                           "; the tools are growth, comparisons, mortgage, loan");

    ToolResult result = run(toolArgs, options);
    if (result.exitCode != 0) {
        std::cerr << result.error << "\n";
        return result.exitCode;
    }
    if (result.written)
        return 0;
    if (spreadsheet) {
        kestrova::ExportTable table = kestrova::TableFromCsv(result.csv, options.currency);
        table.title = toolName;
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
