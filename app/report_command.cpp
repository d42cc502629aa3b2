// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/report_tools.h"
#include "core/number_format.h"
#include "files/file_io.h"

namespace kestrova::report {

namespace {

// One row a tool: its name, its lines in the usage (in the usage's order), the place of its name
// in the list an error line gives, and what runs it.
struct ToolEntry {
    // Compared exactly with the word on the command line, so case counts.
    const char* name;
    // Added to the usage as it stands, so it must bring its own indent and final newline.
    const char* usage;
    // Independent of the row's place: compound is the seventh row but the eleventh name listed.
    int listed;
    // Gets the arguments that are neither options nor the tool's name, in the order given.
    ToolFunction run;
};

// The usage, the list of names and the lookup all read this table, so a new tool needs one row
// here and a `listed` number not yet used.
const ToolEntry Tools[] = {
    {"growth", "  growth lump= annual= increase= rate= inflation= years=\n", 1, RunGrowth},
    {"comparisons", "  comparisons LUMP,ANNUAL,INCREASE,RATE,INFLATION,YEARS ...\n", 2, RunComparisons},
    {"mortgage", "  mortgage [FILE.umd] principal= rate= term= compounding= frequency= days= view= dates= extra= rates= keep=\n", 3,
     RunMortgage},
    {"loan",
     "  loan [FILE.uld] principal= rate= months= compounding= frequency= days= view= dates= extra= rates= keep=\n"
     "    (the names given with a file override its fields)\n",
     4, RunLoan},
    {"capital", "  capital capital= rate= years=\n", 5, RunCapital},
    {"retirement",
     "  retirement choice=percentage capital= rate= withdrawal= years=\n"
     "  retirement choice=fixed capital= rate= withdrawal=   (withdrawal: the monthly amount)\n",
     6, RunRetirement},
    {"compound", "  compound COST,VALUE,YEARS[,NAME] ...\n", 11, RunCompound},
    {"401k", "  401k balance= salary= contribution= company= raise= return= inflation= years=\n", 12, Run401k},
    {"trend", "  trend FILE.ksv [--sort]\n", 7, RunTrend},
    {"import",
     "  import FILE.csv [dates=mdy|dmy|ymd] [column=HEADING] [--ksv OUT.ksv]\n"
     "    (dates=: the order of dates that read two ways; column=: the price column, by its heading)\n",
     8, RunImport},
    {"reconcile", "  reconcile principal= rate= term=|months= payment= [rows=I1:P1,I2:P2,...] [best=N]\n", 13, RunReconcile},
    {"averages", "  averages FILE.ksv\n", 9, RunAverages},
    {"extract", "  extract FILE.ksv first= last=\n", 10, RunExtract},
    {"compare", "  compare mortgage|loan|growth A... -- B...   (B's names left out are A's; yearly=AMOUNT)\n", 14,
     RunCompare},
    {"check", "  check FILE.ksv\n", 15, RunCheck},
    {"bands", "  bands FILE.ksv\n", 16, RunBands},
    {"odds",
     "  odds growth|retirement|401k NAME=VALUE... volatility=15 paths=10000 seed=1 [history=FILE.ksv]\n"
     "       [target=AMOUNT] [years=N]\n"
     "    (the planner's names; target= for growth and 401k; years= with choice=fixed: the years it must last)\n",
     17, RunOddsTool},
};

// The length is in characters, so a euro sign counts as one although it takes three bytes. Empty
// text passes, and the caller turns it into "$".
bool IsCurrencySymbol(const std::string& text)
{
    return IsPrintableText(text) && CharacterCount(text) <= 2 && text.find('"') == std::string::npos;
}

// A name of more than the extension that ends in it, in any case.
bool EndsWith(const std::string& text, std::string_view extension)
{
    if (text.size() <= extension.size())
        return false;
    std::string end = text.substr(text.size() - extension.size());
    for (char& c : end)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only the text's end is lowered, so `extension` has to be given in lower case: "Prices.CSV"
    // matches ".csv".
    return end == extension;
}

// The options; each may be given once.
bool IsOption(const std::string& arg)
{
    // Used to catch repeats only. An option that RunReportCommand reads but that is not listed
    // here could be given twice, the later value winning.
    for (const char* name : {"--header", "--lines", "--currency", "--sort", "--csv", "--xlsx", "--pdf", "--ksv", "--paper"})
        if (arg == name)
            return true;
    return false;
}

struct OutputTarget {
    const char* option;
    // Refers to the string in the options, which must outlive this entry.
    const std::string& file;
    const char* extension;
};

// Why the tool will not write `output`: a name without its extension, something that is no
// regular file (a folder, a FIFO, a device), or the very file an argument names for reading.
std::optional<std::string> RefusedOutput(const OutputTarget& output, const std::vector<std::string>& toolArgs)
{
    const std::string option = output.option;
    if (!EndsWith(output.file, output.extension))
        return option + ": a file name ending in " + output.extension + ", not " + QuoteArg(output.file);
    struct stat info {};
    // A path that cannot be looked up, as a rule one that does not exist yet, is let through; if
    // it cannot be written, the save in main reports it.
    if (::stat(output.file.c_str(), &info) != 0)
        return std::nullopt;
    // stat follows links, so a link is judged by what it leads to.
    if (!S_ISREG(info.st_mode))
        return option + ": not a regular file: " + QuoteArg(output.file);
    // The files' identities are compared, not the spelling of their paths. The test of `target` in
    // the loop matters: two empty optionals are equal, so without it an argument that names no
    // file could pass for the output.
    const std::optional<files::FileIdentity> target = files::IdentityOf(output.file);
    for (const std::string& arg : toolArgs)
        if (target && files::IdentityOf(arg) == target)
            return option + ": " + QuoteArg(output.file) + " is the input " + QuoteArg(arg) +
                   "; the output must be another file";
    return std::nullopt;
}

std::string ToolNames()
{
    // Pointers are sorted, as the table is constant and its own order is the usage's.
    std::vector<const ToolEntry*> listed;
    for (const ToolEntry& tool : Tools)
        listed.push_back(&tool);
    std::sort(listed.begin(), listed.end(), [](const ToolEntry* a, const ToolEntry* b) { return a->listed < b->listed; });
    std::string names;
    for (const ToolEntry* tool : listed)
        names += (names.empty() ? "" : ", ") + std::string(tool->name);
    return names;
}

// For mistakes on the command line, exit code 2. It adds the program's name and the newline, so
// messages come without them, and it starts a fresh command, so options read so far are dropped.
ReportCommand Fail(const std::string& message)
{
    ReportCommand command;
    command.exitCode = 2;
    command.error = "kestrova-report: " + message + "\n";
    return command;
}

} // namespace

// The literals are joined when compiled, so KESTROVA_VERSION has to be a string literal.
const char* const ReportVersion = "kestrova-report " KESTROVA_VERSION;

const std::string& ReportUsage()
{
    // Built on the first call and kept until the program ends, so the reference returned stays
    // valid.
    static const std::string usage = [] {
        std::string text =
            "usage: kestrova-report TOOL name=value ... [--header TEXT] [--lines 53|58] [--currency SYMBOL]\n"
            "                       [--csv [FILE.csv]] [--xlsx FILE.xlsx] [--pdf FILE.pdf [--paper a4|letter]]\n"
            "       kestrova-report --help | --version\n"
            "tools:\n";
        for (const ToolEntry& tool : Tools)
            text += tool.usage;
        return text + "    (trend, averages, extract, check, bands: a FILE.csv of prices is imported as the trend menu's open does)\n";
    }();
    return usage;
}

// Reads the whole line, checks that the options fit together, then the output names, and only then
// runs the tool. Nothing is written here: the caller gets the result with the options and does the
// saving or printing.
ReportCommand RunReportCommand(const std::vector<std::string>& all)
{
    ReportCommand command;
    // A pass of its own, ahead of all checks, so help is given even on a line with mistakes. It
    // also wins where it stands as a value: "--header --help" prints the usage. Of --help and
    // --version the first one counts.
    for (const std::string& a : all) {
        if (a == "--help" || a == "-h") {
            command.help = true;
            return command;
        }
        if (a == "--version") {
            command.version = true;
            return command;
        }
    }

    CommonOptions& options = command.options;
    std::vector<std::string> toolArgs;
    std::string toolName;
    std::set<std::string> seen;
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& a = all[i];
        // Moves `i` on to the next argument, so it may be called just once for an option. Whatever
        // comes next is the value, even if it looks like an option: "--header --csv" sets the
        // header to "--csv". Null at the end of the line.
        auto value = [&]() -> const std::string* { return i + 1 < all.size() ? &all[++i] : nullptr; };
        // A single dash does not make an option, so "-5" goes to the tool. A bare "--" is the
        // divider only once compare has been named; before that, or with another tool, it is an
        // unknown option.
        const bool option = a.rfind("--", 0) == 0 && !(a == "--" && toolName == "compare");
        if (option && IsOption(a) && !seen.insert(a).second)
            return Fail(QuoteArg(a) + " given twice");
        if (a == "--header") {
            const std::string* v = value();
            if (!v)
                return Fail("--header needs a text");
            if (!IsPrintableText(*v))
                return Fail("--header: a text in UTF-8 without control characters, not " + QuoteArg(*v));
            options.header = *v;
        } else if (a == "--lines") {
            const std::string* v = value();
            if (!v)
                return Fail("--lines needs 53 or 58");
            if (*v != "53" && *v != "58")
                return Fail("--lines: 53 or 58, not " + QuoteArg(*v));
            // Only "53" and "58" get this far, so stoi cannot throw.
            options.lines = std::stoi(*v);
        } else if (a == "--paper") {
            const std::string* v = value();
            if (!v)
                return Fail("--paper needs a4 or letter");
            if (*v != "a4" && *v != "letter")
                return Fail("--paper: a4 or letter, not " + QuoteArg(*v));
            options.paper = *v;
        } else if (a == "--currency") {
            const std::string* v = value();
            if (!v)
                return Fail("--currency needs a symbol");
            if (!IsCurrencySymbol(*v))
                return Fail("--currency: a symbol of at most two characters, no double quote or control character, "
                            "not " + QuoteArg(*v));
            options.currency = v->empty() ? "$" : *v;
        } else if (a == "--sort") {
            // The trend tool's own option: it sorts the database before printing.
            toolArgs.push_back(a);
        } else if (a == "--csv") {
            // "trend --csv prices.csv" therefore names the output; an input with that extension
            // has to stand before --csv, as in "trend prices.csv --csv".
            options.csv = true;
            // Only a name ending in .csv is the output file; anything else stays the tool's.
            if (i + 1 < all.size() && EndsWith(all[i + 1], ".csv"))
                options.csvFile = all[++i];
        } else if (a == "--xlsx" || a == "--pdf" || a == "--ksv") {
            const std::string* v = value();
            // An empty name is refused here because an empty string in the options means that the
            // output was not asked for.
            if (!v || v->empty())
                return Fail(a + " needs a file name");
            (a == "--xlsx" ? options.xlsx : a == "--pdf" ? options.pdf : options.ksv) = *v;
        } else if (a == "--" && toolName == "compare") {
            // The compare tool's divider between its two plans.
            toolArgs.push_back(a);
        } else if (option) {
            return Fail("unknown option " + QuoteArg(a));
        } else if (toolName.empty()) {
            // The first word that is no option is the tool, so options may stand before it.
            toolName = a;
        } else {
            toolArgs.push_back(a);
        }
    }
    if (options.csv && !options.pdf.empty())
        return Fail("--csv and --pdf cannot be used together");
    if (!options.paper.empty() && options.pdf.empty())
        return Fail("--paper: only a printout written with --pdf is laid on paper");
    // Has to come before --xlsx turns on options.csv further down, or each spreadsheet run would
    // be refused here.
    if (!options.xlsx.empty() && (options.csv || !options.pdf.empty()))
        return Fail("--xlsx cannot be used with --csv or --pdf");
    if (!options.ksv.empty() && (options.csv || !options.pdf.empty() || !options.xlsx.empty()))
        return Fail("--ksv cannot be used with --csv, --xlsx or --pdf");
    // Waits for the end of the loop, since --ksv may stand before the tool's name.
    if (!options.ksv.empty() && toolName != "import")
        return Fail("--ksv: only the import tool saves a .ksv file");

