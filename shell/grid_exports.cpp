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
#include "shell/dialogs.h"
#include "shell/file_io.h"
#include "shell/host.h"
#include "shell/paths.h"
#include "shell/program_modules.h"
#include "shell/save_failure.h"
#include "spreadsheet/xlsx_module.h"

namespace kestrova {

namespace {

// A file name from a window title: letters, digits, blanks, dots and dashes.
QString FileBase(const QString& title)
{
    QString base;
    // Characters outside the set are dropped, not replaced: "Loans 5/7" gives "Loans 57".
    for (QChar c : title.simplified())
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'.' || c == u'_')
            base += c;
    // Dropping a character can bare a blank at either end, as "Rates *" leaves "Rates ", so the
    // text is trimmed again.
    base = base.trimmed();
    return base.isEmpty() ? QStringLiteral("Table") : base;
}

// The folder of this grid's last export comes first, as long as it still exists; then the working
// folder, then the home folder.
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
    // Only a name with no extension gets one here: "report" becomes "report.csv", while
    // "report.txt" stays as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += u'.' + suffix;
    // The folder is kept as a property of the grid itself, so it lasts as long as the grid. It is
    // stored before anything is written, so a failed export is remembered too.
    grid.setProperty("kestrovaExportFolder", QFileInfo(path).absolutePath());
    return path;
}

} // namespace

// Copies the rectangle around the selection, so cells inside it that are not selected are copied
// too: selecting only row 2, column 1 and row 4, column 3 copies rows 2 to 4 of columns 1 to 3.
QString GridCopyText(const QTableView& grid, const ResultTable& table)
{
    const ResultGrid placed(&table);
    const QModelIndexList selected = grid.selectionModel() ? grid.selectionModel()->selectedIndexes() : QModelIndexList();
    if (selected.size() <= 1)
        return QString::fromStdString(GridTabText(placed));
    int top = selected.front().row(), bottom = top, left = selected.front().column(), right = left;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    // Only the rows are shifted from model to ResultGrid numbering: model rows 2 to 4 are grid
    // rows 3 to 5, and columns keep their numbers.
    return QString::fromStdString(GridTabText(placed, top + 1, bottom + 1, left, right));
}

QString SaveTableCsv(const ResultTable& table, const QString& path)
{
    const std::string csv = TableCsv(table, HeadingForm::Shown);
    return SaveFileSafely(path, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

// The spreadsheet module is looked up when a save is asked for. A module that does not load is
// reported through the same returned text as a failed write, so the caller handles both alike.
QString SaveTableXlsx(const ResultTable& table, const std::string& sheetTitle, const std::string& currency,
                      const QString& path)
{
    QString why;
    // The compiler cannot check this cast: SaveXlsxFunction must match the function the module
    // exports under SaveXlsxSymbol.
    const auto save = reinterpret_cast<SaveXlsxFunction>(LoadProgramModule(XlsxLibraryName, SaveXlsxSymbol, &why));
    if (!save)
        return QStringLiteral("The spreadsheet module could not be loaded (%1)").arg(why);
    std::string reason;
    // The path goes over as the file name's own bytes, so a name that is not valid UTF-8 still
    // reaches the right file. The table is passed by pointer and must live through the call.
    save({&table, HeadingForm::Shown, currency, FileNameBytes(path).toStdString(), sheetTitle}, reason);
    return QString::fromStdString(reason);
}

// The actions belong to the grid and go with it. The handlers keep a copy of `source` but only a
// reference to `host`, which must outlive the grid.
void AttachGridExports(QTableView* grid, Host& host, GridTableSource source)
{
    auto copy = new QAction(QStringLiteral("Copy"), grid);
    copy->setObjectName(QStringLiteral("GridCopy"));
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C acts only while the grid itself has the focus, so other widgets in the window keep
    // their own copy key.
    copy->setShortcutContext(Qt::WidgetShortcut);
    auto csv = new QAction(QStringLiteral("Export as CSV..."), grid);
    csv->setObjectName(QStringLiteral("GridExportCsv"));
    auto xlsx = new QAction(QStringLiteral("Export as Spreadsheet..."), grid);
    xlsx->setObjectName(QStringLiteral("GridExportXlsx"));

    // The source is asked at each trigger, so the copy holds the results of that moment; without a
    // table the clipboard stays as it was. The grid as context ends the connection when it is
    // destroyed.
    QObject::connect(copy, &QAction::triggered, grid, [grid, source] {
        if (const std::shared_ptr<const ResultTable> table = source())
            QApplication::clipboard()->setText(GridCopyText(*grid, *table));
    });
    const auto exportTo = [grid, &host, source](const QString& caption, const QString& filter, const QString& suffix,
                                                bool spreadsheet) {
        // Held across the save dialog: the file gets the results from when the export was chosen,
        // even if the source has others by then.
        const std::shared_ptr<const ResultTable> table = source();
        if (!table)
            return;
        // The sheet gets this whole title; only the suggested file name passes through FileBase.
        const QString title = grid->window()->windowTitle().simplified();
        const QString path = ChooseExportFile(*grid, host, caption, filter, suffix, FileBase(title));
        if (path.isEmpty())
            return;
        const QString reason = spreadsheet
                                   ? SaveTableXlsx(*table, title.toStdString(), host.state().CurrencySymbol, path)
                                   : SaveTableCsv(*table, path);
        if (!reason.isEmpty())
            ShowSaveFailure(host, QFileInfo(path).fileName(), reason);
    };
    QObject::connect(csv, &QAction::triggered, grid, [exportTo] {
        exportTo(QStringLiteral("Export as CSV"), QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"), false);
    });
    QObject::connect(xlsx, &QAction::triggered, grid, [exportTo] {
        exportTo(QStringLiteral("Export as Spreadsheet"), QStringLiteral("Spreadsheets (*.xlsx)"),
                 QStringLiteral("xlsx"), true);
    });
    // The context menu lists the grid's actions in the order they are added here.
    grid->addAction(copy);
    grid->addAction(csv);
    grid->addAction(xlsx);
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// Entries follow the order of the calls, so AttachGridExports must run first for its three actions
// to stand above the separator. The grid does not take ownership of `entry`.
void AddGridEntry(QTableView* grid, QAction* entry)
{
    // The separator's object name marks that it exists: the first entry creates it and later ones
    // share it.
    if (grid->findChild<QAction*>(QStringLiteral("GridEntries"), Qt::FindDirectChildrenOnly) == nullptr) {
        auto* separator = new QAction(grid);
        separator->setObjectName(QStringLiteral("GridEntries"));
        separator->setSeparator(true);
        grid->addAction(separator);
    }
    grid->addAction(entry);
}

} // namespace kestrova
