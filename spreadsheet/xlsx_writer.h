// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A results table as a spreadsheet (.xlsx). Errors: the reason comes back as text, empty on success.

#include <string>

#include "core/export_table.h"

namespace kestrova {

// Writes `table` to `path` (any file there is replaced): the headings in a frozen first row,
// numbers as numbers in money, percent or plain formats, dates as dates, the totals that sum
// their column as live =SUM formulas, and the inputs, when there are any, on a second sheet
// "Inputs" (label in A, value in B, formula in C). The library's own temporary files go into
// `workFolder` (the system's temporary folder when it is empty).
std::string WriteXlsx(const ExportTable& table, const std::string& path, const std::string& workFolder = {});

// Saves `table` as a spreadsheet at `path` (a file name in bytes) through the safe save: all the
// library writes lies beside the target until the finished file is renamed over it.
std::string SaveXlsxFile(const ExportTable& table, const std::string& path);

// The sheet name made from a title: at most 31 characters, none of []:*?/\ and no leading or
// trailing apostrophe; "Table" when nothing is left.
std::string SheetName(const std::string& title);

} // namespace kestrova
