// SPDX-License-Identifier: GPL-3.0-or-later
// What every tool's screen shows and writes, kept byte for byte: for a table of cases typed into
// the real screens, the grid's headings and every cell, the copied table, the CSV export, the
// graph's title, labels and values and, for the mortgage and loan screen, its summary and the
// saved data file. Each run's locale has its own kept files (tests/golden/expected/screens/).
// With KESTROVA_GOLDEN_UPDATE=1 the outputs made replace the kept ones.

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include "charts/planner_graph_window.h"
#include "screen_support.h"
#include "shell/app_state.h"
#include "shell/entry_editing.h"
#include "shell/main_window.h"

using namespace kestrova;
using kestrova::testing::ReadAll;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;

namespace {

// Builds the path of the file kept for one case and locale. The part of the locale name from the
// first point on is dropped, so "de_DE.UTF-8" reads from the folder "de_DE", and an unset variable
// reads from "C".
QString Kept(const QString& name)
{
    const QString locale = qEnvironmentVariable("KESTROVA_TEST_LOCALE", "C").section(u'.', 0, 0);
    // KESTROVA_GOLDEN_DIR has to be a string literal, since it is joined to the rest of the
    // pattern when compiling. A percent sign followed by a digit in that folder's name would be
    // taken for a place marker.
    return QStringLiteral(KESTROVA_GOLDEN_DIR "/screens/%1/%2.txt").arg(locale, name);
}

// Numbers typed with the run's decimal separator, as its users type them.
QString Typed(QString keys)
{
    // Every point in the text is changed, so "2500.5" becomes "2500,5" where the comma is the
    // decimal separator. Figures must therefore come without thousands separators, and paths and
    // dates must not be passed through here.
    return keys.replace(u'.', QChar(LocaleDecimalPoint()));
}

// One tool's screen opened in a main window of its own, with helpers that act on it as a user
// would. The members are built in the order they stand and destroyed in reverse: dialogs has to
// come before window, whose initializer uses it. The answer helpers only queue what a later dialog
// will be told, so they are called before the click that opens it.
struct Screen {
    ScriptedDialogs dialogs;
    MainWindow window{dialogs};
    QWidget* screen = nullptr;
    QTableView* grid = nullptr;
    QTemporaryDir folder;

