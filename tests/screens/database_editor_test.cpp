// SPDX-License-Identifier: GPL-3.0-or-later
// The database editor and its record prompt, driven through their real widgets from the trend
// menu: adding week by week, correcting, inserting, deleting, deleting all, the earnings boxes.

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include "core/trend_database.h"
#include "screen_support.h"
#include "shell/dates.h"
#include "trend/database_editor.h"
#include "trend_fixture.h"

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Answers the record prompt: option 0 correct, 1 insert, 2 delete, with `number` typed (or the
// prompt's own number kept when `number` is empty), then OK.
ScriptedDialogs::Handler Prompt(int option, const QString& number, QString* shownNumber = nullptr)
{
    // The handler runs later, when the prompt opens, and holds copies of the arguments. The string
    // behind shownNumber must therefore still exist when the button that opens the prompt is
    // clicked.
    return [=](QDialog& dialog) {
        auto* box = dialog.findChild<QLineEdit*>("CurVal");
        if (shownNumber)
            *shownNumber = box->text();
        auto* choice = dialog.findChild<QRadioButton*>(QStringLiteral("CorInsDel%1").arg(option));
        // A radio button reacts only to clicks on its indicator and label. The centre of a wide
        // button may lie beyond both, so the click goes 8 pixels in from the left edge.
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(8, choice->height() / 2));
        if (!number.isEmpty())
            TypeInto(box, number);
        QTest::mouseClick(dialog.findChild<QPushButton*>("Accept"), Qt::LeftButton);
        return dialog.result();
    };
}

// Dates are typed and compared through the program's own formatter, so the tests hold under any
// short date format.
QString D(int y, int m, int d) { return FormatShortDate(CalendarDate{y, m, d}); }

} // namespace

// Tests work on a TrendWorld that holds the window, the database, the scripted dialogs and the
// messages shown. Records count from 1 with the newest first; those made by fill() are a week
// apart and worth 100 plus their number, so record 3 is 103. Answers to dialogs are queued before
// the click that opens them. When fill() is called with the editor already open, showAll() brings
// the screen up to date.
class DatabaseEditorTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TrendWorld> world_;

    // Looked up afresh on each call, because the editor goes away when it is left; null then tells
    // the tests that it has closed. box() and cell() need it open.
    DatabaseEditor* editor() { return world_->find<DatabaseEditor>("DatabaseEditor"); }
    QLineEdit* box(const char* name) { return editor()->findChild<QLineEdit*>(name); }
    // Takes the record number, so cell(1, 2) reads model row 0, the value of the newest record.
    // Columns count from 0.
    QString cell(int row, int column) { return editor()->records().index(row - 1, column).data().toString(); }
    void openEditor()
    {
        QVERIFY(world_->click("Trendmenu", "OpenDbase"));
        QVERIFY(editor());
    }
    // The value typed and Enter pressed twice, as the help text says.
    void enterValue(const QString& value)
    {
        TypeInto(box("InValue"), value);
        QTest::keyClick(box("InValue"), Qt::Key_Return);
        // The first Return has moved the focus to the Add Record button, so this one goes to
        // whatever has the focus now, not to the box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();
    }

