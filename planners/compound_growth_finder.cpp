// SPDX-License-Identifier: GPL-3.0-or-later
#include "planners/compound_growth_finder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "core/number_format.h"
#include "charts/planner_graph_window.h"
#include "shell/app_state.h"
#include "shell/host.h"
#include "shell/message_window.h"
#include "shell/results_model.h"

namespace kestrova {

namespace {

// Collects investments, each a cost, a later value, a term and a name, and shows their annual
// growth rates side by side. The constructor builds the boxes and ties the numbers 1, 2 and 3 to
// cost, value and years; addEntry reads them back by the same numbers. Each calculation appends to
// the Compound table in the shared state, then rebuilds the grid's table and the chart from all
// its entries. Since the entries are themselves the results, edits leave them and their chart in
// place until eraseTables or a new screen empties the table.
const CalculatorLayout Layout = {
    "FindCompoundCalc", "Find Annual Compound Rate",
    "FGrid", 2025, 0, 7440, 6360,
    "FTextBox", 2025, 0, 7440, 6360,
    {
        {"FExit", ControlKind::Button, "E&xit to Menu", 270, 6390, 1545, 375},
        {"FPrinter", ControlKind::Button, "To &Printer ", 2115, 6390, 1635, 375},
        {"FGraph", ControlKind::Button, "&Show Graph", 4095, 6390, 1500, 375},
        {"FHelp", ControlKind::Button, "Quick &Help", 5940, 6390, 1410, 375},
        {"FCalc", ControlKind::Button, "&Calculate", 7650, 6390, 1590, 375},
    },
};

// Each box sits in the lower part of its label.
const ControlDef Table[] = {
    {"Label1", ControlKind::Label, " Purchase Cost of your        Investment.", 45, 225, 1905, 870, nullptr, Shade::Cyan, 8},
    {"Label2", ControlKind::Label, " Present or Future Value.    ", 45, 1260, 1905, 870, nullptr, Shade::Cyan, 8},
    {"Label3", ControlKind::Label, " Term in Years.", 45, 2295, 1905, 870, nullptr, Shade::Cyan, 8},
    {"Label4", ControlKind::Label, " Optional: Name of your      Investment.", 45, 3330, 1905, 870, nullptr, Shade::Cyan, 8},
    {"InCost", ControlKind::Entry, "", 150, 720, 1700, 315},
    {"InValNow", ControlKind::Entry, "", 135, 1770, 1700, 315},
    {"InTerm", ControlKind::Entry, "", 150, 2790, 1700, 315},
    {"NamInv", ControlKind::Entry, "XYZ mutual fund.", 150, 3840, 1700, 315},
    {"Label5", ControlKind::Panel, "", 0, 6345, 9510, 480, nullptr, Shade::Grey},
};

// Returns `n` line feeds: CR(1) ends a line, CR(2) also leaves one blank line.
QString CR(int n) { return QString(n, QLatin1Char('\n')); }

} // namespace

CompoundGrowthFinder::CompoundGrowthFinder(Host& host, QWidget* parent) : CalculatorScreen(host, Layout, parent)
{
    AppState& s = state();
    // The entries live in the shared state, not in this object, so a new screen has to empty them
    // to start its own list.
    s.Compound = {};

    controls_ = Controls(this, Table);
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
        auto* label = controls_.get<QLabel>(name);
        label->setText(TwoLineLabel(label->text()));
    }
    // The grey strip lies behind the buttons.
    controls_.widget("Label5")->lower();
    setupGrid(CompoundEntriesTable({}), 25, {1100, 300, 800, 800, 500, 500});

    // The symbol is read from the state at each call, so a box formatted later uses the symbol
    // then in force.
    const auto money = [this](Currency v) { return MoneyText(state().CurrencySymbol, v, "####,,###.00", 15); };
    const auto years = [](Currency v) { return YearsText(v, 20, "#,,###"); };
    EntryRule term = EntryRule::make(3, EntryFilter::Digits, years);
    // Terms above 50 years are answered with the message named here, and limitText must say the
    // same number as limit.
    term.limit = 50;
    term.limitMessage = Message::FiftyYearsLimit;
    term.limitText = QStringLiteral("50");

    // Both the stored values and the texts shown come from this one object, so they agree before
    // anything is typed.
    const CompoundInputs defaults;
    QWidget* cost = controls_.widget("InCost");
    QWidget* value = controls_.widget("InValNow");
    QWidget* termBox = controls_.widget("InTerm");
    showDefault(cost, 1, defaults.Cost, MoneyText(s.CurrencySymbol, defaults.Cost, "####,,###.00", 16));
    showDefault(value, 2, defaults.Value, MoneyText(s.CurrencySymbol, defaults.Value, "####,,###.00", 16));
    showDefault(termBox, 3, defaults.Years, YearsText(defaults.Years, 16, "#,,###"));
    CalculatorScreen::addEntry(cost, EntryRule::make(1, EntryFilter::Decimal, money));
    CalculatorScreen::addEntry(value, EntryRule::make(2, EntryFilter::Decimal, money));
    CalculatorScreen::addEntry(termBox, term);

