// SPDX-License-Identifier: GPL-3.0-or-later
#include "planners/capital_calculator.h"

#include <QLabel>

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "charts/planner_graph_window.h"
#include "shell/app_state.h"
#include "shell/host.h"
#include "shell/results_model.h"

namespace kestrova {

namespace {

const CalculatorLayout Layout = {
    "CapitalReqdCalc", "Amount of Annual Investment Required",
    "CGrid", 2385, 0, 7080, 6360,
    "CTextBox", 2385, 0, 7095, 6360,
    {
        {"CExit", ControlKind::Button, "E&xit to Menu", 270, 6390, 1545, 375},
        {"CPrinter", ControlKind::Button, "To &Printer", 2250, 6390, 1320, 375},
        {"CGraphs", ControlKind::Button, "&Show Graph", 4050, 6390, 1500, 375},
        {"CHelp", ControlKind::Button, "Quick &Help", 5985, 6390, 1410, 375},
        {"CCalc", ControlKind::Button, "&Calculate", 7875, 6390, 1320, 375},
    },
};

// Each box sits in the lower part of its label panel.
const ControlDef Table[] = {
    {"Label1", ControlKind::Label, " Amount of Capital I want on       Retirement.", 45, 135, 2265, 870, nullptr, Shade::Cyan, 8},
    {"Label2", ControlKind::Label, " Annual Interest/Growth              Rate (%).", 45, 1125, 2265, 870, nullptr, Shade::Cyan, 8},
    {"Label3", ControlKind::Label, " At the end of how many             Years.", 45, 2160, 2265, 870, nullptr, Shade::Cyan, 8},
    {"InLumpInv", ControlKind::Combo, "", 360, 630, 1600, 315},
    {"InRate", ControlKind::Combo, "", 360, 1620, 1600, 315},
    {"InTerm", ControlKind::Combo, "", 360, 2640, 1600, 315},
};

// Line breaks for the help text: CR(1) ends a line, CR(2) also leaves an empty one.
QString CR(int count) { return QString(count, QLatin1Char('\n')); }

} // namespace

// Opening the screen drops the capital figures held in the shared state, so a printout cannot show
// those of an earlier visit. The numbers 1 to 3 tie each box together: showDefault(),
// EntryRule::make() and entryValue() in inputs() must use the same one for the same box.
CapitalCalculator::CapitalCalculator(Host& host, QWidget* parent) : CalculatorScreen(host, Layout, parent)
{
    state().Capital = {};

    controls_ = Controls(this, Table);
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        auto* label = controls_.get<QLabel>(name);
        label->setText(TwoLineLabel(label->text()));
    }
    // The table of an empty result fills the grid until the first calculation; 26 rows is also the
    // least that calculate() sets.
    setupGrid(CapitalTable({}), 26, {300, 1400, 1400, 1400});

    // Reads the currency symbol on each call, so a symbol changed later shows in the next amount
    // formatted.
    const auto money = [this](Currency value) { return MoneyText(state().CurrencySymbol, value, "####,,###.00", 13); };
    const auto rate = [](Currency value) { return RateText(value); };
    const auto years = [](Currency value) { return YearsText(value); };
    EntryRule term = EntryRule::make(3, EntryFilter::Digits, years);
    // The number and the text of the limit are given separately and must be changed together,
    // along with the 51 in calculate(), which is one past it.
    term.limit = 50;
    term.limitMessage = Message::FiftyYearsLimit;
    term.limitText = QStringLiteral("50");

    QWidget* capitalBox = controls_.widget("InLumpInv");
    QWidget* rateBox = controls_.widget("InRate");
    QWidget* termBox = controls_.widget("InTerm");
    // The starting figures are those of a default CapitalInputs, written by the same functions
    // that the entry rules get, so they look like typed ones.
    const CapitalInputs defaults;
    showDefault(capitalBox, 1, defaults.Capital, money(defaults.Capital));
    showDefault(rateBox, 2, defaults.Rate, rate(defaults.Rate));
    showDefault(termBox, 3, defaults.Years, years(defaults.Years));
    addEntry(capitalBox, EntryRule::make(1, EntryFilter::Decimal, money),
             {"100000", "200000", "300000", "400000", "500000", "600000"});
    addEntry(rateBox, EntryRule::make(2, EntryFilter::Decimal, rate), {"10", "12.5", "15", "17.5", "20"});
    addEntry(termBox, term, {"5", "10", "15", "20", "25", "30"});

    setGraphFactory([](Host& host, QWidget* planner, const ChartDescription& chart) -> QWidget* {
        return new PlannerGraphWindow(host, planner, chart);
    });
}

CapitalInputs CapitalCalculator::inputs() const
{
    // In the order of the fields of CapitalInputs: capital, rate, years.
    return {entryValue(1), entryValue(2), entryValue(3)};
}

// Reads the boxes, sizes and empties the grid, works out the result, keeps it in the shared state
// for printout(), and then shows the table with its chart.
void CapitalCalculator::calculate()
{
    const CapitalInputs in = inputs();
    // A years value far past the limit is refused below; the grid never grows past it.
    const double years = std::clamp(in.Years.toDouble(), 0.0, 51.0);
    // Four rows more than the whole years, but no fewer than 26: 25 years give 29 rows, while 10
    // years would give 14 and so get 26. The clamp above also keeps the conversion to int in
    // range, with 55 rows as the most.
    results().setGridRows(std::max(26, static_cast<int>(years) + 4));
    results().clearData();
    const CapitalResult result = CalculateCapitalRequired(in);
    // The inputs are stored beside their result, so the two always belong to the same calculation.
    state().Capital = {in, result};
    // The chart is built from the table, so it has to be finished before the table is moved into
    // showResults().
    auto table = std::make_shared<const ResultTable>(CapitalTable(result));
    ChartDescription chart = YearValuesChart(*table, "value", "Investment value at end of each Year", result.years);
    chart.printLines = PrintedLines([&](Report& report) { PrintCapitalInputs(report, in, state().CurrencySymbol); });
    showResults(std::move(table), std::move(chart));
}

// Prints the last calculation kept in the shared state, not what the boxes hold now: a figure
// typed since then has no effect until calculate() runs again. The currency symbol and the font
// are the current ones.
Report CapitalCalculator::printout(const std::string& header)
{
    const AppState& shared = state();
    return PrintCapitalRequired(header, shared.Capital.inputs, shared.Capital.result, shared.CurrencySymbol,
                                shared.PrintingFont);
}

// Resets the stored inputs as well as the result, so a printout after this has only default
// figures to work from. The growth mode is shared state too and goes back to None with them.
void CapitalCalculator::eraseTables()
{
    state().Capital = {};
    state().GrowthMode = GrowthMode::None;
}

QString CapitalCalculator::helpText() const
{
    const QString currency = QString::fromStdString(state().CurrencySymbol);
    QString text;
    text += " Click any yellow box and type in numbers, deletes previous ones.  For results click Calculate. Press F1 "
            "key for more detailed information." + CR(2);
    // The sample figures stand in the order of the entry boxes: capital, rate, years. The sentence
    // after them uses the same three, so change both together.
    text += CR(1) + "100,000.00" + CR(4) + "           20%" + CR(5) + "            25" + CR(3);
    text += " Example. Will show how much annual savings are required to build your Capital" + CR(1);
    text += " to " + currency + "100,000.00 at 20% compounded over 25 Years." + CR(2);
    text += QString(50, QLatin1Char(' ')) + "End";
    return text;
}

} // namespace kestrova
