// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/result_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/number_format.h"

namespace kestrova {

int ResultTable::column(std::string_view wanted) const
{
    for (std::size_t c = 0; c < columns.size(); ++c)
        if (columns[c].name == wanted)
            return static_cast<int>(c);
    return -1;
}

std::optional<double> ResultTable::number(int row, int c) const
{
    if (row < 0 || row >= static_cast<int>(rows.size()) || c < 0 || c >= static_cast<int>(rows[row].cells.size()))
        return std::nullopt;
    return NumberOf(rows[row].cells[c]);
}

void ResultTable::addRow(std::vector<ResultValue> cells, std::string name)
{
    cells.resize(columns.size());
    rows.push_back({std::move(cells), std::move(name)});
}

std::optional<double> NumberOf(const ResultValue& value)
{
    if (const double* number = std::get_if<double>(&value))
        return *number;
    return std::nullopt;
}

namespace {

int PatternDecimals(std::string_view pattern)
{
    const std::size_t point = pattern.find('.');
    if (point == std::string_view::npos)
        return 0;
    int decimals = 0;
    for (std::size_t i = point + 1; i < pattern.size() && (pattern[i] == '#' || pattern[i] == '0'); ++i)
        ++decimals;
    return decimals;
}

double PercentNumber(const ResultColumn& column, double value)
{
    return column.kind == ColumnKind::Percent && column.percentOfOne ? value * 100.0 : value;
}

// At most `decimals` decimals, no trailing zeros and no point without decimals after it.
std::string UpToDecimals(double value, int decimals)
{
    std::string text = FormatNumber(value, "0." + std::string(static_cast<std::size_t>(decimals), '#'));
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// The shortest decimal that reads back as the same double, without exponent.
std::string EveryDigitText(double value)
{
    if (!std::isfinite(value))
        return {};
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, written.ptr);
}

std::string TrimmedText(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string Figure(const ResultColumn& column, double value, const ShownForm& form)
{
    std::string figure = column.pattern.empty() ? NumberToText(value) : FormatNumber(value, column.pattern);
    if (column.currency)
        figure = form.currency + figure;
    return column.prefix + RightJustifyFigure(figure, column.width) + column.suffix;
}

std::string Simplified(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

bool NeedsQuotes(std::string_view text)
{
    return text.find_first_of(",\"\r\n") != std::string_view::npos ||
           (!text.empty() && (text.front() == ' ' || text.back() == ' '));
}

std::string CsvField(const std::string& text)
{
    if (!NeedsQuotes(text))
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

std::string TabField(std::string text)
{
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

std::string PlainValue(const ResultColumn& column, const ResultValue& value, HeadingForm form)
{
    if (const double* number = std::get_if<double>(&value))
        return form == HeadingForm::Shown ? PlainShown(column, *number) : PlainReport(column, *number);
    if (const CalendarDate* date = std::get_if<CalendarDate>(&value))
        return date->toIso();
    if (const std::string* text = std::get_if<std::string>(&value))
        return form == HeadingForm::Shown ? TrimmedText(*text) : *text;
    return {};
}

std::string PlainTotal(const ResultColumn& column, const ResultTotal& total, HeadingForm form)
{
    if (total.rule == TotalRule::None)
        return {};
    return form == HeadingForm::Shown ? PlainShown(column, total.value) : PlainReport(column, total.value);
}

const std::vector<int> NoColumns;

using Encode = std::string (*)(std::string);

std::string EncodeCsv(std::string text) { return CsvField(text); }
std::string EncodeTab(std::string text) { return TabField(std::move(text)); }

void AppendLine(std::string& out, const std::vector<std::string>& fields, char separator, Encode encode)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            out += separator;
        out += encode(fields[i]);
    }
    out += '\n';
}

// The Shown form of grid rows and columns: the heading line, then each row that holds something.
std::string GridText(const ResultGrid& grid, int firstRow, int lastRow, int firstColumn, int lastColumn, char separator,
                     Encode encode)
{
    const ResultTable* table = grid.table();
    std::string out;
    if (!table)
        return out;
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, grid.columns() - 1);
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, grid.rows());
    // Each grid column's place among the fields.
    std::vector<int> firstField;
    std::vector<std::string> headings;
    for (int g = firstColumn; g <= lastColumn; ++g) {
        firstField.push_back(static_cast<int>(headings.size()));
        for (int c : grid.columnsIn(g))
            headings.push_back(ExportHeading(table->columns[c], HeadingForm::Shown));
    }
    AppendLine(out, headings, separator, encode);
    for (int r = firstRow; r <= lastRow; ++r) {
        std::vector<std::string> fields(headings.size());
        const ResultGrid::Place place = grid.place(r);
        for (int g = firstColumn; g <= lastColumn; ++g) {
            const std::vector<int>& parts = grid.columnsIn(g);
            const int at = firstField[g - firstColumn];
            switch (place.part) {
            case ResultGrid::Part::Row:
                for (std::size_t k = 0; k < parts.size(); ++k)
                    fields[at + k] = PlainValue(table->columns[parts[k]], table->rows[place.index].cells[parts[k]],
                                                HeadingForm::Shown);
                break;
            case ResultGrid::Part::Totals:
                for (std::size_t k = 0; k < parts.size(); ++k)
                    fields[at + k] = PlainTotal(table->columns[parts[k]], table->totals->cells[parts[k]],
                                                HeadingForm::Shown);
                if (g == 0 && !parts.empty())
                    fields[at] = TrimmedText(table->totals->label);
                break;
            case ResultGrid::Part::AppendixTitle: {
                const ResultTable& appendix = table->appendices[place.appendix];
                if (g < static_cast<int>(appendix.titleCells.size()) && !parts.empty())
                    fields[at] = TrimmedText(appendix.titleCells[g]);
                break;
            }
            case ResultGrid::Part::AppendixRow: {
                const ResultTable& appendix = table->appendices[place.appendix];
                if (g >= static_cast<int>(appendix.gridColumns.size()))
                    break;
                const std::vector<int>& own = appendix.gridColumns[g];
                for (std::size_t k = 0; k < own.size() && k < parts.size(); ++k)
                    fields[at + k] = PlainValue(appendix.columns[own[k]], appendix.rows[place.index].cells[own[k]],
                                                HeadingForm::Shown);
                break;
            }
            case ResultGrid::Part::None:
                break;
            }
        }
        if (std::any_of(fields.begin(), fields.end(), [](const std::string& f) { return !f.empty(); }))
            AppendLine(out, fields, separator, encode);
    }
    return out;
}

} // namespace

int ShownDecimals(const ResultColumn& column)
{
    if (column.kind == ColumnKind::Whole)
        return 0;
    if (column.pattern.empty())
        return 10;
    return PatternDecimals(column.pattern);
}

std::string ShownValue(const ResultColumn& column, const ResultValue& value, const ShownForm& form)
{
    if (const double* number = std::get_if<double>(&value))
        return Figure(column, *number, form);
    if (const CalendarDate* date = std::get_if<CalendarDate>(&value))
        return FormatDate(*date, form.datePattern);
    if (const std::string* text = std::get_if<std::string>(&value))
        return *text;
    return {};
}

std::string ShownTotal(const ResultColumn& column, const ResultTotal& total, const ShownForm& form)
{
    if (total.rule == TotalRule::None || !total.shown)
        return {};
    const std::string figure = FormatNumber(total.value, column.totalPattern.empty() ? column.pattern : column.totalPattern);
    return column.totalCurrency ? form.currency + figure : figure;
}

std::string PlainShown(const ResultColumn& column, double value)
{
    switch (column.kind) {
    case ColumnKind::Money:
        return FormatNumber(value, "0.00");
    case ColumnKind::Whole:
        return FormatNumber(value, "0");
    default:
        return UpToDecimals(PercentNumber(column, value), ShownDecimals(column));
    }
}

std::string PlainReport(const ResultColumn& column, double value)
{
    const int decimals = column.plainDecimals;
    if (decimals == EveryDigit)
        return EveryDigitText(PercentNumber(column, value));
    switch (column.kind) {
    case ColumnKind::Money:
        return FormatNumber(value, "0." + std::string(static_cast<std::size_t>(decimals == KindDecimals ? 2 : decimals), '0'));
    case ColumnKind::Whole:
        return FormatNumber(value, "0");
    default:
        return UpToDecimals(PercentNumber(column, value), decimals == KindDecimals ? 4 : decimals);
    }
}

ResultGrid::ResultGrid(const ResultTable* table) : table_(table)
{
    if (!table)
        return;
    if (table->gridColumns.empty())
        for (std::size_t c = 0; c < table->columns.size(); ++c)
            gridColumns_.push_back({static_cast<int>(c)});
    else
        gridColumns_ = table->gridColumns;
    rows_ = static_cast<int>(table->rows.size());
    if (table->totals) {
        totalsRow_ = rows_ + table->totals->gapRows + 1;
        rows_ = totalsRow_;
    }
    for (const ResultTable& appendix : table->appendices) {
        const int title = rows_ + appendix.gapRows + 1;
        appendixTitleRows_.push_back(title);
        rows_ = title + appendix.gapRows + static_cast<int>(appendix.rows.size());
    }
}

std::string ResultGrid::heading(int g) const
{
    if (!table_ || g < 0 || g >= columns() || gridColumns_[g].empty())
        return {};
    const ResultColumn& first = table_->columns[gridColumns_[g].front()];
    return first.gridHeading.empty() ? first.heading : first.gridHeading;
}

bool ResultGrid::centred(int g) const
{
    if (!table_ || g < 0 || g >= columns() || gridColumns_[g].empty())
        return false;
    return table_->columns[gridColumns_[g].front()].centred;
}

const std::vector<int>& ResultGrid::columnsIn(int g) const
{
    return g >= 0 && g < columns() ? gridColumns_[g] : NoColumns;
}

ResultGrid::Place ResultGrid::place(int gridRow) const
{
    if (!table_ || gridRow < 1)
        return {};
    if (gridRow <= static_cast<int>(table_->rows.size()))
        return {Part::Row, gridRow - 1, 0};
    if (table_->totals && gridRow == totalsRow_)
        return {Part::Totals, 0, 0};
    for (std::size_t a = 0; a < appendixTitleRows_.size(); ++a) {
        const int title = appendixTitleRows_[a];
        if (gridRow == title)
            return {Part::AppendixTitle, 0, static_cast<int>(a)};
        const int index = gridRow - title - table_->appendices[a].gapRows - 1;
        if (index >= 0 && index < static_cast<int>(table_->appendices[a].rows.size()))
            return {Part::AppendixRow, index, static_cast<int>(a)};
    }
    return {};
}

std::string ResultGrid::text(int gridRow, int g, const ShownForm& form) const
{
    const Place at = place(gridRow);
    if (at.part == Part::None || g < 0 || g >= columns())
        return {};
    const std::vector<int>& parts = gridColumns_[g];
    switch (at.part) {
    case Part::Row: {
        const ResultRow& row = table_->rows[at.index];
        if (parts.size() == 1)
            return ShownValue(table_->columns[parts.front()], row.cells[parts.front()], form);
        // Side by side, an empty part keeps its width in blanks.
        std::string text;
        for (int c : parts) {
            const ResultColumn& column = table_->columns[c];
            text += std::holds_alternative<std::monostate>(row.cells[c])
                        ? std::string(static_cast<std::size_t>(column.width), ' ')
                        : ShownValue(column, row.cells[c], form);
        }
        return text;
    }
    case Part::Totals: {
        if (g == 0)
            return table_->totals->label;
        std::string text;
        for (int c : parts)
            text += ShownTotal(table_->columns[c], table_->totals->cells[c], form);
        return text;
    }
    case Part::AppendixTitle: {
        const ResultTable& appendix = table_->appendices[at.appendix];
        return g < static_cast<int>(appendix.titleCells.size()) ? appendix.titleCells[g] : std::string();
    }
    case Part::AppendixRow: {
        const ResultTable& appendix = table_->appendices[at.appendix];
        if (g >= static_cast<int>(appendix.gridColumns.size()))
            return {};
        std::string text;
        for (int c : appendix.gridColumns[g])
            text += ShownValue(appendix.columns[c], appendix.rows[at.index].cells[c], form);
        return text;
    }
    case Part::None:
        break;
    }
    return {};
}

std::vector<int> ExportColumns(const ResultTable& table, HeadingForm form)
{
    std::vector<int> out;
    if (form == HeadingForm::Report) {
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            out.push_back(static_cast<int>(c));
        return out;
    }
    const ResultGrid grid(&table);
    for (int g = 0; g < grid.columns(); ++g)
        for (int c : grid.columnsIn(g))
            out.push_back(c);
    return out;
}

std::string ExportHeading(const ResultColumn& column, HeadingForm form)
{
    return form == HeadingForm::Report ? column.name : Simplified(column.heading);
}

std::string TableCsv(const ResultTable& table, HeadingForm form)
{
    if (form == HeadingForm::Shown) {
        const ResultGrid grid(&table);
        return GridText(grid, 1, grid.rows(), 0, grid.columns() - 1, ',', &EncodeCsv);
    }
    std::string out;
    out.reserve(64 * (table.rows.size() + 2));
    std::vector<std::string> fields;
    for (const ResultColumn& column : table.columns)
        fields.push_back(column.name);
    AppendLine(out, fields, ',', &EncodeCsv);
    for (const ResultRow& row : table.rows) {
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            fields[c] = c < row.cells.size() ? PlainValue(table.columns[c], row.cells[c], form) : std::string();
        if (!row.name.empty() && !fields.empty() && fields[0].empty())
            fields[0] = row.name;
        AppendLine(out, fields, ',', &EncodeCsv);
    }
    if (table.totals && table.totals->inReportCsv) {
        for (std::size_t c = 0; c < table.columns.size(); ++c)
            fields[c] = c < table.totals->cells.size() ? PlainTotal(table.columns[c], table.totals->cells[c], form)
                                                        : std::string();
        if (!fields.empty())
            fields[0] = table.totals->name;
        AppendLine(out, fields, ',', &EncodeCsv);
    }
    return out;
}

std::string GridTabText(const ResultGrid& grid, int firstRow, int lastRow, int firstColumn, int lastColumn)
{
    return GridText(grid, firstRow, lastRow, firstColumn, lastColumn, '\t', &EncodeTab);
}

std::string GridTabText(const ResultGrid& grid)
{
    return GridTabText(grid, 1, grid.rows(), 0, grid.columns() - 1);
}

} // namespace kestrova
