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

namespace {
// Columns count characters: a UTF-8 currency symbol or name takes one column, not its bytes.
size_t CharacterCount(std::string_view text)
{
    size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}
} // namespace

void Report::at(int column, std::string_view text)
{
    ensurePage();
    const size_t target = column < 1 ? 0 : static_cast<size_t>(column - 1);
    // Like a printer's tab: a position already passed continues on the next line.
    if (CharacterCount(line_) > target)
        endLine();
    ensurePage();
    if (const size_t width = CharacterCount(line_); width < target)
        line_.append(target - width, ' ');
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

int StartPrintout(Report& report, std::string_view header, int printerFontChoice)
{
    const int linesPerPage = PrinterSetup(report, printerFontChoice);
    report.at(2, header);
    report.endLine();
    report.endLine();
    return linesPerPage;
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
