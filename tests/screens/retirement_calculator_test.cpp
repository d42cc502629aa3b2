// SPDX-License-Identifier: GPL-3.0-or-later
// The retirement income screen, driven through the real widgets from its menu button.

#include <QLabel>
#include <QRadioButton>

#include "planner_fixture.h"
#include "planners/retirement_calculator.h"

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Drives the retirement income screen through its real boxes and buttons and reads the outcome
// back from the grid, the help panel, the graph window and the program state. The fixture adds
// lookups by object name to the shared planner fixture, and each test builds its own, so typed
// values and results don't pass between tests. Two choices are covered: a percentage of the
// current value over a set number of years, and a fixed monthly amount that runs until the capital
// is gone. Printing and graphing need the results of a finished RCalc, so the tests calculate
// first or expect a message.
struct Fixture : PlannerFixture {
    Fixture() : PlannerFixture("Retirement", "RetireCalc", "RGrid") {}
    // Gives nullptr when the tool that opened is of another class; the first test checks for that
    // before anything relies on it.
    RetirementCalculator* retirement() { return qobject_cast<RetirementCalculator*>(screen); }
    QComboBox* combo(const char* name) { return screen->findChild<QComboBox*>(name); }
    QStringList list(const char* name)
    {
        // Collects the drop-down entries in list order, not the text the box shows, and keeps
        // blanks at their ends.
        QStringList items;
        for (int i = 0; i < combo(name)->count(); ++i)
            items << combo(name)->itemText(i);
        return items;
    }
};

} // namespace

class RetirementCalculatorTest : public QObject {
    Q_OBJECT
private slots:
    void opensInPercentageWithItsDefaults()
    {
        Fixture f;
        QVERIFY(f.retirement());
        QCOMPARE(f.screen->windowTitle(), QString("Retirement Income Calculation"));
        QVERIFY(f.screen->findChild<QRadioButton*>("Option1")->isChecked());
        // Box texts are compared with their padding: an amount fills 13 characters, so $500,000.00
        // with its 11 has two blanks in front.
        QCOMPARE(f.box("InInvest")->text(), QString("  $500,000.00"));
        QCOMPARE(f.box("InRate")->text(), QString("         10.00%"));
        QCOMPARE(f.box("InRateDrawn")->text(), QString("          8.00%"));
        QCOMPARE(f.box("InTerm")->text(), QString("               20"));
        // The blank after 12.5 and 17.5 belongs to the entries of this list. The withdrawal list
        // checked after a switch of choice has the same numbers without it.
        QCOMPARE(f.list("InRate"), (QStringList{"10", "12.5 ", "15", "17.5 ", "20"}));
        QCOMPARE(f.list("InTerm"), (QStringList{"10", "15", "20", "25", "30"}));
        QCOMPARE(f.screen->findChild<QLabel*>("Label4")->text(),
                 QString(" Annual Income Withdrawn as a\n(%) of Current Value."));
        QCOMPARE(f.gridRows(), 26);
        QCOMPARE(f.model()->columnCount(), 4);
    }

    void percentagePathTypeCalculateHelpPrintGraph()
    {
        Fixture f;
        f.type("InInvest", "100000");
        f.type("InRate", "20");
        f.type("InRateDrawn", "15");
        f.type("InTerm", "25");
        QCOMPARE(f.box("InRateDrawn")->text(), QString("         15.00%"));
        f.click("RCalc");
        // At 20% earned and 15% withdrawn the capital grows by 5% a year: 100,000 earns 20,000,
        // pays out 15,000 and ends year 1 at 105,000.
        QCOMPARE(f.cell(1, 1), QString("20,000.00"));
        QCOMPARE(f.cell(1, 2), QString("15,000.00"));
        QCOMPARE(f.cell(1, 3), QString("105,000.00"));
        QCOMPARE(f.cell(4, 3), QString("121,550.62"));
        QCOMPARE(f.cell(25, 3), QString("338,635.34"));
        // The years fill rows 1 to 25, one row stays blank and the totals follow, so the total row
        // is the number of years plus 2. The same rule gives row 19 for 17 years and row 2 for
        // none.
        QVERIFY(f.cell(26, 0).isEmpty());
        QCOMPARE(f.cell(27, 0), QString("Total:"));
        QCOMPARE(f.cell(27, 2), QString("$715,906.19"));
        QCOMPARE(f.gridRows(), 29);
        QVERIFY(f.printable("RPrinter"));
        QCOMPARE(f.retirement()->yearsComputed(), QString("25"));

        auto* help = f.screen->findChild<QPlainTextEdit*>("RTextBox");
        f.click("RHelp");
        QVERIFY(help->isVisible());
        QVERIFY(help->toPlainText().startsWith(" Using Percentage Option."));
        QVERIFY(help->toPlainText().endsWith(QString(70, ' ') + "End"));
        f.click("RHelp");
        // Opening and closing the help has emptied the results, which is why RCalc is clicked
        // again before printing.
        QVERIFY(f.cell(1, 1).isEmpty());
        QVERIFY(!f.printable("RPrinter"));

        f.click("RCalc");
        // The answer has to be prepared before the click, because the dialogs open and are
        // answered while the click is still being handled.
        f.answerHeader("Retirement");
        f.click("RPrinter");
        QCOMPARE(f.dialogs.shown, (QStringList{"PrinterHeaderInput", "PrintPreview"}));

        f.click("RGraphs");
        // Lets pending events run so that the graph window can be looked up.
        Settle();
        PlannerGraphWindow* graphs = f.graphWindow();
        QVERIFY(graphs);
        QCOMPARE(graphs->values().size(), 25);
        // The graph gets the unrounded value, while the grid shows the same year as 105,000.00;
        // hence the small tolerance instead of an exact comparison.
        QVERIFY(qAbs(graphs->values()[0] - 105000.0005) < 1e-6);
        QCOMPARE(graphs->labels().first(), QString("1"));
        QCOMPARE(graphs->title(), QString("Retirement value at end of each Year"));
    }

