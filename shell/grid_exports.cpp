// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/grid_exports.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QTableView>

#include <algorithm>

#include "shell/app_state.h"
#include "shell/dates.h"
#include "shell/dialogs.h"
#include "shell/file_io.h"
#include "shell/host.h"
#include "shell/paths.h"
#include "shell/program_modules.h"
#include "shell/save_failure.h"
#include "spreadsheet/xlsx_module.h"

namespace kestrova {

namespace {

bool IsRateHeading(const QString& heading)
{
    return heading.contains(u'%') || heading.contains(QStringLiteral("rate"), Qt::CaseInsensitive);
}

// A file name from a window title: letters, digits, blanks, dots and dashes.
QString FileBase(const QString& title)
{
    QString base;
    for (QChar c : title.simplified())
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'.' || c == u'_')
            base += c;
    base = base.trimmed();
    return base.isEmpty() ? QStringLiteral("Table") : base;
}

QString ExportFolder(const QTableView& grid)
{
    const QString last = grid.property("kestrovaExportFolder").toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString working = WorkingFolder();
    return working.isEmpty() ? QDir::homePath() : working;
}

// The save dialog of an export; an empty text after a cancel.
QString ChooseExportFile(QTableView& grid, Host& host, const QString& caption, const QString& filter,
                         const QString& suffix, const QString& base)
{
    QFileDialog dialog(host.frame(), caption, ExportFolder(grid));
    dialog.setObjectName(QStringLiteral("ExportFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(suffix);
    dialog.selectFile(base + u'.' + suffix);
    if (host.dialogs().run(dialog) != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return {};
    QString path = files.front();
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + suffix;
    grid.setProperty("kestrovaExportFolder", QFileInfo(path).absolutePath());
    return path;
}

} // namespace

GridTable TableFromGrid(const QTableView& grid, const std::string& currency)
{
    GridTable out;
    const QAbstractItemModel* model = grid.model();
    if (model == nullptr)
        return out;
    const std::string datePattern = ShortDatePattern().toStdString();
    const int columns = model->columnCount();
    std::vector<bool> rateColumn;
    for (int c = 0; c < columns; ++c) {
        const QString heading = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().simplified();
        rateColumn.push_back(IsRateHeading(heading));
        out.table.headings.push_back(heading.toStdString());
    }
    const QString symbol = QString::fromStdString(currency);
    out.table.currency = currency;
    out.table.title = grid.window()->windowTitle().simplified().toStdString();
    for (int r = 0; r < model->rowCount(); ++r) {
        std::vector<ExportCell> row;
        bool empty = true;
        for (int c = 0; c < columns; ++c) {
            const QString shown = model->data(model->index(r, c), Qt::DisplayRole).toString();
            ExportCell cell = ReadShownCell(shown.toStdString(), currency, datePattern);
            if (cell.kind == CellKind::Money && rateColumn[c] && !shown.trimmed().startsWith(symbol))
                cell.kind = CellKind::Percent;
            empty = empty && cell.kind == CellKind::Empty;
            row.push_back(std::move(cell));
        }
        if (empty)
            continue;
        const auto first = std::find_if(row.begin(), row.end(),
                                        [](const ExportCell& cell) { return cell.kind != CellKind::Empty; });
        if (first->kind == CellKind::Text && first->text.rfind("Total", 0) == 0)
            out.table.totalsRow = static_cast<int>(out.table.rows.size());
        out.table.rows.push_back(std::move(row));
        out.modelRows.push_back(r);
    }
    MarkColumnSums(out.table);
    return out;
}

QString GridCopyText(const QTableView& grid, const GridTable& table)
{
    const QModelIndexList selected = grid.selectionModel() ? grid.selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.size() <= 1)
        return QString::fromStdString(TableTabText(table.table));
    int top = selected.front().row(), bottom = top, left = selected.front().column(), right = left;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    const auto begin = std::lower_bound(table.modelRows.begin(), table.modelRows.end(), top);
    const auto end = std::upper_bound(table.modelRows.begin(), table.modelRows.end(), bottom);
    const int first = static_cast<int>(begin - table.modelRows.begin());
    const int last = static_cast<int>(end - table.modelRows.begin()) - 1;
    return QString::fromStdString(TableTabText(table.table, first, last, left, right));
}

QString SaveTableCsv(const ExportTable& table, const QString& path)
{
    const std::string csv = TableCsv(table);
    return SaveFileSafely(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

QString SaveTableXlsx(const ExportTable& table, const QString& path)
{
    QString why;
    const auto save = reinterpret_cast<SaveXlsxFunction>(LoadProgramModule(XlsxLibraryName, SaveXlsxSymbol, &why));
    if (!save)
        return QStringLiteral("The spreadsheet module could not be loaded (%1)").arg(why);
    std::string reason;
    save(table, FileNameBytes(path).toStdString(), reason);
    return QString::fromStdString(reason);
}

void AttachGridExports(QTableView* grid, Host& host, GridTableSource source)
{
    if (!source) {
        QPointer<QTableView> view(grid);
        source = [view, &host] {
            return view ? TableFromGrid(*view, host.state().CurrencySymbol) : GridTable{};
        };
    }
    auto copy = new QAction(QStringLiteral("Copy"), grid);
    copy->setObjectName(QStringLiteral("GridCopy"));
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetShortcut);
    auto csv = new QAction(QStringLiteral("Export as CSV..."), grid);
    csv->setObjectName(QStringLiteral("GridExportCsv"));
    auto xlsx = new QAction(QStringLiteral("Export as Spreadsheet..."), grid);
    xlsx->setObjectName(QStringLiteral("GridExportXlsx"));

    QObject::connect(copy, &QAction::triggered, grid, [grid, source] {
        QApplication::clipboard()->setText(GridCopyText(*grid, source()));
    });
    const auto exportTo = [grid, &host, source](const QString& caption, const QString& filter, const QString& suffix,
                                                QString (*save)(const ExportTable&, const QString&)) {
        const GridTable table = source();
        const QString path = ChooseExportFile(*grid, host, caption, filter, suffix,
                                              FileBase(QString::fromStdString(table.table.title)));
        if (path.isEmpty())
            return;
        const QString reason = save(table.table, path);
        if (!reason.isEmpty())
            ShowSaveFailure(host, QFileInfo(path).fileName(), reason);
    };
    QObject::connect(csv, &QAction::triggered, grid, [exportTo] {
        exportTo(QStringLiteral("Export as CSV"), QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"),
                 &SaveTableCsv);
    });
    QObject::connect(xlsx, &QAction::triggered, grid, [exportTo] {
        exportTo(QStringLiteral("Export as Spreadsheet"), QStringLiteral("Spreadsheets (*.xlsx)"),
                 QStringLiteral("xlsx"), &SaveTableXlsx);
    });
    grid->addAction(copy);
    grid->addAction(csv);
    grid->addAction(xlsx);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void AddGridEntry(QTableView* grid, QAction* entry)
{
    if (grid->findChild<QAction*>(QStringLiteral("GridEntries"), Qt::FindDirectChildrenOnly) == nullptr) {
        auto* separator = new QAction(grid);
        separator->setObjectName(QStringLiteral("GridEntries"));
        separator->setSeparator(true);
        grid->addAction(separator);
    }
    grid->addAction(entry);
}

} // namespace kestrova
