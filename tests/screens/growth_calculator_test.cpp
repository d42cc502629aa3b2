// SPDX-License-Identifier: GPL-3.0-or-later
// The investment growth screen and its yearly-amount window, driven through the real widgets.

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <map>

#include "app/tools.h"
#include "charts/planner_graph_window.h"
#include "core/growth.h"
#include "planners/growth_calculator.h"
#include "growth_fixture.h"
#include "recorded_page.h"
#include "screen_support.h"
#include "shell/main_window.h"
#include "shell/app_state.h"
#include "shell/figure_fit.h"
#include "shell/results_model.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;

namespace {

using testing::C;

// A main window with the tools registered and one growth screen open.
using Fixture = testing::GrowthFixture;

} // namespace

// Drives the growth screen in both its modes. In a year table f.cell(n, column) reads year n, so
// its row number is one more than the model's; a blank row and the totals follow the last year.
// Dialogs are answered from f.dialogs.queue, filled before the click that opens them, and
// f.dialogs.shown collects their names over the whole test. The slots share nothing, since each
// builds a fixture of its own.
class GrowthCalculatorTest : public QObject {
    Q_OBJECT
private slots:
    // The two tool names open the same kind of screen, once with a table by years and once with a
    // table of comparisons; caption, columns and rows tell the modes apart.
    void opensWithDefaultsInBothModes_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("rows");
        QTest::newRow("year table") << "Savings" << "Investment Growth Calculations" << 4 << 26;
        QTest::newRow("comparisons") << "SavComp" << "Investment Growth Comparisons" << 8 << 25;
    }
    void opensWithDefaultsInBothModes()
    {
        QFETCH(QString, tool);
        QFETCH(QString, caption);
        QFETCH(int, columns);
        QFETCH(int, rows);
        Fixture f(tool.toLatin1());
        QCOMPARE(f.screen->windowTitle(), caption);
        // The leading blanks belong to the text and are compared too. An amount below 1 has no
        // digit before the point, so zero reads $.00.
        QCOMPARE(f.box("InLumpInv")->text(), QString("            $.00"));
        QCOMPARE(f.box("InInvest")->text(), QString("    $1,000.00"));
        QCOMPARE(f.box("InRate")->text(), QString("         20.00%"));
        QCOMPARE(f.box("InTerm")->text(), QString("               25"));
        auto* grid = f.screen->findChild<QTableView*>("SGrid");
        QCOMPARE(grid->model()->columnCount(), columns);
        QCOMPARE(f.gridRows(), rows);
        QCOMPARE(f.screen->findChild<QComboBox*>("InRate")->count(), 5);
    }

    // A refused key is dropped and the rest of the typing goes on. So "12.345" stores 12.34
    // without rounding, "1x2" stores 12, and "1.5" in the years box stores 15, because just the
    // point is refused there.
    void typingReplacesTheBoxAndLeavingStoresIt_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lump 25") << "InLumpInv" << "25" << 25.0 << "       $25.00";
        QTest::newRow("annual 1234.5") << "InInvest" << "1234.5" << 1234.5 << "    $1,234.50";
        QTest::newRow("third decimal refused") << "InInvest" << "12.345" << 12.34 << "       $12.34";
        QTest::newRow("letters refused") << "InRate" << "1x2" << 12.0 << "         12.00%";
        QTest::newRow("minus in increase") << "InIncrRate" << "-5" << -5.0 << "         -5.00%";
        QTest::newRow("minus in inflation") << "inInflatRate" << "-3" << -3.0 << "         -3.00%";
        QTest::newRow("minus refused in rate") << "InRate" << "-7" << 7.0 << "          7.00%";
        QTest::newRow("years take digits only") << "InTerm" << "1.5" << 15.0 << "               15";
    }
    void typingReplacesTheBoxAndLeavingStoresIt()
    {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        Fixture f;
        f.type(box.toLatin1(), keys);
        QCOMPARE(f.box(box.toLatin1())->text(), shown);
        // Refused keys are dropped without a message window.
        QVERIFY(f.dialogs.shown.isEmpty());
        // The plan calculated is the one typed.
        f.calculate();
        const GrowthInputs& in = f.state().Growth.inputs;
        // Maps each box to the input it should have reached, with the years as a Currency like the
        // rest, so one comparison serves every row. A new data row for another box needs an entry
        // here, or at() throws.
        const std::map<QString, Currency> calculated = {{"InLumpInv", in.LumpSum}, {"InInvest", in.Annual},
                                                        {"InRate", in.Rate},       {"InIncrRate", in.Increase},
                                                        {"inInflatRate", in.Inflation}, {"InTerm", in.Years}};
        QCOMPARE(calculated.at(box), C(stored));
    }

    void wideFiguresAreShownWhole_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lump 1,000,000,000") << "InLumpInv" << "1000000000" << "$" << "$1,000,000,000.00";
        QTest::newRow("lump 10,000,000 in kr") << "InLumpInv" << "10000000" << "kr" << "kr10,000,000.00";
        QTest::newRow("annual 99,999,999.99 in EUR") << "InInvest" << "99999999.99" << "EUR" << "EUR99,999,999.99";
        QTest::newRow("largest amount a box holds") << "InLumpInv" << "919999999999999" << "$"
                                                    << "$919,999,999,999,999.00";
        QTest::newRow("rate of 15 digits") << "InRate" << "123456789012.5" << "$" << "123456789012.50%";
        QTest::newRow("years 50") << "InTerm" << "50" << "$" << "               50";
    }
    void wideFiguresAreShownWhole()
    {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QString, currency);
        QFETCH(QString, shown);
        Fixture f;
        // Set before the typing, because the box writes its text with the symbol when it is left.
        f.state().CurrencySymbol = currency.toStdString();
        f.type(box.toLatin1(), keys);
        QLineEdit* edit = f.box(box.toLatin1());
        QCOMPARE(edit->text(), shown);
        QVERIFY(f.dialogs.shown.isEmpty());
        // Whole on the screen too: the text fits inside the box, none of it scrolled out of sight.
        edit->setCursorPosition(0);
        const int textWidth = edit->fontMetrics().horizontalAdvance(shown);
        QVERIFY2(textWidth <= edit->contentsRect().width() - 4,
                 qPrintable(QString("%1 px of text in a box of %2 px").arg(textWidth).arg(edit->contentsRect().width())));
        // With KESTROVA_GRAB set to a folder, a picture of the screen is saved there under the
        // data row's name. The checks are the same either way.
        if (qEnvironmentVariableIsSet("KESTROVA_GRAB"))
            f.screen->grab().save(QString(qgetenv("KESTROVA_GRAB")) + "/" + QTest::currentDataTag() + ".png");
    }

    // Covers two ways to wide figures: the largest lump sum with no growth, and strong growth over
    // 50 years. One billion at 20% for 50 years is multiplied by about 9,100 and ends near 9.1
    // trillion.
    void wideFiguresFitTheirGridCells_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("lump");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("years");
        QTest::newRow("year table, largest lump") << "Savings" << "919999999999999" << "0" << "2";
        QTest::newRow("year table, 50 years at 20%") << "Savings" << "1000000000" << "20" << "50";
        QTest::newRow("comparisons, largest lump") << "SavComp" << "919999999999999" << "0" << "1";
        QTest::newRow("comparisons, 50 years at 20%") << "SavComp" << "1000000000" << "20" << "50";
    }
    void wideFiguresFitTheirGridCells()
    {
        QFETCH(QString, tool);
        QFETCH(QString, lump);
        QFETCH(QString, rate);
        QFETCH(QString, years);
        Fixture f(tool.toLatin1());
        f.state().CurrencySymbol = "EUR";
        f.type("InLumpInv", lump);
        // The default of 1,000 a year would be added to the lump sum. With 0 here and a rate of 0
        // the largest figure stays exactly as typed.
        f.type("InInvest", "0");
        f.type("InRate", rate);
        f.type("InTerm", years);
        f.calculate();
        QVERIFY(f.dialogs.shown.isEmpty());
        auto* grid = f.screen->findChild<QTableView*>("SGrid");
        // A figure too wide for its column even in the smallest font widens the column once drawn.
        grid->grab();
        Settle();
        auto* delegate = qobject_cast<FigureDelegate*>(grid->itemDelegate());
        QVERIFY(delegate);
        int cells = 0;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            for (int column = 0; column < grid->model()->columnCount(); ++column) {
                const QModelIndex index = grid->model()->index(row, column);
                const QString text = index.data().toString();
                // Blank cells, such as those in the row above the totals, have nothing to fit.
                if (text.isEmpty())
                    continue;
                ++cells;
                // Filled the way the view would do it for this cell, so that cellFont picks the
                // font the cell is really drawn with.
                QStyleOptionViewItem option;
                option.initFrom(grid);
                option.widget = grid;
                option.font = grid->font();
                option.rect = grid->visualRect(index);
                const QFont font = delegate->cellFont(option, index);
                // The width left for text: the style's focus margin plus 1 px is taken off on both
                // sides. With a margin of 2, a cell of 100 px leaves 100 - 2 x 3 = 94.
                const int room = option.rect.width() - 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
                QVERIFY2(QFontMetrics(font).horizontalAdvance(text) <= room,
                         qPrintable(QString("\"%1\" in %2 px").arg(text).arg(room)));
                // Shrinking the font has a lower limit; past it the column has to grow instead.
                QVERIFY(font.pointSizeF() >= MinimumFigurePoints);
            }
        }
        // Guards against passing on an empty grid. The smallest tables here have two year rows of
        // 4 columns or one comparison row of 8, which makes 8 cells.
        QVERIFY(cells >= 8);
        if (qEnvironmentVariableIsSet("KESTROVA_GRAB"))
            f.screen->grab().save(QString(qgetenv("KESTROVA_GRAB")) + "/" + QTest::currentDataTag() + ".png");
    }

    // Leaving a box without an edit must not read its text back into the value, because the text
    // can show fewer digits than are stored. Enter and Tab are both tried, as they are separate
    // ways out.
    void untouchedBoxKeepsAllItsDigits()
    {
        Fixture f;
        // Entry 2 belongs to InInvest. The value is set directly, as the box would refuse a figure
        // with more decimals than it shows.
        f.screen->setEntryValue(2, Currency::fromUnits(12345678));
        QComboBox* box = f.combo("InInvest");
        f.focus(box);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(f.combo("InIncrRate")->hasFocus());
        f.focus(box);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(f.screen->entryValue(2), Currency::fromUnits(12345678));
    }

    // Goes through the whole screen with Enter alone, sending each key to whatever widget has the
    // focus at that moment. The last box hands the focus to the Calculate button, where the next
    // Enter presses it.
    void enterWalksTheInputOrderIntoCalculate()
    {
        Fixture f;
        f.focus(f.combo("InLumpInv"));
        for (const char* next : {"InInvest", "InIncrRate", "InRate", "inInflatRate", "InTerm"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), f.combo(next));
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), f.button("SCalc"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The default term is 25 years, so year 25 stands in row 25, row 26 is blank and the
        // totals are in row 27.
        QCOMPARE(f.cell(25, 0), QString(" 25"));
        QCOMPARE(f.cell(27, 0), QString("Total:"));
        QVERIFY(f.printable());
    }

    void deleteThenLeavingStoresZeroAndClears()
    {
        Fixture f;
        f.calculate();
        // Makes sure there is something to clear; otherwise the checks for empty cells below would
        // prove nothing.
        QVERIFY(!f.cell(1, 1).isEmpty());
        QComboBox* box = f.combo("InInvest");
        const QString before = f.cell(1, 1);
        // A leading blank deleted leaves the figure shown: it keeps its value.
        f.focus(box);
        box->lineEdit()->setCursorPosition(0);
        QTest::keyClick(box, Qt::Key_Delete);
        // The grid is emptied by the key itself, before the box is left.
        QVERIFY(f.cell(1, 1).isEmpty());
        QTest::keyClick(box, Qt::Key_Tab);
        // Getting the old figure back does not bring the results back: printing needs a new
        // calculation.
        QVERIFY(!f.printable());
        f.calculate();
        QCOMPARE(f.cell(1, 1), before);
        // The whole text deleted stores 0.
        f.focus(box);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Tab);
        QCOMPARE(box->currentText(), QString("         $.00"));
        f.calculate();
        QCOMPARE(f.cell(1, 1), QString(".00"));
    }

    void listChoiceCountsAsAnEdit()
    {
        Fixture f;
        f.calculate();
        auto* combo = f.combo("InLumpInv");
        f.focus(combo);
        QTest::keyClick(combo, Qt::Key_Down);
        // While the box has the focus it shows the list's plain entry. The symbol and separators
        // come when it is left.
        QCOMPARE(combo->currentText(), QString("10000"));
        QVERIFY(f.cell(1, 1).isEmpty());
        QTest::keyClick(combo, Qt::Key_Tab);
        QVERIFY(!f.printable());
        f.calculate();
        // The first year's amount takes in the lump sum: 10,000 + 1,000 = 11,000.00.
        QCOMPARE(f.cell(1, 1), QString("11,000.00"));
    }

    void yearLimitOnLeavingAndAtCalculate()
    {
        Fixture f;
        // On leaving the box, a term above 50 brings message 4 and is cut to 50.
        f.type("InTerm", "75");
        QCOMPARE(f.dialogs.shown, QStringList{"Amsgbox"});
        QCOMPARE(f.state().MessageNumber, 4);
        QCOMPARE(f.box("InTerm")->text(), QString("               50"));
        f.calculate();
        QCOMPARE(f.gridRows(), 54);
        // Fifty year rows, the blank row 51 and then the totals.
        QCOMPARE(f.cell(52, 0), QString("Total:"));
        // A stored 51 (the box never left) is refused at Calculate.
        f.screen->setEntryValue(4, C(51));
        f.calculate();
        QCOMPARE(f.state().MessageNumber, 4);
        QVERIFY(!f.printable());
        QVERIFY(f.cell(1, 1).isEmpty());
    }

    void overflowShowsMessage3AndLeavesTheGridEmpty()
    {
        Fixture f;
        // At 50%, 900 trillion passes 1,350 trillion in the first year, more than the largest
        // amount a box takes.
        f.type("InLumpInv", "900000000000000");
        f.type("InRate", "50");
        f.type("InTerm", "50");
        f.calculate();
        QCOMPARE(f.state().MessageNumber, 3);
        QVERIFY(!f.printable());
        // Row 0 is passed over and each later row is checked in the column of current values, so a
        // table filled up to the year of the overflow would fail too.
        for (int row = 1; row < f.gridRows(); ++row)
            QVERIFY2(f.cell(row, 3).isEmpty(), qPrintable(QString::number(row)));
    }

    void yearRowsAndTotalsInTheGrid()
    {
        Fixture f;
        f.type("InInvest", "100");
        f.type("InTerm", "3");
        f.calculate();
        // The text is trimmed because year numbers are padded with a blank, as in " 25".
        QCOMPARE(f.cell(1, 0).trimmed(), QString("1"));
        QCOMPARE(f.cell(3, 3), QString("436.80"));
        // The interest of year 2 on its own: (120 + 100) x 20% = 44.00.
        QCOMPARE(f.cell(2, 2), QString("44.00"));
        QVERIFY(f.cell(4, 0).isEmpty());
        QCOMPARE(f.cell(5, 0), QString("Total:"));
        // The totals carry the currency symbol in the grid, while the year rows do not.
        QCOMPARE(f.cell(5, 1), QString("$300.00"));
        QCOMPARE(f.cell(5, 2), QString("$136.80"));
        QTest::mouseClick(f.button("SGraphs"), Qt::LeftButton);
        Settle();
        auto* graph = f.window.findChild<PlannerGraphWindow*>("GraphsAll");
        QVERIFY(graph);
        QCOMPARE(graph->title(), QString("Investment value at end of each Year"));
        // One label and one value for each year; the blank row and the totals stay out of the
        // graph.
        QCOMPARE(graph->labels(), (QStringList{"1", "2", "3"}));
        QCOMPARE(graph->values().last(), 436.8);
    }

    // The help panel and the grid take each other's place. The results survive while the panel is
    // open and are dropped when it closes, so that a change typed meanwhile cannot stand beside
    // old figures.
    void helpPanelToggleEmptiesTheGrid()
    {
        Fixture f;
        f.calculate();
        QVERIFY(!f.cell(1, 3).isEmpty());
        auto* help = f.screen->findChild<QPlainTextEdit*>("STextBox");
        auto* grid = f.screen->findChild<QTableView*>("SGrid");
        QTest::mouseClick(f.button("SHelp"), Qt::LeftButton);
        QVERIFY(help->isVisible());
        QVERIFY(!grid->isVisible());
        QCOMPARE(f.button("SHelp")->text(), QString("Close &Help"));
        QVERIFY(!f.button("SPrinter")->isEnabled());
        QVERIFY(help->toPlainText().startsWith("Click yellow box to change"));
        QVERIFY(help->toPlainText().endsWith(QString(50, ' ') + "End"));

        // Typing while the panel is open neither closes it nor clears the grid.
        f.type("InInvest", "5");
        QVERIFY(help->isVisible());
        QVERIFY(!f.cell(1, 3).isEmpty());

        QTest::mouseClick(f.button("SHelp"), Qt::LeftButton);
        QVERIFY(!help->isVisible());
        QVERIFY(grid->isVisible());
        QVERIFY(f.cell(1, 3).isEmpty());
        QTest::mouseClick(f.button("SPrinter"), Qt::LeftButton);
        // Message 1 is the one for printing without results. The button is enabled again, and it
        // is the emptied grid that makes it refuse.
        QCOMPARE(f.state().MessageNumber, 1);
    }

    // Calculate closes an open panel by itself and puts the button's text back. Unlike closing it
    // with the help button, this leaves a filled grid.
    void calculateWhileHelpIsOpenShowsTheResults()
    {
        Fixture f;
        QTest::mouseClick(f.button("SHelp"), Qt::LeftButton);
        f.calculate();
        QVERIFY(f.screen->findChild<QTableView*>("SGrid")->isVisible());
        QVERIFY(!f.screen->findChild<QPlainTextEdit*>("STextBox")->isVisible());
        QCOMPARE(f.button("SHelp")->text(), QString("Quick &Help"));
        QVERIFY(!f.cell(25, 3).isEmpty());
        QVERIFY(f.printable());
    }

    // The two buttons give different messages, 1 for printing and 2 for the graph, and no graph
    // window may be left behind.
    void printAndGraphRefusedBeforeACalculation_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("message");
        QTest::newRow("print") << "SPrinter" << 1;
        QTest::newRow("graph") << "SGraphs" << 2;
    }
    void printAndGraphRefusedBeforeACalculation()
    {
        QFETCH(QString, button);
        QFETCH(int, message);
        Fixture f;
        QTest::mouseClick(f.button(button.toLatin1()), Qt::LeftButton);
        QCOMPARE(f.dialogs.shown, QStringList{"Amsgbox"});
        QCOMPARE(f.state().MessageNumber, message);
        QVERIFY(!f.window.findChild<QWidget*>("GraphsAll"));
    }

    void printoutAsksForTheHeaderAndOnlyCancelPrintsNothing()
    {
        Fixture f;
        f.calculate();
        f.dialogs.queue.push_back([](QDialog& d) {
            d.findChild<QLineEdit*>("InFName")->setText("Plan");
            // NAcept is the way out that cancels. The header typed before it must not lead to a
            // printout, so no preview follows.
            QTest::mouseClick(d.findChild<QPushButton*>("NAcept"), Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(f.button("SPrinter"), Qt::LeftButton);
        QCOMPARE(f.dialogs.shown, QStringList{"PrinterHeaderInput"});
        // A header of "1" is printed like any other.
        f.dialogs.queue.push_back([](QDialog& d) {
            d.findChild<QLineEdit*>("InFName")->setText("1");
            QTest::mouseClick(d.findChild<QPushButton*>("Acept"), Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(f.button("SPrinter"), Qt::LeftButton);
        // The list runs on over both clicks: the first entry is from the cancelled attempt, the
        // other two from the one that was accepted.
        QCOMPARE(f.dialogs.shown, (QStringList{"PrinterHeaderInput", "PrinterHeaderInput", "PrintPreview"}));
    }

    // Enter is the way that prints. The other two rows leave the header window by its button or by
    // Escape, with the header already typed, and must print nothing.
    void thePrintedGraphCarriesTheHeaderAndTheInputsAboveTheChart_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("answer"); // the header window's way out: typed and Enter, Cancel or Escape
        QTest::newRow("typed header") << "Plan for 2025" << "Enter";
        QTest::newRow("cancel") << "Plan for 2025" << "NAcept";
        QTest::newRow("escape") << "Plan for 2025" << "Escape";
    }
    void thePrintedGraphCarriesTheHeaderAndTheInputsAboveTheChart()
    {
        QFETCH(QString, header);
        QFETCH(QString, answer);
        Fixture f;
        f.type("InLumpInv", "5000");
        f.type("InTerm", "10");
        f.calculate();
        QTest::mouseClick(f.button("SGraphs"), Qt::LeftButton);
        Settle();
        auto* graph = f.window.findChild<PlannerGraphWindow*>("GraphsAll");
        QVERIFY(graph);

        // Stands in for a real printer and records each text with its place on the page, which is
        // what the checks below read.
        testing::RecordingPrinter printer;
        // Two yes/no questions come before the header window. The queue has to hold the answers in
        // the order the windows appear.
        f.dialogs.queue.push_back(testing::Press("AllYes"));
        f.dialogs.queue.push_back(testing::Press("AllYes"));
        if (answer == "Enter")
            f.dialogs.queue.push_back(testing::TypeHeader(header));
        else
            f.dialogs.queue.push_back([&](QDialog& d) {
                auto* box = d.findChild<QLineEdit*>("InFName");
                QTest::keyClicks(box, header);
                if (answer == "Escape")
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    QTest::mouseClick(d.findChild<QPushButton*>(answer), Qt::LeftButton);
                return d.result();
            });
        f.dialogs.queue.push_back(testing::PrintToRecorder(printer));
        QTest::mouseClick(graph->findChild<QPushButton*>("Ptr"), Qt::LeftButton);
        // On the ways out that cancel, the answer queued for the preview goes unused and the
        // recorder must have received no text.
        if (answer != "Enter") {
            QCOMPARE(f.dialogs.shown, (QStringList{"AllYesNo", "AllYesNo", "PrinterHeaderInput"}));
            QVERIFY(printer.engine.texts.isEmpty());
            return;
        }
        QCOMPARE(f.dialogs.shown, (QStringList{"AllYesNo", "AllYesNo", "PrinterHeaderInput", "PrintPreview"}));

        // The lines stand as the table printout has them, header first, then the chart below them.
        const AppState& s = f.state();
        // Builds the table printout from the same state and header, to serve as the model for the
        // lines above the graph.
        const Report table = PrintGrowthTable(header.toStdString(), s.Growth.inputs, s.Growth.result, s.CurrencySymbol,
                                              s.PrintingFont);
        const std::vector<std::string>& lines = table.pages().front();
        // Starts below 0, so that a first line at the very top of the page still counts as lower.
        // Each part must then stand further down than the one before.
        double above = -1;
        for (const char* part : {"Plan for 2025", "Investment Growth Calculation", "Amount of Lump Sum Invested at Start",
                                 "Time in Years", "Adjust Current Value for Annual Inflation Rate(%)"}) {
            const auto* drawn = testing::FindText(printer.engine, part);
            QVERIFY2(drawn, part);
            const auto line = std::find_if(lines.begin(), lines.end(),
                                           [part](const std::string& l) { return l.find(part) != std::string::npos; });
            QVERIFY(line != lines.end());
            // Trimmed on both sides, because the table's lines carry blanks for their position and
            // only the wording has to agree.
            QCOMPARE(drawn->text.trimmed(), QString::fromStdString(*line).trimmed());
            QVERIFY2(drawn->at.y() > above, part);
            above = drawn->at.y();
        }
        const auto* title = testing::FindText(printer.engine, "Investment value at end of each Year");
        QVERIFY(title);
        QVERIFY(title->at.y() > above);
        // The last year label: the term was set to 10.
        QVERIFY(testing::FindText(printer.engine, "10"));
        // Nothing is cut: every text starts on the page, and the chart reaches down its lower half.
        double lowest = 0;
        for (const auto& text : printer.engine.texts) {
            QVERIFY2(printer.page().contains(text.at), qPrintable(text.text));
            lowest = std::max(lowest, text.at.y());
        }
        // Looks at the lowest text as a measure of the chart's height. On a page 1000 units high
        // it has to start below 750.
        QVERIFY(lowest > printer.page().height() * 0.75);
    }

    // A second click while the graph window is open must use the window that is there and not add
    // another.
    void showGraphOpensTheGraphWindowOnce()
    {
        Fixture f;
        f.calculate();
        QTest::mouseClick(f.button("SGraphs"), Qt::LeftButton);
        Settle();
        QCOMPARE(f.window.findChildren<QWidget*>("GraphsAll").size(), 1);
        QTest::mouseClick(f.button("SGraphs"), Qt::LeftButton);
        Settle();
        QCOMPARE(f.window.findChildren<QWidget*>("GraphsAll").size(), 1);
    }

    void comparisonsKeepRowsAndRefuseThe23rd()
    {
        // In this mode each calculation adds a row instead of replacing the table.
        Fixture f("SavComp");
        f.type("InInvest", "100");
        f.type("InTerm", "3");
        for (int r = 1; r <= 22; ++r)
            f.calculate();
        QCOMPARE(f.screen->comparisonRows(), 22);
        QCOMPARE(f.cell(16, 7), QString("436.80"));
        QCOMPARE(f.cell(1, 3), QString("20.00%"));
        // Each row takes three entries on the print pages. Of the 22 rows 15 are on the first
        // page, which leaves 7 for the second.
        QCOMPARE(f.screen->printPages().page2.size(), size_t(7 * 3));
        QVERIFY(f.dialogs.shown.isEmpty());
        QTest::mouseClick(f.button("SGraphs"), Qt::LeftButton);
        Settle();
        auto* graph = f.window.findChild<PlannerGraphWindow*>("GraphsAll");
        QVERIFY(graph);
        // The graph has one value per row, labelled by row number. The number is padded to two
        // places, hence the two blanks.
        QCOMPARE(graph->labels().first(), QString("Row  1"));
        QCOMPARE(graph->values().size(), 22);
        QCOMPARE(graph->values().last(), 436.8);
        // Closed before the screen is typed into again.
        QTest::mouseClick(graph->findChild<QPushButton*>("ExitBut"), Qt::LeftButton);
        Settle();

        // An edit keeps the rows but needs a calculation before printing.
        f.type("InRate", "10");
        QCOMPARE(f.cell(1, 7), QString("436.80"));
        QVERIFY(!f.printable());

        f.calculate();
        // The refused row brings message 6. The 22 rows stay, and the table counts as calculated
        // again, so it can be printed.
        QCOMPARE(f.state().MessageNumber, 6);
        QCOMPARE(f.screen->comparisonRows(), 22);
        QVERIFY(f.printable());
    }

    void yearButtonComputesAndInsertsTheAnnualAmount_data()
    {
        QTest::addColumn<QString>("deposit");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("result");
        QTest::addColumn<double>("inserted");
        // Each deposit earns simple interest until the year ends. Ten a month at 1% a month gives
        // 120 + 0.10 x (12 + 11 + ... + 1) = 120 + 7.80 = 127.80. A hundred a quarter at 3% gives
        // 400 + 3 x (4 + 3 + 2 + 1) = 430.00.
        QTest::newRow("monthly") << "10" << "12" << "" << "      $127.80" << 127.80;
        QTest::newRow("quarterly") << "100" << "12" << "Option2" << "      $430.00" << 430.0;
        // "arrows": from the monthly option two presses of the down arrow choose semiannually.
        QTest::newRow("semiannually by the arrow keys") << "100" << "12" << "arrows" << "      $218.00" << 218.0;
        QTest::newRow("a wide result is shown whole") << "10000000000" << "12" << "" << "$127,800,000,000.00"
                                                      << 127800000000.0;
    }
    void yearButtonComputesAndInsertsTheAnnualAmount()
    {
        QFETCH(QString, deposit);
        QFETCH(QString, rate);
        QFETCH(QString, option);
        QFETCH(QString, result);
        QFETCH(double, inserted);
        Fixture f;
        f.calculate();
        QString shownResult;
        bool resultInSight = false;
        f.dialogs.queue.push_back([&](QDialog& d) {
            // Leaving early with 0 ends the answer without a result. shownResult stays empty then,
            // and the comparison after the click reports it.
            if (!testing::MakeActive(d))
                return 0;
            auto* box = d.findChild<QLineEdit*>("inDeposit");
            box->setFocus();
            if (!QTest::qWaitFor([box] { return box->hasFocus(); }))
                return 0;
            QTest::keyClicks(box, deposit);
            QTest::keyClick(box, Qt::Key_Return);
            auto* rateBox = d.findChild<QLineEdit*>("inRate");
            QTest::keyClicks(rateBox, rate);
            QTest::keyClick(rateBox, Qt::Key_Return);
            // Choosing an option calculates at once, by arrow key as well as by mouse. The
            // Calculate button is pressed only in the rows that leave the monthly option as it is.
            if (option == "arrows") {
                auto* monthly = d.findChild<QRadioButton*>("Option1");
                monthly->setFocus();
                if (!QTest::qWaitFor([monthly] { return monthly->hasFocus(); }))
                    return 0;
                // The focused widget is asked for again before the second key, because the first
                // one moves the focus to the next option.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            } else if (!option.isEmpty())
                QTest::mouseClick(d.findChild<QRadioButton*>(option), Qt::LeftButton);
            else
                QTest::keyClick(d.findChild<QPushButton*>("YCalc"), Qt::Key_Return);
            auto* label = d.findChild<QLabel*>("ResultAnt");
            shownResult = label->text();
            // Measured while the window is still open, as the label can be gone once the answer
            // returns.
            resultInSight = label->fontMetrics().horizontalAdvance(shownResult) < label->contentsRect().width();
            QTest::mouseClick(d.findChild<QPushButton*>("YInsert"), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>("YExit"), Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(f.screen->findChild<QPushButton*>("YearSavings"), Qt::LeftButton);
        QCOMPARE(f.dialogs.shown, QStringList{"YearSaveCalc"});
        QCOMPARE(shownResult, result);
        QVERIFY(resultInSight);
        // The box shows the same text as the label did, leading blanks included.
        QCOMPARE(f.box("InInvest")->text(), result);
        // Closing the window empties the results.
        QVERIFY(!f.printable());
        QVERIFY(f.cell(1, 3).isEmpty());
        f.calculate();
        QCOMPARE(f.state().Growth.inputs.Annual, C(inserted));
    }

    // Fixes the full order of the Tab key. The results are calculated first so that the grid has
    // cells that Tab could get caught in.
    void opensWithTheFocusInTheFirstBoxAndTabWalksEveryControl()
    {
        Fixture f;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.combo("InLumpInv")));
        f.calculate();
        f.focus(f.combo("InLumpInv"));
        // Tab passes through the grid instead of walking its cells, and comes round to the first box.
        const QStringList order = {"InInvest", "InIncrRate", "InRate", "inInflatRate", "InTerm", "YearSavings",
                                   "GrowthOdds", "SGrid", "SExit", "SPrinter", "SGraphs", "SHelp", "SCalc", "InLumpInv"};
        for (const QString& next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        auto* grid = f.screen->findChild<QTableView*>("SGrid");
        f.focus(grid);
        QTest::keyClick(grid, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("GrowthOdds"));
        // Walking through the boxes without an edit must not clear the results.
        QVERIFY(!f.cell(25, 3).isEmpty());

        // The help panel swallows keys but lets Tab move on.
        QTest::mouseClick(f.button("SHelp"), Qt::LeftButton);
        auto* help = f.screen->findChild<QPlainTextEdit*>("STextBox");
        QTRY_VERIFY(help->hasFocus());
        QTest::keyClick(help, Qt::Key_Tab);
        // The panel has the grid's place in the order, so Tab leads on to the exit button and
        // Backtab to the control before it.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("SExit"));
        f.focus(help);
        QTest::keyClick(help, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("GrowthOdds"));
    }

    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("help") << "SHelp" << "";
        QTest::newRow("year") << "YearSavings" << "YearSaveCalc";
        QTest::newRow("printer without results") << "SPrinter" << "Amsgbox";
        QTest::newRow("exit") << "SExit" << "";
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, button);
        QFETCH(QString, dialog);
        Fixture f;
        // A guarded pointer, because pressing the exit button closes the screen that owns the
        // button; it turns null if the button is deleted.
        QPointer<QPushButton> target = f.button(button.toLatin1());
        f.focus(target);
        QTest::keyClick(target, Qt::Key_Return);
        Settle();
        // An empty name in the data means that the button opens no dialog.
        QCOMPARE(f.dialogs.shown, dialog.isEmpty() ? QStringList() : QStringList{dialog});
        if (button == "SHelp")
            QVERIFY(f.screen->findChild<QPlainTextEdit*>("STextBox")->isVisible());
        if (button == "SExit")
            QVERIFY(f.window.findChild<QWidget*>("MenuMain"));
    }

    // The pages of comparison rows may be dropped only after a printout has really been written.
    // Closing the preview, accepting it without printing or failing to write the file must keep
    // them.
    void comparisonPagesKeptUntilPrinted_data()
    {
        QTest::addColumn<QString>("preview");
        QTest::addColumn<bool>("kept");
        QTest::newRow("preview closed") << "close" << true;
        QTest::newRow("accepted without a file") << "accept" << true;
        QTest::newRow("printed to a file") << "print" << false;
        QTest::newRow("file not written") << "print to a missing folder" << true;
    }
    void comparisonPagesKeptUntilPrinted()
    {
        QFETCH(QString, preview);
        QFETCH(bool, kept);
        QTemporaryDir folder;
        // The folder "missing" is not created, so a file inside it cannot be written. Both this
        // row and "print" start with the same word and take the printing branch below.
        const QString pdf = folder.filePath(preview == "print" ? "rows.pdf" : "missing/rows.pdf");
        Fixture f("SavComp");
        f.type("InTerm", "3");
        f.calculate();
        f.calculate();
        // Two rows of three entries each, all on the first page.
        QCOMPARE(f.screen->printPages().page1.size(), size_t(2 * 3));
        f.dialogs.queue.push_back([](QDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>("Acept"), Qt::LeftButton);
            return d.result();
        });
        f.dialogs.queue.push_back([&](QDialog& d) {
            auto& dialog = static_cast<QPrintPreviewDialog&>(d);
            if (preview == "close") {
                dialog.reject();
            } else {
                if (preview.startsWith("print")) {
                    dialog.printer()->setOutputFileName(pdf);
                    // Prints from the preview's own widget into the file named just before, as its
                    // print button would, but with no window asking for a printer.
                    dialog.findChild<QPrintPreviewWidget*>()->print();
                }
                dialog.accept();
            }
            return dialog.result();
        });
        QTest::mouseClick(f.button("SPrinter"), Qt::LeftButton);
        QStringList shown{"PrinterHeaderInput", "PrintPreview"};
        if (preview.contains("missing"))
            shown << "Amsgbox"; // the failed save says so
        QCOMPARE(f.dialogs.shown, shown);
        // QFileInfo gives size 0 for a file that does not exist, so this covers the rows without a
        // file too.
        QCOMPARE(QFileInfo(pdf).size() > 0, !kept);
        QCOMPARE(f.screen->printPages().page1.size(), size_t(kept ? 2 * 3 : 0));
        // The next row joins what is kept.
        f.calculate();
        // With the old rows kept the new one is the third, 3 x 3 = 9 entries. After a printout it
        // starts a new page with 3.
        QCOMPARE(f.screen->printPages().page1.size(), size_t(kept ? 3 * 3 : 3));
    }

    // Watches one yearly-amount window through several states. Insert must do nothing as long as
    // the result label is empty, and changing the rate must empty that label, so that an old
    // result cannot be inserted.
    void yearlyAmountInsertsOnlyAShownResult()
    {
        Fixture f;
        QStringList steps;
        f.dialogs.queue.push_back([&](QDialog& d) {
            if (!testing::MakeActive(d))
                return 0;
            auto* deposit = d.findChild<QLineEdit*>("inDeposit");
            auto* rate = d.findChild<QLineEdit*>("inRate");
            auto* result = d.findChild<QLabel*>("ResultAnt");
            auto* calc = d.findChild<QPushButton*>("YCalc");
            auto* insert = d.findChild<QPushButton*>("YInsert");
            // Writes down the window's result and the screen's annual box, parted by a bar, so the
            // list compared at the end shows both sides of each step.
            const auto note = [&] {
                steps << result->text() + "|" + f.box("InInvest")->text().trimmed();
            };
            if (!QTest::qWaitFor([deposit] { return deposit->hasFocus(); }))
                return 0;
            QTest::mouseClick(insert, Qt::LeftButton); // before any calculation
            note();
            deposit->setFocus();
            QTest::keyClicks(deposit, "10");
            QTest::keyClick(deposit, Qt::Key_Return);
            QTest::keyClicks(rate, "12");
            QTest::keyClick(rate, Qt::Key_Return);
            QTest::keyClick(calc, Qt::Key_Return);
            note();
            rate->setFocus();
            QTest::keyClicks(rate, "0"); // the rate set to 0 empties the result
            QTest::keyClick(rate, Qt::Key_Return);
            // With the rate at 0 the label stays empty, so the Insert that follows finds nothing
            // to take.
            QTest::mouseClick(calc, Qt::LeftButton); // a rate of 0 computes nothing
            QTest::mouseClick(insert, Qt::LeftButton);
            note();
            rate->setFocus();
            QTest::keyClicks(rate, "12");
            // The deposit of 10 is still in its box, and choosing the option calculates without a
            // further click: 20 + 0.60 x (2 + 1) = 21.80.
            QTest::mouseClick(d.findChild<QRadioButton*>("Option3"), Qt::LeftButton);
            Settle();
            QTest::mouseClick(insert, Qt::LeftButton);
            note();
            QTest::mouseClick(d.findChild<QPushButton*>("YExit"), Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(f.screen->findChild<QPushButton*>("YearSavings"), Qt::LeftButton);
        // The four notes in order: Insert with no result yet, a result shown but not inserted,
        // Insert after the rate was set to 0, and Insert of the new result. Only the last one
        // changes the annual box.
        QCOMPARE(steps, (QStringList{"|$1,000.00", "      $127.80|$1,000.00", "|$1,000.00", "       $21.80|$21.80"}));
    }

    // Leaving the screen also resets the shared state: the year rows, the comparison rows and the
    // mode, so the tool next opened starts with none of them.
    void exitReturnsToTheMenuAndErasesTheTables()
    {
        Fixture f;
        f.calculate();
        QTest::mouseClick(f.button("SExit"), Qt::LeftButton);
        Settle();
        QVERIFY(!f.window.findChild<QWidget*>("SavingsCalc"));
        QVERIFY(f.window.findChild<QWidget*>("MenuMain"));
        QVERIFY(f.state().Growth.result.rows.empty());
        QVERIFY(f.state().GrowthComparisons.empty());
        QCOMPARE(f.state().GrowthMode, GrowthMode::None);
    }
};

// The include after this supplies the code generated for the class; without it the test would not
// link.
KESTROVA_SCREEN_TEST_MAIN(GrowthCalculatorTest)

#include "growth_calculator_test.moc"