    Screen(const char* tool, const char* windowName, const char* gridName)
    {
        QVERIFY(testing::StartWithTools(window));
        // Set before the tool is opened, so the screen finds the temporary folder in the shared
        // state from the start. The slash at the end is part of the value.
        window.state().ChooserDirectory = (folder.path() + "/").toStdString();
        screen = testing::OpenTool(window, tool, windowName);
        QVERIFY(screen);
        grid = screen->findChild<QTableView*>(gridName);
        QVERIFY(grid);
    }
    QWidget* control(const char* name) { return screen->findChild<QWidget*>(name); }
    // The text passes through Typed, so the cases below can write their figures with a point
    // whatever the run's locale is.
    void type(const char* name, const QString& keys) { testing::TypeAndLeave(control(name), Typed(keys)); }
    // The lookup uses the common base class of push buttons and radio buttons, so one helper
    // serves both.
    void click(const char* name)
    {
        auto* button = screen->findChild<QAbstractButton*>(name);
        QVERIFY2(button, name);
        // A radio button answers clicks on its indicator and label, not on its whole area. The
        // middle of a wide one can lie beyond a short label, so the click goes 8 px from the left
        // edge, at half height.
        if (qobject_cast<QRadioButton*>(button))
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
        else
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // Picks a list entry with the arrow keys, so the screen receives the same key events as from a
    // user. The text must match the entry exactly, leading blanks included.
    void choose(const char* name, const QString& entry)
    {
        auto* list = screen->findChild<QComboBox*>(name);
        const int wanted = list->findText(entry);
        // An entry that is not in the list gives -1. Without this check the last loop would not
        // end, since the Up key stops at entry 0.
        QVERIFY2(wanted >= 0, qPrintable(entry));
        testing::FocusByClick(list);
        if (list->currentIndex() < 0)
            QTest::keyClick(list, Qt::Key_Down);
        // At most one of the two loops does anything: going from entry 1 to entry 3 presses Down
        // twice, going from 3 to 1 presses Up twice.
        while (list->currentIndex() < wanted)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->currentIndex() > wanted)
            QTest::keyClick(list, Qt::Key_Up);
    }
    // Queues the answer for the date window. The text is captured by value because the function
    // has returned by the time the window opens. It is typed as given, so the caller must supply
    // it in the form the run's locale expects.
    void answerDate(const QString& typed)
    {
        dialogs.queue.push_back([typed](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>("InDate"), typed);
            QTest::mouseClick(d.findChild<QPushButton*>("OkExit"), Qt::LeftButton);
            return d.result();
        });
    }
    // Queues the answer for the extra payments window, given as pairs of year and amount. Years
    // count from 1 and grid rows from 0, so {2, "5000"} is typed into row 1, in column 1.
    void answerExtra(const std::vector<std::pair<int, QString>>& amounts)
    {
        dialogs.queue.push_back([amounts](QDialog& d) {
            auto* table = d.findChild<QTableView*>("PGrid");
            for (const auto& [year, keys] : amounts) {
                table->setCurrentIndex(table->model()->index(year - 1, 1));
                QTest::keyClicks(table, Typed(keys));
            }
            QTest::mouseClick(d.findChild<QPushButton*>("UsePrePay"), Qt::LeftButton);
            return d.result();
        });
    }
    // Queues the answer for a file dialog. The cast holds only if the next dialog shown is a
    // QFileDialog, so this must stand directly before the export that opens one.
    void answerSave(const QString& path)
    {
        dialogs.queue.push_back([path](QDialog& dialog) {
            auto& chooser = static_cast<QFileDialog&>(dialog);
            chooser.selectFile(path);
            // Called through the QDialog reference because QFileDialog makes its own done
            // protected. Ending the dialog this way also passes by the checks that QFileDialog
            // makes in accept.
            dialog.done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
    }
    // Queues the answer for the program's own file chooser, which is a plain dialog with a text
    // box. The path is set as it is, without Typed, so the point before its suffix survives in
    // every locale.
    void answerChooser(const QString& path)
    {
        dialogs.queue.push_back([path](QDialog& d) {
            d.findChild<QLineEdit*>("TextBox")->setText(path);
            QTest::mouseClick(d.findChild<QPushButton*>("DlgButton0"), Qt::LeftButton);
            return d.result();
        });
    }
};

// The brackets make leading blanks, trailing blanks and empty texts visible in the kept file: the
// texts "a" and "" give " [a] []".
QString Bracketed(const QStringList& texts)
{
    QString out;
    for (const QString& text : texts)
        out += QStringLiteral(" [%1]").arg(text);
    return out;
}

// Writes the headings and then one numbered line per row, counting from 1. The texts come from the
// model, so column widths and scrolling have no influence, and an empty row still takes a line
// with empty brackets.
QString GridDump(const QTableView& grid)
{
    const QAbstractItemModel& model = *grid.model();
    QStringList headings;
    for (int c = 0; c < model.columnCount(); ++c)
        headings << model.headerData(c, Qt::Horizontal).toString();
    QString out = "headings" + Bracketed(headings) + "\n";
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model.columnCount(); ++c)
            cells << model.index(r, c).data().toString();
        out += QString::number(r + 1) + Bracketed(cells) + "\n";
    }
    return out;
}

