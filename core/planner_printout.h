// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts the planners' printouts share: the title and input block under the header, the
// year table with its headings repeated after each page break and its totals line, and the
// stored lines of a comparisons printout. Errors: none.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/report.h"

namespace kestrova {

// The title under a planner printout's header: `title` at `titleColumn` and two empty lines.
void PrintPlannerTitle(Report& report, int titleColumn, std::string_view title);
// The opening of a planner printout: the header (StartPrintout), then its title.
int StartPlannerPrintout(Report& report, std::string_view header, int titleColumn, std::string_view title,
                         PrinterFont printerFont);

// One input of the block under the title: the label at column 2, the figure in the 14 columns
// starting at `column`, then `suffix`; an empty line follows.
struct PrintedInput {
    std::string_view label;
    int column;
    std::string value;
    std::string_view suffix = "";
};
void PrintInputs(Report& report, std::initializer_list<PrintedInput> inputs);

// A figure field of a table line: its first column and its width.
struct FigureField {
    int column;
    int width;
};

// The year table of a planner printout. The headings (the column titles and `underline` at
// column 2, an empty line) are printed at once and again after each page break; `counter` is
// the line count the page-break rule starts from.
class YearTablePrintout {
public:
    YearTablePrintout(Report& report, int linesPerPage, PrinterFont printerFont, std::string titles,
                      std::string underline, std::vector<FigureField> fields, int counter);

    // The year at column 2 (none for nullopt), `figures` ("####,,###.00") in the fields, then
    // the page-break rule. A nullopt figure leaves its field empty.
    void row(std::optional<int> year, std::initializer_list<std::optional<double>> figures);
    // The underline, an empty line, "Total:" and `figures` as money; ends the document.
    void totals(const std::string& currency, std::initializer_list<std::optional<double>> figures);

private:
    void headings();

    Report& report_;
    int linesPerPage_;
    PrinterFont printerFont_;
    std::string titles_;
    std::string underline_;
    std::vector<FigureField> fields_;
    int counter_;
};

// The stored lines of a comparisons printout from column 1: `page1`, then `page2` (when it has
// lines) on a new page after the printer setup and two empty lines; ends the document.
void PrintStoredPages(Report& report, const std::vector<std::string>& page1, const std::vector<std::string>& page2,
                      PrinterFont printerFont);

} // namespace kestrova
