// SPDX-License-Identifier: GPL-3.0-or-later
// "Match the lender's figures..." on the mortgage and loan screen: chosen from the results grid's
// context menu, answered, its ranking shown, and the chosen convention applied to the screen.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <QtTest>
#include <QTemporaryDir>
#include <QFileInfo>

#include <cmath>

#include "core/number_format.h"
#include "core/reconcile.h"
#include "loans/loan_screen.h"
#include "screen_support.h"
#include "shell/app_state.h"
#include "shell/main_window.h"
#include "shell/report_window.h"

using namespace kestrova;
using kestrova::testing::C;
using kestrova::testing::ScriptedDialogs;

namespace {

// The caption both opens the menu entry and stands in the exact list of entries the first test
// expects, so a changed caption in the grid's menu has to be changed here too.
const QString Entry = QStringLiteral("Match the lender's figures...");

// Goes through a whole number of cents, halves away from zero: 644.3014 becomes 64430 and then
// 644.30. Two values that agree to the cent give the same double, which is what makes the
// comparisons with a lender's rounded figures possible.
double Cents(double v) { return static_cast<double>(std::llround(v * 100.0)) / 100.0; }
// One pattern serves the figures typed into the window, the differences expected in the ranking
// and, behind a "$", the payment expected on the screen.
QString Amount(double v) { return QString::fromStdString(FormatNumber(v, "####,,##0.00")); }

// The statement a lender using that convention prints: its payment and first rows, in cents.
// The convention is given by its places in the lists.
LenderFigures Statement(const LenderFigures& loan, int compounding, int frequency, int days, int rows)
{
    // The three numbers are positions in the tables, taken without a range check. The data row
    // with 3, 3 and 2 reads CompoundingTable[3], FrequencyTable[3] and DayCountTable[2].
    const AmortSchedule s = CalculateSchedule(LenderConvention(loan, CompoundingTable[compounding].value,
                                                               FrequencyTable[frequency].value, DayCountTable[days].value));
    // The copy keeps the kind, principal, rate and term. Rows are appended to what the copy
    // already holds, so the loan passed in must have none.
    LenderFigures out = loan;
    out.Payment = Cents(s.Payment);
    // Schedule rows are counted from 1, so row 1 is the first payment. With 0 rows the loop does
    // not run and the statement has its payment alone; the number must not exceed the payments in
    // the schedule.
    for (int r = 1; r <= rows; ++r)
        out.Rows.push_back({Cents(s.AmortRows[r].number(2)), Cents(s.AmortRows[r].number(3))});
    return out;
}

// Types a figure into the current cell as a user does: the first key opens its editor, which
// takes the rest; Enter moves on to the next figure. Without Enter the editor stays open, and
// "&Match" takes its text.
void TypeFigure(QTableWidget* table, const QString& text, bool enter)
{
    // With "500.00" the table gets the "5" and the editor the "00.00". An empty text would send no
    // key, open no editor and fail the check below.
    QTest::keyClicks(table, text.left(1));
    QLineEdit* editor = nullptr;
    // An editor of a cell already left may still be among the children, so the visible one is
    // taken.
    for (auto* open : table->viewport()->findChildren<QLineEdit*>())
        if (open->isVisible())
            editor = open;
    // A failed check here returns from this helper and not from its caller. The queued answer goes
    // on, which is why it looks at the current cell itself.
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    if (enter)
        QTest::keyClick(editor, Qt::Key_Return);
}

// The window holds on to the scripted dialogs it is built with, so they are declared first:
// members are built in this order and destroyed in the reverse one.
struct Fixture {
    ScriptedDialogs dialogs;
    MainWindow window{dialogs};
    LoanScreen* screen = nullptr;
    QStringList messages;

