// SPDX-License-Identifier: GPL-3.0-or-later
// The 401(k) planner, driven through the real widgets from its menu button.

#include <QClipboard>
#include <QGuiApplication>

#include "planner_fixture.h"
#include "planners/planner_401k.h"

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Opens the 401(k) planner from the menu in each test, works its boxes and buttons as a user
// would, and compares the grid, the program's state and the graph with fixed figures. Typed values
// become yearly rows once KCalc is clicked, and printing and the graph depend on those rows.
// Dialogs are answered from a queue, so the answers must be pushed before the click that opens
// them. Deleting a box's text or closing the help empties the grid, after which Calculate has to
// run again.
struct Fixture : PlannerFixture {
    // The names are looked up as Qt object names: the menu button, the planner's window and its
    // results grid, in that order.
    Fixture() : PlannerFixture("Plan401", "Plan401KCalc", "KGrid") {}
};

} // namespace

class Planner401kTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsDefaults()
    {
        Fixture f;
        // Finding a widget by name does not prove its type; the cast fails if another kind of
        // window carries the same name.
        QVERIFY(qobject_cast<Planner401k*>(f.screen));
        QCOMPARE(f.screen->windowTitle(), QString("401(k) Investment Growth Calculations"));
        QCOMPARE(f.box("InCurrBal")->text(), QString("         $.00"));
        QCOMPARE(f.box("InCurrSal")->text(), QString("   $50,000.00"));
        QCOMPARE(f.box("InCntrbRate")->text(), QString("          5.00%"));
        QCOMPARE(f.box("InInflRate")->text(), QString("           .00%"));
        QCOMPARE(f.box("InNumYears")->text(), QString("             25"));
        QCOMPARE(f.model()->columnCount(), 5);
        // The grid starts with 26 rows; the calculation over the default 25 years brings it to 29.
        QCOMPARE(f.gridRows(), 26);
    }

    void defaultsAddUpYearByYear()
    {
        Fixture f;
        // Enter walks all eight boxes into "&Calculate".
        f.focus(f.control("InCurrBal"));
        // The order of this list is the order in which Enter must move the focus. Starting from
        // the balance box, seven more boxes follow before the button.
        for (const char* next : {"InCurrSal", "InCntrbRate", "InCompRate", "InAnnSalRaise", "InRetnRate", "InInflRate",
                                 "InNumYears", "KCalc"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), f.control(next));
        }
        // The focus is on the Calculate button by now, so this Enter presses it instead of moving
        // on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.cell(1, 1), QString("50,000.00"));
        // A year's contribution earns a full year's return: 4,500.00 at 10% gives 450.00, and
        // together they make the 4,950.00 of the last column.
        QCOMPARE(f.cell(1, 2), QString("4,500.00"));
        QCOMPARE(f.cell(1, 3), QString("450.00"));
        QCOMPARE(f.cell(1, 4), QString("4,950.00"));
        QCOMPARE(f.cell(2, 1), QString("52,000.00"));
        // The salary rose by 4%, so year two adds 4,680.00 to the 4,950.00 carried over, and
        // 9,630.00 grown by 10% is 10,593.00.
        QCOMPARE(f.cell(2, 4), QString("10,593.00"));
        QCOMPARE(f.cell(25, 4), QString("673,931.75"));
        // Years fill rows 1 to 25, row 26 lies between them and the total, and the total stands in
        // row 27.
        QCOMPARE(f.cell(27, 0), QString("Total:"));
        QVERIFY(f.cell(27, 1).isEmpty());
        QCOMPARE(f.cell(27, 2), QString("$187,406.58"));
        QCOMPARE(f.cell(27, 4), QString("$673,931.75"));
        QCOMPARE(f.gridRows(), 29);
        QVERIFY(f.printable("KPrinter"));
    }

    void fullPathBalanceInflationHelpPrintGraph()
    {
        Fixture f;
        f.type("InCurrBal", "10000");
        f.type("InInflRate", "3");
        f.type("InNumYears", "3");
        QCOMPARE(f.box("InCurrBal")->text(), QString("   $10,000.00"));
        QCOMPARE(f.box("InInflRate")->text(), QString("          3.00%"));
        QCOMPARE(f.box("InNumYears")->text(), QString("              3"));
        f.click("KCalc");
        // The balance has a row of its own and the years start below it.
        QCOMPARE(f.cell(1, 4), QString("10,000.00"));
        QVERIFY(f.cell(1, 0).isEmpty());
        QCOMPARE(f.cell(2, 0).trimmed(), QString("1"));
        // Inflation is taken off after the return: (10,000 + 4,500) x 1.10 x 0.97 = 15,471.50. The
        // same steps with the raised salary lead to 28,135.56 in year three.
        QCOMPARE(f.cell(2, 4), QString("15,471.50"));
        QCOMPARE(f.cell(4, 4), QString("28,135.56"));
        QCOMPARE(f.cell(6, 0), QString("Total:"));
        // The contributions' total counts the opening balance too: 10,000 + 4,500 + 4,680 +
        // 4,867.20 = 24,047.20.
        QCOMPARE(f.cell(6, 2), QString("$24,047.20"));

        auto* help = f.screen->findChild<QPlainTextEdit*>("KTextBox");
        f.click("KHelp");
        QVERIFY(help->isVisible());
        QVERIFY(help->toPlainText().startsWith(" For results click Calculate."));
        QVERIFY(help->toPlainText().endsWith(QString(50, ' ') + "End"));
        f.click("KHelp");
        // Closing the help leaves an empty grid, so the plan is calculated again below before it
        // can be printed or drawn.
        QVERIFY(f.cell(2, 4).isEmpty());

        f.click("KCalc");
        f.answerHeader("401(k)");
        f.click("KPrinter");
        QCOMPARE(f.dialogs.shown, (QStringList{"PrinterHeaderInput", "PrintPreview"}));

        f.click("KGraphs");
        Settle();
        PlannerGraphWindow* graphs = f.graphWindow();
        QVERIFY(graphs);
        // The opening balance has a grid row but no bar: the graph starts at year one, like the
        // result rows in the state.
        QCOMPARE(graphs->labels(), (QStringList{"1", "2", "3"}));
        QVERIFY(qAbs(graphs->values()[0] - 15471.5) < 1e-6);
        QVERIFY(qAbs(graphs->values()[2] - f.state().Plan401k.result.rows[2].value) < 1e-9);
        QTest::mouseClick(graphs->findChild<QPushButton*>("ThreeDee"), Qt::LeftButton);
        // Where 3D bars cannot be shown, a message is recorded among the dialogs. It is taken out
        // here so that the list checked below is the same on every machine.
        if (graphs->kind() != PlannerGraphWindow::Kind::Bars3D)
            f.dialogs.shown.removeAll("Bars3DUnavailable");
        f.dialogs.queue.push_back(Press("AllYes"));
        f.dialogs.queue.push_back(Press("AllNo"));
        f.dialogs.queue.push_back(testing::TypeHeader("401(k)"));
        QTest::mouseClick(graphs->findChild<QPushButton*>("Ptr"), Qt::LeftButton);
        // The first two entries belong to the printout of the grid above, so only those after them
        // are compared.
        QCOMPARE(f.dialogs.shown.mid(2), (QStringList{"AllYesNo", "AllYesNo", "PrinterHeaderInput", "PrintPreview"}));
    }

    void deleteEmptiesTheBoxAndTheLimitsHold()
    {
        Fixture f;
        f.click("KCalc");
        QLineEdit* salary = f.box("InCurrSal");
        f.focus(salary);
        salary->setCursorPosition(0);
        QTest::keyClick(salary, Qt::Key_Delete);
        // One Delete at the start of the box clears the whole text, not a single character, and
        // the results go with it.
        QVERIFY(salary->text().isEmpty());
        QVERIFY(f.cell(1, 1).isEmpty());
        QTest::keyClick(salary, Qt::Key_Tab);
        QVERIFY(!f.printable("KPrinter"));
        QCOMPARE(salary->text(), QString("         $.00"));
        f.click("KCalc");
        QCOMPARE(f.cell(1, 1), QString(".00"));

        f.type("InNumYears", "60");
        // Sixty years is over the limit: message 4 is set and the box falls back to the maximum of
        // 50.
        QCOMPARE(f.state().MessageNumber, 4);
        QCOMPARE(f.box("InNumYears")->text(), QString("             50"));
        // The term is still 50 years here, so this salary and a return of 999.99% drive the
        // amounts out of range. Calculate then sets message 3 and leaves no results.
        f.type("InCurrSal", "900000000000000");
        f.type("InRetnRate", "999.99");
        f.click("KCalc");
        QCOMPARE(f.state().MessageNumber, 3);
        QVERIFY(!f.printable("KPrinter"));
        QVERIFY(f.cell(1, 1).isEmpty());
    }

    void pastedTextGoesThroughTheKeyFilter_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("message");
        QTest::newRow("salary with words") << "InCurrSal" << "60000 dollars" << 60000.0 << 0;
        // The filter drops characters that a box does not take, rather than refusing the paste.
        // The sign and the percent go here, and below the point of "1.5" goes too, which makes it
        // 15 years.
        QTest::newRow("rate with a sign") << "InRetnRate" << "-7.5%" << 7.5 << 0;
        QTest::newRow("years past the limit") << "InNumYears" << "75" << 50.0 << 4;
        QTest::newRow("years with a point") << "InNumYears" << "1.5" << 15.0 << 0;
    }
    void pastedTextGoesThroughTheKeyFilter()
    {
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(double, stored);
        QFETCH(int, message);
        Fixture f;
        QGuiApplication::clipboard()->setText(pasted);
        QWidget* control = f.control(box.toLatin1());
        f.focus(control);
        QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(control, Qt::Key_Tab);
        QCOMPARE(f.state().MessageNumber, message);
        f.click("KCalc");
        QVERIFY(!f.cell(1, 4).isEmpty());
        // The plan calculated holds what was pasted, as the key filter let it in.
        const Plan401kInputs& in = f.state().Plan401k.inputs;
        // Every box named in the data rows needs an entry here, since at() throws for a missing
        // key.
        const std::map<QString, Currency> calculated = {{"InCurrSal", in.Salary}, {"InRetnRate", in.Return},
                                                        {"InNumYears", in.Years}};
        QCOMPARE(calculated.at(box), C(stored));
    }
};

KESTROVA_SCREEN_TEST_MAIN(Planner401kTest)

#include "planner_401k_test.moc"
