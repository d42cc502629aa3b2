// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard journeys through every tool, played from one table as a user presses the keys: after
// each step no entry box holds anything but what the user typed, and the screen is the one
// expected. The same journeys typed with the locale's decimal separator show and copy the same
// figures under a comma locale as under a point locale.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "screen_support.h"
#include "shell/app_state.h"
#include "shell/calculator_screen.h"
#include "shell/main_window.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;

namespace {

// A dialog a step opens, and the keys pressed in it.
struct DialogKeys {
    QString window;
    QString keys;
};

// One step of a journey: the keys, then what the user sees.
struct Step {
    QString keys;
    // The window that holds the focus afterwards (a tool window or "MenuMain").
    QString screen;
    // The entry boxes the keys change and the text each then shows, blanks trimmed ("*": any).
    QMap<QString, QString> changed = {};
    // The dialogs the keys open, in order, each answered with its own keys.
    std::vector<DialogKeys> dialogs = {};
    // The message windows' texts, in order.
    QStringList messages = {};
    // The control that then holds the focus; "" for any but an exit button.
    QString focus = {};
    // 1: results are shown (something to print and graph), 0: none, -1: either.
    int results = -1;
    // Further checks on what the program holds.
    std::function<QString(MainWindow&)> check = {};
};

struct Journey {
    const char* name;
    std::vector<Step> steps;
};

// The buttons that leave a screen: the focus lands on them only when the user moves it there.
const QStringList ExitButtons = {"SExit", "CExit", "RExit", "FExit", "KExit", "MExit", "Exitbut", "ExitBut", "ExitMenu"};

// A key of a script: "{Tab}", "{S-Tab}", "{Enter}", "{Esc}", "{Del}", "{BS}", "{Up}", "{Down}",
// "{Space}", "{C-a}" (Ctrl), "{A-x}" (Alt), "{dp}" (the locale's decimal separator); any other
// character is typed as it stands.
struct Key {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QChar character;
};

QList<Key> ParseKeys(const QString& script)
{
    static const QMap<QString, Qt::Key> Named = {
        {"Tab", Qt::Key_Tab},     {"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape}, {"Del", Qt::Key_Delete},
        {"BS", Qt::Key_Backspace}, {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},  {"Space", Qt::Key_Space},
        {"Home", Qt::Key_Home},   {"End", Qt::Key_End},
    };
    QList<Key> keys;
    for (qsizetype i = 0; i < script.size(); ++i) {
        if (script[i] != QLatin1Char('{')) {
            keys.push_back({Qt::Key_unknown, Qt::NoModifier, script[i]});
            continue;
        }
        const qsizetype end = script.indexOf(QLatin1Char('}'), i);
        const QString name = script.mid(i + 1, end - i - 1);
        i = end;
        if (name == QLatin1String("dp")) {
            keys.push_back({Qt::Key_unknown, Qt::NoModifier, QLocale().decimalPoint().at(0)});
        } else if (name == QLatin1String("S-Tab")) {
            keys.push_back({Qt::Key_Backtab, Qt::ShiftModifier, {}});
        } else if (name.size() == 3 && name[1] == QLatin1Char('-')) {
            const Qt::KeyboardModifiers modifier = name[0] == QLatin1Char('A') ? Qt::AltModifier : Qt::ControlModifier;
            keys.push_back({static_cast<Qt::Key>(name[2].toUpper().unicode()), modifier, {}});
        } else {
            keys.push_back({Named.value(name, Qt::Key_unknown), Qt::NoModifier, {}});
        }
    }
    return keys;
}

// Waits until the window is the active one and a control of it holds the focus.
bool FocusArrives(QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 2000) {
        QWidget* focus = QApplication::focusWidget();
        if (QApplication::activeWindow() == &window && focus && focus->window() == &window)
            return true;
        QTest::qWait(10);
    }
    return false;
}

bool AnyButtonDown()
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->isDown())
            return true;
    return false;
}

