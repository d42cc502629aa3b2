// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tools of kestrova-report: each reads the name=value arguments after the tool name and
// fills the same input structs, computation and printout as its screen's "To Printer".

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/amortisation.h"
#include "core/growth.h"
#include "core/money.h"
#include "core/price_import.h"
#include "core/report.h"
#include "core/result_table.h"

namespace kestrova {
struct TrendDatabase;
}

namespace kestrova::report {

struct CommonOptions {
    std::string header;         // --header TEXT, printed at column 2 of the first line
    int lines = 53;             // --lines 53|58 (58 is the Courier choice)
    std::string currency = "$"; // --currency SYMBOL
    bool csv = false;           // --csv: the results table instead of the printout
    std::string csvFile;        // --csv FILE.csv: written to that file instead of standard output
    std::string xlsx;           // --xlsx FILE: the results table as a spreadsheet
    std::string pdf;            // --pdf FILE
    std::string paper;          // --paper a4|letter, with --pdf; empty: the locale's
    std::string ksv;            // --ksv FILE: the import tool's database saved as a .ksv file
    PrinterFont printerFont() const { return lines == 58 ? PrinterFont::Courier : PrinterFont::Standard; }
};

// exitCode 0: `report` (or `table` with --csv and --xlsx, `ksv` with --ksv) holds the output; 1:
// a calculation failed or an input file could not be read, and `error` holds the message; 2: bad
// names or values, `error` says which.
struct ToolResult {
    int exitCode = 0;
    Report report;
    std::optional<ResultTable> table; // the results table of --csv and --xlsx
    std::string csv;                  // --csv: the table in the report's CSV form
    std::string error;
    std::string ksv;                  // with --ksv: the bytes of the .ksv file to save
};

using ToolFunction = ToolResult (*)(const std::vector<std::string>& args, const CommonOptions& options);

// The rule of money amounts and rates, as error lines name it.
inline constexpr const char* AmountRule = "a plain decimal from 0 to 1,000,000,000,000";
inline constexpr double MaxAmount = 1e12;

// Splits name=value arguments. Returns nullopt and sets `error` for an argument without "=",
// a repeated name, or a name not in `allowed`.
std::optional<std::map<std::string, std::string>> ParseNamedArgs(
    const std::vector<std::string>& args, const std::vector<std::string>& allowed, std::string& error);
// Reads a plain decimal number ("1000", "6.125", "-5"); nullopt for anything else.
std::optional<double> ParseNumberArg(const std::string& text);
// A failed run: exit code 1 (calculation, `error` the catalogue message) or 2 (bad arguments).
ToolResult ToolFailure(int exitCode, const std::string& error);
// An argument quoted for an error line: at most 60 characters, control characters and bytes
// that are not UTF-8 shown as "?", "..." after a cut.
std::string QuoteArg(std::string_view text);
// True for valid UTF-8 without control characters (C0, DEL, C1).
bool IsPrintableText(std::string_view text);
// The results table as --csv writes it (and --xlsx saves it).
ToolResult TableOutput(ResultTable table, const CommonOptions& options);
// The opening of a printout a tool lays out itself: the font by --lines, then the header text at
// column 2 and an empty line, when there is a header.
void StartToolPrintout(Report& out, const CommonOptions& options);

// Reads a planner's entry: a plain number from 0 to MaxAmount, whole when `whole`.
// Returns the one-line error for exit code 2, or nullopt when `value` was set.
std::optional<std::string> ReadPlannerInput(const std::string& name, const std::string& text, bool whole,
                                            Currency& value);

// The mortgage (or, with `loan`, personal loan) tool's names read onto `in`; the failure to
// return when an argument is bad (exit 2) or the term is too long (exit 1).
std::optional<ToolResult> ReadLoanArgs(const std::vector<std::string>& args, bool loan, LoanInputs& in);
// FILE.umd or FILE.uld read onto `in` as the screen's "&Open" reads it; nullopt when read, else
// the failure (exit 1, FileNotFoundOrWrongFormat).
std::optional<ToolResult> ReadLoanFileArg(const std::string& file, LoanInputs& in);
// The growth tool's names ("lump", "annual", ...) and their reader: the one-line error, or
// nullopt when the value was set.
extern const std::vector<std::string> GrowthInputNames;
std::optional<std::string> ReadGrowthInput(const std::string& name, const std::string& text, GrowthInputs& in);

ToolResult RunGrowth(const std::vector<std::string>& args, const CommonOptions& options);
ToolResult RunComparisons(const std::vector<std::string>& args, const CommonOptions& options);
ToolResult RunMortgage(const std::vector<std::string>& args, const CommonOptions& options);
ToolResult RunLoan(const std::vector<std::string>& args, const CommonOptions& options);
ToolResult RunCapital(const std::vector<std::string>& args, const CommonOptions& options);
ToolResult RunRetirement(const std::vector<std::string>& args, const CommonOptions& options);
// trend FILE.ksv [--sort]: the database printout, or the records as CSV (record, ISO date, value).
ToolResult RunTrend(const std::vector<std::string>& args, const CommonOptions& options);
// import FILE.csv [dates=mdy|dmy|ymd] [column=HEADING] [--ksv OUT.ksv]: a price history as a
// weekly database, printed (its records with --csv), or its .ksv file made for saving; dates= says
// the order of a date column that reads in more than one, column= the price column to take.
ToolResult RunImport(const std::vector<std::string>& args, const CommonOptions& options);
// FILE.ksv read into `db` as the trend menu's open reads it (file order, no sort), or a FILE.csv of
// dated prices imported as that open imports it; nullopt when read, else the failure (exit 1,
// FileNotFoundOrWrongFormat or the import's message naming the line).
std::optional<ToolResult> ReadTrendArg(const std::string& file, TrendDatabase& db);
// A CSV of dated prices imported into `db` with `options`, whatever its name; nullopt when
// imported, else the failure (exit 1, "cannot import FILE: " and the message naming the line).
// Dates that read in more than one order: exit 2 naming the dates= that say which where the tool
// takes it (`takesDates`), else exit 1 naming the import that does.
std::optional<ToolResult> ImportPriceArg(const std::string& file, TrendDatabase& db,
                                         const PriceImportOptions& options = {}, bool takesDates = false);
// The records of `db` as CSV (record, ISO date, value with every digit) with --csv, else the
// database printout.
ToolResult TrendDatabaseOutput(const TrendDatabase& db, const CommonOptions& options);
// averages FILE.ksv: every figure of the averages screen as "caption: text", one a line.
ToolResult RunAverages(const std::vector<std::string>& args, const CommonOptions& options);
// extract FILE.ksv first=N last=M: the extracted database as the database printout (or CSV).
ToolResult RunExtract(const std::vector<std::string>& args, const CommonOptions& options);
// check FILE.ksv: gaps over 10 days, duplicate dates, dates out of order, moves over 40 %.
ToolResult RunCheck(const std::vector<std::string>& args, const CommonOptions& options);
// bands FILE.ksv: per earnings year the prices at 0.8, 1 and 1.2 times the times-earnings factor.
ToolResult RunBands(const std::vector<std::string>& args, const CommonOptions& options);
ToolResult RunCompound(const std::vector<std::string>& args, const CommonOptions& options);
ToolResult Run401k(const std::vector<std::string>& args, const CommonOptions& options);
// compare mortgage|loan|growth A... -- B...: two plans year by year and a one-line verdict; B's
// names left out are A's.
ToolResult RunCompare(const std::vector<std::string>& args, const CommonOptions& options);
// reconcile principal= rate= term=|months= payment= [rows=I1:P1,...] [best=N]: the conventions
// ranked by how closely they reproduce the lender's figures.
ToolResult RunReconcile(const std::vector<std::string>& args, const CommonOptions& options);

// odds growth|retirement|401k NAME=VALUE... [volatility=] [paths=] [seed=] [history=FILE.ksv]
// [target=]: the planner's plan run over drawn yearly returns; its percentiles, year by year, and
// the headline figures.
ToolResult RunOddsTool(const std::vector<std::string>& args, const CommonOptions& options);

// What --help prints: the options, then each tool's lines.
const std::string& ReportUsage();
// "kestrova-report 0.1.0": what --version prints.
extern const char* const ReportVersion;

// The whole command line read and its tool run; what is left to main is writing the output.
struct ReportCommand {
    int exitCode = 0;      // 0: `result` holds the output; else the exit code, `error` what to print
    bool help = false;     // --help or -h: the usage goes to standard output
    bool version = false;  // --version: ReportVersion goes to standard output
    std::string error;     // for standard error: one line, "kestrova-report: ..." and a line end
    CommonOptions options;
    std::string toolName;
    ToolResult result;
};
ReportCommand RunReportCommand(const std::vector<std::string>& args);

} // namespace kestrova::report
