// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Copy", "Export as CSV..." and "Export as Spreadsheet..." on a results grid: its context menu
// and Ctrl+C. Failed exports show "Cannot save FILE: REASON." and keep the old file.

#include <QString>

#include <functional>
#include <vector>

#include <memory>

#include "core/result_table.h"

class QAction;
class QTableView;

namespace kestrova {

class Host;

// The results a grid shows, for its exports: its model's row r is grid row r + 1 of the table's
// ResultGrid. A table without rows exports its headings alone.
using GridTableSource = std::function<std::shared_ptr<const ResultTable>()>;

// Puts the three actions on `grid` (context menu, Ctrl+C); the window title names the sheet and
// suggests the file name.
void AttachGridExports(QTableView* grid, Host& host, GridTableSource source);

// Adds a screen's own entry to the grid's context menu, after the three actions and a separator.
void AddGridEntry(QTableView* grid, QAction* entry);

// The clipboard text of the grid's selection, or of its whole table when at most one cell is
// selected: tab-separated with a heading line.
QString GridCopyText(const QTableView& grid, const ResultTable& table);

// The two file forms written through the safe save; an empty text on success, else the reason.
QString SaveTableCsv(const ResultTable& table, const QString& path);
QString SaveTableXlsx(const ResultTable& table, const std::string& sheetTitle, const std::string& currency,
                      const QString& path);

} // namespace kestrova
