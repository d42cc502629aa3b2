// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/amortisation.h"
#include "core/csv_text.h"
#include "core/number_format.h"

namespace kestrova {

ExportCell ExportCell::Of(CellKind kind, double number)
{
    // The kind is taken as given and text and date keep their defaults, so callers pass a number
    // kind.
    ExportCell cell;
    cell.kind = kind;
    cell.number = number;
    return cell;
}

ExportCell ExportCell::OfText(std::string text)
{
    ExportCell cell;
    // The difference matters to MarkColumnSums: an Empty cell above a total is passed over, while
    // a Text cell keeps that total from being marked as a sum.
    cell.kind = text.empty() ? CellKind::Empty : CellKind::Text;
    cell.text = std::move(text);
    return cell;
}

ExportCell ExportCell::OfDate(const CalendarDate& date)
{
    ExportCell cell;
    cell.kind = CellKind::Date;
    cell.date = date;
    return cell;
}

bool ExportCell::isNumber() const
{
    // Every kind whose value lives in `number`. TableFromCsv relies on this to turn such a cell
    // into a percent by changing the kind alone.
    return kind == CellKind::Whole || kind == CellKind::Money || kind == CellKind::Decimal ||
           kind == CellKind::Percent;
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A shown number: [-][symbol][blanks][-]digits grouped or not[.digits][blanks][%].
std::optional<ExportCell> ReadShownNumber(std::string_view text, std::string_view currency)
{
    bool negative = false;
    bool money = false;
    // The sign may stand before or after the currency, so "-$5.00" and "$-5.00" both read as -5.
    // The second check runs only if no sign was found yet; in "-$-5" the second dash reaches the
    // digit loop and the text is refused as a number.
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    if (!currency.empty() && text.substr(0, currency.size()) == currency) {
        money = true;
        text = TrimBlanks(text.substr(currency.size()));
    }
    if (!negative && !text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    bool percent = false;
    if (!text.empty() && text.back() == '%') {
        percent = true;
        text = TrimBlanks(text.substr(0, text.size() - 1));
    }
    // "$5%" is neither an amount nor a rate, so the caller goes on to try it as a date and then as
    // text.
    if (money && percent)
        return std::nullopt;
    std::string digits;
    std::size_t i = 0;
    int intDigits = 0;
    // A comma passes only after a digit and before exactly three digits that end the text or meet
    // another comma or the point. "1,012.05" thus collects "1012" here, while "1,01" and "1,0125"
    // are refused.
    for (; i < text.size() && text[i] != '.'; ++i) {
        if (IsDigit(text[i])) {
            digits += text[i];
            ++intDigits;
        } else if (text[i] == ',' && i > 0 && IsDigit(text[i - 1]) && i + 3 < text.size() &&
                   IsDigit(text[i + 1]) && IsDigit(text[i + 2]) && IsDigit(text[i + 3]) &&
                   (i + 4 == text.size() || text[i + 4] == ',' || text[i + 4] == '.')) {
            // Thousands come in groups of three.
            continue;
        } else {
            return std::nullopt;
        }
    }
    // -1 means that no point was seen, 0 a point with nothing behind it. The kind depends on this:
    // "5" is Whole, "5." is Decimal.
    int decimals = -1;
    if (i < text.size()) {
        digits += '.';
        decimals = 0;
        for (++i; i < text.size(); ++i) {
            if (!IsDigit(text[i]))
                return std::nullopt;
            digits += text[i];
            ++decimals;
        }
    }
    // Refuses what is left of a lone "-", "$", "%" or "." but lets ".5" through. It also
    // guarantees that `digits` is not empty when its front is read next.
    if (intDigits == 0 && decimals <= 0)
        return std::nullopt;
    if (digits.front() == '.')
        digits.insert(digits.begin(), '0');
    double value = 0;
    // from_chars takes the point as the decimal separator in every locale, and `digits` holds
    // nothing but digits and at most one point by now.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (negative)
        value = -value;
    // A percent sign outranks the number of decimals, so "6.13%" is Percent. "$5" is Money because
    // of its symbol, "12.50" because of its two decimals, and "1.5" stays Decimal.
    CellKind kind = CellKind::Decimal;
    if (percent)
        kind = CellKind::Percent;
    else if (money || decimals == 2)
        kind = CellKind::Money;
    else if (decimals == -1)
        kind = CellKind::Whole;
    return ExportCell::Of(kind, value);
}

bool NeedsQuotes(std::string_view text)
{
    // A blank at either end is quoted as well, so that a reader which trims bare fields does not
    // lose it.
    return text.find_first_of(",\"\r\n") != std::string_view::npos || (!text.empty() && (text.front() == ' ' || text.back() == ' '));
}

std::string CsvField(const ExportCell& cell)
{
    switch (cell.kind) {
    case CellKind::Empty:
        return {};
    case CellKind::Date:
        return cell.date.toIso();
    case CellKind::Text: {
        if (!NeedsQuotes(cell.text))
            return cell.text;
        std::string out = "\"";
        // A quote inside a quoted field is doubled: 5" pipe is written as "5"" pipe".
        for (char c : cell.text) {
            if (c == '"')
                out += '"';
            out += c;
        }
        return out + '"';
    }
    // The number kinds end up here; PlainNumber gives an empty field for a value that is not
    // finite.
    default:
        return PlainNumber(cell);
    }
}

std::string TabField(const ExportCell& cell)
{
    if (cell.kind != CellKind::Text)
        return CsvField(cell);
    // Tab text has no quoting, so the characters that would split a field or a line are replaced
    // instead. One blank stands in for each, which makes two for a "\r\n".
    std::string out = cell.text;
    std::replace_if(out.begin(), out.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return out;
}

std::string TabHeading(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string CsvHeading(const std::string& text)
{
    return CsvField(ExportCell::OfText(text));
}

} // namespace

ExportCell ReadShownCell(std::string_view text, std::string_view currency, std::string_view datePattern)
{
    const std::string_view shown = TrimBlanks(text);
    if (shown.empty())
        return {};
    // Numbers are tried before dates. "2024" is therefore Whole, while "2024-01-15" fails at its
    // first dash and moves on to the date checks.
    if (std::optional<ExportCell> number = ReadShownNumber(shown, currency))
        return *number;
    // Writing the date back and comparing it accepts only the exact text that toIso gives, not
    // other spellings the parser may tolerate.
    if (std::optional<CalendarDate> iso = CalendarDate::fromIso(shown); iso && iso->toIso() == shown)
        return ExportCell::OfDate(*iso);
    // Only the exact form the grid writes: "1,012.05" must never become a date.
    if (!datePattern.empty())
        if (std::optional<CalendarDate> date = ParseDate(shown, datePattern); date && FormatDate(*date, datePattern) == shown)
            return ExportCell::OfDate(*date);
    return ExportCell::OfText(std::string(shown));
}

ExportTable TableFromCsv(std::string_view csv, std::string currency)
{
    ExportTable table;
    table.currency = std::move(currency);
    // Text that cannot be split, or that has no lines, gives a table with its currency but no
    // headings or rows.
    const std::optional<std::vector<CsvLine>> lines = SplitCsv(csv, ',');
    if (!lines || lines->empty())
        return table;
    table.headings = lines->front().fields;
    if (table.headings.empty())
        return table;
    std::vector<bool> rates;
    // One flag per heading, at the same index as the column. Letters are lowered by their ASCII
    // codes, so "Interest Rate" and "INTEREST RATE" match alike.
    for (const std::string& heading : table.headings) {
        std::string lower;
        for (char c : heading)
            lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        rates.push_back(lower.find("rate") != std::string::npos || lower.find("increase") != std::string::npos ||
                        lower.find("inflation") != std::string::npos);
    }
    for (std::size_t l = 1; l < lines->size(); ++l) {
        const std::vector<std::string>& fields = (*lines)[l].fields;
        if (fields.empty())
            continue;
        std::vector<ExportCell> row;
        for (std::size_t c = 0; c < table.headings.size(); ++c) {
            // No currency or date pattern is passed because the CSV holds plain forms: money is
            // known by its two decimals and dates by their ISO form. Missing fields become Empty
            // cells and fields beyond the headings are dropped, which keeps each row as wide as
            // the headings.
            ExportCell cell = c < fields.size() ? ReadShownCell(fields[c], {}, {}) : ExportCell{};
            // A rate written as 6.125 was read as Decimal and 6.25 as Money; only the kind
            // changes, the number stays.
            if (rates[c] && cell.isNumber())
                cell.kind = CellKind::Percent;
            row.push_back(std::move(cell));
        }
        // The row is not added yet, so the current size is the index it is about to get. If
        // several rows start this way, the last one counts.
        if (row.front().kind == CellKind::Text &&
            (row.front().text.rfind("total", 0) == 0 || row.front().text.rfind("Total", 0) == 0))
            table.totalsRow = static_cast<int>(table.rows.size());
        table.rows.push_back(std::move(row));
    }
    // Has to wait until all rows are in, since it needs the totals row's index and the cells above
    // it.
    MarkColumnSums(table);
    return table;
}

void MarkColumnSums(ExportTable& table)
{
    // Covers both -1 for no totals row and an index beyond the rows.
    if (table.totalsRow < 0 || table.totalsRow >= static_cast<int>(table.rows.size()))
        return;
    std::vector<ExportCell>& totals = table.rows[table.totalsRow];
    for (std::size_t c = 0; c < totals.size(); ++c) {
        ExportCell& total = totals[c];
        // Clears an earlier mark first, so the function can be run again after cells have changed.
        total.sumOfColumn = false;
        // A Percent total is left as a plain number.
        if (total.kind != CellKind::Money && total.kind != CellKind::Whole && total.kind != CellKind::Decimal)
            continue;
        double sum = 0;
        int count = 0;
        bool numbersOnly = true;
        for (int r = 0; r < table.totalsRow; ++r) {
            // Rows may be shorter than the totals row when the table was not built by
            // TableFromCsv.
            if (c >= table.rows[r].size())
                continue;
            const ExportCell& cell = table.rows[r][c];
            if (cell.isNumber()) {
                sum += cell.number;
                ++count;
            } else if (cell.kind != CellKind::Empty) {
                numbersOnly = false;
            }
        }
        // Each shown cell may be off by half a cent from the value the total was made of.
        const double slack = 0.005 * count + 0.011;
        // With 10 numbers above it the slack is 0.061: a total of 100.05 over a sum of 100.00 is
        // marked, one of 100.07 is not. A column without numbers is never marked, even if its
        // total is 0.
        total.sumOfColumn = numbersOnly && count > 0 && std::fabs(sum - total.number) <= slack;
    }
}

std::string PlainNumber(const ExportCell& cell)
{
    if (!std::isfinite(cell.number))
        return {};
    switch (cell.kind) {
    case CellKind::Money:
        return FormatNumber(cell.number, "0.00");
    case CellKind::Whole:
        return FormatNumber(cell.number, "0");
    default: {
        // The pattern can leave a bare point behind a value without decimals, so "5." is cut to
        // "5".
        std::string text = FormatNumber(cell.number, "0.##########");
        if (!text.empty() && text.back() == '.')
            text.pop_back();
        return text;
    }
    }
}

std::string TableCsv(const ExportTable& table)
{
    std::string out;
    // An estimate of 64 bytes a line, the heading included; it saves regrowing the string and sets
    // no limit.
    out.reserve(64 * (table.rows.size() + 1));
    for (std::size_t c = 0; c < table.headings.size(); ++c) {
        if (c)
            out += ',';
        out += CsvHeading(table.headings[c]);
    }
    out += '\n';
    for (const std::vector<ExportCell>& row : table.rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c)
                out += ',';
            out += CsvField(row[c]);
        }
        out += '\n';
    }
    return out;
}

std::string TableTabText(const ExportTable& table, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    const int columns = static_cast<int>(table.headings.size());
    // Limits outside the table are pulled to its edges. The sizes are cast to int before 1 is
    // taken off, so an empty table gives -1 and the loops do not run.
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, columns - 1);
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, static_cast<int>(table.rows.size()) - 1);
    std::string out;
    for (int c = firstColumn; c <= lastColumn; ++c) {
        if (c > firstColumn)
            out += '\t';
        out += TabHeading(table.headings[c]);
    }
    out += '\n';
    for (int r = firstRow; r <= lastRow; ++r) {
        const std::vector<ExportCell>& row = table.rows[r];
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (c > firstColumn)
                out += '\t';
            // A short row still gets its tabs, so later columns stay under their headings.
            if (c < static_cast<int>(row.size()))
                out += TabField(row[c]);
        }
        out += '\n';
    }
    return out;
}

