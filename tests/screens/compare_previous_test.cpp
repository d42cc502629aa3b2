// SPDX-License-Identifier: GPL-3.0-or-later
// "Compare with the previous calculation..." on the mortgage and loan screen and on the growth
// comparisons screen: chosen from the results grid's context menu, the window holds what
// kestrova-report compare prints for the same two plans.

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "growth_fixture.h"
#include "loans/loan_screen.h"
#include "screen_support.h"
#include "shell/app_state.h"
#include "shell/main_window.h"
#include "shell/report_window.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;

namespace {

// Calculates plans on the loan and growth screens, opens the comparison from the grid's context
// menu and holds its text against a real run of kestrova-report with the same settings.
// LoanFixture drives the mortgage and personal loan screens, and GrowthFixture the growth ones.
// The dialogs are modal, so a handler that reads and closes the window is queued before the entry
// is chosen. This text has to match the menu entry exactly, as the entry is found by it.
const QString Entry = QStringLiteral("Compare with the previous calculation...");

// What the report tool prints for these arguments.
QString ReportTool(const QStringList& args)
{
    QProcess tool;
    tool.start(KESTROVA_BIN_DIR "/kestrova-report", args);
    // A failure comes back as text, so the comparison in the test fails and shows the tool's own
    // error. A tool that does not start or takes over 20 seconds ends here too.
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0)
        return "kestrova-report failed: " + QString::fromUtf8(tool.readAllStandardError());
    QString out = QString::fromUtf8(tool.readAllStandardOutput());
    // The window's text has no line end after its last line, while the tool prints one.
    while (out.endsWith('\n'))
        out.chop(1);
    return out;
}

// Records the comparison window's title and text, then answers it with `button`.
ScriptedDialogs::Handler ReadComparison(QString& title, QString& text, const QString& button = "ReportClose")
{
    // title and text are captured by reference and must live until the dialog has run; the
    // button's name is copied.
    return [&title, &text, button](QDialog& d) {
        title = d.windowTitle();
        text = d.findChild<QPlainTextEdit*>("ReportText")->toPlainText();
        QTest::mouseClick(d.findChild<QPushButton*>(button), Qt::LeftButton);
        return d.result();
    };
}

// The entry is there, disabled, saying why; choosing it does nothing.
void ExpectNoComparison(QTableView* grid)
{
    QStringList texts, disabled;
    QVERIFY(!testing::OpenContextMenu(grid, NoPreviousCalculationText(), &texts, &disabled));
    // Exactly one entry is disabled, and it stands last, in the place of the usual one.
    QCOMPARE(disabled, QStringList({NoPreviousCalculationText()}));
    QCOMPARE(texts.last(), NoPreviousCalculationText());
    QVERIFY(!texts.contains(Entry));
}

// dialogs is declared before window because the window is constructed with it. Both loan buttons
// of the menu open the same screen, so the tool's name decides whether it works as a mortgage or a
// personal loan.
struct LoanFixture {
    ScriptedDialogs dialogs;
    MainWindow window{dialogs};
    LoanScreen* screen = nullptr;
    QStringList messages;

    explicit LoanFixture(const char* tool)
    {
        QVERIFY(testing::StartWithTools(window));
        screen = testing::OpenTool<LoanScreen>(window, tool, "MortgageCalc");
        QVERIFY(screen);
        testing::RecordMessages(dialogs, messages);
    }
    QTableView* grid() { return screen->findChild<QTableView*>("MGrid"); }
    void type(const char* name, const QString& keys)
    {
        auto* combo = screen->findChild<QComboBox*>(name);
        // The name may belong to a combo box or a plain edit box. The cast gives both branches of
        // the choice a common type.
        testing::TypeAndLeave(combo ? static_cast<QWidget*>(combo) : screen->findChild<QLineEdit*>(name), keys);
    }
    void calculate() { QTest::mouseClick(screen->findChild<QPushButton*>("MCalc"), Qt::LeftButton); }
    void choose() { testing::ChooseFromContextMenu(grid(), Entry); }
    void expectNone() { ExpectNoComparison(grid()); }
};

} // namespace