    ToolFunction run = nullptr;
    for (const ToolEntry& tool : Tools)
        if (toolName == tool.name)
            run = tool.run;
    // No row has an empty name, so a line without a tool ends here as well.
    if (!run)
        return Fail(toolName.empty() ? "no tool given; the tools are " + ToolNames()
                                     : "unknown tool " + QuoteArg(toolName) + "; the tools are " + ToolNames());

    const OutputTarget outputs[] = {
        {"--csv", options.csvFile, ".csv"},
        {"--xlsx", options.xlsx, ".xlsx"},
        {"--pdf", options.pdf, ".pdf"},
        {"--ksv", options.ksv, ".ksv"},
    };
    // Outputs not asked for are skipped, and so is --csv without a file, which goes to standard
    // output. A refused name ends the run before the tool does any work.
    for (const OutputTarget& output : outputs)
        if (!output.file.empty())
            if (std::optional<std::string> refused = RefusedOutput(output, toolArgs))
                return Fail(*refused);
    // The spreadsheet is made from the same table as the CSV.
    if (!options.xlsx.empty())
        options.csv = true;

    // Also the title main gives to the spreadsheet's table.
    command.toolName = toolName;
    // `options` refers to command.options, so the tool and main both see the settings made above.
    // A tool that succeeds with --xlsx must have filled result.table, as TableOutput does, because
    // main dereferences it.
    command.result = run(toolArgs, options);
    // The tool's exit code is passed on, and its bare message gets the program's name and newline
    // here, as Fail does for its own.
    if (command.result.exitCode != 0) {
        command.exitCode = command.result.exitCode;
        command.error = "kestrova-report: " + command.result.error + "\n";
    }
    return command;
}

} // namespace kestrova::report
