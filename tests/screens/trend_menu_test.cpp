// SPDX-License-Identifier: GPL-3.0-or-later
// The trend menu, driven through its real widgets: files opened and saved through the chooser,
// the sort, and the guarded ways out.

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "app/tools.h"
#include "core/trend_database.h"
#include "screen_support.h"
#include "trend_fixture.h"
#include "shell/main_window.h"
#include "shell/twips.h"
#include "trend/trend_menu.h"

using namespace kestrova;
using kestrova::testing::Choose;
using kestrova::testing::OpenTrendMenu;
using kestrova::testing::Press;
using kestrova::testing::ReadAll;
using kestrova::testing::RecordMessages;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;
using kestrova::testing::WriteAll;

namespace {

// Three weekly records with the oldest first, the opposite of the order that sorting produces. The
// same bytes serve the sort test, the truncated-file row, and the failed save, which needs an
// existing file to leave untouched.
const QByteArray Reversed = "3,0,\"Reversed\",0\r\n"
                            "1,#2024-01-01#,10\r\n"
                            "2,#2024-01-08#,20\r\n"
                            "3,#2024-01-15#,30\r\n";

} // namespace

// Each test opens its own main window, but the folder, the scripted dialogs and the recorded
// messages are shared by the whole run. An answer has to be queued before the click that raises
// its dialog, because the tests check the outcome right after the click. A test that writes a file
// removes it again, so that Sample.ksv and reversed.ksv are the only files the tests can count on
// finding.
class TrendMenuTest : public QObject {
    Q_OBJECT
private:
    // Owns the directory and deletes it with everything in it when the test object is destroyed.
    QTemporaryDir folder_;
    // Empty until initTestCase() has run, so file() gives usable paths only after that.
    QString path_;
    // Every window gets this object by reference, so it has to outlive them. The tests keep their
    // windows in local variables, which end first.
    ScriptedDialogs dialogs_;
    QStringList messages_;

    QString file(const QString& name) const { return path_ + "/" + name; }

    // A main window with the tools registered, its menu's trend button clicked.
    std::unique_ptr<MainWindow> openTrendMenu() { return OpenTrendMenu(dialogs_, path_); }