// The keys pressed one after another, each to the control that holds the focus when it comes.
void PressKeys(const QString& script, QWidget* fallback)
{
    for (const Key& k : ParseKeys(script)) {
        // The keyboard goes to the active window's focus: a window just activated gets it a moment later.
        QElapsedTimer settling;
        settling.start();
        while (settling.elapsed() < 1000 && QApplication::activeWindow() &&
               (!QApplication::focusWidget() || QApplication::focusWidget()->window() != QApplication::activeWindow()))
            QTest::qWait(10);
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow() ? QApplication::activeWindow() : fallback;
        if (!k.character.isNull())
            QTest::keyClick(target, k.character.toLatin1());
        else
            QTest::keyClick(target, k.key, k.modifiers);
        QCoreApplication::processEvents();
        // An access key presses its button for a moment before the button acts.
        if (k.modifiers & Qt::AltModifier) {
            QElapsedTimer waited;
            waited.start();
            do
                QTest::qWait(20);
            while (AnyButtonDown() && waited.elapsed() < 2000);
        }
    }
    Settle();
}

// The entry boxes of every window on the screen, by window and box name, and their texts.
QMap<QString, QString> Boxes(MainWindow& window)
{
    QMap<QString, QString> boxes;
    for (QMdiSubWindow* sub : window.area()->subWindowList()) {
        QWidget* screen = sub->widget();
        if (!screen || !sub->isVisible())
            continue;
        for (QLineEdit* edit : screen->findChildren<QLineEdit*>()) {
            if (!edit->isVisibleTo(screen))
                continue;
            auto* combo = qobject_cast<QComboBox*>(edit->parentWidget());
            const QString name = combo ? combo->objectName() : edit->objectName();
            boxes[name] = edit->text().trimmed();
        }
    }
    return boxes;
}

// The tool window that holds the focus (or the dialog shown over it).
QString Screen()
{
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (w->isWindow())
            return w->objectName();
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return w->objectName();
    }
    return {};
}

QString FocusName()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return {};
    if (auto* combo = qobject_cast<QComboBox*>(focus->parentWidget()))
        return combo->objectName();
    return focus->objectName();
}

// Dates as the point run writes them, so that both runs compare figures only.
QString WithIsoDates(QString text)
{
    static const QRegularExpression German(QStringLiteral("\\b(\\d{2})\\.(\\d{2})\\.(\\d{4})\\b"));
    return text.replace(German, QStringLiteral("\\3-\\2-\\1"));
}

// Every figure the screens show after a step, and the grids as Copy puts them on the clipboard.
QStringList ShownFigures(MainWindow& window)
{
    static const QRegularExpression Digit(QStringLiteral("\\d"));
    QStringList lines;
    for (QMdiSubWindow* sub : window.area()->subWindowList()) {
        QWidget* screen = sub->widget();
        if (!screen || !sub->isVisible())
            continue;
        const QString name = screen->objectName();
        for (QLabel* label : screen->findChildren<QLabel*>())
            if (label->isVisibleTo(screen) && label->text().contains(Digit))
                lines << name + "/" + label->objectName() + ": " + label->text();
        for (auto [box, text] : Boxes(window).asKeyValueRange())
            lines << "box " + box + ": " + text;
        for (QTableView* grid : screen->findChildren<QTableView*>()) {
            if (!grid->isVisibleTo(screen))
                continue;
            const QAbstractItemModel* model = grid->model();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int c = 0; c < model->columnCount(); ++c)
                    if (const QString cell = model->index(r, c).data().toString(); !cell.isEmpty())
                        lines << QStringLiteral("%1/%2 %3,%4: %5").arg(name, grid->objectName()).arg(r).arg(c).arg(cell);
            if (auto* copy = grid->findChild<QAction*>("GridCopy")) {
                grid->clearSelection();
                copy->trigger();
                lines << name + "/" + grid->objectName() + " copied:\n" + QApplication::clipboard()->text();
            }
        }
    }
    lines.removeDuplicates();
    for (QString& line : lines)
        line = WithIsoDates(line);
    return lines;
}