    // The name is not emptied by its first key, nor filtered; Enter goes on to "&Calculate".
    auto* name = controls_.get<QLineEdit>("NamInv");
    name->setMaxLength(CompoundNameLength);
    // The help text tells the user to click a yellow box; this one does not go through addEntry,
    // so it is shaded here.
    SetShade(name, Shade::Yellow);
    entries().setAfterLast(name);
    connect(name, &QLineEdit::returnPressed, this, [this] { button(4)->setFocus(Qt::TabFocusReason); });
    // textEdited fires for typing only, not for setText, so filling the box from code would leave
    // the results alone.
    connect(name, &QLineEdit::textEdited, this, [this] {
        clearResults();
        // The name is read at "&Calculate"; the number boxes must not read back unedited texts.
        entries().edited = false;
    });

    setGraphFactory([](Host& h, QWidget* planner, const ChartDescription& chart) -> QWidget* {
        return new PlannerGraphWindow(h, planner, chart);
    });
}

const CompoundTable& CompoundGrowthFinder::table() const
{
    // A reference into the shared state, not a copy: it changes with every added entry and is
    // empty after eraseTables.
    return state().Compound;
}

ChartDescription CompoundGrowthFinder::entriesChart(const ResultTable& entries) const
{
    std::vector<std::string> names;
    names.reserve(table().entries.size());
    // Names are taken in entry order and must match the rows of `entries`, so that table has to be
    // built from the same, current list.
    for (const CompoundEntry& entry : table().entries)
        names.push_back(entry.inputs.Name);
    ChartDescription chart = ComparisonChart(entries, "annual_rate", std::move(names),
                                             "Annual compound growth comparisions", "Gain %", false);
    chart.printLines = PrintedLines(PrintCompoundTitle);
    return chart;
}

void CompoundGrowthFinder::clearResults()
{
    // The entries are the results, and edits leave them alone; their chart was made with them.
    ChartDescription entries = takeChart();
    // The chart is taken out before the base class clears and put back afterwards; without this an
    // edit would leave the entries without a chart to open.
    CalculatorScreen::clearResults();
    setChart(std::move(entries));
}

void CompoundGrowthFinder::calculate()
{
    // A refused entry shows its message here, and the entries before it stay the results, with
    // their chart.
    try {
        addEntry();
    } catch (const CalcError& error) {
        ShowMessage(host(), error.message);
    }
}

void CompoundGrowthFinder::addEntry()
{
    AppState& s = state();
    // The braces fill the fields by position, so the order cost, value, years, name must be kept.
    CompoundInputs in{entryValue(1), entryValue(2), entryValue(3), controls_.get<QLineEdit>("NamInv")->text().toStdString()};
    // Must be read before the entry is added, as the count is no longer zero afterwards.
    const bool first = table().count() == 0;
    // A CalcError thrown here leaves before the grid or chart is touched, and calculate() shows
    // its message.
    AddCompoundEntry(s.Compound, in, s.CurrencySymbol);
    ResultsModel& grid = results();
    // Only the first entry clears the grid; later ones replace the table with a longer one.
    if (first) {
        grid.setGridRows(25);
        grid.clearData();
    }
    // One table of the entries for the grid and the chart.
    auto entries = std::make_shared<const ResultTable>(CompoundEntriesTable(table()));
    // Built before the call below, which moves `entries` away.
    ChartDescription chart = entriesChart(*entries);
    showResults(std::move(entries), std::move(chart));
    // The qualified name is needed because the local `grid` hides the function of that name.
    CalculatorScreen::grid()->setCurrentIndex(grid.index(0, 0));
}

Report CompoundGrowthFinder::printout(const std::string& header)
{
    return PrintCompoundComparisons(header, table(), state().PrintingFont);
}

void CompoundGrowthFinder::eraseTables()
{
    // With the count back at zero, editsClearGrid() is true again and the next entry is treated as
    // the first.
    state().Compound = {};
}

QString CompoundGrowthFinder::helpText() const
{
    const QString $ = QString::fromStdString(state().CurrencySymbol);
    QString t;
    t += "Click any yellow box and type in numbers, deletes previous ones, then 'Calculate'." + CR(2);
    t += " To compare different investments on an annual compound yield basis." + CR(2);
    t += " Enter the Cost of your Investment, then the Present or Future Value and" + CR(1);
    t += " the term in years it has or will be held. Change any entry and Calculate again." + CR(2);
    // The rates quoted follow (value / cost) to the power 1 / years, minus 1: 2,000 / 1,000 = 2,
    // and its fifth root is 1.148698.
    t += " Example 1. Amount invested in Mutual Fund = " + $ + "1,000.00, 5 years later with" + CR(1);
    t += " all dividends and capital gains reinvested it is worth " + $ + "2,000.00 for an annual" + CR(1);
    t += " compound growth rate of 14.8698%." + CR(2);
    // 200,000 / 25,000 = 8, whose twentieth root is 1.109569.
    t += " Example 2. House bought for " + $ + "25,000.00, 20 years ago now worth 200,000" + CR(1);
    t += " for an annual compound growth rate of 10.9569%." + CR(2);
    // 1,000 / 500 = 2, whose sixth root is 1.122462.
    t += " Example 3. Stripped Bond with a redemption value of " + $ + "1,000.00 in 6 years" + CR(1);
    t += " bought for " + $ + "500.00. Annual compound growth rate = 12.2462%." + CR(15);
    t += QString(70, QLatin1Char(' ')) + "End";
    return t;
}

} // namespace kestrova
