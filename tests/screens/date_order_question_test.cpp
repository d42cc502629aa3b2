// SPDX-License-Identifier: GPL-3.0-or-later
// A price history whose dates read two ways ("1/5/2024": January 5 or 1 May) asks which is meant
// before it becomes the database: the readings spelled out, the short date format's one in focus,
// Escape leaving the database as it was.

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "core/trend_database.h"
#include "screen_support.h"
#include "trend_fixture.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::TrendWorld;

namespace {

// Answers the question with a key, as a person at the keyboard does, after looking at it: its
// buttons as "name: text" and the one in focus.
ScriptedDialogs::Handler Answer(int key, Qt::KeyboardModifiers modifiers, QStringList* buttons, QString* focused)
{
    return [=](QDialog& dialog) {
        for (auto* button : dialog.findChildren<QPushButton*>())
            *buttons << button->objectName() + ": " + button->text();
        // Keys go to the active window: the dialog once it is on the screen and has the focus.
        if (!QTest::qWaitForWindowExposed(&dialog) || !testing::MakeActive(dialog) ||
            !QTest::qWaitFor([&dialog] { return dialog.isAncestorOf(QApplication::focusWidget()); }, 2000))
            return int(QDialog::Rejected);
        QWidget* in = QApplication::focusWidget();
        *focused = in ? in->objectName() : QString();
        QTest::keyClick(in ? in : &dialog, Qt::Key(key), modifiers);
        // An access key presses its button for a moment before it acts.
        static_cast<void>(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, 2000));
        return dialog.result();
    };
}

} // namespace

class DateOrderQuestionTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir folder_;
    QStringList buttons_;
    QString focused_;

    // The trend menu's open of the price history, the question answered with `key`.
    void open(TrendWorld& world, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        buttons_.clear();
        world.state().ChooserDirectory = (folder_.path() + "/").toStdString();
        world.dialogs.queue.push_back(testing::Choose("Fund US.csv"));
        world.dialogs.queue.push_back(Answer(key, modifiers, &buttons_, &focused_));
        QVERIFY(world.click("Trendmenu", "LoadaFile"));
    }

private slots:
    void initTestCase()
    {
        // Month first: 5 January and 5 August; day first: 1 and 8 May.
        testing::WriteAll(folder_.filePath("Fund US.csv"), "Date,Close\r\n1/5/2024,2\r\n8/5/2024,2.5\r\n");
    }

    void theReadingChosenWithItsAccessKeyIsTaken()
    {
        TrendWorld world;
        open(world, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(world.dialogs.shown.mid(0, 2), (QStringList{"FileDir", "DateOrder"}));
        QCOMPARE(buttons_, (QStringList{"MonthFirst: &Month first: January 5, 2024", "DayFirst: &Day first: 1 May 2024",
                                        "DateOrderCancel: Cancel"}));
        QVERIFY(!focused_.isEmpty());
        QCOMPARE(world.db().RecordCount, 2);
        QCOMPARE(world.db().TrendRecords[1].date, (CalendarDate{2024, 5, 8}));
        QCOMPARE(world.db().TrendRecords[2].date, (CalendarDate{2024, 5, 1}));
        QCOMPARE(world.db().DatabaseTitle, std::string("Fund US"));
        QVERIFY(world.messages.isEmpty());
        world.db().DatabaseChanged = false;
    }

    void enterTakesTheReadingOfTheShortDateFormat()
    {
        TrendWorld world;
        open(world, Qt::Key_Return);
        // Day first under de_DE's dd.MM.yyyy; the C locale's year-first form is neither, so the first.
        const bool dayFirst = testing::TestDatePattern().startsWith(QLatin1String("dd"));
        QCOMPARE(focused_, dayFirst ? QString("DayFirst") : QString("MonthFirst"));
        QCOMPARE(world.db().RecordCount, 2);
        QCOMPARE(world.db().TrendRecords[1].date, dayFirst ? (CalendarDate{2024, 5, 8}) : (CalendarDate{2024, 8, 5}));
        world.db().DatabaseChanged = false;
    }

    void escapeLeavesTheDatabaseAsItWas()
    {
        TrendWorld world;
        world.fill(3, "Kept");
        world.db().DatabaseChanged = false;
        const TrendDatabase before = world.db();
        open(world, Qt::Key_Escape);
        QVERIFY(world.db() == before);
        QVERIFY(world.messages.isEmpty());
    }
};

KESTROVA_SCREEN_TEST_MAIN(DateOrderQuestionTest)
#include "date_order_question_test.moc"