// The values the open calculator's entry boxes hold, with every digit; none when no calculator is open.
std::vector<Currency> EntryValues(MainWindow& w)
{
    const auto* screen = w.findChild<CalculatorScreen*>();
    return screen ? screen->entryValues() : std::vector<Currency>{};
}

bool ResultsShown(MainWindow& w)
{
    const auto* screen = w.findChild<CalculatorScreen*>();
    return screen && screen->hasResults();
}

// What the program holds of a loan screen's inputs, for the checks of a step.
QString Values(MainWindow& w, std::initializer_list<std::pair<int, double>> expected)
{
    const std::vector<Currency> inputs = EntryValues(w);
    for (auto [element, value] : expected) {
        if (element >= static_cast<int>(inputs.size()))
            return QStringLiteral("no element %1").arg(element);
        if (inputs[static_cast<size_t>(element)] != Currency::fromDouble(value))
            return QStringLiteral("element %1 holds %2, not %3")
                .arg(element)
                .arg(inputs[static_cast<size_t>(element)].toDouble(), 0, 'f', 4)
                .arg(value, 0, 'f', 4);
    }
    return {};
}

QString Text(MainWindow& w, const char* window, const char* control)
{
    QWidget* screen = w.findChild<QWidget*>(window);
    if (!screen)
        return "(no " + QString(window) + ")";
    if (auto* button = screen->findChild<QAbstractButton*>(control))
        return button->text();
    if (auto* label = screen->findChild<QLabel*>(control))
        return label->text();
    return "(no " + QString(control) + ")";
}