QString Exports(Screen& s)
{
    QString out;
    // Emptied first, so that a Copy that does nothing shows up as an empty section and not as the
    // text of an earlier case.
    QApplication::clipboard()->clear();
    // With a single current cell, Copy takes the whole table. Setting it here makes the result
    // independent of whatever selection the case's steps left behind.
    s.grid->setCurrentIndex(s.grid->model()->index(0, 0));
    s.grid->findChild<QAction*>("GridCopy")->trigger();
    out += "copy:\n" + QApplication::clipboard()->text();
    const QString csv = s.folder.filePath("table.csv");
    // Queued before the action is triggered, because the save dialog opens and closes inside that
    // call.
    s.answerSave(csv);
    s.grid->findChild<QAction*>("GridExportCsv")->trigger();
    out += "csv:\n" + QString::fromUtf8(ReadAll(csv));
    QFile::remove(csv);
    return out;
}

// Opens the graph with the screen's own button, writes down what the graph window holds and closes
// it again. Settle runs after both clicks so that pending events are handled before the next step.
QString GraphDump(Screen& s, const char* button)
{
    s.click(button);
    Settle();
    auto* graph = s.window.findChild<PlannerGraphWindow*>("GraphsAll");
    // A missing graph is written as a line of its own and compared like other output, so a case
    // may keep "graph: none" as its expected result.
    if (!graph)
        return "graph: none\n";
    QString out = "graph: [" + graph->title() + "] axis [" + graph->valueAxisTitle() + "] kind " +
                  QString::number(static_cast<int>(graph->kind())) + "\n";
    // value(i) gives an empty text when there are fewer labels than values. Seventeen significant
    // digits identify a double exactly, so even a change in its last bit alters the line.
    for (int i = 0; i < graph->values().size(); ++i)
        out += QStringLiteral("  [%1] %2\n").arg(graph->labels().value(i)).arg(graph->values()[i], 0, 'g', 17);
    QTest::mouseClick(graph->findChild<QPushButton*>("ExitBut"), Qt::LeftButton);
    Settle();
    return out;
}

// Adds the summary labels and then the file that the screen's Save button writes. The answer for
// the chooser is queued before the click that opens it.
QString LoanDump(Screen& s, const QString& file)
{
    QString out = "summary";
    QStringList texts;
    // The names are looked up one by one and their order is the order of the brackets in the kept
    // files, so moving one changes each mortgage and loan result.
    for (const char* name : {"InDays", "PeriodicR", "NumPmtsYear", "EndMortYear", "InMonthPI", "AllPayments", "TotSavd"})
        texts << s.screen->findChild<QLabel*>(name)->text();
    out += Bracketed(texts) + "\n";
    const QString path = s.folder.filePath(file);
    s.answerChooser(path);
    s.click("MSaveFile");
    // Latin-1 turns each byte into exactly one character, so no byte of the file is lost, whatever
    // its encoding.
    out += "file:\n" + QString::fromLatin1(ReadAll(path));
    return out;
}

// One entry of the table. The name is both the test row's name and the kept file's name; window
// and grid are object names used for lookups. The steps start on a freshly opened screen and must
// end with a calculation, as the dumps follow at once.
struct Case {
    const char* name;
    const char* tool;
    const char* window;
    const char* grid;
    const char* graphButton; // nullptr: no graph
    std::function<void(Screen&)> steps;
    const char* savedFile = nullptr; // the mortgage and loan screen's Save
};

