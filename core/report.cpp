#include "core/report.h"

#include <string>

namespace kestrova {

void Report::ensurePage()
{
    if (!pageOpen_) {
        pages_.emplace_back();
        pageOpen_ = true;
    }
}

void Report::at(int column, std::string_view text)
{
    ensurePage();
    const size_t target = column < 1 ? 0 : static_cast<size_t>(column - 1);
    // Like a printer's tab: a position already passed continues on the next line.
    if (line_.size() > target)
        endLine();
    ensurePage();
    if (line_.size() < target)
        line_.append(target - line_.size(), ' ');
    line_ += text;
    lineOpen_ = true;
}

void Report::put(std::string_view text)
{
    ensurePage();
    line_ += text;
    lineOpen_ = true;
}

void Report::endLine()
{
    ensurePage();
    // Trailing blanks carry nothing on paper and would only make comparisons brittle.
    const size_t last = line_.find_last_not_of(' ');
    line_.resize(last == std::string::npos ? 0 : last + 1);
    pages_.back().push_back(line_);
    line_.clear();
    lineOpen_ = false;
}

void Report::newPage()
{
    if (lineOpen_)
        endLine();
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

int PrinterSetup(Report& report, int printerFontChoice)
{
    report.endLine();
    report.courier = printerFontChoice == 1;
    return report.courier ? 58 : 53;
}

void PrinterEnd(Report& report)
{
    report.finish();
}

bool PageBreakIfDue(Report& report, int& counter, int linesPerPage, int printerFontChoice,
                    const std::function<void()>& headings, int counterAfterBreak)
{
    if (linesPerPage <= 0 || counter % linesPerPage != 0)
        return false;
    report.endLine();
    report.endLine();
    report.at(40, "Page " + std::to_string(report.pageNumber()));
    report.endLine();
    report.newPage();
    PrinterSetup(report, printerFontChoice);
    if (headings)
        headings();
    counter = counterAfterBreak;
    return true;
}

} // namespace kestrova