    void fixedAmountFillsAnUntouchedCapitalOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("capital");
        QTest::newRow("untouched") << QString() << "  $100,000.00";
        QTest::newRow("typed") << QString("600000") << "  $600,000.00";
        // Typing the very amount the box already shows still counts as typing. The screen
        // therefore can't decide by comparing with the default: untouched, 500,000 becomes
        // 100,000; typed, it stays.
        QTest::newRow("typed as the default") << QString("500000") << "  $500,000.00";
    }

    void fixedAmountFillsAnUntouchedCapitalOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, capital);
        Fixture f;
        // An empty entry stands for the row that leaves the box alone.
        if (!typed.isEmpty())
            f.type("InInvest", typed);
        f.click("Option2");
        QCOMPARE(f.box("InInvest")->text(), capital);
        // Back and forth again: what the box holds now is kept, and calculated with.
        f.click("Option1");
        f.click("Option2");
        QCOMPARE(f.box("InInvest")->text(), capital);
        f.click("RCalc");
        // Formats the stored capital with the width of 13 the box text has, so that one expected
        // string serves for both the box and the value used in the calculation.
        QCOMPARE(QString::fromStdString(MoneyText("$", f.state().Retirement.inputs.Capital, "####,,###.00", 13).toStdString()),
                 capital);
    }

    void switchingTheChoiceSetsItUpAndEmptiesTheResults()
    {
        Fixture f;
        f.type("InInvest", "250000");
        f.type("InRate", "12");
        f.click("RCalc");
        QVERIFY(f.printable("RPrinter"));

        f.click("Option2");
        // Switching alone, without RCalc, must drop the old results; otherwise figures of one
        // choice could be printed under the other.
        QCOMPARE(f.retirement()->choice(), Withdrawal::FixedAmount);
        QVERIFY(!f.printable("RPrinter"));
        QVERIFY(f.cell(1, 1).isEmpty());
        QVERIFY(!f.control("InTerm")->isVisible());
        QVERIFY(!f.control("Label3")->isVisible());
        // The capital typed stays; the other boxes take the choice's defaults.
        QCOMPARE(f.box("InInvest")->text(), QString("  $250,000.00"));
        QCOMPARE(f.box("InRate")->text(), QString("         12.00%"));
        QCOMPARE(f.box("InRateDrawn")->text(), QString("    $1,000.00"));
        // The years have no part in this choice, so the box is emptied along with its list, not
        // just hidden.
        QVERIFY(f.box("InTerm")->text().isEmpty());
        QCOMPARE(f.list("InRateDrawn"), (QStringList{"1000", "2000", "3000", "4000"}));
        QVERIFY(f.list("InTerm").isEmpty());
        QCOMPARE(f.screen->findChild<QLabel*>("Label4")->text(), QString(" Monthly Amount of Cash\nWithdrawn."));
        // Enter skips the hidden years box.
        f.focus(f.control("InRateDrawn"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.control("RCalc"));

        // While the help panel is open its text follows the choice.
        f.click("RHelp");
        auto* help = f.screen->findChild<QPlainTextEdit*>("RTextBox");
        QVERIFY(help->toPlainText().startsWith(" Using Fixed Amount Option."));
        // The choice is switched with the panel still open: the panel has to stay and change its
        // text without a second click on RHelp.
        f.click("Option1");
        QVERIFY(help->isVisible());
        QVERIFY(help->toPlainText().startsWith(" Using Percentage Option."));
        f.click("RHelp");
        // Back in "Percentage" the capital stays, the withdrawal and years are set up again.
        QCOMPARE(f.box("InInvest")->text(), QString("  $250,000.00"));
        QCOMPARE(f.box("InTerm")->text(), QString("               20"));
        QVERIFY(f.control("InTerm")->isVisible());
        QCOMPARE(f.box("InRateDrawn")->text(), QString("          8.00%"));
        QCOMPARE(f.list("InRateDrawn"), (QStringList{"10", "12.5", "15", "17.5", "20"}));
    }

    void fixedAmountRunsUntilTheCapitalIsGoneAndGraphsStartValues()
    {
        Fixture f;
        f.click("Option2");
        f.click("RCalc");
        QVERIFY(f.printable("RPrinter"));
        // The default $1,000.00 a month makes 12,000.00 a year. The last year pays out only what
        // is left, 9,010.25, and ends at zero.
        QCOMPARE(f.cell(1, 2), QString("12,000.00"));
        QCOMPARE(f.cell(17, 2), QString("9,010.25"));
        QCOMPARE(f.cell(17, 3), QString(".00"));
        QCOMPARE(f.cell(19, 0), QString("Total:"));
        QCOMPARE(f.cell(19, 3), QString("$0.00"));
        QCOMPARE(f.retirement()->yearsComputed(), QString("17"));

        f.click("RGraphs");
        Settle();
        PlannerGraphWindow* graphs = f.graphWindow();
        QVERIFY(graphs);
        QCOMPARE(graphs->title(), QString("Retirement value at start of each Year"));
        QCOMPARE(graphs->values().size(), 17);
        QCOMPARE(graphs->values()[0], 100000.0);
        const std::vector<RetirementRow>& rows = f.state().Retirement.result.rows;
        // Start values are the end values moved on by one year: point 0 is the capital, point 1
        // the end of year 1, and point 16 the end of year 16. The final zero is not plotted.
        QCOMPARE(graphs->values()[1], rows[0].value);
        QCOMPARE(graphs->values()[16], rows[15].value);
        QCOMPARE(graphs->labels()[16], QString("17"));
    }

    void failuresShowTheirMessageAndNoResults_data()
    {
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<QString>("capital");
        QTest::addColumn<QString>("withdrawal");
        QTest::addColumn<int>("message");
        QTest::newRow("percentage 101%") << false << "100000" << "101" << 7;
        // Twelve withdrawals of 1,000 come to 12,000 a year, more than the capital of 10,000.
        QTest::newRow("fixed above the capital") << true << "10000" << "1000" << 7;
        QTest::newRow("fixed nothing from nothing") << true << "0" << "0" << 3;
        // With nothing withdrawn, 999.99% makes the value grow almost elevenfold each year, and
        // the test asks for 50 years.
        QTest::newRow("percentage overflow") << false << "900000000000000" << "0" << 3;
    }
    void failuresShowTheirMessageAndNoResults()
    {
        QFETCH(bool, fixed);
        QFETCH(QString, capital);
        QFETCH(QString, withdrawal);
        QFETCH(int, message);
        Fixture f;
        if (fixed)
            f.click("Option2");
        f.type("InInvest", capital);
        f.type("InRate", "999.99");
        f.type("InRateDrawn", withdrawal);
        // The years box is hidden in the fixed amount choice, so it can't be typed into there.
        if (!fixed)
            f.type("InTerm", "50");
        f.click("RCalc");
        QCOMPARE(f.state().MessageNumber, message);
        QVERIFY(f.cell(1, 1).isEmpty());
        f.click("RPrinter");
        // Message 1 in place of the header dialog shows that the failed calculation left nothing
        // to print.
        QCOMPARE(f.state().MessageNumber, 1);
    }

    void noYearsGiveTotalsOnlyAndNothingToPrint()
    {
        Fixture f;
        f.focus(f.control("InTerm"));
        // A single Backspace has to clear the whole default of 20; the zero years checked after
        // RCalc confirm it.
        QTest::keyClick(f.control("InTerm"), Qt::Key_Backspace);
        QTest::keyClick(f.control("InTerm"), Qt::Key_Tab);
        f.click("RCalc");
        QCOMPARE(f.state().Retirement.inputs.Years, Currency());
        // Calculating with no years is not an error, so no message may appear. This has to be
        // checked before RGraphs, which does raise one.
        QVERIFY(f.dialogs.shown.isEmpty());
        QVERIFY(f.cell(1, 0).isEmpty());
        QCOMPARE(f.cell(2, 0), QString("Total:"));
        QCOMPARE(f.cell(2, 1), QString("$0.00"));
        QCOMPARE(f.cell(2, 3), QString("$0.00"));
        f.click("RGraphs");
        QCOMPARE(f.state().MessageNumber, 2);
        f.type("InTerm", "60");
        // A term of 60 is refused with message 4 as the box is left, and the box then shows 50.
        QCOMPARE(f.state().MessageNumber, 4);
        QCOMPARE(f.box("InTerm")->text(), QString("               50"));
    }
};

// Supplies main(), which sets up the temporary home before the application exists and returns 1 if
// a requested locale is not in effect. The moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
KESTROVA_SCREEN_TEST_MAIN(RetirementCalculatorTest)

#include "retirement_calculator_test.moc"
