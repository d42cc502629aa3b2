// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One computation's results as a typed table: named columns, each with its kind and display
// pattern, the values at the precision the tool computed them, and a totals row that says how
// each total is formed. The results grids, the clipboard, CSV, spreadsheets and charts all read
// it; nothing reads shown text back. Errors: none; every table gives a text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/calendar.h"

namespace kestrova {

enum class ColumnKind { Money, Percent, Whole, Decimal, Date, Text };

// How many decimals the report tool's CSV writes: every digit the value holds, or the kind's own
// (money in cents, other figures with at most four).
inline constexpr int EveryDigit = -1;
inline constexpr int KindDecimals = -2;

struct ResultColumn {
    std::string name;    // the column's key and its heading in the report tool's CSV ("invested")
    // As the grid and the screens' exports head it; its runs of blanks are where it wraps.
    std::string heading;
    // The grid's heading where the column is the first of several shown in one grid column.
    std::string gridHeading;
    ColumnKind kind = ColumnKind::Money;
    // FormatNumber's pattern of the grid's figures; empty writes numbers as NumberToText does.
    // A pattern ending in "%" takes fractions (`percentOfOne`).
    std::string pattern;
    int width = 0;             // figures right-justified in so many characters; wider ones stay whole
    std::string prefix;        // written before each shown figure ("Year  ")
    std::string suffix;        // written after it ("%")
    bool currency = false;     // the currency symbol before each shown figure
    bool percentOfOne = false; // Percent: 0.06125 is 6.125 %; else the value is the percent (6.125)
    // The report tool's CSV: money with so many decimals, other figures with at most so many.
    int plainDecimals = KindDecimals;
    bool centred = false;      // grid alignment; figures are right-aligned otherwise
    std::string totalPattern;  // the pattern of its shown total (empty: `pattern`)
    bool totalCurrency = true; // the currency symbol before its shown total
};

// An empty cell, a number, a date or a text.
using ResultValue = std::variant<std::monostate, double, CalendarDate, std::string>;

enum class TotalRule {
    None,       // no total
    Sum,        // the sum of its column's rows
    Own,        // a figure of its own (the value at the end, a running total's last figure)
    Difference, // this row's total of `minuend` less its total of `subtrahend`
};

struct ResultTotal {
    TotalRule rule = TotalRule::None;
    double value = 0;  // as the tool computed it, whatever the rule
    int minuend = -1;  // Difference: column indexes
    int subtrahend = -1;
    bool shown = true; // the grid shows it; the exports write every total
};

inline ResultTotal SumTotal(double value) { return {.rule = TotalRule::Sum, .value = value}; }
inline ResultTotal OwnTotal(double value) { return {.rule = TotalRule::Own, .value = value}; }
inline ResultTotal DifferenceTotal(double value, int minuend, int subtrahend)
{
    return {.rule = TotalRule::Difference, .value = value, .minuend = minuend, .subtrahend = subtrahend};
}

struct ResultTotals {
    std::string label = "Total:"; // in the grid's first column
    std::string name = "total";   // in the first cell of the report tool's CSV
    std::vector<ResultTotal> cells; // one per column
    int gapRows = 1;                // empty grid rows before it
    bool inReportCsv = true;        // the schedules' CSV has always ended with their last payment
};

// A label, a value and optionally a formula beside it: one line of a spreadsheet's inputs sheet.
struct SheetInput {
    std::string label;
    ColumnKind kind = ColumnKind::Money;
    ResultValue value;
    std::string formula;             // a spreadsheet formula ("=PMT(...)") shown beside the value
    ColumnKind formulaKind = ColumnKind::Money;
    int decimals = 2;                // shown decimals of the value and of the formula's result
};

class ResultTable {
public:
    std::string title; // the sheet's name and the suggested file name
    std::vector<ResultColumn> columns;
    std::optional<ResultTotals> totals;
    std::vector<SheetInput> inputs; // a spreadsheet's second sheet "Inputs" when not empty

    // The columns each grid column shows side by side, in order (a payment's number and year in
    // one cell); empty: each column in a grid column of its own. Columns left out are kept for the
    // exports only. An appendix's grid columns are those of the table it is shown in.
    std::vector<std::vector<int>> gridColumns;

    // A table shown in the grid below this one (a schedule's additional payments), its title one
    // cell a grid column.
    std::vector<ResultTable> appendices;
    std::vector<std::string> titleCells;
    int gapRows = 1; // an appendix: empty grid rows before its title, and between it and its rows

    int column(std::string_view name) const; // the index of the column of that name, or -1