    // Gives null when the window has no trend menu. The exit test relies on this to tell that the
    // menu has gone.
    static TrendMenu* Menu(MainWindow& window) { return window.findChild<TrendMenu*>("Trendmenu"); }
    // The menu must be open, since the result of Menu() is used unchecked.
    static void Click(MainWindow& window, const char* button)
    {
        QTest::mouseClick(Menu(window)->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // The label exists from the start and is only hidden while no file is loaded, so tests ask for
    // its visibility and not for its presence.
    static QLabel* Info(MainWindow& window) { return Menu(window)->findChild<QLabel*>("InfoLabel"); }

    // What the editor's "&Add Record" leaves: one more record in row 1 and the changed flag.
    static void AddRecord(MainWindow& window)
    {
        // Works on the window's own state directly, so the editor need not be opened. Records
        // count from 1, and there must be room for one more.
        TrendDatabase& db = window.state().Trend;
        // Runs from the last record up to the first. The other way round, record 1 would be copied
        // over record 2 before that one had moved, and so on down the list. With no records the
        // loop does nothing.
        for (int i = db.RecordCount; i >= 1; --i)
            db.TrendRecords[i + 1] = db.TrendRecords[i];
        db.TrendRecords[1] = TrendRecord{1, CalendarDate{2024, 7, 5}, 23.5};
        ++db.RecordCount;
        db.DatabaseChanged = true;
        // A loaded file keeps its title. Only a database started from nothing gets this one.
        if (db.DatabaseTitle.empty())
            db.DatabaseTitle = "New Fund";
    }

private slots:
    void initTestCase()
    {
        // A failed check leaves the function at once, so nothing is copied into a folder that
        // could not be created.
        QVERIFY(folder_.isValid());
        // The canonical path has symbolic links resolved, which the temporary directory may
        // contain on some systems.
        path_ = QDir(folder_.path()).canonicalPath();
        // The tests work on a copy, so the sample in the data directory is not touched by saving.
        QVERIFY(QFile::copy(KESTROVA_DATA_DIR "/Sample.ksv", file("Sample.ksv")));
        WriteAll(file("reversed.ksv"), Reversed);
        // Registered once for the run. init() empties the list but leaves the recording in place.
        RecordMessages(dialogs_, messages_);
    }

    // Qt Test calls this before each test function and each data row. Answers left over from a
    // test that stopped early would otherwise be given to the wrong dialogs. Two tests also call
    // it themselves to start afresh half-way.
    void init()
    {
        dialogs_.queue.clear();
        dialogs_.shown.clear();
        messages_.clear();
    }

    void theMenuOpensFromTheMainMenuWithAnEmptyDatabase()
    {
        auto window = openTrendMenu();
        TrendMenu* menu = Menu(*window);
        QVERIFY(menu);
        QCOMPARE(window->windowTitle(), QString("Kestrova Menu"));
        QCOMPARE(menu->size(), TwipsSize(9510, 6825));
        struct Row {
            const char* name;
            const char* text;
            int left, top;
            bool enabled;
        };
        // Two columns of four buttons, with positions in twips. All of them are enabled even
        // though no records are loaded, so the functions behind them have to deal with an empty
        // database themselves.
        const Row rows[] = {
            {"LoadaFile", "&Open a File from Disk", 1035, 810, true},
            {"Saveafile", "&Save a File to Disk", 5355, 810, true},
            {"OpenDbase", "&Add and Edit Database", 1035, 1800, true},
            {"SortDBase", "Sort &Database", 5355, 1800, true},
            {"ShowRatios", "&View Averages and Ratios", 1035, 2800, true},
            {"ShowTGraph", "Show Trend &Graph", 5355, 2800, true},
            {"SelectRec", "&Extract between two Dates", 1035, 3800, true},
            {"ExitMenu", "E&xit to Main Menu", 5355, 3800, true},
        };
        for (const Row& row : rows) {
            auto* button = menu->findChild<QPushButton*>(row.name);
            QVERIFY2(button, row.name);
            QCOMPARE(button->text(), QString(row.text));
            QCOMPARE(button->geometry(), TwipsRect(row.left, row.top, 3100, 450));
            QCOMPARE(button->isEnabled(), row.enabled);
            // The label must fit with 8 pixels to spare. The ampersand is taken out before
            // measuring because it marks the access key and is not drawn.
            QVERIFY2(button->fontMetrics().horizontalAdvance(button->text().remove('&')) < button->width() - 8, row.name);
        }
        // Only the label's own hidden flag is asked here, whereas the test for an opened file uses
        // isVisible(), which also needs the parents to be on screen.
        QVERIFY(Info(*window)->isHidden());
        QCOMPARE(window->state().Trend.RecordCount, 0);
        // An untouched database has 1002 places, while one read from Sample.ksv has 1000, as the
        // next test checks.
        QCOMPARE(window->state().Trend.capacity(), 1002);
    }

    void openingAFileShowsItsTitle()
    {
        auto window = openTrendMenu();
        dialogs_.queue.push_back(Choose("Sample.ksv"));
        Click(*window, "LoadaFile");
        QCOMPARE(dialogs_.shown, QStringList{"FileDir"});
        // A reference into the window's state, so it also shows what later clicks do. The
        // comparison after the cancel therefore needs a real copy.
        const TrendDatabase& db = window->state().Trend;
        QCOMPARE(db.RecordCount, 104);
        QCOMPARE(db.DatabaseFile, std::string("Sample.ksv"));
        QCOMPARE(db.capacity(), 1000);
        QVERIFY(Info(*window)->isVisible());
        QCOMPARE(Info(*window)->text(), QString(" File in Memory = Sample Growth Fund "));
        QVERIFY(Menu(*window)->rect().contains(Info(*window)->geometry()));
        // The file type is set back once the chooser is done, so the next use does not inherit it.
        QCOMPARE(window->state().ChooserFileType, ChooserFileType::None);

        // The next open suggests the file in memory; a cancel changes nothing.
        QString suggested;
        // DlgButton1 is the chooser's cancel button. The text is read before the click, while the
        // dialog is still open.
        dialogs_.queue.push_back([&suggested](QDialog& dialog) {
            suggested = dialog.findChild<QLineEdit*>("TextBox")->text();
            QTest::mouseClick(dialog.findChild<QPushButton*>("DlgButton1"), Qt::LeftButton);
            return dialog.result();
        });
        const TrendDatabase before = db;
        Click(*window, "LoadaFile");
        QCOMPARE(suggested, QString("Sample.ksv"));
        QVERIFY(window->state().Trend == before);
        QVERIFY(messages_.isEmpty());
    }

    // Each row gives a file and the exact message that opening it must produce. Empty bytes mean
    // that the file is already in the folder.
    void openingAFileWithFindingsSaysSoOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // empty: no message
        // 14 days before the newest, then the same date twice, then 19.00 after 40.00 (-52.5 %).
        QTest::newRow("findings")
            << "findings.ksv"
            << QByteArray("4,0,\"Findings\",0\r\n1,#2024-03-29#,20\r\n2,#2024-03-15#,19.5\r\n"
                          "3,#2024-03-15#,19\r\n4,#2024-03-08#,40\r\n")
            << "findings.ksv was read, but its records hold 1 duplicate date and 1 move of more than 40 %, which "
               "the averages and graphs take as they stand. Check them in the editor.";
        QTest::newRow("a clean file") << "Sample.ksv" << QByteArray() << "";
        // Four weeks without a price between the two imported weeks change no figure: no note.
        QTest::newRow("a gap alone") << "gappy.csv" << QByteArray("Date,Close\n2024-01-02,10\n2024-01-30,10.5\n") << "";
        // From 10 to 20 is a rise of 100 %, so moves upwards count as well as falls. The clean
        // import below rises from 10 to 10.5, which is 5 % and stays under the limit.
        QTest::newRow("an imported history")
            << "jumpy.csv" << QByteArray("Date,Close\n2024-01-02,10\n2024-01-09,20\n")
            << "jumpy.csv was read, but its records hold 1 move of more than 40 %, which the averages and graphs "
               "take as they stand. Check them in the editor.";
        QTest::newRow("a clean import") << "weekly.csv" << QByteArray("Date,Close\n2024-01-02,10\n2024-01-09,10.5\n")
                                        << "";
    }

    void openingAFileWithFindingsSaysSoOnce()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        // Sample.ksv comes with empty bytes, so it is neither overwritten here nor removed at the
        // end, and later tests still find it.
        if (!bytes.isEmpty())
            WriteAll(file(name), bytes);
        auto window = openTrendMenu();
        dialogs_.queue.push_back(Choose(name));
        Click(*window, "LoadaFile");
        QVERIFY(window->state().Trend.RecordCount > 0);
        // One message for all the findings, after the chooser; none for a clean series.
        QCOMPARE(dialogs_.shown, (message.isEmpty() ? QStringList{"FileDir"} : QStringList{"FileDir", "DataCheck"}));
        QCOMPARE(messages_, (message.isEmpty() ? QStringList{} : QStringList{message}));
        if (!bytes.isEmpty())
            QFile::remove(file(name));
        // Leaves no unsaved records behind when the window is destroyed at the end of the test.
        window->state().Trend.DatabaseChanged = false;
    }

