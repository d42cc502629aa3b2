// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A results table taken out of Kestrova: cells with their kinds, written as CSV or as
// tab-separated text for the clipboard. Errors: none; every table gives a text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar.h"

namespace kestrova {

struct LoanInputs;
struct AmortSchedule;

enum class CellKind { Empty, Text, Whole, Money, Decimal, Percent, Date };

struct ExportCell {
    CellKind kind = CellKind::Empty;
    double number = 0;   // Whole, Money, Decimal; Percent as a percent number (6.125 is 6.125 %)
    CalendarDate date;   // Date
    std::string text;    // Text
    // Set on a totals cell that equals the sum of its column's cells above it.
    bool sumOfColumn = false;

    static ExportCell Of(CellKind kind, double number);
    static ExportCell OfText(std::string text);
    static ExportCell OfDate(const CalendarDate& date);
    bool isNumber() const;
    bool operator==(const ExportCell&) const = default;
};

// One line of a spreadsheet's inputs sheet: a label, a value, and optionally a formula beside it.
struct ExportInput {
    std::string label;
    ExportCell value;
    std::string formula; // a spreadsheet formula ("=PMT(...)") shown beside the value; may be empty
    CellKind formulaKind = CellKind::Money;
};

struct ExportTable {
    std::string title;      // the sheet name and the suggested file name
    std::string currency = "$";
    std::vector<std::string> headings;
    std::vector<std::vector<ExportCell>> rows; // every row as wide as the headings
    int totalsRow = -1;                        // index into rows; -1 when there is none
    std::vector<ExportInput> inputs;           // a second sheet "Inputs" when not empty

    bool operator==(const ExportTable&) const = default;
};

// A cell as a grid shows it: blanks trimmed; `currency` followed by a number is money; a number
// followed by "%" a percent; a number with two decimals money, whole a whole number, other
// decimals a decimal (thousands grouped with commas or not); a date in `datePattern` or ISO
// form a date; anything else text.
ExportCell ReadShownCell(std::string_view text, std::string_view currency, std::string_view datePattern);

// A table read back from the CSV that TableCsv or the report tool writes: the heading line, then
// each line's cells read with ReadShownCell (headings naming a rate, an increase or inflation
// make percents); a line starting with "total" is the totals row, its sums marked.
ExportTable TableFromCsv(std::string_view csv, std::string currency);

// Marks the totals row's number cells that equal the sum of the column above them (within the
// rounding of its shown cents), so a spreadsheet gets a live sum there and a plain number elsewhere.
void MarkColumnSums(ExportTable& table);

// CSV, UTF-8: the heading line, then one line per row; money as "100000.00", percents and
// decimals in plain decimals without exponent, dates YYYY-MM-DD; fields with a comma, quote
// or line break quoted. Lines end with "\n".
std::string TableCsv(const ExportTable& table);

// Tab-separated text of rows first..last and columns firstColumn..lastColumn (inclusive, clamped
// to the table), a heading line first, numbers and dates as in CSV; tabs and line breaks
// inside texts become blanks.
std::string TableTabText(const ExportTable& table, int firstRow, int lastRow, int firstColumn, int lastColumn);
std::string TableTabText(const ExportTable& table);

// A plain decimal for CSV and the clipboard: money "0.00", others up to 10 places.
std::string PlainNumber(const ExportCell& cell);

// The mortgage or loan inputs of a computed schedule as an inputs sheet, with the payment
// recomputed beside the program's own by a live PMT formula.
std::vector<ExportInput> LoanExportInputs(const LoanInputs& inputs, const AmortSchedule& schedule);

} // namespace kestrova