class ComparePreviousTest : public QObject {
    Q_OBJECT
private slots:
    void theMortgageScreensLastTwoPlansAsTheReportToolComparesThem()
    {
        LoanFixture f("Canadian");
        // Nothing, then one calculation: there is nothing to compare with yet, and the entry says so.
        f.expectNone();
        f.type("InPrincipal", "100000");
        f.type("InRate", "6");
        f.type("InTerm", "25");
        f.calculate();
        f.expectNone();
        // The same plan again is no second one.
        f.calculate();
        f.expectNone();
        QVERIFY(f.dialogs.shown.isEmpty());

        // An extra 2,000 at the start of every year.
        f.dialogs.queue.push_back([](QDialog& d) {
            // The rows count from 0, so year 1 is row 0; column 1 takes the extra payment. 25 rows
            // cover the term typed above.
            auto* grid = d.findChild<QTableView*>("PGrid");
            for (int year = 1; year <= 25; ++year) {
                grid->setCurrentIndex(grid->model()->index(year - 1, 1));
                QTest::keyClicks(grid, "2000");
            }
            QTest::mouseClick(d.findChild<QPushButton*>("UsePrePay"), Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(f.screen->findChild<QPushButton*>("MAddPrePay"), Qt::LeftButton);
        f.calculate();
        // Shown payment by payment, the plan is the same: the previous one stays the plan without extras.
        QTest::mouseClick(f.screen->findChild<QRadioButton*>("Option1"), Qt::LeftButton, {}, QPoint(8, 8));
        f.calculate();
        // Makes sure the click did switch the view; otherwise the second calculation would prove
        // nothing about views.
        QCOMPARE(f.window.state().Loan.PaymentView, ScheduleView::AllPayments);

        QString title, text;
        QTemporaryDir dir;
        const QString pdf = dir.filePath("comparison.pdf");
        // Forgets the prepayment window, so that the list below holds the comparison and its print
        // alone.
        f.dialogs.shown.clear();
        // The handler clicks the print button, which opens the preview while the comparison is
        // still up. Both answers must therefore be queued beforehand.
        f.dialogs.queue.push_back(ReadComparison(title, text, "ReportPrint"));
        f.dialogs.queue.push_back(testing::PrintToPdf(pdf));
        f.choose();
        QCOMPARE(f.dialogs.shown, QStringList({"PlanComparison", "PrintPreview"}));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(title, QString("Comparing two mortgages"));
        // What follows the dashes is the second plan, given by its differences from the first. The
        // 25 single entries of 2,000 amount to yearly=2000.
        QCOMPARE(text, ReportTool({"compare", "mortgage", "principal=100000", "rate=6", "term=25", "--", "yearly=2000"}));
        QVERIFY2(text.contains("\n An extra 2,000.00 a year pays the mortgage off "), qPrintable(text));

        // A third plan moves the second back: the extras, then the extras at another rate.
        f.type("InRate", "5.5");
        f.calculate();
        f.dialogs.queue.push_back(ReadComparison(title, text));
        f.choose();
        // Now yearly=2000 stands before the dashes, as both plans have the extras and differ in
        // the rate alone.
        QCOMPARE(text, ReportTool({"compare", "mortgage", "principal=100000", "rate=6", "term=25", "yearly=2000", "--",
                                   "rate=5.5"}));
    }

    void thePersonalLoanScreenComparesItsLoans()
    {
        LoanFixture f("LoanPmt");
        f.type("InPrincipal", "20000");
        f.type("InRate", "8");
        // The term of a personal loan is in months, that of the mortgage above in years.
        f.type("InTerm", "48");
        f.calculate();
        f.type("InRate", "9");
        f.calculate();
        QString title, text;
        f.dialogs.queue.push_back(ReadComparison(title, text));
        f.choose();
        QCOMPARE(title, QString("Comparing two personal loans"));
        QCOMPARE(text, ReportTool({"compare", "loan", "principal=20000", "rate=8", "months=48", "--", "rate=9"}));
        // A calculation that fails leaves the two as they were.
        f.type("InPrincipal", "0");
        f.calculate();
        // The message proves that the calculation was refused; the comparison must still be 8%
        // against 9%.
        QCOMPARE(f.messages.size(), 1);
        f.dialogs.queue.push_back(ReadComparison(title, text));
        f.choose();
        QCOMPARE(text, ReportTool({"compare", "loan", "principal=20000", "rate=8", "months=48", "--", "rate=9"}));
    }

    void theGrowthComparisonsCompareTheirLastTwoRows()
    {
        testing::GrowthFixture f("SavComp");
        QStringList messages;
        testing::RecordMessages(f.dialogs, messages);
        auto* grid = f.screen->findChild<QTableView*>("SGrid");
        f.type("InLumpInv", "1000");
        f.type("InInvest", "100");
        f.type("InRate", "10");
        // 30 years leave room for the second plan to catch up. With payments at the start of a
        // year, its extra 100 a year outweighs the 1,000 of the first once 1.1 to the power n
        // exceeds 11, which is in year 26.
        f.type("InTerm", "30");
        f.calculate();
        // One row in the grid is not enough; the comparison needs two.
        ExpectNoComparison(grid);
        QVERIFY(messages.isEmpty());

        f.type("InLumpInv", "0");
        f.type("InInvest", "200");
        f.calculate();
        QCOMPARE(f.screen->comparisonRows(), 2);
        QString title, text;
        f.dialogs.queue.push_back(ReadComparison(title, text));
        testing::ChooseFromContextMenu(grid, Entry);
        QCOMPARE(title, QString("Comparing two investment plans"));
        // Rate and years are not repeated after the dashes, because the second row kept them.
        QCOMPARE(text, ReportTool({"compare", "growth", "lump=1000", "annual=100", "rate=10", "years=30", "--", "lump=0",
                                   "annual=200"}));
        QVERIFY2(text.contains("\n Plan B overtakes plan A in year "), qPrintable(text));
    }

    void theGrowthYearTableHasOnlyTheExports()
    {
        testing::GrowthFixture f("Savings");
        f.calculate();
        QStringList texts;
        for (QAction* action : f.screen->findChild<QTableView*>("SGrid")->actions())
            texts << action->text();
        // The whole list is compared, so a comparison entry would fail the test even if it were
        // disabled.
        QCOMPARE(texts, QStringList({"Copy", "Export as CSV...", "Export as Spreadsheet..."}));
    }
};

KESTROVA_SCREEN_TEST_MAIN(ComparePreviousTest)

#include "compare_previous_test.moc"
