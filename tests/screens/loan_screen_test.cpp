// SPDX-License-Identifier: GPL-3.0-or-later
// The mortgage and loan screen, its date, day-count and additional payments windows and its data
// files, driven through the real widgets.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "app/tools.h"
#include "core/number_format.h"
#include "loans/extra_payments_editor.h"
#include "loans/loan_screen.h"
#include "loans/rate_changes_window.h"
#include "shell/results_model.h"
#include "charts/planner_graph_window.h"
#include "recorded_page.h"
#include "screen_support.h"
#include "shell/dates.h"
#include "shell/app_state.h"
#include "shell/main_window.h"

using namespace kestrova;
using kestrova::testing::ReadAll;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;
using kestrova::testing::WriteAll;

namespace {

using testing::C;

// An option button takes clicks on its circle and caption only.
void ClickOption(QRadioButton* option)
{
    // QTest clicks the middle of a widget by default, which in a wide option button can lie to the
    // right of its caption. Eight pixels from the left edge at half height hits the circle.
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
}

// An access key as the user presses it: to the focused control of the active window, then the
// moment the pressed button takes before it acts.
void AltKey(QWidget* window, Qt::Key key)
{
    // A failure returns from this helper alone; the queued answer or test that called it goes on.
    QVERIFY(testing::MakeActive(*window));
    // The keyboard goes to the active window's focus, which a window just activated gets a moment later.
    QTest::qWait(100);
    // Without a focused control the key goes to the window itself, so the access key is still
    // delivered.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    QTest::keyClick(target, key, Qt::AltModifier);
    // Callers look at the window or the state right after this returns, so the button must have
    // acted by then.
    QTest::qWait(250);
}

// The dialogs are declared before the window that is built with them and so outlive it. Tests
// queue their answers first and then click what opens the window; an answer queued too late would
// not be there when it is needed.
struct Fixture {
    ScriptedDialogs dialogs;
    MainWindow window{dialogs};
    LoanScreen* screen = nullptr;

    explicit Fixture(const char* tool = "Canadian")
    {
        QVERIFY(testing::StartWithTools(window));
        screen = testing::OpenTool<LoanScreen>(window, tool, "MortgageCalc");
        QVERIFY(screen);
    }
    AppState& state() { return window.state(); }
    QLineEdit* box(const char* name)
    {
        // Gives the edit field inside an editable combo box. A choice-only combo box has none and
        // yields null, so such boxes are read through combo() instead.
        if (auto* combo = screen->findChild<QComboBox*>(name))
            return combo->lineEdit();
        return screen->findChild<QLineEdit*>(name);
    }
    QComboBox* combo(const char* name) { return screen->findChild<QComboBox*>(name); }
    QPushButton* button(const char* name) { return screen->findChild<QPushButton*>(name); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    QString summary(const char* name) { return screen->findChild<QLabel*>(name)->text(); }
    // Read from the schedule and not from the painted table. Row 0 is not a payment: the first one
    // is in row 1, and gridRows() counts row 0 too.
    QString cell(int row, int column) { return screen->schedule().cell(row, column); }
    int gridRows() { return screen->schedule().gridRows(); }
    QTableView* grid() { return screen->findChild<QTableView*>("MGrid"); }
    void focus(QWidget* widget) { testing::FocusByClick(widget); }
    void type(const char* name, const QString& keys)
    {
        testing::TypeAndLeave(combo(name) ? static_cast<QWidget*>(combo(name)) : box(name), keys);
    }
    // Chooses a list entry of a choice-only box with the arrow keys.
    void choose(const char* name, const QString& entry)
    {
        QComboBox* list = combo(name);
        // The entry must be given with its leading spaces, as in "   Semiannual"; without them
        // findText returns -1 and the check below fails.
        const int wanted = list->findText(entry);
        QVERIFY2(wanted >= 0, qPrintable(entry));
        focus(list);
        if (list->currentIndex() < 0)
            QTest::keyClick(list, Qt::Key_Down);
        // Arrow keys move the choice as a user would, so the screen reacts to each step on the way
        // to the entry and not just to the last.
        while (list->currentIndex() < wanted)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > wanted)
            QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentText(), entry);
    }
    void calculate() { click("MCalc"); }

    // Queues the answer of the date window: the text typed, then "&OK".
    void answerDate(const QString& typed)
    {
        // The text is captured by value, since the window opens after this method has returned.
        dialogs.queue.push_back([typed](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>("InDate");
            QTest::keyClicks(box, typed);
            QTest::mouseClick(d.findChild<QPushButton*>("OkExit"), Qt::LeftButton);
            return d.result();
        });
    }
    // Queues the answer of the additional payments editor: amounts typed into years, then "&OK".
    void answerExtra(const std::vector<std::pair<int, QString>>& amounts)
    {
        dialogs.queue.push_back([amounts](QDialog& d) {
            auto* grid = d.findChild<QTableView*>("PGrid");
            for (const auto& [year, keys] : amounts) {
                // Years count from 1 and model rows from 0, and the amounts are in column 1: year
                // 3 is index (2, 1).
                grid->setCurrentIndex(grid->model()->index(year - 1, 1));
                QTest::keyClicks(grid, keys);
            }
            QTest::mouseClick(d.findChild<QPushButton*>("UsePrePay"), Qt::LeftButton);
            return d.result();
        });
    }
    // Queues the file chooser's answer: the full path typed into its name box and accepted.
    void answerChooser(const QString& path)
    {
        // The path is set in one go and replaces the name the chooser offers. A test that wants to
        // see the offered name has to read it in onShow, before this answer runs.
        dialogs.queue.push_back([path](QDialog& d) {
            auto* name = d.findChild<QLineEdit*>("TextBox");
            name->setText(path);
            QTest::mouseClick(d.findChild<QPushButton*>("DlgButton0"), Qt::LeftButton);
            return d.result();
        });
    }
    void answerHeader(const QString& header)
    {
        dialogs.queue.push_back([header](QDialog& d) {
            d.findChild<QLineEdit*>("InFName")->setText(header);
            QTest::mouseClick(d.findChild<QPushButton*>("Acept"), Qt::LeftButton);
            return d.result();
        });
    }

    // Taken before a save and again after the file is opened, to show that the summary comes back
    // unchanged.
    QStringList summaryTexts()
    {
        QStringList out;
        for (const char* name : {"InDays", "PeriodicR", "NumPmtsYear", "EndMortYear", "InMonthPI", "AllPayments", "TotSavd"})
            out << summary(name);
        return out;
    }
    // Starts at row 1 and goes to the end of the grid, so the totals and the additional payments
    // listed below them are compared as well.
    QStringList allCells()
    {
        QStringList out;
        for (int r = 1; r < gridRows(); ++r)
            for (int c = 0; c < 6; ++c)
                out << cell(r, c);
        return out;
    }
};

} // namespace