    int rowCount() const { return rows_; }
    // A row of one cell a column (those left out are empty). A row that is not one of the table's
    // own (the 401(k) plan's opening balance) has a name, which the report tool's CSV writes in
    // its first cell.
    void addRow(const std::vector<ResultValue>& cells, std::string name = {});
    void reserveRows(int rows);
    // A row of empty cells, to be filled with set(); its index.
    int addEmptyRow();
    void set(int row, int column, const ResultValue& value);
    ResultValue value(int row, int column) const;
    // The number in a cell; nullopt for an empty cell, a text or a date.
    std::optional<double> number(int row, int column) const;
    bool empty(int row, int column) const;
    const std::string& rowName(int row) const;

private:
    // A cell in sixteen bytes, so that a schedule of two thousand payments is one small block.
    struct Cell {
        enum class Holds : std::uint8_t { Nothing, Number, Date, Text };
        double number = 0;
        // A date: its year in `number`, month and day here, 16 bits each. A text: its index.
        std::uint32_t extra = 0;
        Holds holds = Holds::Nothing;
    };
    const Cell* at(int row, int column) const;
    void fitColumns(); // a cell a column in every row
    std::vector<Cell> cells_; // row by row, one a column
    std::size_t width_ = 0;   // the columns of a row as stored
    int rows_ = 0;
    std::vector<std::string> texts_;
    std::vector<std::pair<int, std::string>> names_;
};

// The value of a number cell, nullopt for the other kinds.
std::optional<double> NumberOf(const ResultValue& value);

// The shown forms: what the grid writes in a cell of `column`, its total, and the plain decimal
// of the exports ("1234.50", "6.125", "2024-06-28").
struct ShownForm {
    std::string currency = "$";
    std::string datePattern = "yyyy-MM-dd"; // the grid's dates
};
std::string ShownValue(const ResultColumn& column, const ResultValue& value, const ShownForm& form);
std::string ShownTotal(const ResultColumn& column, const ResultTotal& total, const ShownForm& form);

// The decimals a column shows: those of its pattern, of the percent for a fraction.
int ShownDecimals(const ResultColumn& column);

// The two plain forms of a number: as the grid shows it (money in cents, whole numbers whole,
// other figures to the decimals shown without trailing zeros), and as the report tool's CSV
// writes it (the column's plainDecimals). Percents are written as percents.
std::string PlainShown(const ResultColumn& column, double value);
std::string PlainReport(const ResultColumn& column, double value);

// The results grid of a table: its columns, headings and the text of each cell. Grid row 1 is
// the first row under the headings: the table's rows, then its totals after their gap, then each
// appendix after its gap (title, a gap, its rows).
class ResultGrid {
public:
    explicit ResultGrid(const ResultTable* table = nullptr);

    const ResultTable* table() const { return table_; }
    int columns() const { return static_cast<int>(gridColumns_.size()); }
    // The grid rows the table fills (without the heading row).
    int rows() const { return rows_; }
    std::string heading(int gridColumn) const;
    bool centred(int gridColumn) const;
    // The text of a cell; empty outside the table.
    std::string text(int gridRow, int gridColumn, const ShownForm& form) const;
    // The table columns shown in a grid column, in order.
    const std::vector<int>& columnsIn(int gridColumn) const;

    // Where a grid row falls.
    enum class Part { None, Row, Totals, AppendixTitle, AppendixRow };
    struct Place {
        Part part = Part::None;
        int index = 0;    // the row of the table or of the appendix
        int appendix = 0; // which appendix
    };
    Place place(int gridRow) const;
    int totalsRow() const { return totalsRow_; }

private:
    const ResultTable* table_;
    std::vector<std::vector<int>> gridColumns_;
    int rows_ = 0;
    int totalsRow_ = 0;
    std::vector<int> appendixTitleRows_;
};

// An export's form.
enum class HeadingForm {
    Shown,  // the columns the grid shows under their headings, the "Total:" label, figures as shown
    Report, // every column under its name, "total", figures as the report tool writes them
};

// The columns an export writes, in order.
std::vector<int> ExportColumns(const ResultTable& table, HeadingForm form);
// A column's heading in an export: the name, or the heading with its runs of blanks made one.
std::string ExportHeading(const ResultColumn& column, HeadingForm form);

// CSV, UTF-8, lines ended by "\n": a heading line, then one line per row. The Shown form writes
// the grid's rows that hold something (its totals and appendices in their places) in the columns
// the grid shows; the Report form every row and column, and the totals where `inReportCsv`.
// Fields with a comma, quote, line break or a blank at either end are quoted.
std::string TableCsv(const ResultTable& table, HeadingForm form);

// Tab-separated text in the Shown form, a heading line first, of grid rows firstRow..lastRow and
// grid columns firstColumn..lastColumn (clamped to the grid); tabs and line breaks in texts
// become blanks. Without a range: the whole table.
std::string GridTabText(const ResultGrid& grid, int firstRow, int lastRow, int firstColumn, int lastColumn);
std::string GridTabText(const ResultGrid& grid);

} // namespace kestrova
