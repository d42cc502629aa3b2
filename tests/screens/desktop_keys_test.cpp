// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a Linux desktop program answers to, pressed as a user presses them: Ctrl+Q through the
// close guard, Ctrl+P, Ctrl+S and Ctrl+O as the screen's own buttons, F1 at the screen's section
// of the help; and the window's title naming the file the tool shows.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

#include "growth_fixture.h"
#include "screen_support.h"
#include "shell/app_state.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "trend_fixture.h"

using namespace kestrova;
using kestrova::testing::Choose;
using kestrova::testing::Press;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;

namespace {

// Drives real windows with key presses and mouse clicks and checks which dialog, title, help
// address or stored value follows. A test builds its own window or fixture, queues handlers for
// the dialogs it expects, and only then sends the key, because a handler has to be waiting when
// its dialog opens. The outcome is read from the list of dialogs shown, the captions a handler
// noted, the window's title and the application state. The tests share one temporary folder, which
// is filled before the first of them runs.
void Ctrl(QWidget* target, Qt::Key key)
{
    QTest::keyClick(target, key, Qt::ControlModifier);
    Settle();
}

// Searches all of the screen's descendants by object name. A null screen gives null, as does a
// name that is not found, so the result of a findChild can be passed straight in.
QPushButton* Button(QWidget* screen, const char* name)
{
    return screen ? screen->findChild<QPushButton*>(QString::fromLatin1(name)) : nullptr;
}

// The window's dialogs answered by cancelling, each recorded with its caption.
ScriptedDialogs::Handler Cancel(QStringList* captions)
{
    // The list is captured by pointer, so it has to outlive the queued handler. Handlers may share
    // one list: an open followed by a save leaves "Open" and then "Save As" in it.
    return [captions](QDialog& dialog) {
        *captions << dialog.windowTitle();
        dialog.reject();
        return int(QDialog::Rejected);
    };
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data only supplies the rows for the
// test it is named after. Windows and dialog scripts are locals of the tests, so of the members
// only the folder and its path carry over.
class DesktopKeysTest : public QObject {
    Q_OBJECT
  private:
    QTemporaryDir folder_;
    QString path_;

  private slots:
    // Qt Test calls this once, before the first test, and runs no test if a check in it fails. The
    // tests can therefore count on Sample.ksv being in the folder.
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        // Symbolic links are resolved because the command-line test compares this path as text
        // with ChooserDirectory, and a folder reached through a link could be spelt in two ways.
        path_ = QDir(folder_.path()).canonicalPath();
        QVERIFY(QFile::copy(KESTROVA_DATA_DIR "/Sample.ksv", path_ + "/Sample.ksv"));
    }

    // Asks the close question twice on one window. The first answer has to leave the window and
    // its 3 records in place, or there would be nothing left to ask about the second time.
    void ctrlQAsksFirstWhileTrendRecordsAreUnsaved()
    {
        testing::TrendWorld w;
        w.fill(3);
        // The flag is set directly, so the test does not depend on whether filling in records
        // marks the database as changed.
        w.db().DatabaseChanged = true;
        QWidget* load = Button(w.menu(), "LoadaFile");
        // Yes goes back to save: the program stays.
        w.dialogs.queue.push_back(Press("AllYes"));
        Ctrl(load, Qt::Key_Q);
        QCOMPARE(w.dialogs.shown, QStringList{"AllYesNo"});
        QVERIFY(w.window->isVisible());
        QCOMPARE(w.db().RecordCount, 3);
        w.dialogs.queue.push_back(Press("AllNo"));
        Ctrl(load, Qt::Key_Q);
        // The list of dialogs grows over the whole test, so the second press shows as a second
        // entry.
        QCOMPARE(w.dialogs.shown, (QStringList{"AllYesNo", "AllYesNo"}));
        QVERIFY(!w.window->isVisible());
    }

    void ctrlQEndsAtOnceWhereNothingIsUnsaved()
    {
        // A settings file left by an earlier window has to go first; otherwise the last check
        // would pass even if this close wrote nothing.
        QFile::remove(WindowSettingsPath());
        ScriptedDialogs dialogs;
        MainWindow window{dialogs};
        QVERIFY(testing::StartWithTools(window));
        Ctrl(window.findChild<QPushButton*>("Savings"), Qt::Key_Q);
        QVERIFY(!window.isVisible());
        QVERIFY(dialogs.shown.isEmpty());
        // As closing does: the window's place is kept for the next start.
        QVERIFY(QFile::exists(WindowSettingsPath()));
    }

    // The steps build on each other in one fixture: first an entry with no results, then results,
    // then the graph window, and last the help panel.
    void ctrlPPrintsAsTheScreensButtonDoes()
    {
        testing::GrowthFixture f;
        // Typed and not left: read back first, with nothing calculated yet the catalogue says so.
        f.focus(f.combo("InInvest"));
        QTest::keyClicks(f.combo("InInvest"), "2000");
        // The key goes to the box still being edited. The 2000 has to reach entry 2 even though
        // the printing itself ends in message 1.
        Ctrl(f.combo("InInvest"), Qt::Key_P);
        QCOMPARE(f.dialogs.shown, QStringList{"Amsgbox"});
        QCOMPARE(f.state().MessageNumber, 1);
        QCOMPARE(f.screen->entryValue(2), testing::C(2000));

        f.calculate();
        QVERIFY(f.screen->hasResults());
        QStringList captions;
        f.dialogs.queue.push_back(Cancel(&captions));
        Ctrl(f.button("SCalc"), Qt::Key_P);
        QCOMPARE(f.dialogs.shown.last(), QString("PrinterHeaderInput"));

        // From the graph window, its own printout: in colour or not, the header, then the preview.
        QTest::mouseClick(f.button("SGraphs"), Qt::LeftButton);
        Settle();
        QWidget* graphs = f.window.findChild<QWidget*>("GraphsAll");
        QVERIFY(graphs);
        f.dialogs.queue.push_back(Press("AllYes"));
        f.dialogs.queue.push_back(Cancel(&captions));
        f.dialogs.queue.push_back(testing::TypeHeader("Plan"));
        Ctrl(Button(graphs, "ExitBut"), Qt::Key_P);
        QCOMPARE(f.dialogs.shown.last(), QString("PrintPreview"));
        // While the help panel is up the printer button is off, and so is Ctrl+P.
        graphs->close();
        Settle();
        QTest::mouseClick(f.button("SHelp"), Qt::LeftButton);
        // The list already holds the dialogs of the earlier steps, so the count is compared before
        // and after: the same count means that the key opened nothing.
        const qsizetype shown = f.dialogs.shown.size();
        Ctrl(f.button("SHelp"), Qt::Key_P);
        QCOMPARE(f.dialogs.shown.size(), shown);
    }

    // Each inner block has a window of its own, destroyed at the closing brace before the next one
    // is built. The trend menu and a mortgage screen answer both keys; a planner answers neither.
    void ctrlSAndCtrlOActWhereTheScreenSavesAndOpens()
    {
        {
            testing::TrendWorld w;
            QStringList captions;
            w.dialogs.queue.push_back(Cancel(&captions));
            Ctrl(Button(w.menu(), "SortDBase"), Qt::Key_O);
            QCOMPARE(captions, QStringList{"Open"});
            // The editor follows every open, cancelled or not; back on the menu an empty database
            // cannot be saved.
            QVERIFY(w.click("DatabaseEditor", "Exitbut"));
            Ctrl(Button(w.menu(), "SortDBase"), Qt::Key_S);
            QCOMPARE(w.dialogs.shown.last(), QString("Amsgbox"));
            // Amsgbox serves for many messages, so its name alone does not tell which one came up;
            // the number does.
            QCOMPARE(w.state().MessageNumber, 15);
        }
        {
            ScriptedDialogs dialogs;
            MainWindow window{dialogs};
            QVERIFY(testing::StartWithTools(window));
            QWidget* screen = testing::OpenTool(window, "Canadian", "MortgageCalc");
            QStringList captions;
            dialogs.queue.push_back(Cancel(&captions));
            // Sent to a text box rather than a button, so the shortcut has to work while the user
            // is in the middle of an entry.
            Ctrl(screen->findChild<QLineEdit*>("InPrincipal"), Qt::Key_O);
            QCOMPARE(captions, QStringList{"Open"});
            QTest::mouseClick(Button(screen, "MCalc"), Qt::LeftButton);
            dialogs.queue.push_back(Cancel(&captions));
            Ctrl(screen->findChild<QLineEdit*>("InPrincipal"), Qt::Key_S);
            QCOMPARE(captions, (QStringList{"Open", "Save As"}));
        }
        // A planner saves and opens nothing: the keys do nothing there.
        testing::GrowthFixture f;
        Ctrl(f.combo("InInvest"), Qt::Key_S);
        Ctrl(f.combo("InInvest"), Qt::Key_O);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // In the rows without a button the section equals the screen's name. In the rows with one it
    // names the dialog on top: the date window expects MortDateInput although the screen beneath
    // it is MortgageCalc.
    void f1OpensTheHelpWhereItDescribesTheScreenInUse_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button"); // opens the dialog F1 is pressed in; empty: none
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("document");
        QTest::newRow("main menu") << ""
                                   << "MenuMain"
                                   << ""
                                   << "MenuMain"
                                   << "help-use.html";
        QTest::newRow("a mortgage box") << "Canadian"
                                        << "MortgageCalc"
                                        << ""
                                        << "MortgageCalc"
                                        << "help-use.html";
        QTest::newRow("the date window") << "Canadian"
                                         << "MortgageCalc"
                                         << "MDateNumber"
                                         << "MortDateInput"
                                         << "help-use.html";
        // Nothing has been calculated in the freshly opened planner, so its printer button brings
        // up a message, and F1 is pressed in that.
        QTest::newRow("a message over a planner") << "Savings"
                                                  << "SavingsCalc"
                                                  << "SPrinter"
                                                  << "Amsgbox"
                                                  << "help-use.html";
        QTest::newRow("the trend menu") << "Ratios"
                                        << "Trendmenu"
                                        << ""
                                        << "Trendmenu"
                                        << "help-rich.html";
    }
    // The launcher is replaced by one that only notes its arguments, so no help viewer starts. For
    // the main menu the single argument must be the path of help-use.html followed by "#MenuMain".
    void f1OpensTheHelpWhereItDescribesTheScreenInUse()
    {
        QFETCH(QString, tool);
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QString, section);
        QFETCH(QString, document);
        ScriptedDialogs dialogs;
        MainWindow window{dialogs};
        QVERIFY(testing::StartWithTools(window));
        QStringList started;
        window.setHelpLauncher([&started](const QString&, const QStringList& args) {
            started << args;
            return true;
        });
        // The main menu is there as soon as the window has started; any other screen has to be
        // opened through its tool first.
        QWidget* shown = tool.isEmpty() ? window.findChild<QWidget*>(screen)
                                        : testing::OpenTool(window, tool.toLatin1().constData(),
                                                            screen.toLatin1().constData());
        QVERIFY(shown);
        if (button.isEmpty()) {
            // The key goes where a keyboard would send it, to the widget with the focus; if none
            // has it, the screen itself takes the key.
            QWidget* target = shown->focusWidget() ? shown->focusWidget() : shown;
            QTest::keyClick(target, Qt::Key_F1);
        } else {
            // F1 has to be pressed while the dialog is open, so the press is part of the handler.
            // The dialog is rejected afterwards so that the click that opened it can finish.
            dialogs.queue.push_back([](QDialog& dialog) {
                QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
                QTest::keyClick(target, Qt::Key_F1);
                dialog.reject();
                return int(QDialog::Rejected);
            });
            QTest::mouseClick(Button(shown, button.toLatin1().constData()), Qt::LeftButton);
            Settle();
        }
        // The arguments of every launch are appended to one flat list, so a size of 1 rules out a
        // second argument as well as a second launch that passes one.
        QCOMPARE(started.size(), 1);
        QCOMPARE(started[0], DataFile(document) + "#" + section);
    }

