// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: none; the report only collects text.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// One line being placed: texts at columns (counted from 1) and figures in fields.
//
// Figures never lose a digit. `figure(column, width, text)` right-justifies `text` in the field
// of `width` columns starting at `column`. A figure that fits is placed exactly as
// `RightJustify(text, width)` at `column` would place it. A wider figure is kept whole: it first
// takes the blanks to the left of its field, keeping at least one blank after what the line
// already holds (so the right edges of a column of figures stay aligned), and what still does
// not fit extends past the field's right edge and pushes the rest of the line right by as many
// columns. Every later `at()` and `figure()` of the same line is moved by that push, so the gaps
// between the columns after a wide figure stay as laid out. A figure is also never written
// against the text before it: one blank at least separates them, pushing if needed.
class ReportLine {
public:
    // Writes `text` at `column` + push. Returns false, writing nothing, when the line already
    // reaches past that column.
    bool at(int column, std::string_view text);
    // Appends text where the line stands.
    void put(std::string_view text);
    // Places a figure in its field, as described above; never fails, never cuts.
    void figure(int column, int width, std::string_view text);
    // How many columns the line's later columns have been pushed right by wide figures.
    int push() const { return push_; }

    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }
    void clear();

private:
    std::string text_;
    int push_ = 0;
};

// A line-printer document: text placed at columns (counted from 1), line ends and page breaks,
// collected into pages of lines. Backends (plain text, the Qt printer) render the pages.
// Numbers go through `figure()`, texts through `at()` (see ReportLine for the placement rule).
class Report {
public:
    // Moves to `column` (1-based, moved by the line's push) and writes `text`. When the current
    // line is already past that column, the text goes to `column` of a new line.
    void at(int column, std::string_view text);
    // Places a right-justified figure in the field of `width` columns at `column`; a wider
    // figure is kept whole and pushes the rest of the line right (ReportLine::figure).
    void figure(int column, int width, std::string_view text);
    // Appends text where the line stands.
    void put(std::string_view text);
    void endLine();
    // Closes the current page; the next text starts a new one.
    void newPage();
    // Ends the document: the current line and page are closed.
    void finish();

    // How far wide figures have pushed the current line's columns (0 on a new line).
    int push() const { return line_.push(); }

    // Fixed-pitch "Courier New" 11 point when true, else the printer's standard fixed font.
    bool courier = false;

    using Page = std::vector<std::string>;
    const std::vector<Page>& pages() const { return pages_; }
    int pageNumber() const { return static_cast<int>(pages_.size()) + (pageOpen_ ? 0 : 1); }

    // All pages as plain text, pages separated by a form feed, lines by "\n".
    std::string toText() const;

private:
    void ensurePage();
    std::vector<Page> pages_;
    ReportLine line_;
    bool pageOpen_ = false;
    bool lineOpen_ = false;
};

// The printer font of the settings: the printer's standard font, or Courier New 11 point. The
// settings file keeps it as 0 or 1.
enum class PrinterFont { Standard, Courier };

// Starts a printout (and each page after a break): prints one empty line, sets the font and
// returns the lines per page (58 for Courier New, else 53).
int PrinterSetup(Report& report, PrinterFont printerFont);
// Closes the current page and ends the document.
void PrinterEnd(Report& report);
// The opening every printout shares: PrinterSetup, the header text at column 2, an empty line.
// Returns the lines per page; the line counter then stands at 3.
int StartPrintout(Report& report, std::string_view header, PrinterFont printerFont);

// The lines `write` puts into a report of their own, empty ones left out: a block of a printout
// (its title and inputs) as another page, a printed chart's, carries it.
std::vector<std::string> PrintedLines(const std::function<void(Report&)>& write);
// The top of a printed chart: the opening every printout shares, with `header`, then `lines`.
Report PrintedChartTop(std::string_view header, const std::vector<std::string>& lines, PrinterFont printerFont);

// The shared page-break rule, called after each printed row once `counter` has been increased:
// when `counter` is a whole multiple of `linesPerPage`, prints two empty lines, "Page" and the
// page number at column 40, starts a new page, runs PrinterSetup again and then `headings`
// (the caller's repeated heading block), and sets `counter` to `counterAfterBreak`.
// Returns true when a break was made.
bool PageBreakIfDue(Report& report, int& counter, int linesPerPage, PrinterFont printerFont,
                    const std::function<void()>& headings, int counterAfterBreak = 6);

} // namespace kestrova