    explicit Fixture(const char* tool = "Canadian")
    {
        // QVERIFY leaves the constructor but not the test that builds the fixture. The screen is
        // then still null, so the first failure reported is the one to look at.
        QVERIFY(testing::StartWithTools(window));
        screen = testing::OpenTool<LoanScreen>(window, tool, "MortgageCalc");
        QVERIFY(screen);
        testing::RecordMessages(dialogs, messages);
    }
    AppState& state() { return window.state(); }
    QComboBox* combo(const char* name) { return screen->findChild<QComboBox*>(name); }
    QTableView* grid() { return screen->findChild<QTableView*>("MGrid"); }
    QString summary(const char* name) { return screen->findChild<QLabel*>(name)->text().trimmed(); }
    // A name is looked up as a combo box first and as a plain edit box second. The cast gives both
    // branches of the choice the common type QWidget*.
    void type(const char* name, const QString& keys)
    {
        QWidget* box = combo(name) ? static_cast<QWidget*>(combo(name)) : screen->findChild<QLineEdit*>(name);
        testing::TypeAndLeave(box, keys);
    }
    // The term is in the unit of the open tool's box: years for the mortgage, months for the loan.
    void loan(const QString& principal, const QString& rate, const QString& term)
    {
        type("InPrincipal", principal);
        type("InRate", rate);
        type("InTerm", term);
    }
    // Queues the answers of the figures window: the payment and rows typed, then "&Match".
    void answerFigures(const QString& payment, const std::vector<std::pair<QString, QString>>& rows = {})
    {
        // The payment and rows are captured by value, because the answer runs when the window
        // opens, after this method has returned and its arguments are gone.
        dialogs.queue.push_back([payment, rows](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>("LenderPayment");
            // The box can open with the payment of an earlier match, so its text is selected for
            // the typing to replace it.
            box->selectAll();
            QTest::keyClicks(box, payment);
            auto* table = d.findChild<QTableWidget*>("LenderRows");
            table->setCurrentCell(0, 0);
            for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
                // The last principal is typed without Enter, so its editor is still open when
                // "&Match" is clicked. That covers a figure the user has not yet confirmed.
                const bool last = r + 1 == static_cast<int>(rows.size());
                TypeFigure(table, rows[r].first, true);
                // Enter went on to the principal; else the window is cancelled and the test fails.
                if (table->currentRow() != r || table->currentColumn() != 1)
                    return int(QDialog::Rejected);
                TypeFigure(table, rows[r].second, !last);
            }
            QTest::mouseClick(d.findChild<QPushButton*>("LenderMatch"), Qt::LeftButton);
            return d.result();
        });
    }
};

QStringList Lines(QDialog& d) { return d.findChild<QPlainTextEdit*>("ReportText")->toPlainText().split('\n'); }

// The line of the ranking that shows `rank`.
int RankLine(const QStringList& lines, int rank)
{
    // The rank is set right in five places with two spaces after it: 1 gives "    1  " and 10
    // gives "   10  ". The spaces keep rank 1 from being found in the line of rank 10.
    const QString start = QString("%1  ").arg(rank, 5);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(start))
            return i;
    // The callers that read a line pass this to QStringList::value, which returns an empty string
    // for -1, so a missing rank fails a comparison instead of reading outside the list.
    return -1;
}

} // namespace

