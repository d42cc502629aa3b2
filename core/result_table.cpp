// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/result_table.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/number_format.h"

namespace kestrova {

// Holds a calculated table and turns it into text for a grid, CSV or tab-separated copying. Cells
// lie row after row in one vector, width_ cells to a row, while texts sit in a separate vector
// that cells refer to by index. ResultGrid lays a table out as numbered rows: its data, then
// totals, then appendices, each after a gap. The Shown exports walk that grid, whereas the Report
// CSV reads the table's own columns directly. Both end in the same formatting and line-building
// helpers.
int ResultTable::column(std::string_view wanted) const
{
    for (std::size_t index = 0; index < columns.size(); ++index)
        if (columns[index].name == wanted)
            return static_cast<int>(index);
    return -1;
}

const ResultTable::Cell* ResultTable::at(int row, int column) const
{
    // The check uses the stored width, so a column declared after the last row was added has no
    // cell yet and reads as empty.
    if (row < 0 || row >= rows_ || column < 0 || static_cast<std::size_t>(column) >= width_)
        return nullptr;
    return &cells_[static_cast<std::size_t>(row) * width_ + static_cast<std::size_t>(column)];
}

std::optional<double> ResultTable::number(int row, int column) const
{
    const Cell* cell = at(row, column);
    if (!cell || cell->holds != Cell::Holds::Number)
        return std::nullopt;
    return cell->number;
}

bool ResultTable::empty(int row, int column) const
{
    const Cell* cell = at(row, column);
    return !cell || cell->holds == Cell::Holds::Nothing;
}

ResultValue ResultTable::value(int row, int column) const
{
    const Cell* cell = at(row, column);
    if (!cell)
        return {};
    switch (cell->holds) {
    case Cell::Holds::Number:
        return cell->number;
    case Cell::Holds::Date:
        // The year is kept in the number and the month and day share extra, month in the upper 16
        // bits: 15 March is 3 x 65536 + 15 = 196623.
        return CalendarDate{static_cast<int>(cell->number), static_cast<std::int16_t>(cell->extra >> 16),
                            static_cast<std::int16_t>(cell->extra & 0xFFFF)};
    case Cell::Holds::Text:
        return texts_[cell->extra];
    case Cell::Holds::Nothing:
        break;
    }
    return {};
}

const std::string& ResultTable::rowName(int row) const
{
    // The result is a reference, so a row without a name needs a string that outlives the call.
    static const std::string none;
    for (const auto& [at, name] : names_)
        if (at == row)
            return name;
    return none;
}

void ResultTable::reserveRows(int rows)
{
    // The room is worked out from the declared columns, so they must be in place before this call
    // for it to help.
    cells_.reserve(static_cast<std::size_t>(std::max(rows, 0)) * columns.size());
}

void ResultTable::fitColumns()
{
    const std::size_t width = columns.size();
    // While there are no rows the width simply follows the columns, up or down. Once rows exist it
    // can grow but not shrink, because the stored cells depend on it.
    if (rows_ == 0)
        width_ = width;
    if (width <= width_)
        return;
    // A column added after the first rows: they get an empty cell in it.
    std::vector<Cell> wider(static_cast<std::size_t>(rows_) * width);
    // Rows must be copied one by one because each starts at a new offset: going from 2 to 3
    // columns, row 1 moves from index 2 to index 3.
    for (std::size_t row = 0; row < static_cast<std::size_t>(rows_); ++row)
        std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(row * width_), width_,
                    wider.begin() + static_cast<std::ptrdiff_t>(row * width));
    cells_ = std::move(wider);
    width_ = width;
}

int ResultTable::addEmptyRow()
{
    // The width must be settled before the cells grow, or the new row would have a different
    // length from the one used to find it.
    fitColumns();
    cells_.resize(cells_.size() + width_);
    return rows_++;
}

