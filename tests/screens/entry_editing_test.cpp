// SPDX-License-Identifier: GPL-3.0-or-later
// The entry-box rules every calculator shares, driven through the investment growth screen and its
// yearly-amount window: access keys act on the box being edited, paste goes through the key
// filter, and the locale's decimal separator is the point.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "app/tools.h"
#include "planners/growth_calculator.h"
#include "growth_fixture.h"
#include "screen_support.h"
#include "shell/app_state.h"
#include "shell/main_window.h"
#include "shell/results_model.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;

namespace {

using testing::C;

// How a text reaches the box.
enum class Entry { Typed, CtrlV, ShiftInsert, ContextMenu, MiddleButton };

// Types, pastes, undoes and uses access keys in the entry boxes of a growth screen, then compares
// the stored value, the text shown, the dialogs and the results. The helpers turn a way of
// entering text or a key into the events a user would cause, and wait until the screen has
// reacted. Table-driven tests cover the combinations, while the longer tests follow one box
// through several steps whose order matters. A box is read back when it is left or when a button
// acts, so the checks on stored values come after one of these.
struct Fixture : testing::GrowthFixture {
    // The default locale belongs to the whole program, so a test that sets a German or French one
    // has to give it back; otherwise the next test would read its commas differently.
    ~Fixture() { QLocale::setDefault(QLocale::c()); }
};

// Presses an access key and waits until the button it names has been released again (access keys
// press a button for a moment before it acts).
void PressAccessKey(QWidget* target, Qt::Key key, QPushButton* button)
{
    // The key may destroy the button, as Alt+X does by leaving the screen. The guarded pointer
    // then turns null, and the wait below ends on that as well as on the release.
    QPointer<QPushButton> pressed = button;
    QTest::keyClick(target, key, Qt::AltModifier);
    QTRY_VERIFY(!pressed || !pressed->isDown());
    Settle();
}

// The "&Undo" entry of a box's own menu, opened as a right click opens it.
QAction* UndoEntry(QLineEdit* edit)
{
    const QPoint at = edit->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &event);
    QMenu* menu = nullptr;
    // The assignment inside the condition is intended: it keeps the menu once the popup is there.
    // If none appears in time the result is null, which the callers check.
    if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
        return nullptr;
    // The text is compared with its ampersand, since that is part of an action's text. The menu is
    // left open, so the caller has to close it.
    for (QAction* action : menu->actions())
        if (action->text() == "&Undo")
            return action;
    return nullptr;
}

// Keys are sent to the combo box, but the context menu and the middle button need the line edit
// inside it, where a user's pointer would be. The clipboard is filled just before the paste that
// uses it.
void Enter(QComboBox* box, Entry how, const QString& text)
{
    QLineEdit* edit = box->lineEdit();
    QClipboard* clipboard = QGuiApplication::clipboard();
    switch (how) {
    case Entry::Typed:
        QTest::keyClicks(box, text);
        return;
    case Entry::CtrlV:
        clipboard->setText(text);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        return;
    case Entry::ShiftInsert:
        clipboard->setText(text);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        return;
    case Entry::ContextMenu: {
        clipboard->setText(text);
        const QPoint at = edit->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &event);
        QMenu* menu = nullptr;
        // The popup may take a moment to appear, so it is waited for, and a missing menu fails the
        // test.
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == "&Paste")
                paste = action;
        QVERIFY(paste);
        QVERIFY(paste->isEnabled());
        paste->trigger();
        menu->close();
        // The popup had the keyboard while it was open. The caller presses Tab in the box next, so
        // the focus has to be back first.
        QTRY_VERIFY(box->hasFocus());
        return;
    }
    case Entry::MiddleButton:
        // The middle button pastes the selection, which is separate from the ordinary clipboard
        // and exists only on some platforms, X11 among them.
        QVERIFY(clipboard->supportsSelection());
        clipboard->setText(text, QClipboard::Selection);
        QTest::mouseClick(edit, Qt::MiddleButton, Qt::NoModifier, edit->rect().center());
        return;
    }
}

} // namespace

// Makes Entry usable as a column type of the test data. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Entry)

class EntryEditingTest : public QObject {
    Q_OBJECT
private slots:
    void accessKeyReadsBackTheEditedBoxFirst_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("key"); // 0: a mouse click on the button instead
        QTest::addColumn<QString>("button");
        // The position of the box among the screen's entries: 1 lump sum, 2 annual amount, 3 rate,
        // 4 years.
        QTest::addColumn<int>("element");
        QTest::addColumn<double>("stored");
        // The text is compared with its leading spaces, so the alignment in the box is checked
        // too.
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("dialogs");
        QTest::addColumn<int>("points");