    // The kind says what is put in place of the accepted file: nothing, a file with the given
    // bytes, a folder or a FIFO. The bytes count only for the kind "file".
    void aFileThatCannotBeOpenedGivesMessage13AndKeepsTheDatabase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing.ksv" << QByteArray() << "none";
        QTest::newRow("empty") << "empty.ksv" << QByteArray() << "file";
        // The header line takes 18 bytes and the first record 19, so 40 bytes end three characters
        // into the second record, after "2,#".
        QTest::newRow("truncated") << "cut.ksv" << Reversed.left(40) << "file";
        QTest::newRow("five said, four there")
            << "short.ksv" << QByteArray("5,0,\"F\",0\r\n1,#2024-01-29#,1\r\n2,#2024-01-22#,1\r\n"
                                         "3,#2024-01-15#,1\r\n4,#2024-01-08#,1\r\n") << "file";
        // 1048576 + 1 bytes, one more than a megabyte.
        QTest::newRow("a megabyte and more") << "big.ksv" << QByteArray((1 << 20) + 1, 'x') << "file";
        QTest::newRow("a folder") << "folder.ksv" << QByteArray() << "folder";
        // Opening a FIFO for reading normally blocks until something opens it for writing, and
        // nothing here does. A plain open would hang the test instead of failing.
        QTest::newRow("a FIFO") << "pipe.ksv" << QByteArray() << "fifo";
    }

    void aFileThatCannotBeOpenedGivesMessage13AndKeepsTheDatabase()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, kind);
        const QString target = file(name);
        auto window = openTrendMenu();
        dialogs_.queue.push_back(Choose("Sample.ksv"));
        Click(*window, "LoadaFile");
        QCOMPARE(window->state().Trend.RecordCount, 104);
        // The flag is set by hand, without adding a record, to bring up the save question. The
        // copy is taken afterwards, so it holds the state that has to survive.
        window->state().Trend.DatabaseChanged = true;
        const TrendDatabase before = window->state().Trend;

        // The chooser accepts a regular file; what lies there is replaced before it is read.
        WriteAll(target, "placeholder");
        // Records changed since the last save: the save question comes first.
        dialogs_.queue.push_back(testing::Press("AllNo"));
        // Choose() runs first, while the placeholder is still a regular file. Once it has accepted
        // the name, the target is swapped before control returns to the code that reads it. The
        // result is kept so that the swap cannot alter the answer.
        dialogs_.queue.push_back([&](QDialog& dialog) {
            const int result = Choose(name)(dialog);
            QFile::remove(target);
            if (kind == "file")
                WriteAll(target, bytes);
            else if (kind == "folder")
                QDir().mkpath(target);
            else if (kind == "fifo")
                ::mkfifo(QFile::encodeName(target).constData(), 0600);
            return result;
        });
        Click(*window, "LoadaFile");
        // The first load has already put one "FileDir" in the list, so only the last three entries
        // belong to this click.
        QCOMPARE(dialogs_.shown.mid(dialogs_.shown.size() - 3), (QStringList{"AllYesNo", "FileDir", "Amsgbox"}));
        QCOMPARE(messages_, QStringList{"File not found or wrong format. Check Filename and/or Directory."});
        // The database in memory is kept, unsaved changes and all.
        QVERIFY(window->state().Trend == before);
        QVERIFY(!Info(*window)->isHidden());
        window->state().Trend.DatabaseChanged = false;
        // QFile::remove() does not delete a directory, so the folder needs its own way. For the
        // missing file the call merely returns false.
        if (kind == "folder")
            QDir(target).removeRecursively();
        else
            QFile::remove(target);
    }

    void savingWritesTheFileAndClearsTheChangedFlag()
    {
        auto window = openTrendMenu();
        dialogs_.queue.push_back(Choose("Sample.ksv"));
        Click(*window, "LoadaFile");
        // Raises the count from 104 to 105, the number that the saved header must begin with.
        AddRecord(*window);
        dialogs_.queue.push_back(Choose("saved.ksv"));
        Click(*window, "Saveafile");
        QVERIFY(messages_.isEmpty());
        const TrendDatabase& db = window->state().Trend;
        QCOMPARE(db.DatabaseFile, std::string("saved.ksv"));
        QVERIFY(!db.DatabaseChanged);
        const QByteArray saved = ReadAll(file("saved.ksv"));
        // The bytes on disk must equal what WriteTrendFile() gives for the database in memory, so
        // nothing is lost or translated on the way out.
        QCOMPARE(saved, QByteArray::fromStdString(WriteTrendFile(db)));
        QVERIFY(saved.startsWith("105,5,\"Sample Growth Fund\",16\r\n"));
        // The pattern also matches longer names, and hidden files are included, so a temporary
        // file left beside the saved one would fail the test.
        QCOMPARE(QDir(path_).entryList({"saved.ksv*"}, QDir::Files | QDir::Hidden), QStringList{"saved.ksv"});
        QFile::remove(file("saved.ksv"));
    }

    void savingNothingGivesMessage15()
    {
        auto window = openTrendMenu();
        // No chooser answer is queued, because the empty database has to be noticed before a file
        // name is asked for.
        Click(*window, "Saveafile");
        QCOMPARE(messages_, QStringList{"No Records."});
        QCOMPARE(dialogs_.shown, QStringList{"Amsgbox"});
    }

    void aFailedSaveGivesMessage25AndKeepsTheOldFile()
    {
        // Read before anything is saved, to compare with the file after the write has failed.
        const QByteArray old = ReadAll(file("reversed.ksv"));
        QVERIFY(QDir().mkpath(file("taken.ksv")));
        auto window = openTrendMenu();
        dialogs_.queue.push_back(Choose("Sample.ksv"));
        Click(*window, "LoadaFile");
        AddRecord(*window);

        // A folder where the file should go.
        dialogs_.queue.push_back(Choose("taken.ksv"));
        Click(*window, "Saveafile");
        QCOMPARE(messages_.size(), 1);
        // Only the beginning and the end are fixed. The part in brackets is left open, so the test
        // does not depend on its wording.
        QVERIFY2(messages_[0].startsWith("taken.ksv (") &&
                     messages_[0].endsWith(" Bad Filename. Must be in the form MYFILE.KSV"),
                 qPrintable(messages_[0]));
        // After a failed save the records still count as changed and the database keeps its old
        // file name. Otherwise the user could leave without being asked, or be offered a name that
        // was never written.
        QVERIFY(window->state().Trend.DatabaseChanged);
        QCOMPARE(window->state().Trend.DatabaseFile, std::string("Sample.ksv"));

        // A full disk: the file size limit stops the write half-way.
        messages_.clear();
        struct rlimit saved {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored, the write fails with an error that the program can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = saved;
        // Only the soft limit is lowered, so it can be raised again afterwards. The 105 records
        // need far more than 100 bytes.
        tiny.rlim_cur = 100;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        // The limit holds for the whole process. It is put back straight after the click and
        // before any check, since a failed check returns at once and would leave later tests
        // unable to write.
        dialogs_.queue.push_back(Choose("reversed.ksv"));
        Click(*window, "Saveafile");
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        QCOMPARE(messages_.size(), 1);
        QVERIFY2(messages_[0].startsWith("reversed.ksv ("), qPrintable(messages_[0]));
        // The old content must be there in full, and no partly written file may remain next to it.
        QCOMPARE(ReadAll(file("reversed.ksv")), old);
        QCOMPARE(QDir(path_).entryList({"reversed.ksv*"}, QDir::Files | QDir::Hidden), QStringList{"reversed.ksv"});
        QVERIFY(window->state().Trend.DatabaseChanged);
        QDir(file("taken.ksv")).removeRecursively();
    }

    void sortingOrdersTheRecordsNewestFirst()
    {
        auto window = openTrendMenu();
        // Sorting with nothing loaded must give a message and leave the menu usable, as the same
        // window goes on to open a file.
        Click(*window, "SortDBase");
        QCOMPARE(messages_.size(), 1);
        QVERIFY(messages_[0].startsWith("No data. Either start a new database"));

        messages_.clear();
        dialogs_.queue.push_back(Choose("reversed.ksv"));
        Click(*window, "LoadaFile");
        const TrendDatabase& db = window->state().Trend;
        QCOMPARE(db.TrendRecords[1].value, 10.0);
        // Its dates run oldest first, which opening it says.
        QCOMPARE(messages_.size(), 1);
        // Three records with rising dates make two neighbouring pairs in the wrong order, hence 2.
        QVERIFY(messages_[0].contains("2 dates out of order"));
        messages_.clear();
        Click(*window, "SortDBase");
        QVERIFY(messages_.isEmpty());
        QCOMPARE(db.TrendRecords[1].value, 30.0);
        QCOMPARE(db.TrendRecords[3].value, 10.0);
        // The record with value 10 was number 1 in the file and is number 3 now, so sorting
        // renumbers the records by their new places.
        QCOMPARE(db.TrendRecords[3].number, 3);
    }

    // Each case loads the sample, may add a record, and may save or cancel a save, and then leaves
    // the menu. Exit must ask only if a record was added and not saved. A cancelled save counts as
    // no save.
    void exitAsksOnlyWhenRecordsWereAddedSinceTheLastSave()
    {
        struct Case {
            const char* name;
            bool add;
            bool save;
            bool cancelSave;
        };
        const Case cases[] = {
            {"nothing added", false, false, false},
            {"added, then saved", true, true, false},
            {"added, save cancelled", true, false, true},
            {"added", true, false, false},
        };
        for (const Case& c : cases) {
            // The cases share one test function, so Qt Test does not clear the scripted dialogs
            // between them.
            init();
            auto window = openTrendMenu();
            dialogs_.queue.push_back(Choose("Sample.ksv"));
            Click(*window, "LoadaFile");
            if (c.add)
                AddRecord(*window);
            if (c.save) {
                dialogs_.queue.push_back(Choose("exit-saved.ksv"));
                Click(*window, "Saveafile");
            }
            if (c.cancelSave) {
                dialogs_.queue.push_back(Press("DlgButton1"));
                Click(*window, "Saveafile");
            }
            const bool asks = c.add && !c.save;
            // Drops the dialogs raised by loading and saving, so the list checked below holds only
            // what Exit brings up.
            dialogs_.shown.clear();
            QString question;
            if (asks) {
                // Yes: back to the menu to save, the database intact.
                dialogs_.queue.push_back([&question](QDialog& prompt) {
                    question = prompt.findChild<QLabel*>("Label1")->text();
                    QTest::mouseClick(prompt.findChild<QPushButton*>("AllYes"), Qt::LeftButton);
                    return prompt.result();
                });
                Click(*window, "ExitMenu");
                Settle();
                QVERIFY2(Menu(*window), c.name);
                QCOMPARE(question, QString("Sample Growth Fund file in memory will be erased. Do you wish to go back "
                                           "and save it to Disk?."));
                QCOMPARE(window->state().Trend.RecordCount, 105);
                // Answers the second Exit, which must ask again because going back has saved
                // nothing.
                dialogs_.queue.push_back(Press("AllNo"));
            }
            Click(*window, "ExitMenu");
            Settle();
            // Two questions where Exit asks, one for each click, and no dialog at all in the other
            // cases.
            QCOMPARE(dialogs_.shown, asks ? QStringList({"AllYesNo", "AllYesNo"}) : QStringList());
            QVERIFY2(!Menu(*window), c.name);
            QVERIFY(window->findChild<QWidget*>("MenuMain"));
            // Leaving empties the database in every case, including the one where it was saved or
            // never changed.
            QCOMPARE(window->state().Trend.RecordCount, 0);
            QVERIFY(window->state().Trend.DatabaseTitle.empty());
            QVERIFY(window->state().Trend.DatabaseFile.empty());
        }
        QFile::remove(file("exit-saved.ksv"));
    }

    void closingTheMainWindowIsGuardedTheSameWay()
    {
        auto window = openTrendMenu();
        // Nothing was loaded, so this is the only record, and the count of 1 shows below that it
        // is kept.
        AddRecord(*window);
        dialogs_.queue.push_back(Press("AllYes"));
        // close() returns false when the window refuses to close. The answer "Yes" means going
        // back to save, so it stops the closing.
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(Menu(*window));
        QCOMPARE(window->state().Trend.RecordCount, 1);

        // Escape on the question goes back to the records too.
        dialogs_.queue.push_back([](QDialog& prompt) {
            QTest::keyClick(&prompt, Qt::Key_Escape);
            return prompt.result();
        });
        QVERIFY(!window->close());
        QCOMPARE(window->state().Trend.RecordCount, 1);

        // Only "No" gives up the records and lets the window close.
        dialogs_.queue.push_back(Press("AllNo"));
        QVERIFY(window->close());
        QCOMPARE(dialogs_.shown, QStringList({"AllYesNo", "AllYesNo", "AllYesNo"}));

        // Without added records the window closes without a question.
        init();
        // The first window is closed but still exists until the test ends. The second has its own
        // state, so the discarded record cannot affect it.
        auto quiet = openTrendMenu();
        dialogs_.queue.push_back(Choose("Sample.ksv"));
        Click(*quiet, "LoadaFile");
        dialogs_.shown.clear();
        QVERIFY(quiet->close());
        QVERIFY(dialogs_.shown.isEmpty());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it.
KESTROVA_SCREEN_TEST_MAIN(TrendMenuTest)
#include "trend_menu_test.moc"