const std::vector<Journey>& Journeys()
{
    static const std::vector<Journey> journeys = {
        {"mortgage: access keys, limits, help and the small windows",
         {
             {"{A-m}", "MortgageCalc", {}, {}, {}, "InPrincipal", 0},
             // An access key acts as a click: the untouched principal keeps its 100,000.00.
             {"{A-v}", "MortgageCalc", {}, {{"MortDateInput", "2027-01-31{Enter}{Enter}"}}, {}, "InPrincipal", 0,
              [](MainWindow& w) { return Values(w, {{1, 100000}, {2, 10.125}, {3, 25}}); }},
             {"{A-c}", "MortgageCalc", {}, {}, {}, "InPrincipal", 1},
             // Closing Quick Help puts the focus back in the box, so Enter goes on to the next one.
             {"{A-h}", "MortgageCalc", {}, {}, {}, "MTextBox", -1},
             {"{A-h}", "MortgageCalc", {}, {}, {}, "InPrincipal", 0},
             {"{Enter}", "MortgageCalc", {}, {}, {}, "InRate", 0},
             // A term over the limit: one message, the box holds 40 and the calculation goes on.
             {"{Enter}45{A-c}", "MortgageCalc", {{"InTerm", "40"}}, {}, {"Wrong entry, 40 Years limit."}, "InTerm", 1,
              [](MainWindow& w) { return Values(w, {{3, 40}}); }},
             // The additional payments closed with nothing changed keep the schedule.
             {"{A-a}", "MortgageCalc", {}, {{"MortPrePay", "{A-o}"}}, {}, "InTerm", 1},
             {"{A-a}", "MortgageCalc", {}, {{"MortPrePay", "{Esc}"}}, {}, "InTerm", 1},
             // The rate changes: OK with nothing changed and a row typed then Escape keep the schedule.
             {"{A-r}", "MortgageCalc", {}, {{"MortRateChange", "{A-o}"}}, {}, "InTerm", 1},
             {"{A-r}", "MortgageCalc", {}, {{"MortRateChange", "6{Enter}7{A-k}{Esc}"}}, {}, "InTerm", 1,
              [](MainWindow& w) { return w.state().Loan.RateChanges.empty() ? QString() : "a cancelled change was kept"; }},
             {"{A-a}", "MortgageCalc", {}, {{"MortPrePay", "5000{dp}5{A-o}"}}, {}, "InTerm", 0,
              [](MainWindow& w) {
                  return w.state().Loan.ExtraPayments[1] == Currency::fromDouble(5000.5) ? QString() : "amount not 5,000.50";
              }},
             {"{A-c}", "MortgageCalc", {}, {}, {}, "InTerm", 1,
              [](MainWindow& w) { return w.state().Loan.ExtraPaymentCount == 1 ? QString() : "no additional payment"; }},
             // Alt+H, Alt+H, Enter with additional payments entered does not leave the screen.
             {"{A-h}{A-h}{Enter}", "MortgageCalc", {}, {}, {}, "Comperiod", 0,
              [](MainWindow& w) { return w.state().Loan.ExtraPaymentCount == 1 ? QString() : "additional payment lost"; }},
             // A print header of "1" prints.
             {"{A-c}{A-p}", "MortgageCalc", {}, {{"PrinterHeaderInput", "1{Enter}{Enter}"}, {"PrintPreview", "{Esc}"}}, {},
              "Comperiod", 1},
             // Escape cancels the header dialog: nothing is printed.
             {"{A-p}", "MortgageCalc", {}, {{"PrinterHeaderInput", "Home{Esc}"}}, {}, "Comperiod", 1},
             // Back to payment numbers, and Escape in the date window changes neither date nor view.
             {"{A-v}", "MortgageCalc", {}, {}, {}, "Comperiod", 1,
              [](MainWindow& w) { return Text(w, "MortgageCalc", "MDateNumber") == "&View Payment dates" ? QString() : "view"; }},
             {"{A-v}", "MortgageCalc", {}, {{"MortDateInput", "2030-01-15{Esc}"}}, {}, "Comperiod", 1,
              [](MainWindow& w) {
                  return Text(w, "MortgageCalc", "MDateNumber") == "&View Payment dates" &&
                                 w.state().Loan.FirstPaymentDate == CalendarDate{2027, 1, 31}
                             ? QString()
                             : "the cancelled date window changed the date or the view";
              }},
             // The day-count window by Tab and Enter, and Escape closes it as its exit does.
             {"{Tab}{Tab}{Tab}{Tab}{Tab}", "MortgageCalc", {}, {}, {}, "MShowIRF", 1},
             {"{Enter}", "MortgageCalc", {}, {{"MortIrfTable", "{Esc}"}}, {}, "MShowIRF", 1},
             {"{A-x}", "MenuMain", {}, {}, {}, "", -1},
         }},
        {"personal loan typed with the locale's separator",
         {
             // Alt+P on the menu opens the loan screen; it moved the focus only while two buttons shared it.
             {"{A-p}", "MortgageCalc", {}, {}, {}, "InPrincipal", 0,
              [](MainWindow& w) { return w.windowTitle() == "Personal Loan Tables" ? QString() : w.windowTitle(); }},
             {"10000{dp}55{Enter}", "MortgageCalc", {{"InPrincipal", "$10,000.55"}}, {}, {}, "InRate", 0},
             {"6{dp}125{Enter}", "MortgageCalc", {{"InRate", "6.125%"}}, {}, {}, "InTerm", 0},
             {"60{Enter}", "MortgageCalc", {{"InTerm", "60"}}, {}, {}, "Comperiod", 0},
             {"{Enter}{Enter}{Enter}", "MortgageCalc", {}, {}, {}, "MCalc", 1,
              [](MainWindow& w) { return Values(w, {{1, 10000.55}, {2, 6.125}, {3, 5}}); }},
             {"{A-x}", "MenuMain", {}, {}, {}, "", -1},
         }},
        {"investment growth with the yearly amount and the graph",
         {
             {"{A-i}", "SavingsCalc", {}, {}, {}, "InLumpInv", 0},
             {"1000{dp}50{Enter}", "SavingsCalc", {{"InLumpInv", "$1,000.50"}}, {}, {}, "InInvest", 0},
             {"{A-y}", "SavingsCalc", {{"InInvest", "*"}}, {{"YearSaveCalc", "100{Enter}5{Enter}{A-c}{A-i}{A-x}"}}, {},
              "InInvest", 0},
             {"{Enter}-1{dp}5{Enter}7{dp}25{Enter}", "SavingsCalc", {{"InIncrRate", "-1.50%"}, {"InRate", "7.25%"}}, {},
              {}, "inInflatRate", 0},
             {"{A-c}", "SavingsCalc", {}, {}, {}, "inInflatRate", 1},
             {"{A-s}", "GraphsAll", {}, {}, {}, "", 1},
             {"{A-x}", "SavingsCalc", {}, {}, {}, "", 1},
             {"{A-x}", "MenuMain", {}, {}, {}, "", -1},
         }},
        {"investment comparisons: rows kept through the help panel",
         {
             {"{A-c}", "SavingsCalc", {}, {}, {}, "InLumpInv", 0},
             {"5000{Enter}{A-c}", "SavingsCalc", {{"InLumpInv", "$5,000.00"}}, {}, {}, "InInvest", 1},
             {"2500{A-c}", "SavingsCalc", {{"InInvest", "$2,500.00"}}, {}, {}, "InInvest", 1},
             {"{A-h}{A-h}{Enter}", "SavingsCalc", {}, {}, {}, "InIncrRate", -1},
             {"{A-x}", "MenuMain", {}, {}, {}, "", -1},
         }},
        {"capital required, the header cancelled by Escape",
         {
             {"{A-e}", "CapitalReqdCalc", {}, {}, {}, "InLumpInv", 0},
             {"250000{Enter}12{dp}5{Enter}20{Enter}", "CapitalReqdCalc",
              {{"InLumpInv", "$250,000.00"}, {"InRate", "12.50%"}, {"InTerm", "20"}}, {}, {}, "CCalc", 0},
             {"{Enter}", "CapitalReqdCalc", {}, {}, {}, "CCalc", 1},
             {"{A-p}", "CapitalReqdCalc", {}, {{"PrinterHeaderInput", "Plan{Esc}"}}, {}, "CCalc", 1},
             // The focus goes back to "&Calculate", where it was: Enter calculates again.
             {"{A-h}{A-h}{Enter}", "CapitalReqdCalc", {}, {}, {}, "CCalc", 1},
             {"{A-x}", "MenuMain", {}, {}, {}, "", -1},
         }},
        {"retirement: a typed capital kept by the fixed amount",
         {
             {"{A-r}", "RetireCalc", {}, {}, {}, "InInvest", 0},
             {"650000{dp}25{Enter}8{Enter}", "RetireCalc", {{"InInvest", "$650,000.25"}, {"InRate", "8.00%"}}, {}, {},
              "InRateDrawn", 0},
             {"{A-c}", "RetireCalc", {}, {}, {}, "InRateDrawn", 1},
             // The withdrawal choices, reached with Tab: Down chooses the fixed amount.
             {"{Tab}{Tab}", "RetireCalc", {}, {}, {}, "Option1", 1},
             {"{Down}", "RetireCalc", {{"InRateDrawn", "$1,000.00"}}, {}, {}, "Option2", 0,
              [](MainWindow& w) { return Values(w, {{1, 650000.25}, {2, 8}}); }},
             {"{A-c}", "RetireCalc", {}, {}, {}, "Option2", 1},
             {"{A-x}", "MenuMain", {}, {}, {}, "", -1},
         }},
        {"compound growth: entries kept through the help panel",
         {
             {"{A-f}", "FindCompoundCalc", {}, {}, {}, "InCost", 0},
             {"1000{Enter}2000{dp}50{Enter}5{Enter}Fund{Enter}{Enter}", "FindCompoundCalc",
              {{"InCost", "$1,000.00"}, {"InValNow", "$2,000.50"}, {"InTerm", "5"}, {"NamInv", "Fund"}}, {}, {}, "FCalc", 1},
             {"{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}", "FindCompoundCalc", {}, {},
              {}, "InCost", 1},
             {"3000{Enter}3100{Enter}2{Enter}{A-c}", "FindCompoundCalc",
              {{"InCost", "$3,000.00"}, {"InValNow", "$3,100.00"}, {"InTerm", "2"}}, {}, {}, "NamInv", 1},
             // Alt+H, Alt+H, Enter with entries typed does not leave the screen.
             {"{A-h}{A-h}{Enter}", "FindCompoundCalc", {}, {}, {}, "FCalc", 1,
              [](MainWindow& w) { return w.state().Compound.count() == 2 ? QString() : "entries lost"; }},
             {"{A-x}", "MenuMain", {}, {}, {}, "", -1},
         }},
        {"401(k) planner",
         {
             {"{A-4}", "Plan401KCalc", {}, {}, {}, "InCurrBal", 0},
             {"12000{dp}75{Enter}64000{Enter}6{Enter}3{dp}5{Enter}", "Plan401KCalc",
              {{"InCurrBal", "$12,000.75"}, {"InCurrSal", "$64,000.00"}, {"InCntrbRate", "6.00%"}, {"InCompRate", "3.50%"}},
              {}, {}, "InAnnSalRaise", 0},
             {"{A-c}", "Plan401KCalc", {}, {}, {}, "InAnnSalRaise", 1},
             {"{A-s}", "GraphsAll", {}, {}, {}, "", 1},
             {"{A-x}", "Plan401KCalc", {}, {}, {}, "", 1},
             {"{A-h}{A-h}", "Plan401KCalc", {}, {}, {}, "InAnnSalRaise", 0},
             {"{A-x}", "MenuMain", {}, {}, {}, "", -1},
         }},
        {"trend database: what was typed in the editor is kept",
         {
             {"{A-k}", "Trendmenu", {}, {}, {}, "LoadaFile", -1},
             {"{A-a}", "DatabaseEditor", {}, {}, {}, "InValue", -1},
             {"12{dp}34{Enter}", "DatabaseEditor", {{"InValue", "12.34"}}, {}, {}, "AddRecord", -1},
             {"{Enter}", "DatabaseEditor", {{"InValue", ""}, {"InDate", "*"}}, {}, {}, "InValue", -1,
              [](MainWindow& w) { return w.state().Trend.RecordCount == 1 ? QString() : "no record added"; }},
             {"13{dp}5{A-a}", "DatabaseEditor", {{"InValue", ""}, {"InDate", "*"}}, {}, {}, "InValue", -1},
             // A factor typed and Add Record pressed from its box: the factor stays.
             {"{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}{S-Tab}", "DatabaseEditor", {}, {}, {}, "TEFName",
              -1},
             {"15{A-a}", "DatabaseEditor", {{"TEFName", "15"}}, {}, {"No complete record to add to database."}, "InValue",
              -1, [](MainWindow& w) { return w.state().Trend.EarningsFactor == 15.0f ? QString() : "factor lost"; }},
             // Correcting record 1: its value selected and typed over.
             {"{A-c}", "DatabaseEditor", {{"InValue", "13.5"}, {"InDate", "*"}},
              {{"RecordPrompt", "1{Enter}{Enter}"}}, {}, "InValue", -1},
             {"{C-a}56{dp}78{Enter}{Enter}", "DatabaseEditor", {{"InValue", ""}, {"InDate", "*"}}, {}, {}, "InValue", -1,
              [](MainWindow& w) {
                  const TrendDatabase& db = w.state().Trend;
                  return db.RecordCount == 2 && db.TrendRecords[1].value == 56.78 ? QString() : "not corrected";
              }},
             {"{A-x}", "Trendmenu", {}, {}, {}, "", -1},
             // Unsaved records: Yes goes back to save them, No leaves.
             {"{A-x}", "Trendmenu", {}, {{"AllYesNo", "{A-y}"}}, {}, "", -1},
             {"{A-x}", "MenuMain", {}, {{"AllYesNo", "{A-n}"}}, {}, "", -1},
         }},
    };
    return journeys;
}

