// SPDX-License-Identifier: GPL-3.0-or-later
// The results grid's context menu: Copy to the clipboard, and the CSV and spreadsheet exports
// through the save dialog, on the investment growth screen.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "app/tools.h"
#include "../file_faults.h"
#include "growth_fixture.h"
#include "screen_support.h"
#include "core/trend_database.h"
#include "shell/app_state.h"
#include "shell/main_window.h"

using namespace kestrova;
using kestrova::testing::ReadAll;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;

namespace {

// A growth screen with three years calculated.
struct Fixture : testing::GrowthFixture {
    QTableView* grid = nullptr;

    // Types just the annual amount and the term. The figures expected below also rest on the
    // screen's defaults for the other boxes, a lump sum of 0 and a rate of 20%.
    Fixture()
    {
        QVERIFY(screen);
        grid = screen->findChild<QTableView*>("SGrid");
        QVERIFY(grid);
        type("InInvest", "100");
        type("InTerm", "3");
        calculate();
    }
    // Finds an action by its object name, so the menu texts can change without touching the tests
    // that trigger it.
    QAction* action(const char* name) { return grid->findChild<QAction*>(name); }
    // The next save dialog answers with `path`; the dialog's own name and mode are checked.
    void answerSaveWith(const QString& path)
    {
        dialogs.queue.push_back([path](QDialog& dialog) {
            auto& chooser = static_cast<QFileDialog&>(dialog);
            // A dialog that is not in save mode is rejected. Then nothing gets written, and the
            // test's check of the file or message fails.
            if (chooser.acceptMode() != QFileDialog::AcceptSave)
                return int(QDialog::Rejected);
            chooser.selectFile(path);
            dialog.done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
    }
    QString lastMessage;
    void recordMessages()
    {
        // Keeps the text of the latest dialog that has a plain text box; other dialogs leave it as
        // it was. The function holds a pointer to this fixture, so it may be called only while the
        // fixture lives.
        dialogs.onShow = [this](QDialog& dialog) {
            if (auto* text = dialog.findChild<QPlainTextEdit*>())
                lastMessage = text->toPlainText();
        };
    }
};

// What Copy gives for 100 a year at 20%: 100 x 1.20 = 120.00, then (120 + 100) x 1.20 = 264.00,
// then (264 + 100) x 1.20 = 436.80. The growth column holds the single years, and 20.00 + 44.00 +
// 72.80 makes the total of 136.80. The empty grid row above the totals has no line here.
const char* WholeTable = "Year Number\tAnnual Investment\tInterest/Growth Compounded\tCurrent Value\n"
                         "1\t100.00\t20.00\t120.00\n"
                         "2\t100.00\t44.00\t264.00\n"
                         "3\t100.00\t72.80\t436.80\n"
                         "Total:\t300.00\t136.80\t436.80\n";

} // namespace

class GridExportsTest : public QObject {
    Q_OBJECT
private slots:
    void contextMenuHoldsTheThreeActions()
    {
        Fixture f;
        QCOMPARE(f.grid->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList texts;
        for (QAction* action : f.grid->actions())
            texts << action->text();
        // Comparing whole lists also fixes the order of the entries and fails when one is added.
        QCOMPARE(texts, QStringList({"Copy", "Export as CSV...", "Export as Spreadsheet..."}));
        QCOMPARE(f.action("GridCopy")->shortcut(), QKeySequence(QKeySequence::Copy));
    }

    void ctrlCCopiesTheWholeTableOrTheSelection()
    {
        Fixture f;
        QApplication::clipboard()->clear();
        // The shortcut goes to the widget with the focus, which may arrive only after further
        // events, hence the wait.
        f.grid->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(f.grid->hasFocus());
        // A lone current cell does not count as a selection: the whole table is expected.
        f.grid->setCurrentIndex(f.grid->model()->index(0, 0));
        QTest::keyClick(f.grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString(WholeTable));

        // Grid rows 2..5 hold years 2, 3, the empty row and the totals; the empty row is left out.
        const QModelIndex from = f.grid->model()->index(1, 1);
        // Model rows 1 to 4 and columns 1 to 2. The headings of just these two columns lead the
        // copied text.
        const QModelIndex to = f.grid->model()->index(4, 2);
        f.grid->selectionModel()->select(QItemSelection(from, to), QItemSelectionModel::ClearAndSelect);
        f.action("GridCopy")->trigger();
        QCOMPARE(QApplication::clipboard()->text(),
                 QString("Annual Investment\tInterest/Growth Compounded\n100.00\t44.00\n100.00\t72.80\n300.00\t136.80\n"));
    }

    void csvExportWritesPlainDecimals()
    {
        Fixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath("growth");
        f.answerSaveWith(path);
        f.action("GridExportCsv")->trigger();
        // One dialog and no message after it: a successful export ends silently.
        QCOMPARE(f.dialogs.shown, QStringList({"ExportFile"}));
        // The suffix is added to a name typed without one.
        QCOMPARE(ReadAll(path + ".csv"), QByteArray("Year Number,Annual Investment,Interest/Growth Compounded,Current Value\n"
                                                    "1,100.00,20.00,120.00\n"
                                                    "2,100.00,44.00,264.00\n"
                                                    "3,100.00,72.80,436.80\n"
                                                    "Total:,300.00,136.80,436.80\n"));
    }

    void spreadsheetExportWritesAWorkbook()
    {
        Fixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath("growth.xlsx");
        f.answerSaveWith(path);
        f.action("GridExportXlsx")->trigger();
        // A workbook is a ZIP archive, and those begin with the letters PK. The content of the
        // sheets is not looked at.
        QVERIFY(ReadAll(path).startsWith("PK"));
    }

    void cancelledDialogWritesNothing()
    {
        Fixture f;
        QTemporaryDir dir;
        f.dialogs.queue.push_back([](QDialog&) { return int(QDialog::Rejected); });
        f.action("GridExportCsv")->trigger();
        QVERIFY(QDir(dir.path()).isEmpty());
    }

    void failedExportSaysWhyAndKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("csv") << "GridExportCsv";
        QTest::newRow("spreadsheet") << "GridExportXlsx";
    }
    void failedExportSaysWhyAndKeepsTheOldFile()
    {
        QFETCH(QString, action);
        Fixture f;
        f.recordMessages();
        QTemporaryDir dir;
        // Both rows of data use this name. It already has a suffix, so the message is expected to
        // name old.csv for the spreadsheet export too.
        const QString path = dir.filePath("old.csv");
        {
            // The file lives in a block of its own, so it is closed and its text written out
            // before the folder is locked.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old contents\n");
        }
        // Declared after the temporary folder and therefore destroyed before it, so the lock has
        // ended when the folder is removed.
        kestrova::testing::Unchangeable locked(dir.path());
        if (!locked.ok())
            QSKIP("the folder cannot be made unchangeable here");
        f.answerSaveWith(path);
        f.action(action.toUtf8().constData())->trigger();
        // The order matters: first the save dialog, then the message about the failure.
        QCOMPARE(f.dialogs.shown, QStringList({"ExportFile", "Amsgbox"}));
        QVERIFY2(f.lastMessage.startsWith("Cannot save old.csv: "), qPrintable(f.lastMessage));
        QCOMPARE(ReadAll(path), QByteArray("old contents\n"));
    }