private slots:
    // QtTest calls init and cleanup around each test and each data row, so no record, queued
    // answer or message carries over.
    void init()
    {
        world_ = std::make_unique<TrendWorld>();
    }
    void cleanup()
    {
        world_.reset();
        Settle();
    }

    // A factor or title typed and a button pressed from the box (its access key): what was typed
    // stays in the box and in the database.
    void whatWasTypedSurvivesTheButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("answer"); // the button of the dialog it opens; "" for none but a message
        // No value: message 20, after which the screen is shown again.
        QTest::newRow("Add Record") << "AddRecord" << int(Qt::Key_A) << "";
        // No: the database is erased, and the screen shown again.
        QTest::newRow("Delete All") << "NewFile" << int(Qt::Key_D) << "AllNo";
        // The prompt is cancelled, so no correction is begun that would load other values into the
        // boxes.
        QTest::newRow("Correct Record") << "CorrRecord" << int(Qt::Key_C) << "NoAccept";
    }

    void whatWasTypedSurvivesTheButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, answer);
        // Filled before the editor opens, so no showAll() is needed here.
        world_->fill(3);
        openEditor();
        TypeInto(box("TEFName"), "17");
        if (!answer.isEmpty())
            world_->dialogs.queue.push_back(Press(answer));
        QPointer<QPushButton> pressed = editor()->findChild<QPushButton*>(button);
        // The access key is sent to the box itself: unlike a mouse click on another widget, it
        // acts while the typed text is still being edited there.
        QTest::keyClick(box("TEFName"), Qt::Key(key), Qt::AltModifier);
        // An access key holds its button down for a moment and acts on release, so the checks wait
        // until it is up again.
        QTRY_VERIFY(!pressed->isDown());
        Settle();
        QCOMPARE(box("TEFName")->text(), QString("17"));
        QCOMPARE(world_->db().EarningsFactor, 17.0f);
        TypeInto(box("DBName"), "Renamed Fund");
        // Delete All is answered differently this time. AllNo erases the title along with the
        // records, so the new title could not survive it; the factor in the first half does
        // survive, which is why AllNo could be used there.
        if (!answer.isEmpty())
            world_->dialogs.queue.push_back(Press(answer == "AllNo" ? "AllYes" : answer));
        QTest::keyClick(box("DBName"), Qt::Key(key), Qt::AltModifier);
        QTRY_VERIFY(!pressed->isDown());
        Settle();
        QCOMPARE(box("DBName")->text(), QString("Renamed Fund"));
        QCOMPARE(world_->db().DatabaseTitle, std::string("Renamed Fund"));
    }

    // A value with two decimals, selected and typed over: the key is judged by the text it makes.
    void aValueSelectedIsTypedOver_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Ctrl+A, all of it") << false << "45.67" << "45.67";
        // A double click takes the word under it: the decimals after the point.
        QTest::newRow("double click on the decimals") << true << "9" << "19.9";
    }

    void aValueSelectedIsTypedOver()
    {
        QFETCH(bool, doubleClick);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        world_->fill(3);
        // Two decimals are needed here: with the box already at its limit, a filter that ignored
        // the selection would refuse the first digit typed.
        world_->db().TrendRecords[2].value = 19.85;
        openEditor();
        // Choosing Correct for record 2 loads its value into the box.
        world_->dialogs.queue.push_back(Prompt(0, "2"));
        QVERIFY(world_->click("DatabaseEditor", "CorrRecord"));
        QLineEdit* value = box("InValue");
        QCOMPARE(value->text(), QString("19.85"));
        value->setFocus();
        if (doubleClick)
            QTest::mouseDClick(value, Qt::LeftButton, {}, QPoint(value->width() - 6, value->height() / 2));
        else
            QTest::keyClick(value, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(value->hasSelectedText());
        QTest::keyClicks(value, typed);
        QCOMPARE(value->text(), shown);
        // Typed at the end past two decimals, a digit is still refused.
        QTest::keyClick(value, Qt::Key_End);
        QTest::keyClicks(value, "88");
        // Only the number of decimals is checked, because the two rows end differently: 45.67
        // takes neither 8, while 19.9 takes the first and becomes 19.98.
        QVERIFY2(value->text().section('.', 1).size() <= 2, qPrintable(value->text()));
    }

    void addsWeekByWeek()
    {
        openEditor();
        QCOMPARE(world_->window->windowTitle(), QString("Entry form for Database"));
        QCOMPARE(box("InDate")->text(), TodayShort());
        TypeInto(box("DBName"), "Growth \"Fund\"");
        // The title box drops double quotes as they are typed.
        QCOMPARE(box("DBName")->text(), QString("Growth Fund"));
        TypeInto(box("InDate"), D(1995, 3, 3));
        QTest::keyClick(box("InDate"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box("InValue"));
        // A third decimal is refused by the key filter.
        TypeInto(box("InValue"), "1234.567");
        QCOMPARE(box("InValue")->text(), QString("1234.56"));
        QTest::keyClick(box("InValue"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("AddRecord"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();

        TrendDatabase& db = world_->db();
        QCOMPARE(db.RecordCount, 1);
        QCOMPARE(db.TrendRecords[1].value, 1234.56);
        QCOMPARE(db.DatabaseTitle, std::string("Growth Fund"));
        QVERIFY(db.DatabaseChanged);
        // After an add the date moves on one week, and the empty value box has the focus, so the
        // next value can be typed at once.
        QCOMPARE(box("InDate")->text(), D(1995, 3, 10));
        QVERIFY(box("InValue")->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), box("InValue"));

        // These two take the dates offered, 10 and 17 March.
        enterValue("5");
        enterValue("1198.75");
        QCOMPARE(db.RecordCount, 3);
        // The latest date becomes record 1 and the older ones move down, so the first value
        // entered, 1,234.56, ends up in row 3.
        QCOMPARE(db.TrendRecords[1].date, (CalendarDate{1995, 3, 17}));
        QCOMPARE(cell(1, 0), QString("     1"));
        QCOMPARE(cell(1, 1), D(1995, 3, 17));
        QCOMPARE(cell(1, 2), QString("     1,198.75"));
        QCOMPARE(cell(2, 2), QString("         5.00"));
        QCOMPARE(cell(3, 2), QString("     1,234.56"));
        // 23 empty rows stand below the last record.
        QCOMPARE(editor()->records().rowCount(), 3 + 23);
        // Row 4 is the first of the empty rows and has no record number either.
        QVERIFY(cell(4, 0).isEmpty());
        QCOMPARE(editor()->grid()->model()->headerData(2, Qt::Horizontal).toString(), QString("   Data Value"));
        QCOMPARE(world_->messages, QList<int>{});
    }

    void refusesBadEntries()
    {
        openEditor();
        world_->fill(3);
        // fill() writes to the database behind the open editor, which shows the new records only
        // after this call.
        editor()->showAll();
        TrendDatabase& db = world_->db();
        // A full copy, while db is a reference to the live database; comparing them shows that the
        // refused entries changed nothing at all.
        const TrendDatabase before = db;
        // No value, and a value of 0: message 20.
        QVERIFY(world_->click("DatabaseEditor", "AddRecord"));
        TypeInto(box("InValue"), "0.00");
        QVERIFY(world_->click("DatabaseEditor", "AddRecord"));
        QCOMPARE(world_->messages, (QList<int>{20, 20}));
        // A date that is not a date: message 30 on leaving, the focus back in the box.
        TypeInto(box("InDate"), "31-31-1995");
        // Moving the focus is what triggers the date check; the message comes up and the focus
        // returns without any button being pressed.
        box("InValue")->setFocus();
        Settle();
        QCOMPARE(world_->messages.last(), 30);
        QCOMPARE(QApplication::focusWidget(), box("InDate"));
        QVERIFY(db == before);
        // Letters never reach the date box.
        TypeInto(box("InDate"), "1995x-03y-03");
        QCOMPARE(box("InDate")->text(), QString("1995-03-03"));
    }

    void correctsARecord()
    {
        openEditor();
        world_->fill(5);
        editor()->showAll();
        TrendDatabase& db = world_->db();
        // The clicked row pre-fills the prompt.
        QTest::mouseClick(editor()->grid()->viewport(), Qt::LeftButton, {},
                          editor()->grid()->visualRect(editor()->records().index(2, 0)).center());
        // Model row 2 is record 3, since rows count from 0 and records from 1.
        QCOMPARE(editor()->task.SelectedRecord, 3);
        QString shown;
        // With no number given, the prompt keeps the one it took from the clicked row and copies
        // it to shown.
        world_->dialogs.queue.push_back(Prompt(0, {}, &shown));
        QVERIFY(world_->click("DatabaseEditor", "CorrRecord"));
        QCOMPARE(shown, QString("3"));
        QCOMPARE(editor()->task.EditMode, RecordEdit::Correct);
        // While a correction is pending, the buttons that would leave the editor, print or erase
        // are hidden; Add Record stays and completes it.
        for (const char* hidden : {"ToRatios", "NewFile", "Printit", "Exitbut"})
            QVERIFY(!editor()->findChild<QPushButton*>(hidden)->isVisible());
        QCOMPARE(editor()->findChild<QLabel*>("InNew")->text(), QString("   3"));
        QCOMPARE(box("InValue")->text(), QString("103"));
        QCOMPARE(box("InDate")->text(), FormatShortDate(db.TrendRecords[3].date));
        TypeInto(box("InValue"), "77.129");
        QVERIFY(world_->click("DatabaseEditor", "AddRecord"));
        // The third decimal is refused while typing, not rounded afterwards: 77.129 gives 77.12,
        // where rounding would give 77.13.
        QCOMPARE(db.TrendRecords[3].value, 77.12);
        QCOMPARE(db.RecordCount, 5);
        // Completing the correction returns the editor to adding, with the buttons back and the
        // label reading New.
        QCOMPARE(editor()->task.EditMode, RecordEdit::None);
        QVERIFY(editor()->findChild<QPushButton*>("Exitbut")->isVisible());
        QCOMPARE(editor()->findChild<QLabel*>("InNew")->text(), QString("   New"));

        // A date later than the newest record: message 10, the record unchanged.
        world_->dialogs.queue.push_back(Prompt(0, "2"));
        QVERIFY(world_->click("DatabaseEditor", "CorrRecord"));
        TypeInto(box("InDate"), D(2025, 6, 1));
        TypeInto(box("InValue"), "1");
        QVERIFY(world_->click("DatabaseEditor", "AddRecord"));
        QCOMPARE(world_->messages, QList<int>{10});
        // The value 1 typed along with the bad date is dropped too; a correction is taken whole or
        // not at all.
        QCOMPARE(db.TrendRecords[2].value, 102.0);
        // A refused correction also ends the pending edit, so the hidden buttons come back.
        QVERIFY(editor()->findChild<QPushButton*>("ToRatios")->isVisible());

        // A record number that does not exist: message 16, nothing pending.
        world_->dialogs.queue.push_back(Prompt(0, "9"));
        QVERIFY(world_->click("DatabaseEditor", "CorrRecord"));
        QCOMPARE(world_->messages.last(), 16);
        QCOMPARE(editor()->task.EditMode, RecordEdit::None);
        QVERIFY(editor()->findChild<QPushButton*>("Exitbut")->isVisible());
    }

    void insertsAndDeletes()
    {
        openEditor();
        world_->fill(4); // 27 Dec, 20 Dec, 13 Dec, 6 Dec 2024
        editor()->showAll();
        TrendDatabase& db = world_->db();
        world_->dialogs.queue.push_back(Prompt(1, {}));
        QVERIFY(world_->click("DatabaseEditor", "CorrRecord"));
        QCOMPARE(editor()->findChild<QLabel*>("InNew")->text(), QString("Insert"));
        // An insert has no date to suggest, so the box is empty instead of offering the following
        // week.
        QVERIFY(box("InDate")->text().isEmpty());
        TypeInto(box("InDate"), D(2024, 12, 16));
        TypeInto(box("InValue"), "55.5");
        QVERIFY(world_->click("DatabaseEditor", "AddRecord"));
        QCOMPARE(db.RecordCount, 5);
        // The place follows from the date: 16 December lies between 20 December (record 2) and 13
        // December (record 3), so the new record becomes 3 and the old 3, worth 103, moves to 4.
        QCOMPARE(db.TrendRecords[3].value, 55.5);
        QCOMPARE(db.TrendRecords[3].date, (CalendarDate{2024, 12, 16}));
        QCOMPARE(db.TrendRecords[4].value, 103.0);
        QCOMPARE(cell(5, 0), QString("     5"));

        // Delete record 2 at once: the old record 3 becomes record 2.
        world_->dialogs.queue.push_back(Prompt(2, "2"));
        // No Add Record is needed after this, as a delete leaves nothing to type.
        QVERIFY(world_->click("DatabaseEditor", "CorrRecord"));
        QCOMPARE(db.RecordCount, 4);
        QCOMPARE(db.TrendRecords[2].value, 55.5);
        // The values are now 101, 55.5, 103 and 104, and the row that held the fifth record is
        // blank again.
        QCOMPARE(cell(4, 2), QString("       104.00"));
        QVERIFY(cell(5, 2).isEmpty());
        QCOMPARE(world_->messages, QList<int>{});

        // Cancel leaves everything as it was.
        world_->dialogs.queue.push_back(Press("NoAccept"));
        QVERIFY(world_->click("DatabaseEditor", "CorrRecord"));
        QCOMPARE(editor()->task.EditMode, RecordEdit::None);
        QCOMPARE(db.RecordCount, 4);
    }

    void earningsBoxesAndFactor()
    {
        openEditor();
        world_->fill(3);
        editor()->showAll();
        TrendDatabase& db = world_->db();
        TypeInto(box("InDatext0"), "1995");
        // Return in a year box moves to the earnings box of the same row.
        QTest::keyClick(box("InDatext0"), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), box("InEarnTxt0"));
        QTest::keyClicks(box("InEarnTxt0"), "2.456");
        QTest::keyClick(box("InEarnTxt0"), Qt::Key_Return);
        QCOMPARE(box("InEarnTxt0")->text(), QString("2.45"));
        // A row left empty between two is closed up when the editor is left.
        TypeInto(box("InDatext2"), "1993");
        TypeInto(box("InEarnTxt2"), "1.5");
        TypeInto(box("TEFName"), "1x8");
        QCOMPARE(box("TEFName")->text(), QString("18"));
        // A single Backspace empties the box, both digits at once.
        QTest::keyClick(box("TEFName"), Qt::Key_Backspace);
        QVERIFY(box("TEFName")->text().isEmpty());
        QTest::keyClicks(box("TEFName"), "15");
        QVERIFY(world_->click("DatabaseEditor", "Exitbut"));
        // Read after the editor has closed, as the rows are closed up on leaving. The database
        // belongs to the world, so the reference is still good.
        QCOMPARE(db.EarningsCount, 2);
        QCOMPARE(db.AnnualEarnings[1], (EarningsRow{1995, 2.45}));
        // Boxes count from 0 and stored rows from 1: box row 0 becomes row 1, and box row 2
        // becomes row 2 once the empty row between them is gone.
        QCOMPARE(db.AnnualEarnings[2], (EarningsRow{1993, 1.5}));
        QCOMPARE(db.EarningsFactor, 15.0f);
        QVERIFY(!editor());
        QCOMPARE(world_->window->windowTitle(), QString("Kestrova Menu"));
    }

    void deleteAllAsksFirst()
    {
        openEditor();
        world_->fill(6);
        TrendDatabase& db = world_->db();
        db.EarningsFactor = 12;
        db.AnnualEarnings[1] = {1995, 2};
        db.EarningsCount = 1;
        editor()->showAll();
        // Yes: go back and save; nothing happens.
        world_->dialogs.queue.push_back(Press("AllYes"));
        // The answers run against the button's name: AllYes goes back and keeps everything, AllNo
        // erases.
        QVERIFY(world_->click("DatabaseEditor", "NewFile"));
        QCOMPARE(db.RecordCount, 6);
        // Escape keeps them as well.
        world_->dialogs.queue.push_back([](QDialog& prompt) {
            QTest::keyClick(&prompt, Qt::Key_Escape);
            // Escape has closed the prompt by now, and its result is handed on just as a button's
            // would be.
            return prompt.result();
        });
        QVERIFY(world_->click("DatabaseEditor", "NewFile"));
        QCOMPARE(db.RecordCount, 6);
        world_->dialogs.queue.push_back(Press("AllNo"));
        QVERIFY(world_->click("DatabaseEditor", "NewFile"));
        // The question came up all three times; an earlier answer is not remembered.
        QCOMPARE(world_->dialogs.shown, (QStringList{"AllYesNo", "AllYesNo", "AllYesNo"}));
        QCOMPARE(db.RecordCount, 0);
        QCOMPARE(db.EarningsCount, 0);
        QCOMPARE(db.DatabaseTitle, std::string());
        QCOMPARE(db.capacity(), TrendCapacityOnOpen);
        // The factor is a setting that outlives the records: it stays in the database and in its
        // box, while the title and the earnings rows are emptied.
        QCOMPARE(db.EarningsFactor, 12.0f);
        QVERIFY(box("InDatext0")->text().isEmpty());
        QVERIFY(box("InEarnTxt0")->text().isEmpty());
        QCOMPARE(box("TEFName")->text(), QString("12"));
        // Only the 23 empty rows remain, and the date box starts again from today.
        QCOMPARE(editor()->records().rowCount(), 23);
        QCOMPARE(box("InDate")->text(), TodayShort());
        QVERIFY(!world_->menu()->findChild<QLabel*>("InfoLabel")->isVisible());
    }

    void ratiosNeedTwoRecords()
    {
        openEditor();
        world_->fill(1);
        editor()->showAll();
        QVERIFY(world_->click("DatabaseEditor", "ToRatios"));
        QCOMPARE(world_->messages, QList<int>{29});
        // The refusal leaves the editor open, so records can still be added.
        QVERIFY(editor());
        // No showAll() this time: the button goes by the number of records in the database, not by
        // what the grid shows.
        world_->fill(2);
        QVERIFY(world_->click("DatabaseEditor", "ToRatios"));
        QVERIFY(!editor());
        QVERIFY(world_->find("Averatios"));
        QCOMPARE(world_->window->windowTitle(), QString("Averages and Ratios"));
        // And back to the editor from the averages screen.
        QVERIFY(world_->click("Averatios", "ShowSheet"));
        QVERIFY(editor());
        QVERIFY(!world_->find("Averatios"));
    }

    void correctWithNoRecords()
    {
        openEditor();
        QVERIFY(world_->click("DatabaseEditor", "CorrRecord"));
        QCOMPARE(world_->messages, QList<int>{18});
        // The message stands in for the record prompt, which never opens, so no answer is queued.
        QCOMPARE(world_->dialogs.shown, QStringList{"Amsgbox"});
    }

    void aFullTableRefuses()
    {
        openEditor();
        // Filled to the starting capacity, so that the next record is the first one without room.
        world_->fill(TrendCapacityOnStart);
        editor()->showAll();
        const TrendDatabase before = world_->db();
        enterValue("7");
        // A full table has a dialog of its own rather than a numbered message, and the value typed
        // is not stored.
        QCOMPARE(world_->dialogs.shown, QStringList{"DatabaseFull"});
        QVERIFY(world_->db() == before);
    }

    void aThousandRecordsScroll()
    {
        openEditor();
        world_->fill(1002);
        editor()->showAll();
        QTableView* grid = editor()->grid();
        QCOMPARE(grid->model()->rowCount(), 1002 + 23);
        grid->scrollToBottom();
        Settle();
        // Four digits still fit the six-character number column, and the value, 100 + 1002, brings
        // in the thousands separator.
        QCOMPARE(cell(1002, 0), QString("  1002"));
        QCOMPARE(cell(1002, 2), QString("     1,102.00"));
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        // The grid reads the shared database: a change shows at the next paint.
        world_->db().TrendRecords[1].value = 9;
        editor()->records().refresh();
        QCOMPARE(cell(1, 2), QString("         9.00"));
    }
};

KESTROVA_SCREEN_TEST_MAIN(DatabaseEditorTest)
#include "database_editor_test.moc"