// Builds the table anew on each call and in the same order, which lets the test pass an index
// between its data function and its body. A renamed case looks for a kept file under the new name.
std::vector<Case> Cases()
{
    // Makes the steps for a case that leaves the boxes at their defaults and just presses the
    // given button.
    const auto calculate = [](const char* button) { return [button](Screen& s) { s.click(button); }; };
    std::vector<Case> cases;
    cases.push_back({"growth_defaults", "Savings", "SavingsCalc", "SGrid", "SGraphs", calculate("SCalc")});
    cases.push_back({"growth_everything", "Savings", "SavingsCalc", "SGrid", "SGraphs", [](Screen& s) {
                         s.type("InLumpInv", "10000");
                         s.type("InInvest", "2500.5");
                         s.type("InIncrRate", "4");
                         s.type("InRate", "8.5");
                         s.type("inInflatRate", "2.25");
                         s.type("InTerm", "50");
                         s.click("SCalc");
                     }});
    cases.push_back({"growth_one_year", "Savings", "SavingsCalc", "SGrid", "SGraphs", [](Screen& s) {
                         s.type("InLumpInv", "1234.56");
                         s.type("InTerm", "1");
                         s.click("SCalc");
                     }});
    // Three calculations on one screen. Boxes not typed into keep their figures, so the third one
    // still uses the rate 6.125 and the increase 3 from the second, together with its own lump
    // sum, inflation and term.
    cases.push_back({"comparisons_three", "SavComp", "SavingsCalc", "SGrid", "SGraphs", [](Screen& s) {
                         s.click("SCalc");
                         s.type("InRate", "6.125");
                         s.type("InIncrRate", "3");
                         s.click("SCalc");
                         s.type("InLumpInv", "25000");
                         s.type("inInflatRate", "2");
                         s.type("InTerm", "40");
                         s.click("SCalc");
                     }});
    cases.push_back({"capital_defaults", "CapReq", "CapitalReqdCalc", "CGrid", "CGraphs", calculate("CCalc")});
    cases.push_back({"capital_million", "CapReq", "CapitalReqdCalc", "CGrid", "CGraphs", [](Screen& s) {
                         s.type("InLumpInv", "1000000");
                         s.type("InRate", "6");
                         s.type("InTerm", "30");
                         s.click("CCalc");
                     }});
    cases.push_back({"retirement_percentage", "Retirement", "RetireCalc", "RGrid", "RGraphs", [](Screen& s) {
                         s.type("InInvest", "100000");
                         s.type("InRate", "20");
                         s.type("InRateDrawn", "15");
                         s.type("InTerm", "25");
                         s.click("RCalc");
                     }});
    cases.push_back({"retirement_fixed", "Retirement", "RetireCalc", "RGrid", "RGraphs", [](Screen& s) {
                         s.click("Option2");
                         s.click("RCalc");
                     }});
    cases.push_back({"retirement_fixed_fifty", "Retirement", "RetireCalc", "RGrid", "RGraphs", [](Screen& s) {
                         s.click("Option2");
                         s.type("InInvest", "500000");
                         s.type("InRate", "8");
                         // The same box takes 15 in the percentage case and 2000 here, after
                         // Option2 has been chosen.
                         s.type("InRateDrawn", "2000");
                         s.click("RCalc");
                     }});
    cases.push_back({"compound_three", "CompCompare", "FindCompoundCalc", "FGrid", "FGraph", [](Screen& s) {
                         s.click("FCalc");
                         s.type("InCost", "25000");
                         s.type("InValNow", "200000");
                         s.type("InTerm", "20");
                         // The name box is typed into directly, as this is text and not a figure
                         // for type(). The comma in the name matters for the CSV export, where
                         // commas separate the fields.
                         auto* name = qobject_cast<QLineEdit*>(s.control("NamInv"));
                         name->selectAll();
                         testing::FocusByClick(name);
                         // Selected again because the click that gives the focus places the cursor
                         // and drops the selection. Without it the new name would be added to the
                         // old one.
                         name->selectAll();
                         QTest::keyClicks(name, "House, with a comma");
                         s.click("FCalc");
                         // The value falls from 10000 to 9000 in three years, so the kept output
                         // also covers a loss, of about 3.45% a year.
                         s.type("InCost", "10000");
                         s.type("InValNow", "9000");
                         s.type("InTerm", "3");
                         s.click("FCalc");
                     }});
    cases.push_back({"401k_defaults", "Plan401", "Plan401KCalc", "KGrid", "KGraphs", calculate("KCalc")});
    cases.push_back({"401k_balance", "Plan401", "Plan401KCalc", "KGrid", "KGraphs", [](Screen& s) {
                         s.type("InCurrBal", "10000");
                         s.type("InCntrbRate", "6");
                         s.type("InCompRate", "3");
                         s.type("InAnnSalRaise", "2");
                         s.type("InRetnRate", "7");
                         s.type("InInflRate", "2");
                         s.type("InNumYears", "30");
                         s.click("KCalc");
                     }});
    cases.push_back({"mortgage_defaults", "Canadian", "MortgageCalc", "MGrid", "MGraphs", calculate("MCalc"),
                     "defaults.umd"});
    cases.push_back({"mortgage_all_dated_extra", "Canadian", "MortgageCalc", "MGrid", "MGraphs",
                     [](Screen& s) {
                         s.type("InPrincipal", "150000");
                         s.type("InRate", "5.5");
                         s.type("InTerm", "6");
                         s.choose("Comperiod", "   Semiannual");
                         s.click("Option1");
                         // The 31st is a day that shorter months lack, February first of all. Two
                         // windows open in this case, so each answer is queued right before its
                         // own click.
                         s.answerDate(testing::ShortDate(2025, 1, 31));
                         s.click("MDateNumber");
                         s.answerExtra({{2, "5000"}, {4, "20000"}});
                         s.click("MAddPrePay");
                         s.click("MCalc");
                     },
                     "dated.umd"});
    cases.push_back({"mortgage_all_numbered", "Canadian", "MortgageCalc", "MGrid", "MGraphs",
                     [](Screen& s) {
                         s.type("InPrincipal", "120000");
                         s.type("InRate", "4.75");
                         s.type("InTerm", "2");
                         s.choose("FreqPmt", "      2 Weeks");
                         s.click("Option1");
                         s.click("MCalc");
                     },
                     "numbered.umd"});
    cases.push_back({"mortgage_annual_extra", "Canadian", "MortgageCalc", "MGrid", "MGraphs",
                     [](Screen& s) {
                         s.type("InPrincipal", "200000");
                         s.type("InRate", "6.5");
                         s.type("InTerm", "30");
                         s.choose("FreqPmt", " Biweekly(Acc)");
                         // The years 1, 3 and 10 go into the window's rows 0, 2 and 9, leaving
                         // gaps between the years with an extra payment.
                         s.answerExtra({{1, "10000"}, {3, "5000"}, {10, "2000"}});
                         s.click("MAddPrePay");
                         s.click("MCalc");
                     },
                     "extra.umd"});
    cases.push_back({"loan_defaults", "LoanPmt", "MortgageCalc", "MGrid", "MGraphs", calculate("MCalc"), "defaults.uld"});
    cases.push_back({"loan_all_dated", "LoanPmt", "MortgageCalc", "MGrid", "MGraphs",
                     [](Screen& s) {
                         s.type("InPrincipal", "25000");
                         s.type("InRate", "7.5");
                         s.type("InTerm", "30");
                         s.click("Option1");
                         s.answerDate(testing::ShortDate(2025, 1, 15));
                         s.click("MDateNumber");
                         s.answerExtra({{2, "3000"}});
                         s.click("MAddPrePay");
                         s.click("MCalc");
                     },
                     "dated.uld"});
    return cases;
}

} // namespace

