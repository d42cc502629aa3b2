// SPDX-License-Identifier: GPL-3.0-or-later
#include "planners/planner_401k.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/number_format.h"
#include "charts/planner_graph_window.h"
#include "planners/odds_window.h"
#include "shell/app_state.h"
#include "shell/host.h"
#include "shell/results_model.h"

namespace kestrova {

namespace {

// Projects a 401(k) balance year by year from eight boxes and shows it as a grid, a chart, a
// printout and a starting point for the odds window. The constructor gives each box an element
// number, and inputs() reads them back by it. calculate() runs Calculate401k and stores inputs and
// result together in the shared state's Plan401k. The printout and the odds read that stored pair
// rather than the boxes, so they match the last calculation even after an edit. Opening the screen
// and eraseTables() both empty it.
const CalculatorLayout Layout = {
    "Plan401KCalc", "401(k) Investment Growth Calculations",
    "KGrid", 2385, 0, 7080, 6360,
    "KTextBox", 2385, 0, 7080, 6360,
    {
        {"KExit", ControlKind::Button, "E&xit to Menu", 180, 6390, 1455, 375},
        {"KPrinter", ControlKind::Button, "To &Printer", 2250, 6390, 1320, 375},
        {"KGraphs", ControlKind::Button, "&Show Graph", 4200, 6390, 1450, 375},
        {"KHelp", ControlKind::Button, "Quick &Help", 6060, 6390, 1365, 375},
        {"KCalc", ControlKind::Button, "&Calculate", 8100, 6390, 1230, 375},
    },
};

// Each box sits under its label.
const ControlDef Table[] = {
    {"Label1", ControlKind::Label, " Current balance in the 401(k)     account.", 45, 0, 2265, 780, nullptr, Shade::Cyan, 8},
    {"Label2", ControlKind::Label, " Your current annual salary.", 45, 810, 2265, 765, nullptr, Shade::Cyan, 8},
    {"Label3", ControlKind::Label, " Your annual 401(k) rate(%) of     contribution.", 45, 1575, 2265, 765, nullptr, Shade::Cyan, 8},
    {"Label4", ControlKind::Label, " The Company contribution         rate(%).", 45, 2340, 2265, 780, nullptr, Shade::Cyan, 8},
    {"Label5", ControlKind::Label, " Estimated rate(%) of annual        salary raise.", 45, 3120, 2265, 785, nullptr, Shade::Cyan, 8},
    {"Label6", ControlKind::Label, " Annual rate(%)  of return on        your 401(k).", 45, 3900, 2265, 765, nullptr, Shade::Cyan, 8},
    {"Label7", ControlKind::Label, " Estimated rate(%) of annual        inflation.", 45, 4665, 2265, 765, nullptr, Shade::Cyan, 8},
    {"Label8", ControlKind::Label, " The number of years to              retirement.", 45, 5430, 2265, 855, nullptr, Shade::Cyan, 8},
    {"InCurrBal", ControlKind::Entry, "", 360, 450, 1380, 285},
    {"InCurrSal", ControlKind::Entry, "", 360, 1260, 1380, 285},
    {"InCntrbRate", ControlKind::Entry, "", 360, 2010, 1380, 285},
    {"InCompRate", ControlKind::Entry, "", 360, 2790, 1380, 285},
    {"InAnnSalRaise", ControlKind::Entry, "", 360, 3570, 1380, 285},
    {"InRetnRate", ControlKind::Entry, "", 360, 4350, 1380, 285},
    {"InInflRate", ControlKind::Entry, "", 360, 5100, 1380, 285},
    {"InNumYears", ControlKind::Entry, "", 360, 5940, 900, 285},
    {"KOdds", ControlKind::Button, "&Odds...", 1320, 5910, 930, 345},
    {"Label9", ControlKind::Panel, "", 0, 6345, 9510, 480, nullptr, Shade::Grey},
};

// The first newline ends the current line and the others leave blank ones, so CR(4) makes three
// blank lines.
QString CR(int count) { return QString(count, QLatin1Char('\n')); }

// The Delete key empties the whole box (and clears the results) before the shared rules see it.
class DeleteEmptiesBox : public QObject {
public:
    // Takes a callback instead of the screen, so the filter needs no access to the screen's own
    // members. The parent owns it.
    DeleteEmptiesBox(std::function<void()> clearResults, QObject* parent)
        : QObject(parent), clearResults_(std::move(clearResults))
    {
    }

protected:
    // Returning true swallows the key, so the line edit does not also delete a single character.
    // Other keys and other widgets pass through.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            if (auto* box = qobject_cast<QLineEdit*>(watched)) {
                clearResults_();
                box->clear();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> clearResults_;
};

} // namespace

Planner401k::Planner401k(Host& host, QWidget* parent) : CalculatorScreen(host, Layout, parent)
{
    // Starts from an empty plan, so figures from an earlier visit to this screen cannot be printed
    // or handed on.
    state().Plan401k = {};

    controls_ = Controls(this, Table);
    // Covers the eight text labels; Label9 is the panel behind the buttons and is left out.
    for (int number = 1; number <= 8; ++number) {
        auto* label = controls_.get<QLabel>(QStringLiteral("Label%1").arg(number));
        label->setText(TwoLineLabel(label->text()));
    }
    // The grey strip lies behind the buttons.
    controls_.widget("Label9")->lower();
    // The empty result supplies the columns, and the five widths go with them in order. 26 is also
    // the smallest row count that calculate() sets.
    setupGrid(Plan401kTable({}), 26, {250, 800, 900, 1000, 1000});

    const auto money = [this](Currency value) { return MoneyText(state().CurrencySymbol, value, "####,,###.00", 13); };
    const auto rate = [](Currency value) { return RateText(value); };
    const auto years = [](Currency value) { return YearsText(value, 15); };
    // The years box has its own rule because it takes whole digits and stops at 50 with a message,
    // unlike the seven decimal boxes.
    EntryRule term = EntryRule::make(8, EntryFilter::Digits, years);
    term.limit = 50;
    term.limitMessage = Message::FiftyYearsLimit;
    term.limitText = QStringLiteral("50");

    const Plan401kInputs defaults;
    struct Box {
        const char* name;
        int element;
        Currency value;
        bool isMoney;
    };
    // The element numbers must agree with the order in which inputs() reads them; a swap would
    // compile and quietly feed, say, the raise in as the return.
    const Box boxes[] = {
        {"InCurrBal", 1, defaults.Balance, true},        {"InCurrSal", 2, defaults.Salary, true},
        {"InCntrbRate", 3, defaults.Contribution, false}, {"InCompRate", 4, defaults.Company, false},
        {"InAnnSalRaise", 5, defaults.Raise, false},      {"InRetnRate", 6, defaults.Return, false},
        {"InInflRate", 7, defaults.Inflation, false},
    };
    // QLineEdit::clear() does not emit textEdited, so the edit is marked by hand here. One filter
    // object serves all eight boxes.
    auto* deleteKey = new DeleteEmptiesBox([this] {
        clearResults();
        entries().edited = true;
    }, this);
    for (const Box& box : boxes) {
        QWidget* control = controls_.widget(box.name);
        showDefault(control, box.element, box.value, box.isMoney ? money(box.value) : rate(box.value));
        // money and rate are lambdas of different types, so one side is wrapped in std::function
        // to give the conditional a common type.
        addEntry(control, EntryRule::make(box.element, EntryFilter::Decimal,
                                          box.isMoney ? std::function<QString(Currency)>(money) : rate));
        // Must come after addEntry: Qt runs the most recently installed filter first, so Delete is
        // handled here ahead of any filter that addEntry puts on the box.
        control->installEventFilter(deleteKey);
    }
    QWidget* yearsBox = controls_.widget("InNumYears");
    showDefault(yearsBox, 8, defaults.Years, years(defaults.Years));
    addEntry(yearsBox, term);
    yearsBox->installEventFilter(deleteKey);

    setGraphFactory([](Host& host, QWidget* planner, const ChartDescription& chart) -> QWidget* {
        return new PlannerGraphWindow(host, planner, chart);
    });
    connect(controls_.get<QPushButton>("KOdds"), &QPushButton::clicked, this, &Planner401k::oddsClicked);
}

void Planner401k::oddsClicked()
{
    // Recalculates first so that the odds start from what the boxes say now. If that leaves no
    // results, no window opens.
    calculateClicked();
    if (!hasResults())
        return;
    OddsRequest plan;
    plan.plan = OddsPlan::Plan401k;
    // Taken from the state that calculate() has just filled, so the inputs and the target below
    // belong to the same calculation.
    plan.plan401k = state().Plan401k.inputs;
    // The fixed rate's own final value is where the odds start.
    if (!state().Plan401k.result.rows.empty())
        plan.target = Currency::fromDouble(state().Plan401k.result.rows.back().value);
    OpenOddsWindow(host(), *this, plan);
}

// The values are matched to Plan401kInputs by position: balance, salary, contribution, company,
// raise, return, inflation, years. Reordering that struct's members means reordering this list.
Plan401kInputs Planner401k::inputs() const
{
    return {entryValue(1), entryValue(2), entryValue(3), entryValue(4),
            entryValue(5), entryValue(6), entryValue(7), entryValue(8)};
}

void Planner401k::calculate()
{
    const Plan401kInputs in = inputs();
    // A years value far past the limit is refused below; the grid never grows past it.
    const int years = static_cast<int>(std::clamp(in.Years.toDouble(), 0.0, 51.0));
    // This local name hides the base class's grid(), which is why the last line of the method
    // spells out CalculatorScreen::grid().
    ResultsModel& grid = results();
    // The grid keeps at least 26 rows and gets one more for long terms when there is an opening
    // balance. Ten years give 26 either way; 22 years give 26 without a balance and 27 with one;
    // 30 years give 34 and 35.
    if (in.Balance.units() == 0)
        grid.setGridRows(years + 4 <= 26 ? 26 : years + 4);
    else
        grid.setGridRows(years + 4 < 26 ? 26 : years + 5);
    // Cleared before the calculation, so if Calculate401k throws, no old figures stay on screen.
    grid.clearData();
    const Plan401kResult result = Calculate401k(in);
    // Written after Calculate401k returns, so inputs and result are replaced as a pair.
    state().Plan401k = {in, result};
    auto table = std::make_shared<const ResultTable>(Plan401kTable(result));
    // The chart is built from the table before the table is moved into showResults(); the other
    // order would dereference an empty pointer.
    ChartDescription chart = YearValuesChart(*table, "value", "Investment value at end of each Year", result.years);
    chart.printLines = PrintedLines([&](Report& report) { Print401kInputs(report, in, state().CurrencySymbol); });
    showResults(std::move(table), std::move(chart));
    // Puts the current cell at the top left, so a new result is shown from its first year.
    CalculatorScreen::grid()->setCurrentIndex(grid.index(0, 0));
}

// The currency symbol and font are those in force when printing, while the figures are those of
// the last calculation.
Report Planner401k::printout(const std::string& header)
{
    const AppState& shared = state();
    return Print401k(header, shared.Plan401k.inputs, shared.Plan401k.result, shared.CurrencySymbol,
                     shared.PrintingFont);
}

void Planner401k::eraseTables()
{
    state().Plan401k = {};
}

QString Planner401k::helpText() const
{
    QString text;
    text += " For results click Calculate. Click any yellow box and type in your figures." + CR(2);
    text += " If you have already have a plan, type the current balance. If none type 0." + CR(4);
    text += " Type in your current annual salary." + CR(4);
    text += " Type in your annual contribution rate." + CR(4);
    text += " Your company contribution rate. If none type 0." + CR(4);
    text += " Type in the estimated percentage of annual salary increase." + CR(4);
    text += " Type in the estimated annual income/growth rate of your plan." + CR(3);
    text += " Leave at 0 unless you want to see the purchasing power in today's dollars." + CR(1);
    text += " Type in inflation rate. Current Value each year will be reduced at this rate." + CR(3);
    text += " Type in the estimated number of years to retirement." + CR(4);
    text += QString(50, QLatin1Char(' ')) + "End";
    return text;
}

} // namespace kestrova
