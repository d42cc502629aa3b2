// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Copy", "Export as CSV..." and "Export as Spreadsheet..." on a results grid: its context menu
// and Ctrl+C. Failed exports show "Cannot save FILE: REASON." and keep the old file.

#include <QString>

#include <functional>
#include <vector>

#include "core/export_table.h"

class QAction;
class QTableView;

namespace kestrova {

class Host;

// A grid's table as it is shown, and which model row each table row came from.
struct GridTable {
    ExportTable table;
    std::vector<int> modelRows;
};

// The grid's table read from what it shows: headings from the header, cells read with
// ReadShownCell, empty rows left out, the last row starting with "Total" taken as the totals row.
GridTable TableFromGrid(const QTableView& grid, const std::string& currency);

// The table a screen gives in place of the grid's shown cells (to add an inputs sheet, say).
// Its modelRows map its rows to the grid's, so a copied selection finds its cells.
using GridTableSource = std::function<GridTable()>;

// Puts the three actions on `grid` (context menu, Ctrl+C). `source` defaults to TableFromGrid
// with the host's currency symbol; the window title names the sheet and suggests the file name.
void AttachGridExports(QTableView* grid, Host& host, GridTableSource source = {});

// Adds a screen's own entry to the grid's context menu, after the three actions and a separator.
void AddGridEntry(QTableView* grid, QAction* entry);

// The clipboard text of the grid's selection, or of its whole table when at most one cell is
// selected: tab-separated with a heading line.
QString GridCopyText(const QTableView& grid, const GridTable& table);

// The two file forms written through SaveFileSafely; an empty text on success, else the reason.
QString SaveTableCsv(const ExportTable& table, const QString& path);
QString SaveTableXlsx(const ExportTable& table, const QString& path);

} // namespace kestrova
