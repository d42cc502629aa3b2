// SPDX-License-Identifier: GPL-3.0-or-later
// The capital required screen, driven through the real widgets from its menu button.

#include "planner_fixture.h"
#include "planners/capital_calculator.h"

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Types into the capital screen's boxes, clicks its buttons and checks the grid, the help text,
// the printing and the graph against figures that can be worked out by hand. The base fixture gets
// the names of the menu button, the screen and its grid, and supplies the window and the helpers.
// Each test builds its own fixture, so no entries or results carry over. Grid row 1 is the first
// year, and the totals stand two rows below the last.
struct Fixture : PlannerFixture {
    Fixture() : PlannerFixture("CapReq", "CapitalReqdCalc", "CGrid") {}
};

} // namespace

class CapitalCalculatorTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsDefaults()
    {
        Fixture f;
        QVERIFY(qobject_cast<CapitalCalculator*>(f.screen));
        QCOMPARE(f.screen->windowTitle(), QString("Amount of Annual Investment Required"));
        // The leading spaces are part of the text: amounts are padded to 13 characters, so $231.00
        // gets six of them later on.
        QCOMPARE(f.box("InLumpInv")->text(), QString("  $100,000.00"));
        QCOMPARE(f.box("InRate")->text(), QString("         20.00%"));
        QCOMPARE(f.box("InTerm")->text(), QString("               25"));
        QCOMPARE(f.model()->columnCount(), 4);
        QCOMPARE(f.gridRows(), 26);
        QCOMPARE(f.screen->findChild<QComboBox*>("InLumpInv")->count(), 6);
    }

    void fullPathTypeCalculateHelpPrintGraph()
    {
        Fixture f;
        // Enter walks the boxes into "&Calculate"; a second Enter calculates the defaults.
        f.focus(f.control("InLumpInv"));
        // The focus widget is asked for anew at each step, since Enter has moved it on.
        for (const char* next : {"InRate", "InTerm", "CCalc"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), f.control(next));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Payments are made at the start of a year. 20% on 176.56 is 35.31, so year 1 ends at
        // 211.87; (211.87 + 176.56) * 1.2 gives the 466.12 of year 2.
        QCOMPARE(f.cell(1, 1), QString("176.56"));
        QCOMPARE(f.cell(1, 2), QString("35.31"));
        QCOMPARE(f.cell(2, 3), QString("466.12"));
        QCOMPARE(f.cell(25, 3), QString("100,000.00"));
        QCOMPARE(f.cell(27, 0), QString("Total:"));
        QCOMPARE(f.cell(27, 3), QString("$100,000.00"));
        QVERIFY(f.printable("CPrinter"));

        f.type("InLumpInv", "231");
        // A changed entry makes the result stale, so the grid is emptied and printing waits for
        // the next calculation.
        QVERIFY(!f.printable("CPrinter"));
        QVERIFY(f.cell(1, 1).isEmpty());
        f.type("InRate", "10");
        f.type("InTerm", "2");
        QCOMPARE(f.box("InLumpInv")->text(), QString("      $231.00"));
        f.click("CCalc");
        QCOMPARE(f.cell(1, 0).trimmed(), QString("1"));
        // 231 / (1.1 + 1.21) is 100 a year. Year 1 ends at 110, year 2 earns 10% of 210, which is
        // 21, and ends at 231.
        QCOMPARE(f.cell(1, 1), QString("100.00"));
        QCOMPARE(f.cell(2, 2), QString("21.00"));
        QCOMPARE(f.cell(2, 3), QString("231.00"));
        QVERIFY(f.cell(3, 0).isEmpty());
        QCOMPARE(f.cell(4, 1), QString("$200.00"));

        auto* help = f.screen->findChild<QPlainTextEdit*>("CTextBox");
        f.click("CHelp");
        QVERIFY(help->isVisible());
        QVERIFY(help->toPlainText().startsWith(" Click any yellow box"));
        // The help quotes the default figures, not the 231 at 10% that the boxes hold by now.
        QVERIFY(help->toPlainText().contains(" to $100,000.00 at 20% compounded over 25 Years."));
        QVERIFY(help->toPlainText().endsWith(QString(50, ' ') + "End"));
        QVERIFY(!f.button("CPrinter")->isEnabled());
        f.click("CHelp");
        QVERIFY(!help->isVisible());
        // Opening the help has cost the result, so printing gives message 1 until the plan is
        // calculated again.
        QVERIFY(f.cell(1, 1).isEmpty());
        f.click("CPrinter");
        QCOMPARE(f.state().MessageNumber, 1);

        f.click("CCalc");
        f.answerHeader("Plan");
        f.click("CPrinter");
        // Amsgbox is the window of message 1 above; the successful print adds the other two.
        QCOMPARE(f.dialogs.shown, (QStringList{"Amsgbox", "PrinterHeaderInput", "PrintPreview"}));

        f.click("CGraphs");
        Settle();
        PlannerGraphWindow* graphs = f.graphWindow();
        QVERIFY(graphs);
        QCOMPARE(graphs->labels(), (QStringList{"1", "2"}));
        QCOMPARE(graphs->values().size(), 2);
        // Year-end values: 100 * 1.1 is 110, and (110 + 100) * 1.1 is 231. The tolerance allows
        // for binary rounding.
        QVERIFY(qAbs(graphs->values()[0] - 110) < 1e-9);
        QVERIFY(qAbs(graphs->values()[1] - 231) < 1e-9);
        QCOMPARE(graphs->title(), QString("Investment value at end of each Year"));
    }

    void failuresLeaveTheGridEmpty_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("message");
        QTest::newRow("rate 0") << "InRate" << "0" << 3;
        // A backspace empties the box, which has to count as a rate of 0.
        QTest::newRow("emptied rate") << "InRate" << "\b" << 3;
        QTest::newRow("0 years") << "InTerm" << "0" << 3;
    }
    void failuresLeaveTheGridEmpty()
    {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(int, message);
        Fixture f;
        f.type(box.toLatin1(), keys);
        f.click("CCalc");
        QCOMPARE(f.state().MessageNumber, message);
        QVERIFY(f.cell(1, 1).isEmpty());
        // After a failed calculation there is nothing to draw, so the graph button answers with
        // message 2.
        f.click("CGraphs");
        QCOMPARE(f.state().MessageNumber, 2);
    }

    void yearLimitAndTheLargestEntries()
    {
        Fixture f;
        f.type("InTerm", "75");
        QCOMPARE(f.state().MessageNumber, 4);
        // A term above the limit is reported on leaving the box and replaced by 50, not by the
        // default of 25.
        QCOMPARE(f.box("InTerm")->text(), QString("               50"));
        // 999.99% multiplies money by 10.9999 a year, about 10 to the power 52 in 50 years. The
        // payments are far below a cent, yet the last row must still hit the target exactly.
        f.type("InRate", "999.99");
        f.type("InLumpInv", "900000000000000");
        f.click("CCalc");
        QCOMPARE(f.gridRows(), 54);
        QCOMPARE(f.cell(50, 3), QString("900,000,000,000,000.00"));
        QCOMPARE(f.cell(52, 3), QString("$900,000,000,000,000.00"));
        QCOMPARE(f.box("InLumpInv")->text(), QString("$900,000,000,000,000.00"));
    }

    void exitReturnsToTheMenu()
    {
        Fixture f;
        f.click("CCalc");
        f.click("CExit");
        Settle();
        QVERIFY(!f.window.findChild<QWidget*>("CapitalReqdCalc"));
        QVERIFY(f.window.findChild<QWidget*>("MenuMain"));
        // The result is kept in the application state, not in the screen, so leaving has to empty
        // it there too.
        QVERIFY(f.state().Capital.result.rows.empty());
    }
};

KESTROVA_SCREEN_TEST_MAIN(CapitalCalculatorTest)

#include "capital_calculator_test.moc"
