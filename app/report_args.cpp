// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "app/report_tools.h"
#include "core/code_page.h"
#include "core/number_format.h"

namespace kestrova::report {

namespace {

// Reads and quotes the tools' arguments and wraps up what the tools return. ParseNamedArgs and
// ParseNumberArg give nullopt for input they refuse, and ToolFailure turns such a refusal into a
// result with an exit code. QuoteArg and IsPrintableText share one idea of a bad character, the
// one replacing it and the other refusing the text. This limit counts characters, not bytes.
constexpr std::size_t QuotedCharacters = 60;

// Takes the decoded character, so the trailing bytes of a longer UTF-8 character are not mistaken
// for the controls 0x80 to 0x9F.
bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

} // namespace

// Splits at the first '=', so a value may hold more of them: "a=b=c" gives the name a and the
// value "b=c". An empty value is kept for the caller to judge. The first bad argument ends the
// reading and sets `error`.
std::optional<std::map<std::string, std::string>> ParseNamedArgs(
    const std::vector<std::string>& args, const std::vector<std::string>& allowed, std::string& error)
{
    std::map<std::string, std::string> named;
    for (const std::string& arg : args) {
        const size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "expected name=value, got " + QuoteArg(arg);
            return std::nullopt;
        }
        const std::string name = arg.substr(0, eq);
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            std::string names;
            for (const std::string& a : allowed)
                names += (names.empty() ? "" : ", ") + a;
            error = "unknown name " + QuoteArg(name) + "; the names are " + names;
            return std::nullopt;
        }
        // emplace keeps the earlier value and returns false for a name already there.
        if (!named.emplace(name, arg.substr(eq + 1)).second) {
            error = QuoteArg(name) + " given twice";
            return std::nullopt;
        }
    }
    return named;
}

std::optional<double> ParseNumberArg(const std::string& text)
{
    // Plain decimal only: no blanks, no exponent, no currency symbol, no thousands separators.
    if (text.empty() || text.size() > 40)
        return std::nullopt;
    // One sign is stepped over; a second one fails in the loop. "-.5" and "5." pass, while "-" and
    // "." stop at the digit check.
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    // from_chars reads a leading minus but refuses a plus, so the plus is skipped here.
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ToolResult ToolFailure(int exitCode, const std::string& error)
{
    ToolResult result;
    result.exitCode = exitCode;
    result.error = error;
    return result;
}

std::string QuoteArg(std::string_view text)
{
    std::string out = "\"";
    std::size_t characters = 0;
    std::size_t i = 0;
    while (i < text.size() && characters < QuotedCharacters) {
        char32_t code = 0;
        const std::size_t length = Utf8CharacterLength(text, i, &code);
        if (length == 0 || IsControl(code)) {
            out += '?';
            // A byte that begins no valid character is passed alone; adding its length of 0 would
            // keep the loop on the same spot.
            i += length == 0 ? 1 : length;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
        ++characters;
    }
    if (i < text.size())
        out += "...";
    return out + "\"";
}

// Empty text counts as printable.
bool IsPrintableText(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8CharacterLength(text, i, &code);
        if (length == 0 || IsControl(code))
            return false;
        i += length;
    }
    return true;
}

ToolResult TableOutput(ResultTable table, const CommonOptions& options)
{
    ToolResult result;
    // The CSV text is made before the table is moved away below, and left out when a spreadsheet
    // is wanted, which needs the table alone.
    if (options.xlsx.empty())
        result.csv = TableCsv(table, HeadingForm::Report);
    result.table = std::move(table);
    return result;
}

void StartToolPrintout(Report& out, const CommonOptions& options)
{
    out.courier = options.printerFont() == PrinterFont::Courier;
    if (!options.header.empty()) {
        out.at(2, options.header);
        out.endLine();
        out.endLine();
    }
}

} // namespace kestrova::report