// A program started as a user starts it; every dialog is answered with the keys its step gives.
class World {
public:
    ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    QStringList shown;
    QStringList messages;
    QStringList problems;

    World()
    {
        window = std::make_unique<MainWindow>(dialogs);
        testing::StartWithTools(*window);
        dialogs.onShow = [this](QDialog& dialog) {
            shown << dialog.objectName();
            if (auto* text = dialog.findChild<QPlainTextEdit*>("Textmsg"))
                messages << text->toPlainText();
        };
    }

    void answer(const std::vector<DialogKeys>& keys)
    {
        dialogs.queue.clear();
        for (const DialogKeys& k : keys)
            dialogs.queue.push_back([this, k](QDialog& dialog) {
                if (dialog.objectName() != k.window) {
                    problems << "dialog " + dialog.objectName() + " instead of " + k.window;
                    return int(QDialog::Rejected);
                }
                // The dialog is shown modal as the program shows it: the keyboard is its own.
                if (!testing::MakeActive(dialog) || !FocusArrives(dialog))
                    problems << k.window + " not active";
                PressKeys(k.keys, &dialog);
                if (dialog.isVisible())
                    problems << k.window + " still open after " + k.keys;
                return dialog.result();
            });
    }
};

// Plays a journey; returns the figures shown after each step, and fails the test at the first
// step that does not show what it should.
QStringList Play(const Journey& journey)
{
    QStringList figures;
    World world;
    MainWindow& w = *world.window;
    for (size_t i = 0; i < journey.steps.size(); ++i) {
        const Step& step = journey.steps[i];
        const QString where = QStringLiteral("%1, step %2 \"%3\": ").arg(journey.name).arg(i + 1).arg(step.keys);
        const QMap<QString, QString> before = Boxes(w);
        const std::vector<Currency> valuesBefore = EntryValues(w);
        world.shown.clear();
        world.messages.clear();
        world.problems.clear();
        world.answer(step.dialogs);
        testing::MakeActive(w);
        PressKeys(step.keys, &w);
        testing::MakeActive(w);
        Settle();
        QStringList wrong = world.problems;

        QStringList expectedDialogs;
        for (const DialogKeys& k : step.dialogs)
            expectedDialogs << k.window;
        QStringList shownDialogs = world.shown;
        shownDialogs.removeAll("Amsgbox");
        if (shownDialogs != expectedDialogs)
            wrong << "dialogs " + world.shown.join(", ") + " instead of " + expectedDialogs.join(", ");
        if (world.messages != step.messages)
            wrong << "messages \"" + world.messages.join("\", \"") + "\"";
        if (Screen() != step.screen)
            wrong << "the focus is in " + Screen() + ", not in " + step.screen;
        const QString focus = FocusName();
        if (!step.focus.isEmpty() && focus != step.focus)
            wrong << "the focus is on " + focus + ", not on " + step.focus;
        if (step.focus.isEmpty() && ExitButtons.contains(focus))
            wrong << "the focus landed on the exit button " + focus;

        const QMap<QString, QString> after = Boxes(w);
        for (auto [box, text] : after.asKeyValueRange()) {
            if (step.changed.contains(box)) {
                const QString wanted = step.changed.value(box);
                if (wanted != "*" && text != wanted)
                    wrong << box + " shows \"" + text + "\", not \"" + wanted + "\"";
            } else if (before.contains(box) && before.value(box) != text) {
                wrong << box + " changed from \"" + before.value(box) + "\" to \"" + text + "\"";
            }
        }
        for (const QString& box : step.changed.keys())
            if (!after.contains(box))
                wrong << box + " is not shown";
        // An untouched box keeps its value too, every digit of it.
        const std::vector<Currency> valuesAfter = EntryValues(w);
        if (step.changed.isEmpty() && !valuesBefore.empty() && valuesAfter.size() == valuesBefore.size() &&
            valuesAfter != valuesBefore)
            wrong << "an input value changed with no box changed";
        if (step.results >= 0 && ResultsShown(w) != (step.results == 1))
            wrong << (step.results == 1 ? "no results shown" : "results still shown");
        if (step.check)
            if (const QString failed = step.check(w); !failed.isEmpty())
                wrong << failed;
        if (!wrong.isEmpty()) {
            QTest::qFail(qPrintable(where + wrong.join("; ")), __FILE__, __LINE__);
            return figures;
        }
        figures << QStringLiteral("== %1, step %2").arg(journey.name).arg(i + 1) << ShownFigures(w);
    }
    return figures;
}

} // namespace

