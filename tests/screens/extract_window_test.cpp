// SPDX-License-Identifier: GPL-3.0-or-later
// The extraction window through its real widgets: the two boxes, their checks and messages,
// the extraction and the editor that follows it.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "screen_support.h"
#include "trend/database_editor.h"
#include "trend_fixture.h"

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Leaving a box reads it back: the window must hold the keyboard focus as the user's does.
void Activate(QDialog& dialog)
{
    // The result of the wait is dropped: if the window does not become active in time, the handler
    // goes on and the comparisons in the test decide.
    dialog.activateWindow();
    (void)QTest::qWaitFor([&dialog] { return dialog.isActiveWindow(); });
}

// Types `low` and `high` into the boxes as the user does (Enter after each), then presses
// "Extract Records" (or the button named).
ScriptedDialogs::Handler Extract(const QString& low, const QString& high, const char* button = "ExtractOK",
                                 QStringList* boxes = nullptr)
{
    // Captured by value because the handler runs later, from the queue, when the arguments are
    // gone. Of boxes only the pointer is copied, so the list must outlive the dialog.
    return [=](QDialog& dialog) {
        Activate(dialog);
        auto* lowBox = dialog.findChild<QLineEdit*>("LowRecNo");
        auto* highBox = dialog.findChild<QLineEdit*>("HighRecNo");
        // Each run adds four entries: low and high as found, then low and high after typing,
        // before the button is pressed.
        if (boxes)
            *boxes << lowBox->text() << highBox->text();
        // A null string leaves the box alone; an empty but not null one would still give it the
        // focus and press Enter.
        if (!low.isNull()) {
            lowBox->setFocus();
            QTest::keyClicks(lowBox, low);
            QTest::keyClick(lowBox, Qt::Key_Return);
        }
        if (!high.isNull()) {
            highBox->setFocus();
            QTest::keyClicks(highBox, high);
            QTest::keyClick(highBox, Qt::Key_Return);
        }
        if (boxes)
            *boxes << lowBox->text() << highBox->text();
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        return dialog.result();
    };
}

} // namespace

// Each test has a TrendWorld of its own. A handler must be queued before SelectRec is clicked,
// since it is what works the dialog and closes it.
class ExtractWindowTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TrendWorld> world_;