        const QStringList none;
        const QStringList message{"Amsgbox"};
        QTest::newRow("rate, Alt+C") << "InRate" << "9" << int(Qt::Key_C) << "SCalc" << 3 << 9.0
                                     << "          9.00%" << none << 25;
        // 75 is above what the box takes: it is read back as 50, with a message, and the
        // calculation then goes ahead with 50 years.
        QTest::newRow("75 years, Alt+C") << "InTerm" << "75" << int(Qt::Key_C) << "SCalc" << 4 << 50.0
                                         << "               50" << message << 50;
        QTest::newRow("rate, mouse on Calculate") << "InRate" << "9" << 0 << "SCalc" << 3 << 9.0
                                                  << "          9.00%" << none << 25;
        QTest::newRow("75 years, mouse on Calculate") << "InTerm" << "75" << 0 << "SCalc" << 4 << 50.0
                                                      << "               50" << message << 50;
        // Printing without results ends in a message, yet the 100 typed just before must already
        // be stored and formatted.
        QTest::newRow("annual, Alt+P") << "InInvest" << "100" << int(Qt::Key_P) << "SPrinter" << 2 << 100.0
                                       << "      $100.00" << message << 0;
        QTest::newRow("annual, Alt+S") << "InInvest" << "100" << int(Qt::Key_S) << "SGraphs" << 2 << 100.0
                                       << "      $100.00" << message << 0;
        QTest::newRow("lump sum, Alt+H") << "InLumpInv" << "25" << int(Qt::Key_H) << "SHelp" << 1 << 25.0
                                         << "       $25.00" << none << 0;
        QTest::newRow("annual, Alt+Y") << "InInvest" << "100" << int(Qt::Key_Y) << "YearSavings" << 2 << 100.0
                                       << "      $100.00" << QStringList{"YearSaveCalc"} << 0;
    }
    // The box is left in the middle of an edit and a button is used at once, by access key or by
    // mouse. Each row then checks that the typed value was stored before the button did its work.
    void accessKeyReadsBackTheEditedBoxFirst()
    {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(int, key);
        QFETCH(QString, button);
        QFETCH(int, element);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        QFETCH(QStringList, dialogs);
        QFETCH(int, points);
        Fixture f;
        QComboBox* combo = f.combo(box);
        f.focus(combo);
        QTest::keyClicks(combo, keys);
        QPushButton* target = f.button(button.toLatin1());
        if (key == 0) {
            // The click acts once the box is read back, a moment after its release.
            QTest::mouseClick(target, Qt::LeftButton);
            Settle();
        } else
            PressAccessKey(combo, Qt::Key(key), target);
        QCOMPARE(f.dialogs.shown, dialogs);
        QCOMPARE(f.screen->entryValue(element), C(stored));
        QCOMPARE(combo->currentText(), shown);
        // Only whether points is above zero counts here: 25 and 50 both mean that there are
        // results, and 0 that there are none.
        QCOMPARE(f.screen->hasResults(), points > 0);
        if (button == "SCalc" && element == 3)
            QCOMPARE(f.cell(1, 2), QString("90.00")); // year 1 grows at the typed 9%
    }

    // The typed 75 brings up message 4 first, and the screen is left after it: the planner is gone
    // and the main menu is there.
    void exitKeyShowsTheBoxMessageBeforeLeaving()
    {
        Fixture f;
        QComboBox* years = f.combo("InTerm");
        f.focus(years);
        QTest::keyClicks(years, "75");
        PressAccessKey(years, Qt::Key_X, f.button("SExit"));
        QCOMPARE(f.dialogs.shown, QStringList{"Amsgbox"});
        QCOMPARE(f.state().MessageNumber, 4);
        QVERIFY(!f.screen);
        QVERIFY(f.window.findChild<QWidget*>("MenuMain"));
    }

    // The whole exchange runs in the handler while the yearly-amount window is open. Its findings
    // are kept in locals and compared after the click has returned.
    void yearlyAmountKeysReadBackTheirBoxFirst()
    {
        Fixture f;
        QString afterCalculate;
        // A value no entry would hold, so a handler that gives up early makes the comparison below
        // fail.
        double insertedAfterEdit = -1;
        f.dialogs.queue.push_back([&](QDialog& d) {
            // QVERIFY returns without a value and cannot be used in a function returning int, so
            // the handler gives up with 0 instead.
            if (!testing::MakeActive(d))
                return 0;
            auto* deposit = d.findChild<QLineEdit*>("inDeposit");
            auto* rate = d.findChild<QLineEdit*>("inRate");
            auto* calc = d.findChild<QPushButton*>("YCalc");
            auto* insert = d.findChild<QPushButton*>("YInsert");
            if (!QTest::qWaitFor([deposit] { return deposit->hasFocus(); }))
                return 0;
            QTest::keyClicks(deposit, "10");
            QTest::keyClick(deposit, Qt::Key_Return);
            QTest::keyClicks(rate, "12");
            PressAccessKey(rate, Qt::Key_C, calc);
            afterCalculate = d.findChild<QLabel*>("ResultAnt")->text() + "|" + rate->text();
            // Alt+I right after typing a new amount reads it back, which leaves no result to insert.
            deposit->setFocus();
            if (!QTest::qWaitFor([deposit] { return deposit->hasFocus(); }))
                return 0;
            QTest::keyClicks(deposit, "20");
            PressAccessKey(deposit, Qt::Key_I, insert);
            insertedAfterEdit = f.screen->entryValue(2).toDouble();
            // The option click reads the box back and calculates with it.
            QTest::keyClicks(deposit, "100");
            // No access key is involved: choosing the option has to store the 100 just typed and
            // work out a new result, which YInsert can then take.
            QTest::mouseClick(d.findChild<QRadioButton*>("Option2"), Qt::LeftButton);
            Settle();
            QTest::mouseClick(insert, Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>("YExit"), Qt::LeftButton);
            // YExit has already ended the dialog, so its own result is passed on.
            return d.result();
        });
        QTest::mouseClick(f.button("YearSavings"), Qt::LeftButton);
        // The figure agrees with twelve deposits of 10 at 1% simple interest a month: 120 plus
        // 0.10 times 78, the sum of 12 down to 1, makes 127.80.
        QCOMPARE(afterCalculate, QString("      $127.80|          12.00%"));
        QCOMPARE(insertedAfterEdit, 1000.0);
        // The figure agrees with four deposits of 100 at 3% simple interest a quarter: 400 plus 3
        // times (4 + 3 + 2 + 1) makes 430.
        QCOMPARE(f.screen->entryValue(2), C(430));
    }

    void pastedAndTypedTextPassTheKeyFilter_data()
    {
        QTest::addColumn<Entry>("how");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("element");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");

        QTest::newRow("Ctrl+V") << Entry::CtrlV << "C" << "InInvest" << "2500" << 2 << 2500.0 << "    $2,500.00";
        // The letters are dropped one by one and the digits close up, so 2x5y00 is read as 2500.
        QTest::newRow("Shift+Insert drops letters")
            << Entry::ShiftInsert << "C" << "InInvest" << "2x5y00" << 2 << 2500.0 << "    $2,500.00";
        QTest::newRow("context menu, grouped")
            << Entry::ContextMenu << "C" << "InLumpInv" << " 1,500.75\n" << 1 << 1500.75 << "    $1,500.75";
        QTest::newRow("middle button") << Entry::MiddleButton << "C" << "InInvest" << "3000" << 2 << 3000.0
                                       << "    $3,000.00";
        // The digit is cut off, not rounded: 12.345 gives 12.34.
        QTest::newRow("third decimal dropped")
            << Entry::CtrlV << "C" << "InInvest" << "12.345" << 2 << 12.34 << "       $12.34";
        QTest::newRow("minus where negatives are taken")
            << Entry::CtrlV << "C" << "inInflatRate" << "-5" << 5 << -5.0 << "         -5.00%";
        QTest::newRow("minus dropped elsewhere")
            << Entry::CtrlV << "C" << "InRate" << "-5" << 3 << 5.0 << "          5.00%";
        // The years box drops the point but keeps the digits on both sides of it, so 1.5 becomes
        // 15.
        QTest::newRow("years take digits") << Entry::CtrlV << "C" << "InTerm" << "1.5" << 4 << 15.0
                                           << "               15";
        QTest::newRow("comma typed, German")
            << Entry::Typed << "de_DE" << "InInvest" << "1500,75" << 2 << 1500.75 << "    $1,500.75";
        QTest::newRow("comma pasted, German")
            << Entry::CtrlV << "de_DE" << "InInvest" << "1500,75" << 2 << 1500.75 << "    $1,500.75";
        // With the comma as decimal separator, the point in a grouped number is dropped: 1.500,75
        // is 1500.75. The amount is still shown in the dollar format.
        QTest::newRow("grouped pasted, German")
            << Entry::ContextMenu << "de_DE" << "InLumpInv" << "1.500,75" << 1 << 1500.75 << "    $1,500.75";
        // A typed point is still taken as the decimal point, so 2.5 stays 2.5 in a German locale.
        QTest::newRow("point typed, German")
            << Entry::Typed << "de_DE" << "InRate" << "2.5" << 3 << 2.5 << "          2.50%";
        QTest::newRow("comma typed, French") << Entry::Typed << "fr_FR" << "InRate" << "12,5" << 3 << 12.5
                                             << "         12.50%";
        // Where the point is the separator a comma is simply dropped, and 1500,75 turns into
        // 150075.
        QTest::newRow("comma typed, point locale")
            << Entry::Typed << "C" << "InInvest" << "1500,75" << 2 << 150075.0 << "  $150,075.00";
    }
    void pastedAndTypedTextPassTheKeyFilter()
    {
        QFETCH(Entry, how);
        QFETCH(QString, locale);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(int, element);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        Fixture f;
        // Set after the fixture is built and before the box is used; the fixture's destructor puts
        // the C locale back.
        QLocale::setDefault(QLocale(locale));
        // Results have to exist first, or the check that entering text empties them would prove
        // nothing.
        QTest::mouseClick(f.button("SCalc"), Qt::LeftButton);
        QVERIFY(f.screen->hasResults());
        QComboBox* combo = f.combo(box);
        f.focus(combo);
        Enter(combo, how, text);
        // The pasted text replaced the box, as the first typed key does, and emptied the results.
        QVERIFY(!f.screen->hasResults());
        QVERIFY(f.cell(1, 3).isEmpty());
        QTest::keyClick(combo, Qt::Key_Tab);
        QCOMPARE(f.screen->entryValue(element), C(stored));
        QCOMPARE(combo->currentText(), shown);
        QVERIFY(f.dialogs.shown.isEmpty());
    }

    // Only the first input after entering a box replaces its content; later input is added. After
    // 12, pasting 3.4567 adds 3.45 and drops the 6 and 7, since two decimals are the limit.
    void pasteIntoAnEditedBoxAppends()
    {
        Fixture f;
        QComboBox* annual = f.combo("InInvest");
        f.focus(annual);
        QTest::keyClicks(annual, "12");
        QGuiApplication::clipboard()->setText("3.4567");
        QTest::keyClick(annual, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(annual->currentText(), QString("123.45"));
        // Commands that would slip past the rules stay refused.
        QTest::keyClick(annual, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(annual->currentText(), QString("123.45"));
    }

    // Undo and redo have to count as edits: whatever they leave in the box is read back on Tab as
    // if it had been typed.
    void undoGivesBackWhatTheBoxHeldAndIsReadBackLikeTyping()
    {
        Fixture f;
        f.calculate();
        QVERIFY(f.screen->hasResults());
        QComboBox* annual = f.combo("InInvest");
        const QString shown = annual->currentText();
        const Currency stored = f.screen->entryValue(2);

        // Typed over, then undone with one Ctrl+Z: the box holds its value again, whole.
        f.focus(annual);
        QTest::keyClicks(annual, "5");
        QCOMPARE(annual->currentText(), QString("5"));
        QVERIFY(!f.screen->hasResults());
        QTest::keyClick(annual, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(annual->currentText(), shown);
        QTest::keyClick(annual, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(annual->currentText(), QString("5"));
        // Ends on the undone state, so leaving the box must store the old amount again and not the
        // 5.
        QTest::keyClick(annual, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(annual, Qt::Key_Tab);
        QCOMPARE(f.screen->entryValue(2), stored);
        QCOMPARE(annual->currentText(), shown);

        // Redone, the typed value is read back on leaving as if typed again.
        f.focus(annual);
        QTest::keyClicks(annual, "250");
        QTest::keyClick(annual, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(annual->currentText(), shown);
        QTest::keyClick(annual, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(annual->currentText(), QString("250"));
        QTest::keyClick(annual, Qt::Key_Tab);
        QCOMPARE(f.screen->entryValue(2), C(250));
        QVERIFY(annual->currentText().contains("250.00"));

        // The box's menu holds the same steps; with nothing to undo the entry is disabled.
        f.focus(annual);
        // The box has just been entered again, and the earlier edits must not be offered for
        // undoing.
        QAction* undo = UndoEntry(annual->lineEdit());
        QVERIFY(undo && !undo->isEnabled());
        QApplication::activePopupWidget()->close();
        QTest::keyClicks(annual, "7");
        // The first action belonged to the menu just closed, so the entry is looked up again in a
        // newly opened one.
        undo = UndoEntry(annual->lineEdit());
        QVERIFY(undo && undo->isEnabled());
        undo->trigger();
        QApplication::activePopupWidget()->close();
        QVERIFY(annual->currentText().contains("250.00"));
        QTest::keyClick(annual, Qt::Key_Tab);
        QCOMPARE(f.screen->entryValue(2), C(250));
        QVERIFY(f.dialogs.shown.isEmpty());
    }
};

// As a .cpp file holds the class, its moc output has to be included as well, after the class is
// complete.
KESTROVA_SCREEN_TEST_MAIN(EntryEditingTest)

#include "entry_editing_test.moc"