    // The cell the arrow keys move is framed in the text's colour, selected or not.
    void theGridCellWithTheKeyboardIsFramed()
    {
        testing::GrowthFixture f;
        f.calculate();
        QTableView* grid = f.screen->findChild<QTableView*>("SGrid");
        grid->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Right);
        const QModelIndex current = grid->currentIndex();
        // One step down and one to the right from the first cell gives row 1, column 1, as both
        // count from 0.
        QCOMPARE(current.row(), 1);
        QCOMPARE(current.column(), 1);
        // The picture is taken of the viewport, without the headers, because visualRect answers in
        // viewport coordinates; the cell's rectangle can then be used on the picture as it is.
        const QImage image = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualRect(current);
        const QColor frame = grid->palette().color(QPalette::Text);
        // The middle of each side, one pixel inside the cell. With a top of 20 and a bottom of 39,
        // the rows looked at are 21 and 38.
        const QPoint edges[] = {{cell.center().x(), cell.top() + 1},
                                {cell.center().x(), cell.bottom() - 1},
                                {cell.left() + 1, cell.center().y()},
                                {cell.right() - 1, cell.center().y()}};
        for (const QPoint& at : edges)
            QVERIFY2(QColor(image.pixel(at)) == frame, qPrintable(QString("%1,%2").arg(at.x()).arg(at.y())));
        // Another cell has no frame.
        const QRect other = grid->visualRect(grid->model()->index(3, 3));
        QVERIFY(QColor(image.pixel(other.center().x(), other.top() + 1)) != frame);
    }

    // kestrova FILE...: the first file of a kind Kestrova opens, in its tool, as its open does.
    void filesOfTheCommandLineOpenInTheirTool_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("shown"); // the dialogs, in order
        QTest::addColumn<QStringList>("named"); // in the message of the files not opened
        const QString none = "Kestrova Menu";
        QTest::newRow("trend database")
            << QStringList{"Sample.ksv"} << "DatabaseEditor"
            << "Sample.ksv - Entry form for Database" << QStringList() << QStringList();
        QTest::newRow("mortgage") << QStringList{"mortgage_extra.umd"} << "MortgageCalc"
                                  << "mortgage_extra.umd - Mortgage Tables" << QStringList() << QStringList();
        QTest::newRow("loan") << QStringList{"loan_dated.uld"} << "MortgageCalc"
                              << "loan_dated.uld - Personal Loan Tables" << QStringList() << QStringList();
        // The extension is recognised in capitals too, and imported prices are titled as a
        // database: PRICES.CSV becomes PRICES.ksv.
        QTest::newRow("prices, in upper case")
            << QStringList{"PRICES.CSV"} << "DatabaseEditor"
            << "PRICES.ksv - Entry form for Database" << QStringList() << QStringList();
        // No test creates this file. The tool opens all the same, with a message and with no file
        // name in its title.
        QTest::newRow("missing") << QStringList{"missing.umd"} << "MortgageCalc"
                                 << "Mortgage Tables" << QStringList{"Amsgbox"} << QStringList();
        QTest::newRow("of another kind") << QStringList{"notes.txt"} << "MenuMain" << none
                                         << QStringList{"FilesNotOpened"} << QStringList{"notes.txt"};
        // Sample.ksv is the first file of a known kind, so it is the one opened. The mortgage file
        // is listed with notes.txt although its kind is known, because one file is opened and the
        // rest are reported.
        QTest::newRow("several") << QStringList{"notes.txt", "Sample.ksv", "mortgage_extra.umd"}
                                 << "DatabaseEditor"
                                 << "Sample.ksv - Entry form for Database" << QStringList{"FilesNotOpened"}
                                 << QStringList{"notes.txt", "mortgage_extra.umd"};
    }
    void filesOfTheCommandLineOpenInTheirTool()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, named);
        // The folder is shared by all rows and QFile::copy does not overwrite, so from the second
        // row on these calls fail harmlessly and the files of the first row are used.
        QFile::copy(KESTROVA_FIXTURES "/mortgage_extra.umd", path_ + "/mortgage_extra.umd");
        QFile::copy(KESTROVA_FIXTURES "/loan_dated.uld", path_ + "/loan_dated.uld");
        QFile::copy(KESTROVA_FIXTURES "/prices_daily.csv", path_ + "/PRICES.CSV");
        testing::WriteAll(path_ + "/notes.txt", "a note\n");
        ScriptedDialogs dialogs;
        QString message;
        // Keeps the text of the latest dialog that has a Textmsg box; a dialog without one leaves
        // the earlier text alone.
        dialogs.onShow = [&message](QDialog& dialog) {
            if (auto* text = dialog.findChild<QPlainTextEdit*>("Textmsg"))
                message = text->toPlainText();
        };
        MainWindow window{dialogs};
        QVERIFY(testing::StartWithTools(window));
        QStringList paths;
        for (const QString& file : files)
            paths << path_ + "/" + file;
        window.openFiles(paths);
        Settle();
        QWidget* opened = window.findChild<QWidget*>(screen);
        QVERIFY2(opened && opened->isVisible(), qPrintable(screen));
        QCOMPARE(window.windowTitle(), title);
        // These two dialogs are taken out before the comparison, so the rows do not list them;
        // removeAll changes nothing where they did not appear.
        QStringList dialogsShown = dialogs.shown;
        dialogsShown.removeAll("DataCheck");
        dialogsShown.removeAll("ImportLeftOut");
        QCOMPARE(dialogsShown, shown);
        for (const QString& file : named)
            QVERIFY2(message.contains(file), qPrintable(message));
        // A title does not prove that the file was read, so the table must have rows as well. The
        // missing file's row expects a dialog and is therefore not held to this.
        if (screen == "MortgageCalc" && shown.isEmpty())
            QVERIFY(window.state().Amort.LastRow > 0);
        if (screen == "DatabaseEditor")
            QVERIFY(window.state().Trend.RecordCount > 0);
        if (shown == QStringList{"Amsgbox"})
            QCOMPARE(window.state().MessageNumber, 13);
        // The chooser starts where the file was.
        if (screen != "MenuMain")
            QCOMPARE(QString::fromStdString(window.state().ChooserDirectory), path_ + "/");
    }

    // Follows one window through several tools, and the order matters: My house.umd has to be
    // saved before it can be opened again, and Sample.ksv loaded before it is saved as Copy.ksv.
    void theTitleNamesTheFileTheToolShows()
    {
        ScriptedDialogs dialogs;
        MainWindow window{dialogs};
        QVERIFY(testing::StartWithTools(window));
        // Points the chooser at the test folder before the first dialog, so that bare names such
        // as "My house" are found and saved there.
        window.state().ChooserDirectory = (path_ + "/").toStdString();
        QWidget* screen = testing::OpenTool(window, "Canadian", "MortgageCalc");
        QCOMPARE(window.windowTitle(), QString("Mortgage Tables"));
        QTest::mouseClick(Button(screen, "MCalc"), Qt::LeftButton);
        // Chosen without an extension; the save adds .umd, which shows both on the disk and in the
        // title.
        dialogs.queue.push_back(Choose("My house"));
        Ctrl(Button(screen, "MCalc"), Qt::Key_S);
        QVERIFY(QFile::exists(path_ + "/My house.umd"));
        QCOMPARE(window.windowTitle(), QString("My house.umd - Mortgage Tables"));

        // Another tool, and the menu, show no file; the file read again is named again.
        QTest::mouseClick(Button(screen, "MExit"), Qt::LeftButton);
        Settle();
        QCOMPARE(window.windowTitle(), QString("Kestrova Menu"));
        // The tool was left through MExit, so the screen is opened and its pointer taken again
        // instead of using the earlier one.
        screen = testing::OpenTool(window, "Canadian", "MortgageCalc");
        QCOMPARE(window.windowTitle(), QString("Mortgage Tables"));
        dialogs.queue.push_back(Choose("My house.umd"));
        Ctrl(Button(screen, "MCalc"), Qt::Key_O);
        QCOMPARE(window.windowTitle(), QString("My house.umd - Mortgage Tables"));
        QTest::mouseClick(Button(screen, "MExit"), Qt::LeftButton);
        Settle();

        // The trend tool names its database's file on each of its screens.
        testing::ClickTrendButton(window);
        QWidget* menu = window.findChild<QWidget*>("Trendmenu");
        QVERIFY(menu);
        dialogs.queue.push_back(Choose("Sample.ksv"));
        QTest::mouseClick(Button(menu, "LoadaFile"), Qt::LeftButton);
        Settle();
        QCOMPARE(window.windowTitle(), QString("Sample.ksv - Entry form for Database"));
        QTest::mouseClick(Button(window.findChild<QWidget*>("DatabaseEditor"), "Exitbut"), Qt::LeftButton);
        Settle();
        // The trend menu and the main menu share the title "Kestrova Menu"; the file name in front
        // is what tells them apart here, and it has to be gone after ExitMenu.
        QCOMPARE(window.windowTitle(), QString("Sample.ksv - Kestrova Menu"));
        dialogs.queue.push_back(Choose("Copy.ksv"));
        Ctrl(Button(menu, "SortDBase"), Qt::Key_S);
        QCOMPARE(window.windowTitle(), QString("Copy.ksv - Kestrova Menu"));
        QTest::mouseClick(Button(menu, "ExitMenu"), Qt::LeftButton);
        Settle();
        QCOMPARE(window.windowTitle(), QString("Kestrova Menu"));
    }
};

// The class is declared in a .cpp file, so the moc output is included below it; without that, the
// functions Q_OBJECT declares would have no definition.
KESTROVA_SCREEN_TEST_MAIN(DesktopKeysTest)

#include "desktop_keys_test.moc"