std::string TableTabText(const ExportTable& table)
{
    return TableTabText(table, 0, static_cast<int>(table.rows.size()) - 1, 0,
                        static_cast<int>(table.headings.size()) - 1);
}

std::vector<ExportInput> LoanExportInputs(const LoanInputs& in, const AmortSchedule& s)
{
    // Row i of the inputs sheet is input i - 1: label in A, value in B, formula in C.
    const double years = in.TableMode == 2 ? std::round(in.Term.toDouble() * 12.0) / 12.0 : in.Term.toDouble();
    std::string frequency(TrimBlanks(in.Frequency));
    std::vector<ExportInput> out;
    // The order of these entries is fixed by the formulas below, which name cells by row: B1 the
    // principal, B2 the rate, B3 the compounding periods, B4 the term and B8 the payment share. An
    // entry added or moved before them means changing each formula that refers to a shifted row.
    out.push_back({"Principal", ExportCell::Of(CellKind::Money, in.Principal.toDouble()), {}, CellKind::Money});
    out.push_back({"Annual interest rate", ExportCell::Of(CellKind::Percent, in.Rate.toDouble()), {}, CellKind::Money});
    out.push_back({"Compounding periods per year",
                   ExportCell::Of(CellKind::Whole, CompoundingPeriods(in.Compounding)), {}, CellKind::Money});
    out.push_back({"Term in years", ExportCell::Of(CellKind::Decimal, years), {}, CellKind::Money});
    out.push_back({"Payment frequency", ExportCell::OfText(frequency), {}, CellKind::Money});
    out.push_back({"Monthly payments in the term", ExportCell::Of(CellKind::Whole, std::round(years * 12.0)),
                   "=ROUND(B4*12,0)", CellKind::Whole});
    // The formula uses B2 as a fraction: 6 % compounded twice a year gives 1.03^(1/6)-1, about
    // 0.00494 a month.
    out.push_back({"Monthly interest rate", ExportCell::Of(CellKind::Decimal, s.MonthlyRate),
                   "=(1+B2/B3)^(B3/12)-1", CellKind::Decimal});
    out.push_back({"Payment as a share of the monthly payment",
                   ExportCell::Of(CellKind::Decimal, PaymentScale(in.Frequency)), {}, CellKind::Money});
    // PMT takes the live results in C6 and C7; the minus sign before B1 makes the payment
    // positive, and B8 scales the monthly payment to the chosen frequency.
    out.push_back({"Payment", ExportCell::Of(CellKind::Money, s.Payment), "=PMT(C7,C6,-B1)*B8", CellKind::Money});
    return out;
}

} // namespace kestrova