void ResultTable::set(int row, int column, const ResultValue& value)
{
    // A position outside the table is ignored. The column is checked against the declared columns,
    // not the stored width, because fitColumns then makes room for a new one.
    if (row < 0 || row >= rows_ || column < 0 || static_cast<std::size_t>(column) >= columns.size())
        return;
    fitColumns();
    Cell& cell = cells_[static_cast<std::size_t>(row) * width_ + static_cast<std::size_t>(column)];
    if (const std::string* text = std::get_if<std::string>(&value)) {
        // A text written over a text takes its place in the texts.
        if (cell.holds == Cell::Holds::Text) {
            texts_[cell.extra] = *text;
        } else {
            // The index is taken before the text is appended, so it points at the new entry.
            cell.extra = static_cast<std::uint32_t>(texts_.size());
            texts_.push_back(*text);
        }
        cell.holds = Cell::Holds::Text;
        cell.number = 0;
        return;
    }
    // Resetting first means that a value which is neither number nor date leaves the cell empty. A
    // text it held before stays in texts_, so the indices kept by other cells remain valid.
    cell = {};
    if (const double* number = std::get_if<double>(&value)) {
        cell.holds = Cell::Holds::Number;
        cell.number = *number;
    } else if (const CalendarDate* date = std::get_if<CalendarDate>(&value)) {
        cell.holds = Cell::Holds::Date;
        cell.number = date->year;
        // Going through 16 unsigned bits keeps a negative day from spreading its sign bits over
        // the month.
        cell.extra = static_cast<std::uint32_t>(static_cast<std::uint16_t>(date->month)) << 16 |
                     static_cast<std::uint16_t>(date->day);
    }
}

void ResultTable::addRow(const std::vector<ResultValue>& cells, std::string name)
{
    const int row = addEmptyRow();
    // Surplus values are dropped, and columns without a value keep the empty cell they got from
    // addEmptyRow.
    for (std::size_t index = 0; index < cells.size() && index < width_; ++index)
        set(row, static_cast<int>(index), cells[index]);
    if (!name.empty())
        names_.emplace_back(row, std::move(name));
}

std::optional<double> NumberOf(const ResultValue& value)
{
    if (const double* number = std::get_if<double>(&value))
        return *number;
    return std::nullopt;
}

