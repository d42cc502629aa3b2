// kestrova-report: the printouts of the tools from the command line.

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/report_tools.h"
#include "shell/printing.h"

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
};

const char* Usage =
    "usage: kestrova-report TOOL name=value ... [--header TEXT] [--lines 53|58] [--currency SYMBOL]\n"
    "                       [--csv] [--pdf FILE]\n"
    "tools:\n"
    "  growth lump= annual= increase= rate= inflation= years=\n"
    "  comparisons LUMP,ANNUAL,INCREASE,RATE,INFLATION,YEARS ...\n"
    "  mortgage principal= rate= term= compounding= frequency= days= view= dates= extra=\n"
    "  loan principal= rate= months= compounding= frequency= days= view= dates= extra=\n";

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

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> all(argv + 1, argv + argc);
    if (all.empty()) {
        std::cerr << Usage;
        return 2;
    }
    for (const std::string& a : all)
        if (a == "--help" || a == "-h") {
            std::cout << Usage;
            return 0;
        }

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
            options.header = *v;
        } else if (a == "--lines") {
            const std::string* v = value();
            if (!v || (*v != "53" && *v != "58"))
                return Fail("--lines must be 53 or 58");
            options.lines = std::stoi(*v);
        } else if (a == "--currency") {
            const std::string* v = value();
            if (!v || CharacterCount(*v) > 2 || v->find('"') != std::string::npos)
                return Fail("--currency needs a symbol of at most two characters");
            options.currency = v->empty() ? "$" : *v;
        } else if (a == "--csv") {
            options.csv = true;
        } else if (a == "--pdf") {
            const std::string* v = value();
            if (!v || v->empty())
                return Fail("--pdf needs a file name");
            options.pdf = *v;
        } else if (a.rfind("--", 0) == 0) {
            return Fail("unknown option " + a);
        } else if (toolName.empty()) {
            toolName = a;
        } else {
            toolArgs.push_back(a);
        }
    }
    if (options.csv && !options.pdf.empty())
        return Fail("--csv and --pdf cannot be used together");

    ToolFunction run = nullptr;
    for (const ToolEntry& tool : Tools)
        if (toolName == tool.name)
            run = tool.run;
    if (!run)
        return Fail(toolName.empty() ? "no tool given" : "unknown tool " + toolName);

    ToolResult result = run(toolArgs, options);
    if (result.exitCode != 0) {
        std::cerr << result.error << "\n";
        return result.exitCode;
    }
    if (!result.error.empty())
        std::cerr << result.error << "\n";

    if (options.csv) {
        std::cout << result.csv;
        return 0;
    }
    if (!options.pdf.empty()) {
        // PDF output needs a GUI application object but no display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        int qtArgc = 1;
        QGuiApplication app(qtArgc, argv);
        QString error;
        if (!kestrova::WriteReportPdf(result.report, QString::fromStdString(options.pdf), &error))
            return Fail("cannot write " + options.pdf + ": " + error.toStdString());
        return 0;
    }
    std::cout << result.report.toText();
    return 0;
}
