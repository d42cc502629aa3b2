// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/report.h"

#include <algorithm>
#include <string>

#include "core/number_format.h"

namespace kestrova {

// Builds a printed document from text placed at columns: a ReportLine gathers one line, and Report
// moves finished lines into pages. Placing text opens a page through ensurePage when none is open,
// endLine stores the line, and newPage and finish close the page. The printout functions below use
// these calls for the shared opening, the repeated headings and the page breaks. The push a wide
// figure leaves behind lasts until its line ends.
void Report::ensurePage()
{
    if (!pageOpen_) {
        pages_.emplace_back();
        pageOpen_ = true;
    }
}

bool ReportLine::at(int column, std::string_view text)
{
    // Column 1 is offset 0, so the target is the number of characters that must stand before the
    // text; a column below 1 counts as 1.
    const int target = std::max(column, 1) - 1 + push_;
    // Like a printer's tab: a position already passed cannot be reached on this line.
    const int width = CharacterCount(text_);
    if (width > target)
        return false;
    text_.append(static_cast<size_t>(target - width), ' ');
    text_ += text;
    return true;
}

void ReportLine::put(std::string_view text)
{
    text_ += text;
}

void ReportLine::figure(int column, int width, std::string_view text)
{
    if (text.empty())
        return;
    const int fieldStart = std::max(column, 1) + push_;
    const int fieldEnd = fieldStart + std::max(width, 0) - 1;
    const int length = CharacterCount(text);
    // Blanks already on the line are free room; one blank stays after the last text.
    const size_t last = text_.find_last_not_of(' ');
    text_.resize(last == std::string::npos ? 0 : last + 1);
    const int used = CharacterCount(text_);
    // With column 10 and width 5 the field ends at 14. Seven characters after text ending at
    // column 2 start at 8 and push nothing; after text ending at column 8 they start at 10, end at
    // 16 and push later columns by 2.
    const int start = std::max(fieldEnd - length + 1, used == 0 ? 1 : used + 2);
    text_.append(static_cast<size_t>(start - 1 - used), ' ');
    text_ += text;
    push_ += std::max(0, start + length - 1 - fieldEnd);
}

void ReportLine::clear()
{
    text_.clear();
    push_ = 0;
}

void Report::at(int column, std::string_view text)
{
    ensurePage();
    if (!line_.at(column, text)) {
        // Ending the line resets the push, so the second attempt starts from an empty line and
        // uses the column as laid out.
        endLine();
        ensurePage();
        line_.at(column, text);
    }
    lineOpen_ = true;
}

void Report::figure(int column, int width, std::string_view text)
{
    ensurePage();
    line_.figure(column, width, text);
    lineOpen_ = true;
}

void Report::put(std::string_view text)
{
    ensurePage();
    line_.put(text);
    lineOpen_ = true;
}

void Report::endLine()
{
    ensurePage();
    // Trailing blanks carry nothing on paper and would only make comparisons brittle.
    const std::string& text = line_.text();
    const size_t last = text.find_last_not_of(' ');
    // An empty or all-blank line is still stored, as an empty string, so it takes up a line on the
    // page.
    pages_.back().push_back(text.substr(0, last == std::string::npos ? 0 : last + 1));
    line_.clear();
    lineOpen_ = false;
}

void Report::newPage()
{
    if (lineOpen_)
        endLine();
    // Opening a page first makes a page without any text exist and count in pageNumber; finish
    // adds no such page.
    ensurePage();
    pageOpen_ = false;
}

void Report::finish()
{
    if (lineOpen_)
        endLine();
    pageOpen_ = false;
}

std::string Report::toText() const
{
    std::string text;
    for (size_t p = 0; p < pages_.size(); ++p) {
        if (p > 0)
            text += '\f';
        for (const std::string& line : pages_[p]) {
            text += line;
            text += '\n';
        }
    }
    return text;
}

int PrinterSetup(Report& report, PrinterFont printerFont)
{
    report.endLine();
    report.courier = printerFont == PrinterFont::Courier;
    return report.courier ? 58 : 53;
}

void PrinterEnd(Report& report)
{
    report.finish();
}

int StartPrintout(Report& report, std::string_view header, PrinterFont printerFont)
{
    const int linesPerPage = PrinterSetup(report, printerFont);
    report.at(2, header);
    report.endLine();
    report.endLine();
    return linesPerPage;
}

std::vector<std::string> PrintedLines(const std::function<void(Report&)>& write)
{
    Report block;
    write(block);
    block.finish();
    std::vector<std::string> lines;
    for (const Report::Page& page : block.pages())
        for (const std::string& line : page)
            if (line.find_first_not_of(' ') != std::string::npos)
                lines.push_back(line);
    return lines;
}

Report PrintedChartTop(std::string_view header, const std::vector<std::string>& lines, PrinterFont printerFont)
{
    Report report;
    StartPrintout(report, header, printerFont);
    for (const std::string& line : lines) {
        report.put(line);
        report.endLine();
    }
    report.finish();
    return report;
}

bool PageBreakIfDue(Report& report, int& counter, int linesPerPage, PrinterFont printerFont,
                    const std::function<void()>& headings, int counterAfterBreak)
{
    // A counter of 0 is also a multiple and causes a break.
    if (linesPerPage <= 0 || counter % linesPerPage != 0)
        return false;
    report.endLine();
    report.endLine();
    // The number is read before newPage, so it belongs to the page being closed.
    report.at(40, "Page " + std::to_string(report.pageNumber()));
    report.endLine();
    report.newPage();
    PrinterSetup(report, printerFont);
    if (headings)
        headings();
    counter = counterAfterBreak;
    return true;
}

} // namespace kestrova