namespace {

// Counts the digit places straight after the first point and stops at any other character: "0.00"
// gives 2 and "0.0#%" also gives 2.
int PatternDecimals(std::string_view pattern)
{
    const std::size_t point = pattern.find('.');
    if (point == std::string_view::npos)
        return 0;
    int decimals = 0;
    for (std::size_t at = point + 1; at < pattern.size() && (pattern[at] == '#' || pattern[at] == '0'); ++at)
        ++decimals;
    return decimals;
}

double PercentNumber(const ResultColumn& column, double value)
{
    // A percent column may store fractions of one; 0.0525 then becomes 5.25, while other values
    // pass unchanged.
    return column.kind == ColumnKind::Percent && column.percentOfOne ? value * 100.0 : value;
}

// At most `decimals` decimals, no trailing zeros and no point without decimals after it.
std::string UpToDecimals(double value, int decimals)
{
    // With 2 decimals the pattern is "0.##". With none it is "0.", which is why a point left at
    // the end is removed below.
    std::string text = FormatNumber(value, "0." + std::string(static_cast<std::size_t>(decimals), '#'));
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

// The shortest decimal that reads back as the same double, without exponent.
std::string EveryDigitText(double value)
{
    // Infinity and NaN have no decimal form and become an empty field.
    if (!std::isfinite(value))
        return {};
    // Fixed notation of a double needs at most 309 digits before the point, or somewhat over 320
    // characters for the tiniest fractions, so the conversion fits and its error code need not be
    // read.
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
    // The currency sign goes on before the figure is justified, so it counts towards the column
    // width; prefix and suffix are added outside that width.
    if (column.currency)
        figure = form.currency + figure;
    return column.prefix + RightJustifyFigure(figure, column.width) + column.suffix;
}

std::string Simplified(std::string_view text)
{
    std::string out;
    bool blank = false;
    for (char character : text) {
        if (character == ' ' || character == '\n' || character == '\t' || character == '\r') {
            // A run of white space is only noted here and written as one blank before the next
            // character. Leading and trailing runs therefore vanish: " Interest \n paid " becomes
            // "Interest paid".
            blank = !out.empty();
            continue;
        }
        if (blank)
            out += ' ';
        blank = false;
        out += character;
    }
    return out;
}

bool NeedsQuotes(std::string_view text)
{
    // Besides the characters that would break up a CSV line, a blank at either end calls for
    // quotes, so that readers which trim bare fields keep it.
    return text.find_first_of(",\"\r\n") != std::string_view::npos ||
           (!text.empty() && (text.front() == ' ' || text.back() == ' '));
}

std::string CsvField(const std::string& text)
{
    if (!NeedsQuotes(text))
        return text;
    std::string out = "\"";
    for (char character : text) {
        // Inside quotes a quote is written twice: a"b becomes "a""b".
        if (character == '"')
            out += '"';
        out += character;
    }
    return out + '"';
}

std::string TabField(std::string text)
{
    // Tab-separated text is written without quoting, so a tab or line break inside a field would
    // split it; each becomes a blank.
    std::replace_if(
        text.begin(), text.end(),
        [](char character) { return character == '\t' || character == '\n' || character == '\r'; }, ' ');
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
    // The rule alone decides here, whereas ShownTotal also leaves out a total whose `shown` is
    // false.
    if (total.rule == TotalRule::None)
        return {};
    return form == HeadingForm::Shown ? PlainShown(column, total.value) : PlainReport(column, total.value);
}

// Gives columnsIn something lasting to refer to when the grid column is out of range.
const std::vector<int> NoColumns;

using Encode = std::string (*)(std::string);

std::string EncodeCsv(std::string text) { return CsvField(text); }
std::string EncodeTab(std::string text) { return TabField(std::move(text)); }

void AppendLine(std::string& out, const std::vector<std::string>& fields, char separator, Encode encode)
{
    for (std::size_t index = 0; index < fields.size(); ++index) {
        if (index)
            out += separator;
        out += encode(fields[index]);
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
    // Limits are inclusive, with columns counted from 0 and rows from 1. Cutting them to the grid
    // lets a caller pass a wider range, and a reversed one just runs no loop.
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, grid.columns() - 1);
    firstRow = std::max(firstRow, 1);
    lastRow = std::min(lastRow, grid.rows());
    // Each grid column's place among the fields.
    std::vector<int> firstField;
    std::vector<std::string> headings;
    for (int gridColumn = firstColumn; gridColumn <= lastColumn; ++gridColumn) {
        // A grid column can hold several table columns, each with a field of its own. Grid columns
        // of 1, 2 and 1 parts start at fields 0, 1 and 3.
        firstField.push_back(static_cast<int>(headings.size()));
        for (int column : grid.columnsIn(gridColumn))
            headings.push_back(ExportHeading(table->columns[column], HeadingForm::Shown));
    }
    // The headings are written even when no row follows.
    AppendLine(out, headings, separator, encode);
    for (int gridRow = firstRow; gridRow <= lastRow; ++gridRow) {
        std::vector<std::string> fields(headings.size());
        const ResultGrid::Place place = grid.place(gridRow);
        for (int gridColumn = firstColumn; gridColumn <= lastColumn; ++gridColumn) {
            const std::vector<int>& parts = grid.columnsIn(gridColumn);
            const int at = firstField[gridColumn - firstColumn];
            switch (place.part) {
            case ResultGrid::Part::Row:
                for (std::size_t part = 0; part < parts.size(); ++part)
                    fields[at + part] =
                        PlainValue(table->columns[parts[part]], table->value(place.index, parts[part]),
                                   HeadingForm::Shown);
                break;
            case ResultGrid::Part::Totals:
                for (std::size_t part = 0; part < parts.size(); ++part)
                    fields[at + part] = PlainTotal(table->columns[parts[part]],
                                                   table->totals->cells[parts[part]], HeadingForm::Shown);
                // The label replaces a total already placed in the first field. This is tied to
                // grid column 0, so a selection starting further right carries no label.
                if (gridColumn == 0 && !parts.empty())
                    fields[at] = TrimmedText(table->totals->label);
                break;
            case ResultGrid::Part::AppendixTitle: {
                const ResultTable& appendix = table->appendices[place.appendix];
                // A title cell belongs to a whole grid column and goes into the first of its
                // fields.
                if (gridColumn < static_cast<int>(appendix.titleCells.size()) && !parts.empty())
                    fields[at] = TrimmedText(appendix.titleCells[gridColumn]);
                break;
            }
            case ResultGrid::Part::AppendixRow: {
                const ResultTable& appendix = table->appendices[place.appendix];
                if (gridColumn >= static_cast<int>(appendix.gridColumns.size()))
                    break;
                const std::vector<int>& own = appendix.gridColumns[gridColumn];
                // An appendix has its own columns, laid out under the main table's. Parts beyond
                // those of the main grid column are dropped, as they would run into the next
                // column's fields.
                for (std::size_t part = 0; part < own.size() && part < parts.size(); ++part)
                    fields[at + part] =
                        PlainValue(appendix.columns[own[part]], appendix.value(place.index, own[part]),
                                   HeadingForm::Shown);
                break;
            }
            case ResultGrid::Part::None:
                break;
            }
        }
        // Gap rows and rows with nothing in the selected columns leave no line, so the output can
        // have fewer lines than the selection has rows.
        if (std::any_of(fields.begin(), fields.end(),
                        [](const std::string& field) { return !field.empty(); }))
            AppendLine(out, fields, separator, encode);
    }
    return out;
}

} // namespace

int ShownDecimals(const ResultColumn& column)
{
    if (column.kind == ColumnKind::Whole)
        return 0;
    // Without a pattern nothing fixes the decimals, so PlainShown may use up to ten, less any
    // trailing zeros.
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
    // A total without a pattern of its own borrows the column's. Unlike Figure, this adds no
    // padding, prefix or suffix.
    const std::string figure = FormatNumber(total.value, column.totalPattern.empty() ? column.pattern : column.totalPattern);
    return column.totalCurrency ? form.currency + figure : figure;
}

// Writes a number for export at the precision of the screen, without currency sign or padding.
// Money gets two decimals whatever the column's pattern says.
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
    // This comes before the kind is looked at, so even a Money or Whole column gives its full
    // value when EveryDigit is set.
    if (decimals == EveryDigit)
        return EveryDigitText(PercentNumber(column, value));
    switch (column.kind) {
    case ColumnKind::Money:
        // Money keeps trailing zeros, with 2 decimals unless the column sets its own number; the
        // default case below drops them and allows 4 unless told otherwise.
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
    // Without a layout, each table column becomes a grid column of its own.
    if (table->gridColumns.empty())
        for (std::size_t column = 0; column < table->columns.size(); ++column)
            gridColumns_.push_back({static_cast<int>(column)});
    else
        gridColumns_ = table->gridColumns;
    rows_ = table->rowCount();
    if (table->totals) {
        // Grid rows count from 1: with 10 data rows and a gap of 1, the totals stand in row 12.
        totalsRow_ = rows_ + table->totals->gapRows + 1;
        rows_ = totalsRow_;
    }
    for (const ResultTable& appendix : table->appendices) {
        const int title = rows_ + appendix.gapRows + 1;
        appendixTitleRows_.push_back(title);
        // The gap is used twice, before the title and between title and rows. After a last row of
        // 12, an appendix with gap 1 and 3 rows has its title in row 14 and its rows in 16 to 18.
        // place() must use the same sums.
        rows_ = title + appendix.gapRows + appendix.rowCount();
    }
}

std::string ResultGrid::heading(int gridColumn) const
{
    if (!table_ || gridColumn < 0 || gridColumn >= columns() || gridColumns_[gridColumn].empty())
        return {};
    // The first table column speaks for the whole grid column, here for the heading and in
    // centred() for the alignment.
    const ResultColumn& first = table_->columns[gridColumns_[gridColumn].front()];
    return first.gridHeading.empty() ? first.heading : first.gridHeading;
}

bool ResultGrid::centred(int gridColumn) const
{
    if (!table_ || gridColumn < 0 || gridColumn >= columns() || gridColumns_[gridColumn].empty())
        return false;
    return table_->columns[gridColumns_[gridColumn].front()].centred;
}

const std::vector<int>& ResultGrid::columnsIn(int gridColumn) const
{
    return gridColumn >= 0 && gridColumn < columns() ? gridColumns_[gridColumn] : NoColumns;
}

// Turns a grid row into the part it shows and the index within it, the reverse of the layout made
// in the constructor. Gap rows and rows outside the grid give the default Place.
ResultGrid::Place ResultGrid::place(int gridRow) const
{
    if (!table_ || gridRow < 1)
        return {};
    if (gridRow <= table_->rowCount())
        return {Part::Row, gridRow - 1, 0};
    if (table_->totals && gridRow == totalsRow_)
        return {Part::Totals, 0, 0};
    for (std::size_t appendix = 0; appendix < appendixTitleRows_.size(); ++appendix) {
        const int title = appendixTitleRows_[appendix];
        if (gridRow == title)
            return {Part::AppendixTitle, 0, static_cast<int>(appendix)};
        // With a title in row 14 and a gap of 1, row 16 gives index 0. Row 15 gives -1, which
        // matches nothing, and a row past this appendix goes on to the next one.
        const int index = gridRow - title - table_->appendices[appendix].gapRows - 1;
        if (index >= 0 && index < table_->appendices[appendix].rowCount())
            return {Part::AppendixRow, index, static_cast<int>(appendix)};
    }
    return {};
}

std::string ResultGrid::text(int gridRow, int gridColumn, const ShownForm& form) const
{
    const Place at = place(gridRow);
    if (at.part == Part::None || gridColumn < 0 || gridColumn >= columns())
        return {};
    const std::vector<int>& parts = gridColumns_[gridColumn];
    switch (at.part) {
    case Part::Row: {
        // A lone empty cell gives an empty text; the padding below matters only where parts must
        // line up next to each other.
        if (parts.size() == 1)
            return ShownValue(table_->columns[parts.front()], table_->value(at.index, parts.front()), form);
        // Side by side, an empty part keeps its width in blanks.
        std::string text;
        for (int part : parts) {
            const ResultColumn& column = table_->columns[part];
            text += table_->empty(at.index, part) ? std::string(static_cast<std::size_t>(column.width), ' ')
                                                  : ShownValue(column, table_->value(at.index, part), form);
        }
        return text;
    }
    case Part::Totals: {
        // The first grid column shows the label in place of any total it has.
        if (gridColumn == 0)
            return table_->totals->label;
        std::string text;
        for (int part : parts)
            text += ShownTotal(table_->columns[part], table_->totals->cells[part], form);
        return text;
    }
    case Part::AppendixTitle: {
        const ResultTable& appendix = table_->appendices[at.appendix];
        return gridColumn < static_cast<int>(appendix.titleCells.size()) ? appendix.titleCells[gridColumn]
                                                                         : std::string();
    }
    case Part::AppendixRow: {
        const ResultTable& appendix = table_->appendices[at.appendix];
        // An appendix may have fewer grid columns than the main table; the rest stay blank.
        if (gridColumn >= static_cast<int>(appendix.gridColumns.size()))
            return {};
        std::string text;
        for (int part : appendix.gridColumns[gridColumn])
            text += ShownValue(appendix.columns[part], appendix.value(at.index, part), form);
        return text;
    }
    case Part::None:
        break;
    }
    return {};
}

// Lists the table columns in the order the chosen form exports them. Report takes every column in
// table order, while Shown follows the grid, so a column that no grid column holds is left out.
std::vector<int> ExportColumns(const ResultTable& table, HeadingForm form)
{
    std::vector<int> out;
    if (form == HeadingForm::Report) {
        for (std::size_t column = 0; column < table.columns.size(); ++column)
            out.push_back(static_cast<int>(column));
        return out;
    }
    const ResultGrid grid(&table);
    for (int gridColumn = 0; gridColumn < grid.columns(); ++gridColumn)
        for (int column : grid.columnsIn(gridColumn))
            out.push_back(column);
    return out;
}

std::string ExportHeading(const ResultColumn& column, HeadingForm form)
{
    // Report uses the column's name as it stands; a shown heading may contain line breaks, which
    // Simplified turns into single blanks.
    return form == HeadingForm::Report ? column.name : Simplified(column.heading);
}

std::string TableCsv(const ResultTable& table, HeadingForm form)
{
    if (form == HeadingForm::Shown) {
        const ResultGrid grid(&table);
        return GridText(grid, 1, grid.rows(), 0, grid.columns() - 1, ',', &EncodeCsv);
    }
    std::string out;
    out.reserve(64 * static_cast<std::size_t>(table.rowCount() + 2));
    std::vector<std::string> fields;
    for (const ResultColumn& column : table.columns)
        fields.push_back(column.name);
    AppendLine(out, fields, ',', &EncodeCsv);
    // Each row gets a line here, even an empty one, so line positions match row numbers, unlike in
    // the Shown form.
    for (int row = 0; row < table.rowCount(); ++row) {
        for (std::size_t column = 0; column < table.columns.size(); ++column)
            fields[column] =
                PlainValue(table.columns[column], table.value(row, static_cast<int>(column)), form);
        // A row's name stands in only when its first cell came out empty; a value there takes
        // precedence.
        if (!fields.empty() && fields[0].empty() && !table.rowName(row).empty())
            fields[0] = table.rowName(row);
        AppendLine(out, fields, ',', &EncodeCsv);
    }
    if (table.totals && table.totals->inReportCsv) {
        // The totals may cover fewer cells than there are columns, and the remaining fields are
        // then emptied. Without this they would still hold the last row's values, as `fields` is
        // reused.
        for (std::size_t column = 0; column < table.columns.size(); ++column)
            fields[column] = column < table.totals->cells.size()
                                 ? PlainTotal(table.columns[column], table.totals->cells[column], form)
                                 : std::string();
        // The name of the totals takes the first field, replacing any total of that column.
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
    // Covers the whole grid: rows from 1 to the last, columns from 0 to the last.
    return GridTabText(grid, 1, grid.rows(), 0, grid.columns() - 1);
}

} // namespace kestrova
