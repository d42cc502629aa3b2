// SPDX-License-Identifier: GPL-3.0-or-later
// The compound growth finder, driven through the real widgets from its menu button.

#include "planner_fixture.h"
#include "planners/compound_growth_finder.h"

#include <QChart>

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// Each test builds its own Fixture, so it starts from a freshly opened screen with no entries.
// Values go into the boxes by keyboard, FCalc turns them into an entry, and the outcome is read
// back from the grid cells, the table behind finder() and the shared state with its message
// number. Clicking FCalc without typing enters what the boxes hold, which on a new screen is
// 10,000 growing to 20,000 in 5 years.
struct Fixture : PlannerFixture {
    Fixture() : PlannerFixture("CompCompare", "FindCompoundCalc", "FGrid") {}
    // Null when the screen is of another class; the first test checks for that, the others use the
    // pointer directly.
    CompoundGrowthFinder* finder() { return qobject_cast<CompoundGrowthFinder*>(screen); }
    // Return in the name box must hand the focus to FCalc, where a second Return makes the entry.
    void entry(const QString& cost, const QString& value, const QString& years, const QString& name)
    {
        type("InCost", cost);
        type("InValNow", value);
        type("InTerm", years);
        QLineEdit* nameBox = box("NamInv");
        focus(nameBox);
        // Selected after the focus change, so that the first key replaces the whole old name
        // instead of being inserted into it.
        nameBox->selectAll();
        // An empty string sends no keys and would leave the old name standing, so the selection is
        // deleted.
        if (name.isEmpty())
            QTest::keyClick(nameBox, Qt::Key_Delete);
        else
            QTest::keyClicks(nameBox, name);
        QTest::keyClick(nameBox, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), control("FCalc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
};

} // namespace

class CompoundGrowthFinderTest : public QObject {
    Q_OBJECT
private slots:
    void opensEmptyWithItsDefaults()
    {
        Fixture f;
        QVERIFY(f.finder());
        QCOMPARE(f.screen->windowTitle(), QString("Find Annual Compound Rate"));
        QCOMPARE(f.box("InCost")->text(), QString("      $10,000.00"));
        QCOMPARE(f.box("InValNow")->text(), QString("      $20,000.00"));
        QCOMPARE(f.box("InTerm")->text(), QString("               5"));
        QCOMPARE(f.box("NamInv")->text(), QString("XYZ mutual fund."));
        QCOMPARE(f.box("NamInv")->maxLength(), 25);
        QCOMPARE(f.button("FPrinter")->text(), QString("To &Printer "));
        QCOMPARE(f.gridRows(), 25);
        QCOMPARE(f.model()->columnCount(), 6);
        // There is nothing to print until the first entry has been made.
        QVERIFY(!f.printable("FPrinter"));
    }

    void fullPathEntriesSurviveEditsAndTheHelpPanel()
    {
        Fixture f;
        f.click("FCalc");
        QCOMPARE(f.cell(1, 0), QString("XYZ mutual fund."));
        QCOMPARE(f.cell(1, 1).trimmed(), QString("5"));
        QCOMPARE(f.cell(1, 2), QString("$10,000.00"));
        QCOMPARE(f.cell(1, 3), QString("$20,000.00"));
        // The yearly rate is (20000 / 10000)^(1/5) - 1 = 14.870%; the last column is the gain over
        // the whole term, 100%.
        QCOMPARE(f.cell(1, 4), QString("14.870%"));
        QCOMPARE(f.cell(1, 5), QString("100.00%"));
        // 200000 / 25000 = 8, and 8^(1/20) gives 10.957% a year. The next entry loses: 0.75^(1/3)
        // gives -9.144%, a total of -25%.
        f.entry("25000", "200000", "20", "House");
        f.entry("2000", "1500", "3", "");
        QVERIFY(f.printable("FPrinter"));
        QCOMPARE(f.box("InTerm")->text(), QString("                   3"));
        QCOMPARE(f.cell(2, 0), QString("House"));
        QCOMPARE(f.cell(2, 4), QString("10.957%"));
        QCOMPARE(f.cell(2, 5), QString("700.00%"));
        QVERIFY(f.cell(3, 0).isEmpty());
        QCOMPARE(f.cell(3, 4), QString("-9.144%"));
        QCOMPARE(f.cell(3, 5), QString("-25.00%"));

        // An edit prepares the next entry and keeps the three.
        f.type("InCost", "750");
        QVERIFY(f.printable("FPrinter"));
        // The row keeps the cost it was entered with, not the 750 now in the box.
        QCOMPARE(f.cell(3, 2), QString("$2,000.00"));
        auto* help = f.screen->findChild<QPlainTextEdit*>("FTextBox");
        f.click("FHelp");
        QVERIFY(help->isVisible());
        QVERIFY(help->toPlainText().startsWith("Click any yellow box and type in numbers"));
        QVERIFY(help->toPlainText().contains(" compound growth rate of 14.8698%."));
        QVERIFY(help->toPlainText().endsWith(QString(70, ' ') + "End"));
        f.type("InValNow", "1500");
        f.click("FHelp");
        QVERIFY(!help->isVisible());
        QVERIFY(f.printable("FPrinter"));
        QCOMPARE(f.cell(1, 4), QString("14.870%"));
        QCOMPARE(f.cell(3, 4), QString("-9.144%"));

        // Prepared before the click, because the header prompt comes up while the click is being
        // handled.
        f.answerHeader("Funds");
        f.click("FPrinter");
        QCOMPARE(f.dialogs.shown, (QStringList{"PrinterHeaderInput", "PrintPreview"}));
        // A named entry takes four items on the page and the unnamed one three.
        QCOMPARE(f.finder()->table().page1.size(), 4u + 4u + 3u);

        f.click("FGraph");
        Settle();
        PlannerGraphWindow* graphs = f.graphWindow();
        QVERIFY(graphs);
        QCOMPARE(graphs->title(), QString("Annual compound growth comparisions"));
        QVERIFY(graphs->comparison());
        QCOMPARE(graphs->labels(), (QStringList{"XYZ mutual fund.", "House", ""}));
        // The graph gets percentages rounded to four decimals, where the grid shows three:
        // 14.86983... becomes 14.8698.
        QCOMPARE(graphs->values(), (QList<double>{14.8698, 10.9569, -9.144}));
        QCOMPARE(graphs->valueAxisTitle(), QString("Gain %"));
    }