class KeyboardJourneysTest : public QObject {
    Q_OBJECT
private slots:
    void journey_data()
    {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < Journeys().size(); ++i)
            QTest::newRow(Journeys()[i].name) << static_cast<int>(i);
    }

    void journey()
    {
        QFETCH(int, index);
        const QStringList figures = Play(Journeys()[static_cast<size_t>(index)]);
        // A run asked for the figures writes them for the comparison between locales.
        const QString out = qEnvironmentVariable("KESTROVA_JOURNEY_FIGURES");
        if (!out.isEmpty() && !QTest::currentTestFailed()) {
            QFile file(out);
            QVERIFY(file.open(QIODevice::Append | QIODevice::Text));
            file.write((figures.join("\n") + "\n").toUtf8());
        }
    }

    // The journeys typed with a point under C.UTF-8 and with a comma under de_DE.UTF-8 show and
    // copy the same figures, dates aside, which each locale writes its own way.
    void everyLocaleShowsAndCopiesTheSameFigures()
    {
        if (qEnvironmentVariable("KESTROVA_JOURNEY_FIGURES").size() > 0)
            QSKIP("a run that records the figures");
        // Both locales are child runs of their own: the comparison is made once, from the first run.
        if (qEnvironmentVariable("KESTROVA_TEST_LOCALE").startsWith(QLatin1String("de_DE")))
            QSKIP("compared in the run under the C locale");
        QTemporaryDir dir;
        QStringList runs;
        for (const char* locale : {"C.UTF-8", "de_DE.UTF-8"}) {
            const QString out = dir.filePath(QString::fromLatin1(locale) + ".txt");
            QProcess run;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("KESTROVA_TEST_LOCALE", locale);
            env.insert("KESTROVA_JOURNEY_FIGURES", out);
            run.setProcessEnvironment(env);
            run.setProcessChannelMode(QProcess::MergedChannels);
            run.start(QCoreApplication::applicationFilePath(), {"journey"});
            QVERIFY(run.waitForFinished(240000));
            QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                     qPrintable(QString(locale) + ":\n" + QString::fromUtf8(run.readAll())));
            QFile file(out);
            QVERIFY(file.open(QIODevice::ReadOnly));
            runs << QString::fromUtf8(file.readAll());
        }
        QVERIFY(runs[0].count('\n') > 500);
        const QStringList point = runs[0].split('\n'), comma = runs[1].split('\n');
        for (qsizetype i = 0; i < std::min(point.size(), comma.size()); ++i)
            QVERIFY2(point[i] == comma[i], qPrintable(QStringLiteral("line %1:\n  %2\n  %3").arg(i + 1).arg(point[i], comma[i])));
        QCOMPARE(point.size(), comma.size());
    }
};

KESTROVA_SCREEN_TEST_MAIN(KeyboardJourneysTest)

#include "keyboard_journeys_test.moc"