    void theTrendEditorsGridCopiesItsRecords()
    {
        // Builds its own window, because the fixture would open the growth screen.
        ScriptedDialogs dialogs;
        MainWindow window{dialogs};
        RegisterTools(window);
        window.show();
        QTemporaryDir dir;
        QVERIFY(QFile::copy(KESTROVA_DATA_DIR "/Sample.ksv", dir.filePath("Sample.ksv")));
        window.state().ChooserDirectory = (dir.path() + "/").toStdString();
        QTest::mouseClick(window.findChild<QWidget*>("MenuMain")->findChild<QPushButton*>("Ratios"), Qt::LeftButton);
        Settle();
        dialogs.queue.push_back([](QDialog& dialog) {
            auto* box = dialog.findChild<QLineEdit*>("TextBox");
            box->setText("Sample.ksv");
            QTest::mouseClick(dialog.findChild<QPushButton*>("DlgButton0"), Qt::LeftButton);
            return dialog.result();
        });
        QTest::mouseClick(window.findChild<QWidget*>("Trendmenu")->findChild<QPushButton*>("LoadaFile"), Qt::LeftButton);
        Settle();
        auto* grid = window.findChild<QTableView*>("Grid8");
        QVERIFY(grid);
        QStringList texts;
        for (QAction* action : grid->actions())
            texts << action->text();
        QCOMPARE(texts, QStringList({"Copy", "Export as CSV...", "Export as Spreadsheet..."}));
        grid->findChild<QAction*>("GridCopy")->trigger();
        const QStringList lines = QApplication::clipboard()->text().split('\n');
        // Two more than the records: the heading line, and the empty piece that split gives after
        // the last line break. Three records would make five pieces.
        QCOMPARE(lines.size(), window.state().Trend.RecordCount + 2);
        QCOMPARE(lines[0], QString("Record\tDate\tData Value"));
        // The first record stands at index 1 of this container, not at 0.
        const TrendRecord& first = window.state().Trend.TrendRecords[1];
        QCOMPARE(lines[1], QString("1\t%1\t%2").arg(QString::fromStdString(first.date.toIso()))
                               .arg(first.value, 0, 'f', 2));
    }

    void aFolderIsNotReplaced()
    {
        Fixture f;
        f.recordMessages();
        QTemporaryDir dir;
        // A folder already has the name the export is given, so no file can be put there. The
        // message must name it and the folder must remain.
        QVERIFY(QDir(dir.path()).mkdir("table.csv"));
        f.answerSaveWith(dir.filePath("table.csv"));
        f.action("GridExportCsv")->trigger();
        QVERIFY2(f.lastMessage.startsWith("Cannot save table.csv: "), qPrintable(f.lastMessage));
        QVERIFY(QFileInfo(dir.filePath("table.csv")).isDir());
    }
};

// As in the other test files, the .moc include after this brings in the code generated for the
// class above.
KESTROVA_SCREEN_TEST_MAIN(GridExportsTest)
#include "grid_exports_test.moc"