// Compares the table's screens and the trend editor with their kept files. For a table case the
// path is: open a Screen, run the case's steps, collect title, grid, exports, graph and saved file
// into one text, and hand that text to compare. The order of those sections is part of the kept
// format.
class GoldenScreensTest : public QObject {
    Q_OBJECT
private slots:
    // The column carries an index and not the Case itself, since a data column needs a type known
    // to Qt's meta type system.
    void everyToolShowsAndWritesWhatWasKept_data()
    {
        QTest::addColumn<int>("index");
        const std::vector<Case> cases = Cases();
        for (int i = 0; i < static_cast<int>(cases.size()); ++i)
            QTest::newRow(cases[i].name) << i;
    }
    void everyToolShowsAndWritesWhatWasKept()
    {
        QFETCH(int, index);
        const Case c = Cases()[static_cast<std::size_t>(index)];
        Screen s(c.tool, c.window, c.grid);
        c.steps(s);
        // The message window stands for a refused entry or calculation. It is checked before the
        // dumps, so the failure names the dialogs shown instead of a differing line.
        QVERIFY2(!s.dialogs.shown.contains("Amsgbox"), qPrintable(s.dialogs.shown.join(", ")));
        QString made = "title [" + s.screen->windowTitle() + "]\n" + GridDump(*s.grid) + Exports(s);
        if (c.graphButton)
            made += GraphDump(s, c.graphButton);
        if (c.savedFile)
            made += LoanDump(s, QString::fromLatin1(c.savedFile));
        compare(c.name, made);
    }