class LenderMatchTest : public QObject {
    Q_OBJECT
private slots:
    // The three middle numbers are positions in the convention tables, and the last is how many
    // payment rows the lender states; 0 leaves the payment alone to be matched.
    void theBestMatchIsAppliedAndReproducesTheLendersPayment_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<int>("compounding");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("rows");
        QTest::newRow("mortgage, semiannual weekly 364 days, three rows") << "Canadian" << 3 << 3 << 2 << 3;
        QTest::newRow("mortgage, quarterly accelerated, payment only") << "Canadian" << 2 << 4 << 0 << 0;
        QTest::newRow("loan, annual semimonthly, two rows") << "LoanPmt" << 4 << 1 << 1 << 2;
    }
    void theBestMatchIsAppliedAndReproducesTheLendersPayment()
    {
        QFETCH(QString, tool);
        QFETCH(int, compounding);
        QFETCH(int, frequency);
        QFETCH(int, days);
        QFETCH(int, rows);
        Fixture f(qPrintable(tool));
        const bool loan = tool == "LoanPmt";
        // The box takes 36 months for the loan, while the figures below carry the same term as 3
        // years. Both descriptions of the loan must agree, or the window would rank another loan
        // than the test does.
        f.loan("150000", "5.75", loan ? "36" : "20");
        // A calculation with the screen's first choices gives a payment to compare with later,
        // which shows that applying the match really changed the result.
        QTest::mouseClick(f.screen->findChild<QPushButton*>("MCalc"), Qt::LeftButton);
        const QString before = f.summary("InMonthPI");

        LenderFigures figures;
        figures.Kind = loan ? LoanKind::PersonalLoan : LoanKind::Mortgage;
        figures.Principal = C(150000);
        figures.Rate = C(5.75);
        figures.Term = loan ? C(3) : C(20);
        const LenderFigures lender = Statement(figures, compounding, frequency, days, rows);
        // The expected convention is the head of the ranking and not the data row's own one, since
        // different conventions can print the same cents. The test does need that head to be
        // exact.
        const ReconcileMatch best = ReconcileWithLender(lender).front();
        QVERIFY(best.exact());
        std::vector<std::pair<QString, QString>> typed;
        for (const LenderRow& row : lender.Rows)
            typed.push_back({Amount(row.Interest), Amount(row.Principal)});
        f.answerFigures(Amount(lender.Payment), typed);
        QStringList shown;
        QString apply;
        // The locals are captured by reference because the window opens and closes inside
        // ChooseFromContextMenu below, while they still exist. The texts are read before the click
        // that closes the window.
        f.dialogs.queue.push_back([&](QDialog& d) {
            shown = Lines(d);
            apply = d.findChild<QPushButton*>("LenderApply")->text();
            QTest::mouseClick(d.findChild<QPushButton*>("LenderApply"), Qt::LeftButton);
            return d.result();
        });
        QStringList entries;
        testing::ChooseFromContextMenu(f.grid(), Entry, &entries);
        QCOMPARE(entries, QStringList({"Copy", "Export as CSV...", "Export as Spreadsheet...", "", Entry,
                                       NoPreviousCalculationText()}));
        QCOMPARE(f.dialogs.shown, QStringList({"LenderFigures", "LenderRanking"}));
        QVERIFY(f.messages.isEmpty());

        // The ranking as the report tool prints it, the exact match first.
        const QString title = shown.value(0);
        QCOMPARE(title, QString(" Matching the lender's figures"));
        QVERIFY2(shown.value(2).startsWith(rows == 0 ? " Figures compared: the payment"
                                                     : QString(" Figures compared: the payment and the interest and "
                                                               "principal of payments 1 to %1").arg(rows)),
                 qPrintable(shown.value(2)));
        const QString first = shown.value(RankLine(shown, 1));
        QVERIFY2(first.contains(QString::fromStdString(TrimmedText(best.Compounding))) &&
                     first.contains(QString::fromStdString(TrimmedText(best.Frequency))) &&
                     first.endsWith("every figure agrees"),
                 qPrintable(first));
        QCOMPARE(apply, QString("&Apply rank 1"));

        // Applied: the screen's choices are the match's, and the recalculated payment is the lender's.
        QCOMPARE(f.combo("Comperiod")->currentText(), QString::fromUtf8(EntryOf(best.Compounding).text.data()));
        QCOMPARE(f.combo("FreqPmt")->currentText(), QString::fromUtf8(EntryOf(best.Frequency).text.data()));
        QCOMPARE(f.state().Loan.DayCount, best.DayCount);
        QCOMPARE(f.summary("InMonthPI"), "$" + Amount(lender.Payment));
        QVERIFY(f.summary("InMonthPI") != before);
        // The state keeps the payment unrounded, so it is brought to cents before it is compared
        // with the lender's.
        QCOMPARE(Cents(f.state().Amort.Payment), lender.Payment);
        QVERIFY(f.screen->hasResults());
    }

    void aChosenRankIsAppliedAndTheRankingPrints()
    {
        Fixture f;
        f.loan("100000", "6", "25");
        LenderFigures lender;
        lender.Principal = C(100000);
        lender.Rate = C(6);
        lender.Term = C(25);
        // No convention pays exactly 300 on this loan, whose monthly payment is about 644.30, so
        // the ranking is one of differences.
        lender.Payment = 300;
        const std::vector<ReconcileMatch> ranking = ReconcileWithLender(lender);
        // Typed with its "$", which the payment box has to accept.
        f.answerFigures("$300.00");
        QTemporaryDir dir;
        const QString pdf = dir.filePath("ranking.pdf");
        QString applyText;
        QStringList shown;
        f.dialogs.queue.push_back([&](QDialog& d) {
            shown = Lines(d);
            // Printed first, then the third row chosen with the arrow keys from the first.
            QTest::mouseClick(d.findChild<QPushButton*>("ReportPrint"), Qt::LeftButton);
            auto* text = d.findChild<QPlainTextEdit*>("ReportText");
            text->setFocus();
            QTest::keyClick(text, Qt::Key_Down);
            QTest::keyClick(text, Qt::Key_Down);
            applyText = d.findChild<QPushButton*>("LenderApply")->text();
            QTest::mouseClick(d.findChild<QPushButton*>("LenderApply"), Qt::LeftButton);
            return d.result();
        });
        // Queued after the ranking's answer because the preview opens while that answer is still
        // running, and answers are taken in the order they were queued.
        f.dialogs.queue.push_back(testing::PrintToPdf(pdf));
        testing::ChooseFromContextMenu(f.grid(), Entry);
        QCOMPARE(f.dialogs.shown, QStringList({"LenderFigures", "LenderRanking", "PrintPreview"}));
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(applyText, QString("&Apply rank 3"));
        // The ranking counts from 0 and the report from 1, so rank 3 is ranking[2].
        QVERIFY2(shown.value(RankLine(shown, 3)).endsWith("payment " + Amount(ranking[2].FirstDifference)),
                 qPrintable(shown.join('\n')));
        // Ten ranks, then what was left out.
        QVERIFY(RankLine(shown, 10) > 0);
        QCOMPARE(RankLine(shown, 11), -1);
        // Ten listed and 110 left out are 120 conventions in all. A new entry in one of the
        // convention tables changes this number.
        QCOMPARE(shown.last(), QString(" 110 further conventions differ more"));

        const ReconcileMatch& third = ranking[2];
        QCOMPARE(f.combo("FreqPmt")->currentText(), QString::fromUtf8(EntryOf(third.Frequency).text.data()));
        QCOMPARE(f.combo("Comperiod")->currentText(), QString::fromUtf8(EntryOf(third.Compounding).text.data()));
        QCOMPARE(f.state().Loan.DayCount, third.DayCount);
        QCOMPARE(f.summary("InMonthPI"), "$" + Amount(third.Payment));
    }

    void badFiguresAreNamedAndTheWindowStaysOpen_data()
    {
        QTest::addColumn<QString>("payment");
        QTest::addColumn<QStringList>("rows"); // interest, principal, interest, principal ...
        QTest::addColumn<QString>("problem");
        QTest::newRow("no payment") << "" << QStringList() << "The lender's payment: an amount above 0";
        QTest::newRow("a word") << "six hundred" << QStringList() << "The lender's payment: an amount above 0";
        QTest::newRow("nothing to pay") << "0" << QStringList() << "The lender's payment: an amount above 0";
        QTest::newRow("an exponent") << "6e2" << QStringList() << "The lender's payment: an amount above 0";
        QTest::newRow("half a row") << "644.30" << QStringList({"500.00", ""}) << "Row 1: both the interest and";
        QTest::newRow("a row left out") << "644.30" << QStringList({"500.00", "144.30", "", "", "498.56", "145.74"})
                                        << "Row 3 follows the empty row 2";
        QTest::newRow("not an amount") << "644.30" << QStringList({"500.00", "1.2.3"})
                                       << "Row 1: the principal is an amount such as 500.00, not \"1.2.3\"";
    }
    void badFiguresAreNamedAndTheWindowStaysOpen()
    {
        QFETCH(QString, payment);
        QFETCH(QStringList, rows);
        QFETCH(QString, problem);
        Fixture f;
        f.loan("100000", "6", "25");
        QString named;
        bool open = false;
        f.dialogs.queue.push_back([&](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>("LenderPayment"), payment);
            auto* table = d.findChild<QTableWidget*>("LenderRows");
            // The list runs through the rows pair by pair: the fifth text, "498.56" at k = 4, goes
            // to row 4 / 2 = 2 and column 0, which the window calls row 3.
            for (int k = 0; k < rows.size(); ++k)
                table->item(k / 2, k % 2)->setText(rows[k]);
            QTest::mouseClick(d.findChild<QPushButton*>("LenderMatch"), Qt::LeftButton);
            auto* label = d.findChild<QLabel*>("LenderProblem");
            // A hidden label counts as no text, so a message that is set but not shown fails the
            // test.
            named = label->isVisible() ? label->text() : QString();
            open = d.isVisible() && d.result() != QDialog::Accepted;
            QTest::mouseClick(d.findChild<QPushButton*>("LenderCancel"), Qt::LeftButton);
            return d.result();
        });
        testing::ChooseFromContextMenu(f.grid(), Entry);
        QVERIFY2(named.startsWith(problem), qPrintable(named));
        QVERIFY(open);
        QCOMPARE(f.dialogs.shown, QStringList({"LenderFigures"}));
        QVERIFY(f.state().Loan.Compounding == Compounding::Monthly);
        QCOMPARE(f.state().Loan.DayCount, DayCount::Days365);
    }

    void aCommaLocaleTakesItsSeparatorAsThePoint()
    {
        // Keeps the default locale to put it back. The German one is set before the fixture, so
        // the window is built under it.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Fixture f;
        f.loan("100000", "6", "25");
        f.answerFigures("644,30", {{"500,00", "144,30"}});
        QStringList shown;
        f.dialogs.queue.push_back([&shown](QDialog& d) {
            shown = Lines(d);
            QTest::mouseClick(d.findChild<QPushButton*>("ReportClose"), Qt::LeftButton);
            return d.result();
        });
        testing::ChooseFromContextMenu(f.grid(), Entry);
        // Put back before the checks, because a failed check leaves the test at once and the later
        // tests would run with German separators.
        QLocale::setDefault(before);
        QCOMPARE(f.dialogs.shown, QStringList({"LenderFigures", "LenderRanking"}));
        // The ranking prints 644.30 with a point although 644,30 was typed.
        QVERIFY2(shown.join('\n').contains("644.30"), qPrintable(shown.join('\n')));
    }

    void theFiguresAreKeptForTheNextMatchAndALoanThatCannotBeCalculatedSaysSo()
    {
        Fixture f;
        f.loan("100000", "6", "25");
        f.answerFigures("644.30", {{"500.00", "144.30"}});
        f.dialogs.queue.push_back(testing::Press("ReportClose"));
        testing::ChooseFromContextMenu(f.grid(), Entry);
        QCOMPARE(f.dialogs.shown, QStringList({"LenderFigures", "LenderRanking"}));
        // Closed without applying: the screen keeps its choices.
        QVERIFY(f.state().Loan.Frequency == PaymentFrequency::Monthly);
        QVERIFY(!f.screen->hasResults());

        // The next time the window opens with them, and the loan read from the boxes anew.
        f.type("InRate", "0");
        QString payment, interest, loanText;
        f.dialogs.queue.push_back([&](QDialog& d) {
            payment = d.findChild<QLineEdit*>("LenderPayment")->text();
            interest = d.findChild<QTableWidget*>("LenderRows")->item(0, 0)->text();
            loanText = d.findChild<QLabel*>("LenderLoan")->text();
            QTest::mouseClick(d.findChild<QPushButton*>("LenderMatch"), Qt::LeftButton);
            return d.result();
        });
        // Forgets the windows of the first match, so the list checked below holds those of the
        // second alone.
        f.dialogs.shown.clear();
        testing::ChooseFromContextMenu(f.grid(), Entry);
        QCOMPARE(payment, QString("644.30"));
        QCOMPARE(interest, QString("500.00"));
        QCOMPARE(loanText, QString("The loan from the screen's boxes: $100,000.00 at 0.000 % over 25 years."));
        // A rate of 0 passes the figures window but cannot be calculated, so message 3 comes in
        // place of the ranking.
        QCOMPARE(f.dialogs.shown, QStringList({"LenderFigures", "Amsgbox"}));
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.state().MessageNumber, 3);
    }
};

// Q_OBJECT stands in a source file here and not in a header, so the .moc file has to be included
// after the class.
KESTROVA_SCREEN_TEST_MAIN(LenderMatchTest)

#include "lender_match_window_test.moc"