    // Each row spoils one box and leaves the other two at their defaults, so the refusal can only
    // come from that box.
    void refusedEntriesChangeNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("message");
        QTest::newRow("cost 0") << "InCost" << "0" << 3;
        QTest::newRow("value emptied") << "InValNow" << "\b" << 3;
        QTest::newRow("term 0") << "InTerm" << "0" << 3;
    }
    void refusedEntriesChangeNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(int, message);
        Fixture f;
        // One good entry first, so that there is something the refused one could damage.
        f.click("FCalc");
        f.type(box.toLatin1(), keys);
        f.click("FCalc");
        QCOMPARE(f.state().MessageNumber, message);
        QVERIFY(f.printable("FPrinter"));
        QVERIFY(f.cell(2, 0).isEmpty());
        QCOMPARE(f.finder()->table().count(), 1);
    }

    void twentyTwoEntriesAndNoTwentyThird()
    {
        Fixture f;
        // Identical entries are not merged: each click fills another row.
        for (int k = 1; k <= 22; ++k)
            f.click("FCalc");
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(f.cell(22, 4), QString("14.870%"));
        // Eleven of the 22 entries stand on the second page, four items each.
        QCOMPARE(f.finder()->table().page2.size(), 11u * 4);
        // The term is cut to 50 as it is typed, before FCalc. The box then holds a valid term, so
        // the next refusal is due to the full table alone.
        f.type("InTerm", "60");
        QCOMPARE(f.state().MessageNumber, 4);
        QCOMPARE(f.box("InTerm")->text(), QString("                  50"));
        f.click("FCalc");
        QCOMPARE(f.state().MessageNumber, 6);
        QVERIFY(f.printable("FPrinter"));
        QVERIFY(f.cell(23, 0).isEmpty());
        QCOMPARE(f.finder()->table().count(), 22);
        f.click("FGraph");
        Settle();
        PlannerGraphWindow* graphs = f.graphWindow();
        QVERIFY(graphs);
        QCOMPARE(graphs->values().size(), 22);
        QCOMPARE(graphs->values().last(), 14.8698);
    }

    void theNameIsTypedOnAndLeavesTheNumbersAlone()
    {
        Fixture f;
        QLineEdit* name = f.box("NamInv");
        f.focus(name);
        // Setting the cursor also drops any selection, so " B" is appended rather than replacing
        // the name.
        name->setCursorPosition(name->text().size());
        QTest::keyClicks(name, " B");
        QCOMPARE(name->text(), QString("XYZ mutual fund. B"));
        // Leaving an untouched amount box after the name keeps its value.
        f.focus(f.control("InCost"));
        QTest::keyClick(f.control("InCost"), Qt::Key_Tab);
        QCOMPARE(f.box("InCost")->text(), QString("      $10,000.00"));
        f.click("FCalc");
        QCOMPARE(f.cell(1, 0), QString("XYZ mutual fund. B"));
        QCOMPARE(f.cell(1, 2), QString("$10,000.00"));
    }

    void exitDiscardsTheEntries()
    {
        Fixture f;
        f.click("FCalc");
        f.click("FExit");
        Settle();
        QVERIFY(f.window.findChild<QWidget*>("MenuMain"));
        // The entries live in the shared state, which outlasts the screen, so the exit has to
        // empty them there.
        QCOMPARE(f.state().Compound.count(), 0);
    }
};

KESTROVA_SCREEN_TEST_MAIN(CompoundGrowthFinderTest)

#include "compound_growth_finder_test.moc"