    // Stands apart from the table because this grid is reached through two menus and a loaded
    // file, and it has no calculate button or graph.
    void theTrendEditorShowsAndWritesWhatWasKept()
    {
        ScriptedDialogs dialogs;
        MainWindow window{dialogs};
        QVERIFY(testing::StartWithTools(window));
        QTemporaryDir dir;
        // The editor works on a copy in the temporary folder, so the sample itself stays
        // unchanged.
        QVERIFY(QFile::copy(KESTROVA_DATA_DIR "/Sample.ksv", dir.filePath("Sample.ksv")));
        window.state().ChooserDirectory = (dir.path() + "/").toStdString();
        QTest::mouseClick(window.findChild<QWidget*>("MenuMain")->findChild<QPushButton*>("Ratios"), Qt::LeftButton);
        Settle();
        dialogs.queue.push_back([](QDialog& dialog) {
            // A bare file name is enough here, because ChooserDirectory was pointed at the folder
            // that holds the copy.
            dialog.findChild<QLineEdit*>("TextBox")->setText("Sample.ksv");
            QTest::mouseClick(dialog.findChild<QPushButton*>("DlgButton0"), Qt::LeftButton);
            return dialog.result();
        });
        QTest::mouseClick(window.findChild<QWidget*>("Trendmenu")->findChild<QPushButton*>("LoadaFile"), Qt::LeftButton);
        Settle();
        auto* grid = window.findChild<QTableView*>("Grid8");
        QVERIFY(grid);
        QString made = GridDump(*grid);
        QApplication::clipboard()->clear();
        grid->findChild<QAction*>("GridCopy")->trigger();
        made += "copy:\n" + QApplication::clipboard()->text();
        const QString csv = dir.filePath("records.csv");
        dialogs.queue.push_back([csv](QDialog& dialog) {
            static_cast<QFileDialog&>(dialog).selectFile(csv);
            dialog.done(QDialog::Accepted);
            return int(QDialog::Accepted);
        });
        grid->findChild<QAction*>("GridExportCsv")->trigger();
        made += "csv:\n" + QString::fromUtf8(ReadAll(csv));
        compare("trend_editor", made);
    }

private:
    // Either replaces the kept file with the text made or fails at the first line that differs.
    void compare(const QString& name, const QString& made)
    {
        const QString path = Kept(name);
        // The value has to be exactly "1". The function returns after writing, so an updating run
        // compares nothing.
        if (qEnvironmentVariable("KESTROVA_GOLDEN_UPDATE") == QLatin1String("1")) {
            // The locale's folder may not exist yet, and opening a file does not create folders.
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(made.toUtf8());
            return;
        }
        const QString kept = QString::fromUtf8(ReadAll(path));
        QVERIFY2(!kept.isEmpty(), qPrintable(path + " is not kept yet"));
        if (made != kept) {
            const QStringList a = kept.split(u'\n'), b = made.split(u'\n');
            for (int i = 0; i < std::max(a.size(), b.size()); ++i)
                if (a.value(i) != b.value(i))
                    QFAIL(qPrintable(QStringLiteral("%1 line %2:\nkept [%3]\nmade [%4]").arg(name).arg(i + 1)
                                         .arg(a.value(i), b.value(i))));
        }
    }
};

// The .moc include after this must stay: the class is declared in a .cpp file, so the code
// generated for Q_OBJECT is compiled in from there.
KESTROVA_SCREEN_TEST_MAIN(GoldenScreensTest)
#include "golden_screens_test.moc"
