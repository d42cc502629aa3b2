// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/planner_printout.h"

#include <utility>

#include "core/number_format.h"

namespace kestrova {

// Prints a planner's report from the top down: header and title, labelled inputs, then a year
// table closed by its totals, or in place of the table the stored lines of a comparison.
// YearTablePrintout prints its headings on construction, so the inputs must be printed before it
// is created. It keeps a reference to the Report, which must outlive it, and a line counter that
// each row passes to the page-break rule. Both totals and PrintStoredPages end the document, so
// they come last.
void PrintPlannerTitle(Report& report, int titleColumn, std::string_view title)
{
    report.at(titleColumn, title);
    report.endLine();
    report.endLine();
    report.endLine();
}

// Hands back the page length from StartPrintout, which YearTablePrintout needs for its page
// breaks.
int StartPlannerPrintout(Report& report, std::string_view header, int titleColumn, std::string_view title,
                         PrinterFont printerFont)
{
    const int linesPerPage = StartPrintout(report, header, printerFont);
    PrintPlannerTitle(report, titleColumn, title);
    return linesPerPage;
}

void PrintInputs(Report& report, std::initializer_list<PrintedInput> inputs)
{
    for (const PrintedInput& input : inputs) {
        report.at(2, input.label);
        report.figure(input.column, 14, input.value);
        report.put(input.suffix);
        report.endLine();
        report.endLine();
    }
}

YearTablePrintout::YearTablePrintout(Report& report, int linesPerPage, PrinterFont printerFont, std::string titles,
                                     std::string underline, std::vector<FigureField> fields, int counter)
    : report_(report), linesPerPage_(linesPerPage), printerFont_(printerFont),
      titles_(std::move(titles)), underline_(std::move(underline)), fields_(std::move(fields)), counter_(counter)
{
    headings();
}

void YearTablePrintout::headings()
{
    report_.at(2, titles_);
    report_.endLine();
    report_.at(2, underline_);
    report_.endLine();
    report_.endLine();
}

namespace {

// The year rows carry no currency symbol (""), the totals line does.
void PutFigures(Report& report, const std::vector<FigureField>& fields,
                std::initializer_list<std::optional<double>> figures, std::string_view currency)
{
    // Figures and fields pair up by position; figures beyond the last field are dropped.
    auto field = fields.begin();
    for (const std::optional<double>& figure : figures) {
        if (field == fields.end())
            break;
        if (figure)
            report.figure(field->column, field->width, FormatMoney(currency, *figure, "####,,###.00"));
        // Moves on for a missing figure too, so in 100, nullopt, 300 the 300 still lands in the
        // third field.
        ++field;
    }
    report.endLine();
}

} // namespace

void YearTablePrintout::row(std::optional<int> year, std::initializer_list<std::optional<double>> figures)
{
    if (year)
        report_.figure(2, 3, FormatNumber(*year, "###"));
    PutFigures(report_, fields_, figures, "");
    // The row just printed is counted before the rule is applied. Headings repeated after a break
    // are not added here.
    ++counter_;
    PageBreakIfDue(report_, counter_, linesPerPage_, printerFont_, [this] {
        report_.endLine();
        report_.endLine();
        headings();
    });
}

void YearTablePrintout::totals(const std::string& currency, std::initializer_list<std::optional<double>> figures)
{
    report_.at(2, underline_);
    report_.endLine();
    report_.endLine();
    // PutFigures ends the line, so the label has to be placed before it to share the line with the
    // totals.
    report_.at(2, "Total:");
    PutFigures(report_, fields_, figures, currency);
    PrinterEnd(report_);
}

void PrintStoredPages(Report& report, const std::vector<std::string>& page1, const std::vector<std::string>& page2,
                      PrinterFont printerFont)
{
    const auto printPage = [&report](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            report.at(1, line);
            report.endLine();
        }
    };
    printPage(page1);
    // An empty second page is skipped entirely, so the printout does not end on a blank sheet.
    if (!page2.empty()) {
        report.newPage();
        PrinterSetup(report, printerFont);
        report.endLine();
        report.endLine();
        printPage(page2);
    }
    PrinterEnd(report);
}

} // namespace kestrova
