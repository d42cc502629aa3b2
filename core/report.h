#pragma once
// Errors: none; the report only collects text.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// A line-printer document: text placed at columns (counted from 1), line ends and page breaks,
// collected into pages of lines. Backends (plain text, the Qt printer) render the pages.
class Report {
public:
    // Moves to `column` (1-based) and writes `text`. When the current line is already past
    // `column`, the text goes to `column` of a new line.
    void at(int column, std::string_view text);
    // Appends text where the line stands.
    void put(std::string_view text);
    void endLine();
    // Closes the current page; the next text starts a new one.
    void newPage();
    // Ends the document: the current line and page are closed.
    void finish();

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
    std::string line_;
    bool pageOpen_ = false;
    bool lineOpen_ = false;
};

// Starts a printout (and each page after a break): prints one empty line, sets the font by the
// printer font choice (1 = Courier New 11 point) and returns the lines per page (58 or 53).
int PrinterSetup(Report& report, int printerFontChoice);
// Closes the current page and ends the document.
void PrinterEnd(Report& report);
// The opening every printout shares: PrinterSetup, the header text at column 2, an empty line.
// Returns the lines per page; the line counter then stands at 3.
int StartPrintout(Report& report, std::string_view header, int printerFontChoice);

// The shared page-break rule, called after each printed row once `counter` has been increased:
// when `counter` is a whole multiple of `linesPerPage`, prints two empty lines, "Page" and the
// page number at column 40, starts a new page, runs PrinterSetup again and then `headings`
// (the caller's repeated heading block), and sets `counter` to `counterAfterBreak`.
// Returns true when a break was made.
bool PageBreakIfDue(Report& report, int& counter, int linesPerPage, int printerFontChoice,
                    const std::function<void()>& headings, int counterAfterBreak = 6);

} // namespace kestrova
