// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A result table as a spreadsheet (.xlsx): an Office Open XML workbook written here, its parts
// deflated with zlib. Errors: the reason comes back as text, empty on success.

#include <string>

#include "core/result_table.h"

namespace kestrova {

struct XlsxOptions {
    HeadingForm form = HeadingForm::Shown; // the screens' headings, or the report tool's names
    std::string currency = "$";            // the money cells' format
    std::string sheetTitle;                // the sheet's name; empty: the table's title
};

// The workbook's bytes: the headings in a frozen first row; number cells holding the values as
// computed, with every digit they have and a format that shows the decimals the grid shows;
// dates as dates; the totals of a column's sum as live =SUM formulas, a difference of two totals
// as the formula that makes it, other totals as plain numbers; the inputs, when there are any,
// on a second sheet "Inputs" (label in A, value in B, formula in C).
std::string XlsxBytes(const ResultTable& table, const XlsxOptions& options);

// Saves the workbook at `path` (a file name in bytes) through the safe save.
std::string SaveXlsxFile(const ResultTable& table, const XlsxOptions& options, const std::string& path);

// The sheet name made from a title: at most 31 characters, none of []:*?/\ and no leading or
// trailing apostrophe; "Table" when nothing is left.
std::string SheetName(const std::string& title);

// A spreadsheet's number format showing what the column shows: money with the currency symbol,
// percents as percents, each with the column's decimals.
std::string NumberFormat(const ResultColumn& column, const std::string& currency);

} // namespace kestrova