private slots:
    void init() { world_ = std::make_unique<TrendWorld>(); }
    void cleanup()
    {
        world_.reset();
        Settle();
    }

    void extractsTenToTwentyOfSixty()
    {
        world_->fill(60);
        TrendDatabase& db = world_->db();
        db.AnnualEarnings[1] = {2024, 3};
        db.EarningsCount = 1;
        db.EarningsFactor = 14;
        // Copied before the click, because the extraction writes its result into the same database
        // and record 10 becomes record 1.
        const TrendRecord tenth = db.TrendRecords[10];
        QStringList boxes;
        world_->dialogs.queue.push_back(Extract("10", "20", "ExtractOK", &boxes));
        QVERIFY(world_->click("Trendmenu", "SelectRec"));
        QCOMPARE(world_->dialogs.shown, QStringList{"Extract"});
        // The boxes pad their numbers to four characters. The first pair is the whole range
        // offered, 1 to 60, the second what was typed.
        QCOMPARE(boxes, (QStringList{"   1", "  60", "  10", "  20"}));
        // Both ends are included: 20 - 10 + 1 = 11, so the last record is the former record 20
        // with its value of 120.
        QCOMPARE(db.RecordCount, 11);
        QCOMPARE(db.TrendRecords[1].value, tenth.value);
        QCOMPARE(db.TrendRecords[1].date, tenth.date);
        QCOMPARE(db.TrendRecords[11].value, 120.0);
        QCOMPARE(db.DatabaseTitle, std::string("Extracted"));
        QCOMPARE(db.DatabaseFile, std::string("Extract.ksv"));
        QCOMPARE(db.EarningsCount, 1);
        QCOMPARE(db.EarningsFactor, 14.0f);
        // The editor follows with the new database.
        auto* editor = world_->find<DatabaseEditor>("DatabaseEditor");
        QVERIFY(editor);
        QCOMPARE(editor->findChild<QLineEdit*>("DBName")->text(), QString("Extracted"));
        QCOMPARE(editor->records().rowCount(), 11 + 23);
        QCOMPARE(world_->messages, QList<int>{});
    }

    void checksTheBoxes()
    {
        world_->fill(60);
        TrendDatabase& db = world_->db();
        // A full copy, so that the comparisons with it show that a refused range leaves the whole
        // database as it was.
        const TrendDatabase before = db;
        QStringList boxes;
        // 75 is above the count: message 43 and the box back at 60; then low above high: 47.
        world_->dialogs.queue.push_back([&](QDialog& dialog) {
            Extract("30", "75", "ExitExtract", &boxes)(dialog);
            return dialog.result();
        });
        QVERIFY(world_->click("Trendmenu", "SelectRec"));
        QCOMPARE(world_->messages, QList<int>{43});
        QCOMPARE(world_->state().MessageNumber, 43);
        // The first two entries are the boxes as found. After typing, 30 stands and 75 has gone
        // back to 60.
        QCOMPARE(boxes.mid(2), (QStringList{"  30", "  60"}));
        QVERIFY(db == before);

        // 0 in the high box puts the count back; low 40 above high 20 gives message 47.
        boxes.clear();
        // Messages add up from one dialog to the next, and all three parts share one world, so the
        // list is emptied before each further part.
        world_->messages.clear();
        bool stayedOpen = false;
        world_->dialogs.queue.push_back([&](QDialog& dialog) {
            Activate(dialog);
            auto* highBox = dialog.findChild<QLineEdit*>("HighRecNo");
            highBox->setFocus();
            QTest::keyClicks(highBox, "0");
            // No Enter this time: moving the focus to the other box is what makes the high box
            // read its 0.
            dialog.findChild<QLineEdit*>("LowRecNo")->setFocus();
            boxes << highBox->text();
            // 40 and 20 both lie within 1 to 60, so neither box objects by itself; only the button
            // finds the low one above the high one.
            Extract("40", "20", "ExtractOK")(dialog);
            // Read before ExitExtract is pressed, so it tells whether the refused extraction left
            // the dialog open.
            stayedOpen = dialog.isVisible();
            QTest::mouseClick(dialog.findChild<QPushButton*>("ExitExtract"), Qt::LeftButton);
            return dialog.result();
        });
        QVERIFY(world_->click("Trendmenu", "SelectRec"));
        QCOMPARE(boxes, QStringList{"  60"});
        QVERIFY(stayedOpen);
        QCOMPARE(world_->messages, QList<int>{47});
        QVERIFY(db == before);

        // A low box of 0: message 43, the box back at 1.
        world_->messages.clear();
        boxes.clear();
        world_->dialogs.queue.push_back(Extract("0", QString(), "ExitExtract", &boxes));
        QVERIFY(world_->click("Trendmenu", "SelectRec"));
        QCOMPARE(world_->messages, QList<int>{43});
        // Entry 2 is the low box after typing. The high box was given a null string and took no
        // keys.
        QCOMPARE(boxes.at(2), QString("   1"));
        QVERIFY(db == before);
    }

    void lowEqualToHighAndHelp()
    {
        world_->fill(60);
        QStringList seen;
        world_->dialogs.queue.push_back([&seen](QDialog& dialog) {
            auto* help = dialog.findChild<QPushButton*>("HelpBut1");
            QTest::mouseClick(help, Qt::LeftButton);
            auto* text = dialog.findChild<QPlainTextEdit*>("HelpBoxE");
            // 26 characters are just the length of the opening words compared below. The button's
            // own text is noted too, as it changes with each press.
            seen << (text->isVisible() ? "shown" : "hidden") << text->toPlainText().left(26) << help->text();
            QTest::mouseClick(help, Qt::LeftButton);
            seen << (text->isVisible() ? "shown" : "hidden") << help->text();
            // Extract only builds a handler, which is called at once on the dialog already open.
            // Equal ends are allowed: 7 - 7 + 1 = 1 record, the former record 7 with the value
            // 107.
            return Extract("7", "7")(dialog);
        });
        QVERIFY(world_->click("Trendmenu", "SelectRec"));
        QCOMPARE(seen, (QStringList{"shown", "To view a group of records", "Close &Help", "hidden", "Quick &Help"}));
        QCOMPARE(world_->db().RecordCount, 1);
        QCOMPARE(world_->db().TrendRecords[1].value, 107.0);
    }
};

KESTROVA_SCREEN_TEST_MAIN(ExtractWindowTest)
#include "extract_window_test.moc"