class LoanScreenTest : public QObject {
    Q_OBJECT
private:
    // One folder for the whole class, removed with it. Some tests use the same file name, such as
    // "broken.umd" or "car.uld"; that works because each of them writes the file before reading
    // it.
    QTemporaryDir folder_;

private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    // The expected texts include their padding. The years column is the stored term, which differs
    // from the box for the loan: 48 months are 4 years.
    void opensWithItsDefaults_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("term");
        QTest::addColumn<double>("years");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("termEntries");
        QTest::newRow("mortgage") << "Canadian" << "Mortgage Tables" << "   $100,000.00" << "        10.125%"
                                  << "            25" << 25.0 << " Amortization period in\nyears."
                                  << "  Payment   No.  Year" << 3;
        QTest::newRow("loan") << "LoanPmt" << "Personal Loan Tables" << "   $20,000.00" << "         10.125%"
                              << "            48" << 4.0 << " Payback period of the\nloan in months."
                              << " Year Number" << 4;
    }
    void opensWithItsDefaults()
    {
        QFETCH(QString, tool);
        QFETCH(QString, title);
        QFETCH(QString, principal);
        QFETCH(QString, rate);
        QFETCH(QString, term);
        QFETCH(double, years);
        QFETCH(QString, caption);
        QFETCH(QString, heading);
        QFETCH(int, termEntries);
        // The converted name is a temporary that lives until the fixture is built, which is long
        // enough because the constructor alone uses it.
        Fixture f(tool.toLatin1());
        QCOMPARE(f.window.windowTitle(), title);
        QCOMPARE(f.box("InPrincipal")->text(), principal);
        QCOMPARE(f.box("InRate")->text(), rate);
        QCOMPARE(f.box("InTerm")->text(), term);
        QCOMPARE(f.state().Loan.Term, C(years));
        QCOMPARE(f.state().Loan.Rate, C(10.125));
        QCOMPARE(f.screen->findChild<QLabel*>("Label3")->text(), caption);
        QCOMPARE(f.combo("InTerm")->count(), termEntries);
        QCOMPARE(f.combo("InRate")->itemText(0), QString("6 "));
        QCOMPARE(f.combo("Comperiod")->currentText(), QString("      Monthly"));
        QCOMPARE(f.combo("Comperiod")->count(), 5);
        QCOMPARE(f.combo("FreqPmt")->count(), 6);
        QCOMPARE(f.combo("FreqPmt")->itemText(4), QString(" Biweekly(Acc)"));
        QVERIFY(f.screen->findChild<QRadioButton*>("Option2")->isChecked());
        // The empty grid has 26 rows for both tools, whatever their term.
        QCOMPARE(f.gridRows(), 26);
        QCOMPARE(f.grid()->model()->headerData(0, Qt::Horizontal).toString(), heading);
        QVERIFY(!f.screen->hasResults());
        QCOMPARE(f.button("MDateNumber")->text(), QString("&View Payment dates"));
        // The empty grid already has the schedule's column widths: it does not scroll sideways,
        // and the first results keep them.
        QList<int> widths;
        for (int c = 0; c < 6; ++c)
            widths << f.grid()->columnWidth(c);
        // A maximum of 0 means the six columns fit the grid's width.
        QCOMPARE(f.grid()->horizontalScrollBar()->maximum(), 0);
        f.calculate();
        QVERIFY(f.screen->hasResults());
        for (int c = 0; c < 6; ++c)
            QCOMPARE(f.grid()->columnWidth(c), widths[c]);
    }

    void mortgagePathFromTypingToReopening()
    {
        Fixture f;
        // The folder carries its closing slash, so that a file name can follow it directly.
        f.state().ChooserDirectory = (folder_.path() + "/").toStdString();
        f.type("InPrincipal", "100000");
        f.type("InRate", "6.125");
        f.type("InTerm", "25");
        QCOMPARE(f.box("InPrincipal")->text(), QString("     $100,000.00"));
        QCOMPARE(f.box("InRate")->text(), QString("         6.125%"));
        f.choose("Comperiod", "   Semiannual");
        f.choose("FreqPmt", "      Monthly");
        f.calculate();
        QVERIFY(f.dialogs.shown.isEmpty());
        QCOMPARE(f.summary("InDays"), QString("Normal"));
        // Compounded twice a year, the monthly rate is (1 + 0.06125 / 2)^(1/6) - 1, about 0.50402
        // %. Over 300 payments on 100,000 that gives 647.26.
        QCOMPARE(f.summary("InMonthPI").trimmed(), QString("$647.26"));
        // The total is that of the unrounded payment, about 647.2555 times 300. The rounded 647.26
        // would give 194,178.00.
        QCOMPARE(f.summary("AllPayments").trimmed(), QString("$194,176.66"));
        QCOMPARE(f.summary("TotSavd").trimmed(), QString("$.00"));
        QCOMPARE(f.gridRows(), 29); // 25 years + 4
        QCOMPARE(f.grid()->model()->headerData(0, Qt::Horizontal).toString(), QString(" Payment  Year"));
        // The totals stand two rows below the last schedule row: 25 years put them in row 27.
        QCOMPARE(f.cell(27, 0), QString("Total:"));
        QCOMPARE(f.cell(27, 5), QString("$100,000.00"));

        // All payments: 300 rows and four more; the switch empties the results first.
        ClickOption(f.screen->findChild<QRadioButton*>("Option1"));
        QVERIFY(!f.screen->hasResults());
        QVERIFY(f.summary("InMonthPI").isEmpty());
        // With the results emptied there is nothing to print, and message 1 says so.
        f.click("MPrinter");
        QCOMPARE(f.state().MessageNumber, 1);
        f.calculate();
        QCOMPARE(f.gridRows(), 304);
        QCOMPARE(f.cell(1, 0), QString("   1       1"));
        // Payment 13 is the first of the second year at twelve payments a year.
        QCOMPARE(f.cell(13, 0), QString("  13       2"));

        // Dates from the first payment, one month apart.
        f.answerDate("2027-01-31");
        f.click("MDateNumber");
        // The caption names the view a click would change to, so with dates chosen it offers the
        // payment numbers.
        QCOMPARE(f.button("MDateNumber")->text(), QString("&View Payment No."));
        f.calculate();
        QCOMPARE(f.grid()->model()->headerData(0, Qt::Horizontal).toString(), QString(" Payment  Date"));
        QCOMPARE(f.cell(1, 0), testing::ShortDate(2027, 1, 31));
        // The 31st falls back to the 28th in February, but the last payment is on the 31st again.
        // The day therefore comes from the first date and not from the payment before, which would
        // have left it at 28.
        QCOMPARE(f.cell(2, 0), testing::ShortDate(2027, 2, 28));
        QCOMPARE(f.cell(300, 0), testing::ShortDate(2051, 12, 31));

        // An additional payment in year 3 shortens the schedule to 272 payments.
        f.answerExtra({{3, "5000"}});
        f.click("MAddPrePay");
        QCOMPARE(f.state().Loan.ExtraPaymentCount, 1);
        f.calculate();
        // 272 payments at twelve a year are 22.67 years.
        QCOMPARE(f.summary("EndMortYear").trimmed(), QString("22.67"));
        // All places follow from the last payment, 272: the totals two rows below it, the
        // additional payments' title four and the first of them six.
        QCOMPARE(f.cell(274, 0), QString("Total:"));
        QCOMPARE(f.cell(276, 0), QString("Additional "));
        QCOMPARE(f.cell(278, 0), QString("Year    3"));
        QCOMPARE(f.cell(278, 2), QString("5,000.00"));

        // Printed to the preview, then graphed from the balance at the start of each year.
        f.answerHeader("Home loan");
        f.click("MPrinter");
        // Just the last two windows are compared, because the date and additional payments windows
        // were shown earlier in this test.
        QCOMPARE(f.dialogs.shown.mid(f.dialogs.shown.size() - 2), (QStringList{"PrinterHeaderInput", "PrintPreview"}));
        f.click("MGraphs");
        Settle();
        auto* graph = f.window.findChild<PlannerGraphWindow*>("GraphsAll");
        QVERIFY(graph);
        QCOMPARE(graph->title(), QString("Mortgage balance at start of each Year"));
        QCOMPARE(graph->values().first(), 100000.0);
        // The loan ends during its 23rd year, and each started year gives one balance.
        QCOMPARE(graph->values().size(), 23);

        // Saved, the screen changed, and the file opened again: the same figures come back.
        const QStringList figures = f.summaryTexts();
        // Both copies must be taken before the screen is changed below, since that empties the
        // results.
        const QStringList cells = f.allCells();
        const QString path = folder_.path() + "/home.umd";
        f.answerChooser(path);
        f.click("MSaveFile");
        QVERIFY(QFileInfo(path).isFile());
        // The state keeps the bare file name without its folder; the chooser offers it at the next
        // opening.
        QCOMPARE(f.state().MortgageFileName, std::string("home.umd"));
        const QByteArray saved = ReadAll(path);
        QVERIFY(saved.startsWith("100000,6.125,25,\"   Semiannual\",\"      Monthly\",\"" + testing::ShortDate(2027, 1, 31).toLatin1() +
                                 "\",1,1,2,25,1,1,365,\"O\",0\r\n"));
        // The additional payments follow the first line with one line a year, here 5000 in year 3.
        QVERIFY(saved.contains("\r\n3,5000\r\n"));

        // A different principal and view make sure that the figures compared afterwards come from
        // the file and not from what the screen still showed.
        f.type("InPrincipal", "5");
        ClickOption(f.screen->findChild<QRadioButton*>("Option2"));
        QStringList offered;
        f.dialogs.onShow = [&offered](QDialog& d) {
            if (d.objectName() == "FileDir")
                offered << d.findChild<QLineEdit*>("TextBox")->text();
        };
        f.answerChooser(path);
        f.click("MLoadFile");
        // The hook refers to a local list, so it is taken off before that list goes out of scope.
        f.dialogs.onShow = nullptr;
        QCOMPARE(offered, QStringList{"home.umd"});
        QCOMPARE(f.box("InPrincipal")->text(), QString("     $100,000.00"));
        QVERIFY(f.screen->findChild<QRadioButton*>("Option1")->isChecked());
        // Opening a file also calculates, so the results are there without a click on the button.
        QCOMPARE(f.summaryTexts(), figures);
        QCOMPARE(f.allCells(), cells);
        QVERIFY(f.screen->hasResults());
    }

    void thePrintedGraphCarriesTheHeaderAndTheLoansInputs()
    {
        Fixture f;
        f.type("InPrincipal", "100000");
        f.type("InRate", "6.125");
        f.type("InTerm", "25");
        f.choose("Comperiod", "   Semiannual");
        f.choose("FreqPmt", "      Monthly");
        f.calculate();
        f.click("MGraphs");
        Settle();
        auto* graph = f.window.findChild<PlannerGraphWindow*>("GraphsAll");
        QVERIFY(graph);
        testing::RecordingPrinter printer;
        // The answers have to stand in the order the windows come: two yes-or-no questions, the
        // header and the preview. The list checked after the click confirms that order.
        f.dialogs.queue.push_back(testing::Press("AllYes"));
        f.dialogs.queue.push_back(testing::Press("AllNo"));
        f.dialogs.queue.push_back(testing::TypeHeader("Home loan"));
        f.dialogs.queue.push_back(testing::PrintToRecorder(printer));
        QTest::mouseClick(graph->findChild<QPushButton*>("Ptr"), Qt::LeftButton);
        QCOMPARE(f.dialogs.shown, (QStringList{"AllYesNo", "AllYesNo", "PrinterHeaderInput", "PrintPreview"}));
        const auto* header = testing::FindText(printer.engine, "Home loan");
        const auto* title = testing::FindText(printer.engine, "Mortgage Table");
        const auto* inputs = testing::FindText(printer.engine, "$100,000.00");
        const auto* chart = testing::FindText(printer.engine, "Mortgage balance at start of each Year");
        // Each pointer is null when its text was not printed, so this check has to come before the
        // positions are read.
        QVERIFY(header && title && inputs && chart);
        for (const char* part : {"6.125%", "25", "Semiannual", "Monthly"})
            QVERIFY2(inputs->text.contains(part), qPrintable(inputs->text));
        // Positions grow downwards, so this asks for the header on top, then the title, the inputs
        // and the chart.
        QVERIFY(header->at.y() < title->at.y() && title->at.y() < inputs->at.y() && inputs->at.y() < chart->at.y());
        for (const auto& text : printer.engine.texts)
            QVERIFY2(printer.page().contains(text.at), qPrintable(text.text));
    }

    void aLoanFileOpenedAsAMortgageShowsAndSavesAsALoan()
    {
        Fixture f;
        f.state().ChooserDirectory = (folder_.path() + "/").toStdString();
        const QString path = folder_.path() + "/car.umd";
        // The 2 before the day count makes this a loan, although the extension is the mortgage's.
        // The term in the file is 3 years, which the loan screen shows as 36 months.
        WriteAll(path, "20000,8.5,3,\"      Monthly\",\"      Monthly\",\"\",0,1,1,0,0,2,365,\"O\",0\r\n");
        f.answerChooser(path);
        f.click("MLoadFile");
        QVERIFY(f.screen->hasResults());
        // The loan's captions, title (naming the file read), months and month limit.
        QCOMPARE(f.window.windowTitle(), QString("car.umd - Personal Loan Tables"));
        QCOMPARE(f.screen->findChild<QLabel*>("Label3")->text(), QString(" Payback period of the\nloan in months."));
        // Broken where both lines fit its room: the whole caption is in sight above its value.
        QCOMPARE(f.screen->findChild<QLabel*>("Label11")->text(), QString(" No. months to\nfinal payment."));
        QCOMPARE(f.box("InTerm")->text().trimmed(), QString("36"));
        QCOMPARE(f.combo("InTerm")->itemText(0), QString("24"));
        // The limit of 40 years is 480 months here. A longer term brings message 5 and is set to
        // the limit instead of being refused.
        f.type("InTerm", "500");
        QCOMPARE(f.state().MessageNumber, 5);
        QCOMPARE(f.box("InTerm")->text().trimmed(), QString("480"));
        f.type("InTerm", "36");
        f.calculate();
        // Saved as a loan: the chooser offers the name under the loan extension.
        std::string offered;
        f.dialogs.onShow = [&offered, &f](QDialog& d) {
            if (d.objectName() == "FileDir")
                offered = f.state().ChooserFileName;
        };
        const QString saved = folder_.path() + "/car.uld";
        f.answerChooser(saved);
        f.click("MSaveFile");
        f.dialogs.onShow = nullptr;
        // The name read was "car.umd"; the offer keeps the name and changes the extension, because
        // the data is now a loan.
        QCOMPARE(offered, std::string("car.uld"));
        QVERIFY(ReadAll(saved).startsWith("20000,8.5,3,"));
        QCOMPARE(f.state().LoanFileName, std::string("car.uld"));
    }

    void loanPathWithAcceleratedPaymentsAndItsDayBasis()
    {
        Fixture f("LoanPmt");
        f.state().ChooserDirectory = (folder_.path() + "/").toStdString();
        f.type("InPrincipal", "10000");
        f.type("InRate", "6.125");
        f.type("InTerm", "60");
        // Typed as 60 months and stored as 5 years.
        QCOMPARE(f.state().Loan.Term, C(5));
        f.choose("Comperiod", "      Monthly");
        f.calculate();
        // A twelfth of 6.125 % is about 0.5104 % a month, which over 60 payments on 10,000 gives
        // 193.91.
        QCOMPARE(f.summary("InMonthPI").trimmed(), QString("$193.91"));
        // The loan screen gives the time to the final payment in months, where the mortgage screen
        // gives years.
        QCOMPARE(f.summary("EndMortYear").trimmed(), QString("60.00"));

        f.choose("FreqPmt", " Biweekly(Acc)");
        // The day basis is chosen in its own window, whose first option is the year of 365.25
        // days.
        f.dialogs.queue.push_back([](QDialog& d) {
            ClickOption(d.findChild<QRadioButton*>("IRFactor0"));
            QTest::mouseClick(d.findChild<QPushButton*>("ExitMort"), Qt::LeftButton);
            return d.result();
        });
        f.click("MShowIRF");
        QCOMPARE(f.state().Loan.DayCount, DayCount::Days365_25);
        ClickOption(f.screen->findChild<QRadioButton*>("Option1"));
        f.answerDate("2027-03-15");
        f.click("MDateNumber");
        f.calculate();
        QCOMPARE(f.summary("InDays"), QString("365.25"));
        QCOMPARE(f.summary("NumPmtsYear").trimmed(), QString("26"));
        QCOMPARE(f.cell(1, 0), testing::ShortDate(2027, 3, 15));
        // Biweekly payments are 14 days apart, so 15 March is followed by 29 March.
        QCOMPARE(f.cell(2, 0), testing::ShortDate(2027, 3, 29));

        f.answerExtra({{2, "1000"}});
        f.click("MAddPrePay");
        f.calculate();
        // Accelerated payments and an additional one shorten the schedule, so the last row is read
        // from the state and the rows below it are counted from there.
        const int last = f.state().Amort.LastRow;
        QCOMPARE(f.cell(last + 6, 2), QString("1,000.00"));
        f.answerHeader("Car");
        f.click("MPrinter");
        QCOMPARE(f.dialogs.shown.last(), QString("PrintPreview"));
        f.click("MGraphs");
        Settle();
        QCOMPARE(f.window.findChild<PlannerGraphWindow*>("GraphsAll")->title(),
                 QString("Personal Loan balance at start of each Year"));

        const QStringList figures = f.summaryTexts();
        const QStringList cells = f.allCells();
        const QString path = folder_.path() + "/car.uld";
        f.answerChooser(path);
        f.click("MSaveFile");
        // The file holds the term as 5 years, not as the 60 months of the box, and the day basis
        // as 365.25.
        QVERIFY(ReadAll(path).startsWith(
            "10000,6.125,5,\"      Monthly\",\" Biweekly(Acc)\",\"" + testing::ShortDate(2027, 3, 15).toLatin1() +
            "\",1,0,2,5,1,2,365.25,\"O\",0\r\n"));
        // A new term discards the additional payments, so the amount compared after opening can
        // have come from the file alone.
        f.type("InTerm", "12");
        QCOMPARE(f.state().Loan.ExtraPaymentCount, 0);
        f.answerChooser(path);
        f.click("MLoadFile");
        QCOMPARE(f.box("InTerm")->text(), QString("              60"));
        QCOMPARE(f.summaryTexts(), figures);
        QCOMPARE(f.allCells(), cells);
    }

    // The stored years show the conversion: 50 months are 50 / 12, kept as 4.1667. A term over the
    // limit becomes 40 years in both tools.
    void termLimitsOnLeavingTheBox_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("years");
        QTest::newRow("mortgage 41") << "Canadian" << "41" << "              40" << 40.0;
        QTest::newRow("loan 500") << "LoanPmt" << "500" << "             480" << 40.0;
        QTest::newRow("loan 50") << "LoanPmt" << "50" << "              50" << 4.1667;
    }
    void termLimitsOnLeavingTheBox()
    {
        QFETCH(QString, tool);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, years);
        Fixture f(tool.toLatin1());
        f.type("InTerm", typed);
        QCOMPARE(f.box("InTerm")->text(), shown);
        QCOMPARE(f.state().Loan.Term, C(years));
        // The message comes for the two terms that were cut and not for the one that fits.
        QCOMPARE(f.dialogs.shown.isEmpty(), years < 40);
        if (years == 40)
            QCOMPARE(f.state().MessageNumber, 5);
    }

    // A zero in any of these three boxes can be typed and left without complaint; the refusal
    // comes with the calculation.
    void failedCalculationsShowTheirMessage_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::newRow("rate 0") << "InRate" << "0";
        QTest::newRow("principal 0") << "InPrincipal" << "0";
        QTest::newRow("term 0") << "InTerm" << "0";
    }
    void failedCalculationsShowTheirMessage()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        Fixture f;
        f.type(box.toLatin1(), typed);
        f.calculate();
        QCOMPARE(f.state().MessageNumber, 3);
        QVERIFY(!f.screen->hasResults());
        QVERIFY(f.cell(1, 1).isEmpty());
        f.click("MSaveFile");
        // Without results there is nothing to save. Message 15 comes before a file chooser would,
        // so no answer is queued for one.
        QCOMPARE(f.state().MessageNumber, 15);
    }

    void datesRequestedWithoutADateFail()
    {
        Fixture f;
        // The state may already hold a first payment date, so it is removed to have the window
        // open with an empty box.
        f.state().Loan.FirstPaymentDate.reset();
        // "&OK" on an empty box is refused as any text that is no date; Escape then cancels.
        bool stayed = false;
        f.dialogs.queue.push_back([&stayed](QDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>("OkExit"), Qt::LeftButton);
            stayed = d.isVisible();
            QTest::keyClick(d.findChild<QLineEdit*>("InDate"), Qt::Key_Escape);
            return d.result();
        });
        f.click("MDateNumber");
        QVERIFY(stayed);
        // The message box comes from within the date window, and so it stands second although the
        // date window closes last.
        QCOMPARE(f.dialogs.shown, (QStringList{"MortDateInput", "Amsgbox"}));
        QCOMPARE(f.state().MessageNumber, 30);
        // Cancelling leaves the view as it was, so the caption still offers the dates.
        QCOMPARE(f.button("MDateNumber")->text(), QString("&View Payment dates"));
        f.calculate();
        QVERIFY(f.screen->hasResults());
        // Dates asked for without one, as a data file can ask: message 3.
        f.state().Loan.ShowDates = true;
        f.calculate();
        QCOMPARE(f.state().MessageNumber, 3);
    }

    void dateWindowRefusesWhatIsNoDate()
    {
        Fixture f;
        f.state().Loan.FirstPaymentDate = CalendarDate{2026, 2, 28};
        QString shownAfter;
        f.dialogs.queue.push_back([&shownAfter](QDialog& d) {
            auto* box = d.findChild<QLineEdit*>("InDate");
            // An early return of 0 is the result of a cancelled window. The date then stays as it
            // was and the comparison at the end of the test fails.
            if (box->text() != testing::ShortDate(2026, 2, 28))
                return 0;
            QTest::keyClicks(box, "2026-02-30");
            QTest::mouseClick(d.findChild<QPushButton*>("OkExit"), Qt::LeftButton);
            // Read after the refusal: the box has gone back to the date it opened with, and the
            // next typing replaces that.
            shownAfter = box->text();
            if (!d.isVisible())
                return 0;
            QTest::keyClicks(box, "2028-02-29");
            QTest::mouseClick(d.findChild<QPushButton*>("OkExit"), Qt::LeftButton);
            return d.result();
        });
        f.click("MDateNumber");
        QCOMPARE(f.dialogs.shown, (QStringList{"MortDateInput", "Amsgbox"}));
        QCOMPARE(f.state().MessageNumber, 30);
        QCOMPARE(shownAfter, testing::ShortDate(2026, 2, 28));
        // 2028 is a leap year, so 29 February is taken, where 30 February 2026 was refused.
        QCOMPARE(f.state().Loan.FirstPaymentDate, std::optional(CalendarDate{2028, 2, 29}));
    }

    void semimonthlyDatesAlternate()
    {
        Fixture f;
        f.choose("FreqPmt", "  Semimonthly");
        ClickOption(f.screen->findChild<QRadioButton*>("Option1"));
        f.answerDate("2027-01-31");
        f.click("MDateNumber");
        f.calculate();
        // The odd payments stay on the 31st or the month's last day and the even ones fall on the
        // 14th, so the short February does not move the dates after it.
        QCOMPARE((QStringList{f.cell(1, 0), f.cell(2, 0), f.cell(3, 0), f.cell(4, 0)}),
                 (QStringList{testing::ShortDate(2027, 1, 31), testing::ShortDate(2027, 2, 14), testing::ShortDate(2027, 2, 28),
                              testing::ShortDate(2027, 3, 14)}));
    }

    void theLargestScheduleFillsEveryRow()
    {
        Fixture f;
        f.type("InTerm", "40");
        f.choose("FreqPmt", "      1 Week");
        // Takes the last of the day bases, the option numbered 3, before the calculation.
        f.dialogs.queue.push_back([](QDialog& d) {
            ClickOption(d.findChild<QRadioButton*>("IRFactor3"));
            QTest::mouseClick(d.findChild<QPushButton*>("ExitMort"), Qt::LeftButton);
            return d.result();
        });
        f.click("MShowIRF");
        ClickOption(f.screen->findChild<QRadioButton*>("Option1"));
        f.calculate();
        const int last = f.state().Amort.LastRow;
        // 40 years of 52 weeks are 2,080 payments. The exact number is left to the schedule, and
        // the rows below are counted from it.
        QVERIFY(last > 2000);
        QCOMPARE(f.gridRows(), last + 4);
        f.grid()->scrollToBottom();
        QCOMPARE(f.cell(last + 2, 0), QString("Total:"));
        QCOMPARE(f.cell(last, 3), QString(".00"));
    }

    void wideFiguresAreShownWhole()
    {
        Fixture f;
        // A principal this large at 25 % makes the widest figures of the test, and the calculation
        // must take it without a message.
        f.type("InPrincipal", "900000000000");
        f.type("InRate", "25");
        ClickOption(f.screen->findChild<QRadioButton*>("Option1"));
        f.calculate();
        QVERIFY(f.dialogs.shown.isEmpty());
        for (const char* name : {"InMonthPI", "AllPayments", "TotSavd"}) {
            auto* label = f.screen->findChild<QLabel*>(name);
            // Compares the width the text needs in the label's own font with the room it has, so a
            // cut-off figure is found without looking at pixels.
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text().trimmed()) <= label->width(), name);
        }
        // The label's separators and currency sign are removed to compare its value, rounded to
        // cents, with the total in the state.
        QCOMPARE(f.summary("AllPayments").trimmed().remove(',').remove('$').toDouble(),
                 std::round(f.state().Amort.TotalPaid * 100) / 100);
        const QFontMetrics metrics(f.grid()->font());
        const int last = f.state().Amort.LastRow;
        // The first payment, the last one and the totals are checked in the five amount columns;
        // column 0 holds the payment's number or year.
        for (int c = 1; c < 6; ++c)
            for (int r : {1, last, last + 2})
                QVERIFY2(metrics.horizontalAdvance(f.cell(r, c)) < f.grid()->columnWidth(c), qPrintable(f.cell(r, c)));
    }

    void helpPanelShowsTheScreensText()
    {
        Fixture f("LoanPmt");
        f.click("MHelp");
        auto* help = f.screen->findChild<QPlainTextEdit*>("MTextBox");
        QVERIFY(help->isVisible());
        const QStringList lines = help->toPlainText().split('\n');
        // The places in the text are fixed: a line added to the help moves the ones checked after
        // it.
        QCOMPARE(lines[0], QString("Click any yellow box and type in numbers, deletes previous ones.  For results click Calculate."));
        QCOMPARE(lines[3], QString("10,000.00"));
        QCOMPARE(lines[7], QString("      6.125"));
        QCOMPARE(lines[11], QString("          60"));
        QCOMPARE(lines[15], QString("Monthly.   Almost all Loans are based on monthly compounding."));
        // While the help is open the print button is disabled.
        QVERIFY(!f.button("MPrinter")->isEnabled());
        f.click("MHelp");
        QVERIFY(!help->isVisible());
    }

    // The last column tells whether the file got as far as changing the inputs. The principal is
    // the first field, so it is taken even when the rate behind it cannot be read.
    void openingBrokenFilesShowsMessage13_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<bool>("partlyRead");
        // The first line announces 25 payment lines and just ten follow, so the file ends too
        // early.
        QTest::newRow("payment lines missing")
            << QByteArray("250000,7.5,25,\"      Monthly\",\"      Monthly\",\"\",0,1,1,25,1,1,365,\"O\",0\r\n"
                          "1,0\r\n2,0\r\n3,0\r\n4,0\r\n5,0\r\n6,0\r\n7,0\r\n8,0\r\n9,0\r\n10,0\r\n")
            << "     $250,000.00" << true;
        QTest::newRow("text in the rate") << QByteArray("250000,abc,25\r\n") << "     $250,000.00" << true;
        QTest::newRow("a negative count")
            << QByteArray("90000,7.5,25,\"      Monthly\",\"      Monthly\",\"\",0,1,1,0,-1,1,365,\"O\",0\r\n")
            << "      $90,000.00" << true;
        QTest::newRow("a date in no form")
            << QByteArray("90000,7.5,25,\"      Monthly\",\"      Monthly\",\"31/31/2027\",1,1,1,0,0,1,365,\"O\",0\r\n")
            << "      $90,000.00" << true;
        QTest::newRow("empty file") << QByteArray() << "   $100,000.00" << false;
        // 1 << 20 is 1,048,576 bytes, one long run of digits without a line end.
        QTest::newRow("a megabyte of garbage") << QByteArray(1 << 20, '7') << "   $100,000.00" << false;
    }
    void openingBrokenFilesShowsMessage13()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, principal);
        QFETCH(bool, partlyRead);
        Fixture f;
        // Calculated first, so that there are results which a partly read file can empty and an
        // unreadable one must leave alone.
        f.calculate();
        // A name is put in place to show that a failed opening clears it, so that a later save
        // does not offer the broken file's name.
        f.state().MortgageFileName = "broken.umd";
        const QString path = folder_.path() + "/broken.umd";
        WriteAll(path, bytes);
        f.answerChooser(path);
        f.click("MLoadFile");
        QCOMPARE(f.state().MessageNumber, 13);
        QCOMPARE(f.box("InPrincipal")->text(), principal);
        QCOMPARE(f.state().MortgageFileName, std::string());
        // Inputs read from the file empty the results; a file that gave nothing changes nothing.
        QCOMPARE(f.screen->hasResults(), !partlyRead);
        QCOMPARE(f.cell(1, 1).isEmpty(), partlyRead);
    }

    void aFileSavedUnderAnotherLocaleOpens()
    {
        Fixture f;
        const QString path = folder_.path() + "/elsewhere.umd";
        // The same first payment date as another locale's short date format writes it.
        const QByteArray date = ShortDatePattern().startsWith('M') ? "31.01.2027" : "1/31/2027";
        // The date is written in the form the current locale does not use: with points where the
        // month comes first, otherwise with slashes and the month first.
        WriteAll(path, "100000,6,25,\"      Monthly\",\"      Monthly\",\"" + date + "\",1,1,2,0,0,1,365,\"O\",0\r\n");
        f.answerChooser(path);
        f.click("MLoadFile");
        QCOMPARE(f.state().MessageNumber, 0);
        QCOMPARE(f.state().Loan.FirstPaymentDate, std::optional(CalendarDate{2027, 1, 31}));
        QVERIFY(f.screen->hasResults());
        QCOMPARE(f.state().MortgageFileName, std::string("elsewhere.umd"));
    }

    void aLoanFileOpenedFromTheMortgageScreenShowsMonths()
    {
        Fixture f;
        const QString path = folder_.path() + "/kind2.umd";
        // The term of 2.5 years is shown as 30 months, because the 2 before the day basis marks a
        // loan.
        WriteAll(path, "12000,8,2.5,\"      Monthly\",\"      Monthly\",\"\",0,4,1,0,0,2,365.25,\"O\",0\r\n");
        f.answerChooser(path);
        f.click("MLoadFile");
        QCOMPARE(f.box("InTerm")->text(), QString("              30"));
        QCOMPARE(f.state().Loan.DayCount, DayCount::Days365_25);
        // 30 months: 2.5 years count as 3.
        f.click("MGraphs");
        Settle();
        auto* graph = f.window.findChild<PlannerGraphWindow*>("GraphsAll");
        QVERIFY(graph);
        QCOMPARE(graph->values().size(), 3);
        QCOMPARE(f.summary("EndMortYear").trimmed(), QString("30.00"));
    }

    void aTextOutsideTheListIsShownAndFailsTheCalculation()
    {
        Fixture f;
        const QString path = folder_.path() + "/edited.umd";
        // The compounding is written without the leading spaces of the list entry, so it matches
        // none of them; the frequency beside it has them and does.
        WriteAll(path, "100000,6,25,\"Monthly\",\"      Monthly\",\"\",0,1,1,0,0,1,365,\"O\",0\r\n");
        f.answerChooser(path);
        f.click("MLoadFile");
        // With nothing selected, the text from the file is shown as the box's placeholder. The
        // user sees what the file said, and the calculation refuses it until an entry is chosen.
        QCOMPARE(f.combo("Comperiod")->currentIndex(), -1);
        QCOMPARE(f.combo("Comperiod")->placeholderText(), QString("Monthly"));
        QCOMPARE(f.state().MessageNumber, 3);
        f.choose("Comperiod", "    Quarterly");
        f.calculate();
        QVERIFY(f.screen->hasResults());
    }

    void aFailedSaveSaysSoAndKeepsTheOldFile()
    {
        Fixture f;
        f.calculate();
        const QString path = folder_.path() + "/folder.umd";
        // A folder with the file's name stands where the file should go, so the write is bound to
        // fail.
        QVERIFY(QDir(folder_.path()).mkpath("folder.umd"));
        f.answerChooser(path);
        f.click("MSaveFile");
        QCOMPARE(f.state().MessageNumber, 37);
        QVERIFY(QFileInfo(path).isDir());
        // The name is taken over after a successful save, so a failed one leaves it empty.
        QCOMPARE(f.state().MortgageFileName, std::string());
    }

    void spreadsheetExportCarriesTheInputsAndALivePayment()
    {
        Fixture f;
        f.type("InPrincipal", "100000");
        f.type("InRate", "6.125");
        f.type("InTerm", "25");
        f.choose("Comperiod", "   Semiannual");
        f.calculate();
        QCOMPARE(f.summary("InMonthPI").trimmed(), QString("$647.26"));
        const QString path = folder_.path() + "/loan.xlsx";
        // The export uses Qt's own file dialog and not the screen's chooser, so the answer selects
        // the file there and closes the dialog itself.
        f.dialogs.queue.push_back([path](QDialog& dialog) {
            auto& chooser = static_cast<QFileDialog&>(dialog);
            chooser.selectFile(path);
            dialog.done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
        f.grid()->findChild<QAction*>("GridExportXlsx")->trigger();
        QCOMPARE(f.dialogs.shown, QStringList({"ExportFile"}));
        // A spreadsheet file is a zip archive. The system's unzip program writes the named part to
        // its output, so the test needs that program installed; without it the text is empty and
        // the checks fail.
        const auto unzip = [&path](const QString& part) {
            QProcess process;
            process.start("unzip", {"-p", path, part});
            process.waitForFinished();
            return QString::fromUtf8(process.readAllStandardOutput());
        };
        QVERIFY(unzip("xl/workbook.xml").contains("name=\"Inputs\""));
        const QString inputs = unzip("xl/worksheets/sheet2.xml");
        // The payment is a formula over the input cells, so it changes in the spreadsheet when an
        // input is edited there.
        QVERIFY2(inputs.contains("<f>PMT(C7,C6,-B1)*B8</f>"), qPrintable(inputs));
        // The inputs are the shown schedule's: the principal, the rate as a share, two periods a year.
        QVERIFY2(inputs.contains(QRegularExpression("<c r=\"B1\"[^>]*><v>100000</v>")), qPrintable(inputs));
        QVERIFY(inputs.contains(QRegularExpression("<c r=\"B2\"[^>]*><v>0\\.06125</v>")));
        QVERIFY(inputs.contains(QRegularExpression("<c r=\"B3\"[^>]*><v>2</v>")));
        // The computed payment unrounded, as the schedule uses it, beside the live formula.
        QVERIFY(inputs.contains(QRegularExpression("<c r=\"B9\"[^>]*><v>647\\.2555\\d*</v>")));
        // The schedule stays the first sheet, down to its totals row.
        QVERIFY(unzip("xl/worksheets/sheet1.xml").contains(QRegularExpression("<c r=\"F27\"[^>]*><v>100000</v>")));
    }

    void rateChangesAreTypedCheckedAndShown()
    {
        Fixture f;
        QStringList messages;
        testing::RecordMessages(f.dialogs, messages);
        f.type("InRate", "6");
        f.calculate();
        // Kept to show later that rate changes leave the payment of the first years as it was.
        const QString firstPayment = f.summary("InMonthPI");
        QStringList seen;
        // A year past the term, then a row without its rate: each refused with its rule, the window
        // kept open; then put right and taken with Alt+O.
        f.dialogs.queue.push_back([&seen](QDialog& d) {
            auto& window = static_cast<RateChangesWindow&>(d);
            QTableView* grid = window.grid();
            seen << QString::number(window.gridRows());
            // Enter moves from the year to its rate and on to the next row. The keys give row 1 as
            // 30 and 7.5 and row 2 as 11 with no rate, so there are two faults to be refused one
            // after the other.
            QTest::keyClicks(grid, "30");
            QTest::keyClick(grid, Qt::Key_Return);
            QTest::keyClicks(grid, "7.5");
            QTest::keyClick(grid, Qt::Key_Return);
            QTest::keyClicks(grid, "11");
            AltKey(&d, Qt::Key_O);
            // The row without its rate is refused first, and the window waits on its rate.
            seen << QString::number(d.isVisible()) << QString::number(grid->currentIndex().row())
                 << QString::number(grid->currentIndex().column());
            // The "x" is not taken, so the rate becomes 5.
            QTest::keyClicks(grid, "5x");
            AltKey(&d, Qt::Key_O);
            // Then the year past the term, which Backspace twice and the right year put right.
            seen << QString::number(grid->currentIndex().row()) << QString::number(grid->currentIndex().column());
            // The refusal has put the current cell on the year, so two Backspaces take away the
            // "30" before the right year is typed.
            QTest::keyClick(grid, Qt::Key_Backspace);
            QTest::keyClick(grid, Qt::Key_Backspace);
            QTest::keyClicks(grid, "6");
            seen << window.cell(1, 0) << window.cell(1, 1) << window.cell(2, 0) << window.cell(2, 1);
            AltKey(&d, Qt::Key_O);
            return d.result();
        });
        // Queued after the window's own answer, because both messages come while that answer is
        // still running.
        f.dialogs.queue.push_back(testing::Press("AmsgExit"));
        f.dialogs.queue.push_back(testing::Press("AmsgExit"));
        AltKey(&f.window, Qt::Key_R);
        // In order: the rows of the grid; the window open with row 1, column 1 current after the
        // first refusal; row 0, column 0 after the second; then the two rows as corrected.
        // Positions count from 0, and the messages' rows from 1.
        QCOMPARE(seen, (QStringList{"24", "1", "1", "1", "0", "0", "6", "7.5", "11", "5"}));
        QCOMPARE(messages, (QStringList{
                               "Rate change in row 2: give both the year and the annual rate.",
                               "Rate change in year 30: the year must be from 2 to 25; year 1 has the annual interest rate."}));
        QCOMPARE(f.state().Loan.RateChanges, (std::vector<RateChange>{{6, C(7.5)}, {11, C(5)}}));
        // Recomputing the payment is what applies unless the user chooses to keep it.
        QCOMPARE(f.state().Loan.OnRateChange, RateChangePayment::Recompute);
        QVERIFY(!f.screen->hasResults());

        f.calculate();
        QCOMPARE(f.summary("InMonthPI"), firstPayment);
        const auto& periods = f.state().Amort.RatePeriods;
        // Two changes divide the loan into three periods, starting in years 1, 6 and 11.
        QCOMPARE(periods.size(), 3u);
        const auto shown = [](double payment) { return QString::fromStdString(FormatNumber(payment, "##,,###.00")); };
        QCOMPARE(f.screen->findChild<QLabel*>("InMonthPI")->toolTip(),
                 "From year 1 at 6.000 %: " + shown(periods[0].Payment) + "\nFrom year 6 at 7.500 %: " +
                     shown(periods[1].Payment) + "\nFrom year 11 at 5.000 %: " + shown(periods[2].Payment));
        // Below the totals, each period's payment.
        int title = 0;
        // Stops at the first row with the title, since the row number found ends the loop. It
        // remains 0 if there is no such row.
        for (int r = 1; r < f.gridRows() && !title; ++r)
            title = f.cell(r, 0) == "Rate from " ? r : 0;
        QVERIFY(title > 0);
        // The periods begin two rows below the title, one row for each.
        QCOMPARE((QStringList{f.cell(title + 2, 0), f.cell(title + 2, 1), f.cell(title + 2, 2)}),
                 (QStringList{"Year    1", "6.000%", shown(periods[0].Payment)}));
        QCOMPARE((QStringList{f.cell(title + 3, 0), f.cell(title + 3, 1), f.cell(title + 3, 2)}),
                 (QStringList{"Year    6", "7.500%", shown(periods[1].Payment)}));
        QCOMPARE(f.cell(title + 4, 1), QString("5.000%"));

        // Opened again, Enter through the rows and OK: nothing changes and the results stay.
        f.dialogs.queue.push_back([&seen](QDialog& d) {
            auto& window = static_cast<RateChangesWindow&>(d);
            seen = {window.cell(1, 0), window.cell(1, 1), window.cell(2, 0), window.cell(2, 1), window.cell(3, 0)};
            for (const DayCountEntry& i : DayCountTable)
                QTest::keyClick(window.grid(), Qt::Key_Return);
            AltKey(&d, Qt::Key_O);
            return d.result();
        });
        AltKey(&f.window, Qt::Key_R);
        // The window now shows the rates from the state with three decimals, where it showed the
        // typed "7.5" before. The empty third row shows that no change was added.
        QCOMPARE(seen, (QStringList{"6", "7.500", "11", "5.000", ""}));
        QVERIFY(f.screen->hasResults());
        QCOMPARE(f.state().Loan.RateChanges.size(), 2u);

        // Typing over a row and choosing to keep the payment, then Escape: all stays as it was.
        f.dialogs.queue.push_back([](QDialog& d) {
            // Both the typed figure and the choice to keep the payment are made in the window, and
            // Escape has to drop both.
            auto& window = static_cast<RateChangesWindow&>(d);
            QTest::keyClicks(window.grid(), "9");
            AltKey(&d, Qt::Key_K);
            QTest::keyClick(window.grid(), Qt::Key_Escape);
            return d.result();
        });
        AltKey(&f.window, Qt::Key_R);
        QCOMPARE(f.state().Loan.RateChanges, (std::vector<RateChange>{{6, C(7.5)}, {11, C(5)}}));
        QCOMPARE(f.state().Loan.OnRateChange, RateChangePayment::Recompute);
        QVERIFY(f.screen->hasResults());
        QCOMPARE(messages.size(), 2);
    }

    // The rows are a flat list of year, rate, year, rate, with Enter after each text.
    void rateChangeRulesAndAKeptPaymentThatIsRefused_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("message");
        QTest::newRow("a year twice") << QStringList{"6", "7", "6", "8"} << "Rate change in year 6: one change a year at most.";
        QTest::newRow("a rate of 0") << QStringList{"6", "0"} << "Rate change in year 6: the rate must be above 0.";
        QTest::newRow("year 1") << QStringList{"1", "7"}
                                << "Rate change in year 1: the year must be from 2 to 25; year 1 has the annual interest rate.";
        // The empty first text types nothing, so Enter alone moves on and the 7 lands in the rate
        // of a row without a year.
        QTest::newRow("a year without its rate") << QStringList{"", "7"}
                                                 << "Rate change in row 1: give both the year and the annual rate.";
    }
    void rateChangeRulesAndAKeptPaymentThatIsRefused()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        Fixture f;
        QStringList messages;
        testing::RecordMessages(f.dialogs, messages);
        f.dialogs.queue.push_back([rows](QDialog& d) {
            QTableView* grid = static_cast<RateChangesWindow&>(d).grid();
            for (const QString& text : rows) {
                QTest::keyClicks(grid, text);
                QTest::keyClick(grid, Qt::Key_Return);
            }
            QTest::mouseClick(d.findChild<QPushButton*>("ROk"), Qt::LeftButton);
            // Must be read before the click on Cancel below, which closes the window in either
            // case.
            const bool open = d.isVisible();
            QTest::mouseClick(d.findChild<QPushButton*>("RCancel"), Qt::LeftButton);
            return open ? d.result() : -1;
        });
        f.dialogs.queue.push_back(testing::Press("AmsgExit"));
        f.click("MRateChange");
        QCOMPARE(messages, QStringList{message});
        QVERIFY(f.state().Loan.RateChanges.empty());

        // A kept payment below the new interest: the calculation says so and shows nothing.
        messages.clear();
        f.type("InRate", "6");
        f.dialogs.queue.push_back([](QDialog& d) {
            QTableView* grid = static_cast<RateChangesWindow&>(d).grid();
            QTest::keyClicks(grid, "2");
            QTest::keyClick(grid, Qt::Key_Return);
            // From year 2 the rate is 30 %, which is nearly 2,500 of interest a month on a balance
            // still close to 100,000. The kept payment is about 644, so the debt would grow.
            QTest::keyClicks(grid, "30");
            AltKey(&d, Qt::Key_K);
            AltKey(&d, Qt::Key_O);
            return d.result();
        });
        f.click("MRateChange");
        // The window accepts the choice, since the figures break none of its rules; the refusal
        // comes from the calculation.
        QCOMPARE(f.state().Loan.OnRateChange, RateChangePayment::Keep);
        f.calculate();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains("no longer covers the interest"), qPrintable(messages[0]));
        QVERIFY(!f.screen->hasResults());
    }

    void rateChangesAreSavedAndOpenedAgain()
    {
        const QString plain = folder_.path() + "/plain.umd";
        const QString renewed = folder_.path() + "/renewed.umd";
        {
            // The first fixture lives in its own block and is gone before the next one is built,
            // so what is opened below can have come from the files alone.
            Fixture f;
            f.type("InRate", "6");
            f.calculate();
            f.answerChooser(plain);
            f.click("MSaveFile");
            f.dialogs.queue.push_back([](QDialog& d) {
                QTableView* grid = static_cast<RateChangesWindow&>(d).grid();
                QTest::keyClicks(grid, "6");
                QTest::keyClick(grid, Qt::Key_Return);
                QTest::keyClicks(grid, "7.125");
                AltKey(&d, Qt::Key_K);
                AltKey(&d, Qt::Key_O);
                return d.result();
            });
            f.click("MRateChange");
            f.calculate();
            f.answerChooser(renewed);
            f.click("MSaveFile");
        }
        // Without changes the file is what it always was; with them, one section follows.
        const QByteArray before = ReadAll(plain);
        QVERIFY(!before.contains("rate changes"));
        // The section holds the number of changes, the choice about the payment and then one line
        // for each change. The bytes before it are those of the file without changes.
        QCOMPARE(ReadAll(renewed), before + "\"Kestrova rate changes: from year, annual rate %\",1,\"keep\"\r\n6,7.125\r\n");

        Fixture f;
        f.answerChooser(renewed);
        f.click("MLoadFile");
        QCOMPARE(f.state().Loan.RateChanges, (std::vector<RateChange>{{6, C(7.125)}}));
        QCOMPARE(f.state().Loan.OnRateChange, RateChangePayment::Keep);
        QVERIFY(f.screen->hasResults());
        QCOMPARE(f.state().Amort.RatePeriods.size(), 2u);
        // An older file opened after it has no changes.
        f.answerChooser(plain);
        f.click("MLoadFile");
        // Opening replaces the changes of the file before, even though this one has no section for
        // them.
        QVERIFY(f.state().Loan.RateChanges.empty());
        QCOMPARE(f.state().Amort.RatePeriods.size(), 1u);

        // A broken section is refused with the file message, and nothing of the file is taken.
        QStringList messages;
        testing::RecordMessages(f.dialogs, messages);
        const QString broken = folder_.path() + "/broken.umd";
        QByteArray bytes = ReadAll(renewed);
        bytes.replace("6,7.125", "6,seven");
        // The principal is altered as well, so that a file taken in part would show as 90,000 in
        // the box.
        bytes.replace("100000,6,", "90000,6,");
        WriteAll(broken, bytes);
        // Remembered from the file opened before, for the comparison after the refusal.
        const QString principal = f.box("InPrincipal")->text();
        f.answerChooser(broken);
        f.dialogs.queue.push_back(testing::Press("AmsgExit"));
        f.click("MLoadFile");
        QCOMPARE(f.state().MessageNumber, 13);
        QVERIFY2(messages.value(0).contains("change 1 is not a year and a rate"), qPrintable(messages.value(0)));
        QCOMPARE(f.box("InPrincipal")->text(), principal);
        QVERIFY(f.state().Loan.RateChanges.empty());
    }

    void editingTheTermDiscardsTheAdditionalPayments()
    {
        Fixture f;
        f.answerExtra({{2, "100"}});
        f.click("MAddPrePay");
        // The amounts are kept by year, so entry 2 is year 2.
        QCOMPARE(f.state().Loan.ExtraPayments[2], C(100));
        f.focus(f.combo("InTerm"));
        // One step in the list of terms is enough: the amounts go as soon as the choice changes,
        // before the box is left.
        QTest::keyClick(f.combo("InTerm"), Qt::Key_Down);
        QCOMPARE(f.state().Loan.ExtraPayments[2], Currency());
        QCOMPARE(f.state().Loan.ExtraPaymentCount, 0);
    }

    void editorKeys_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("digits grow the amount") << "1500" << 1500.0 << "1,500.00";
        // The key is dropped and nothing is rounded: 12.345 stays 12.34.
        QTest::newRow("a third decimal is ignored") << "12.345" << 12.34 << "12.34";
        QTest::newRow("letters and quotes are discarded") << "1a\"2-" << 12.0 << "12.00";
        QTest::newRow("a point first") << ".5" << 0.5 << ".50";
    }
    void editorKeys()
    {
        QFETCH(QString, keys);
        QFETCH(double, amount);
        QFETCH(QString, shown);
        Fixture f;
        f.dialogs.queue.push_back([&](QDialog& d) {
            auto& editor = static_cast<ExtraPaymentsEditor&>(d);
            // The editor opens on year 1, so one step down puts the amount into year 2.
            QTest::keyClick(editor.grid(), Qt::Key_Down);
            QTest::keyClicks(editor.grid(), keys);
            // An unexpected text ends the answer with 0 and without a click on "&OK", so the
            // checks on the state below fail.
            if (editor.cell(2, 1) != shown)
                return 0;
            QTest::mouseClick(d.findChild<QPushButton*>("UsePrePay"), Qt::LeftButton);
            return d.result();
        });
        f.click("MAddPrePay");
        QCOMPARE(f.state().Loan.ExtraPayments[2], C(amount));
        QCOMPARE(f.state().ExtraPaymentYears[2], C(2));
        QCOMPARE(f.state().Loan.ExtraPaymentCount, 1);
    }

    void editorEnterBackspaceDeleteAndItsButtons()
    {
        Fixture f;
        f.type("InTerm", "30");
        QStringList seen;
        f.dialogs.queue.push_back([&seen](QDialog& d) {
            auto& editor = static_cast<ExtraPaymentsEditor&>(d);
            QTableView* grid = editor.grid();
            seen << QString::number(editor.gridRows()) << editor.cell(30, 0) << editor.cell(31, 0);
            QTest::keyClicks(grid, "25");
            QTest::keyClick(grid, Qt::Key_Return);
            QTest::keyClicks(grid, "7");
            seen << editor.cell(1, 1) << editor.cell(2, 1);
            // Takes the last digit away, which leaves the amount of year 2 at .00 and not empty.
            QTest::keyClick(grid, Qt::Key_Backspace);
            seen << editor.cell(2, 1);
            QTest::keyClicks(grid, "9");
            QTest::keyClick(grid, Qt::Key_Up);
            QTest::keyClick(grid, Qt::Key_Delete);
            seen << editor.cell(1, 1) << editor.cell(2, 1);
            // The year column takes keys but changes nothing.
            QTest::keyClick(grid, Qt::Key_Left);
            QTest::keyClicks(grid, "4");
            seen << editor.cell(1, 0);
            QTest::mouseClick(d.findChild<QPushButton*>("UsePrePay"), Qt::LeftButton);
            return d.result();
        });
        f.click("MAddPrePay");
        // In order: the grid's rows, the last year and the blank after it; 25 in year 1 and 7 in
        // year 2; year 2 emptied by Backspace; year 1 emptied by Delete while year 2 has its new
        // 9; and the year column unchanged.
        QCOMPARE(seen, (QStringList{"31", "30", "", "25.00", "7.00", ".00", ".00", "9.00", "1"}));
        QCOMPARE(f.state().ExtraPaymentRows, 30);
        // The count is of years with an amount, here year 2 alone, and not of the 30 rows shown.
        QCOMPARE(f.state().Loan.ExtraPaymentCount, 1);

        // A 25-year term shows 25 numbered rows in a grid of at least 20; "&Erase all" clears.
        f.type("InTerm", "10");
        f.dialogs.queue.push_back([&seen](QDialog& d) {
            auto& editor = static_cast<ExtraPaymentsEditor&>(d);
            seen = {QString::number(editor.gridRows()), editor.cell(10, 0), editor.cell(11, 0)};
            QTest::keyClicks(editor.grid(), "300");
            QTest::mouseClick(d.findChild<QPushButton*>("DoNotUse"), Qt::LeftButton);
            return d.result();
        });
        f.click("MAddPrePay");
        // With a term of ten years the grid has 20 rows, of which row 10 is the last with a number
        // and row 11 is blank.
        QCOMPARE(seen, (QStringList{"20", "10", ""}));
        QCOMPARE(f.state().Loan.ExtraPayments[1], Currency());
        QCOMPARE(f.state().Loan.ExtraPaymentCount, 0);
    }

    void anAmountTypedWithoutOkIsAppliedButNotListed()
    {
        Fixture f;
        f.type("InPrincipal", "100000");
        f.type("InRate", "6.125");
        f.choose("Comperiod", "   Semiannual");
        ClickOption(f.screen->findChild<QRadioButton*>("Option1"));
        f.dialogs.queue.push_back([](QDialog& d) {
            auto& editor = static_cast<ExtraPaymentsEditor&>(d);
            // Index (2, 1) is the amount of year 3, counted from 0.
            editor.grid()->setCurrentIndex(editor.grid()->model()->index(2, 1));
            QTest::keyClicks(editor.grid(), "5000");
            // Leaves the window without its "&OK" button. The amount typed is in the state by
            // then, but the count of amounts has not been updated.
            d.reject();
            return d.result();
        });
        f.click("MAddPrePay");
        QCOMPARE(f.state().Loan.ExtraPaymentCount, 0);
        f.calculate();
        // The same 5,000 in year 3 shortens the schedule to 272 payments here as it does when
        // taken with "&OK".
        QCOMPARE(f.state().Amort.LastRow, 272);
        QCOMPARE(f.gridRows(), 276);
        // The grid ends with the four rows that follow every schedule, so the title of the
        // additional payments must not be among them.
        for (int r = 273; r < 276; ++r)
            QVERIFY(f.cell(r, 0) != "Additional ");
    }

    void exitKeepsTheDateAndTheRowsOnly()
    {
        Fixture f;
        f.answerDate("2030-06-15");
        f.click("MDateNumber");
        f.answerExtra({{1, "10"}});
        f.click("MAddPrePay");
        f.click("MExit");
        // Leaving the screen takes a moment, and the main menu is looked up once that has passed.
        Settle();
        QVERIFY(f.window.findChild<QWidget*>("MenuMain"));
        QCOMPARE(f.state().TableMode, TableMode::None);
        QCOMPARE(f.state().Loan.ExtraPaymentCount, 0);
        QCOMPARE(f.state().Loan.ExtraPayments[1], Currency());
        // The number of editor rows stays at 25 while the amounts and their count are cleared.
        QCOMPARE(f.state().ExtraPaymentRows, 25);
        QCOMPARE(f.state().Loan.FirstPaymentDate, std::optional(CalendarDate{2030, 6, 15}));
        QVERIFY(f.state().Amort.AmortRows.empty());
    }
};

// The .moc file is included after the class because Q_OBJECT stands in this source file.
KESTROVA_SCREEN_TEST_MAIN(LoanScreenTest)

#include "loan_screen_test.moc"
