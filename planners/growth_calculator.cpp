// SPDX-License-Identifier: GPL-3.0-or-later
#include "planners/growth_calculator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/plan_comparison.h"
#include "core/plan_printouts.h"
#include "charts/planner_graph_window.h"
#include "planners/odds_window.h"
#include "planners/yearly_amount_window.h"
#include "shell/message_window.h"
#include "shell/app_state.h"
#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/report_window.h"
#include "shell/results_model.h"

namespace kestrova {

namespace {

// Works out how invested money grows, in one of two modes fixed when the window opens: a
// year-by-year table of one plan, or a growing list of plans compared row by row. calculate()
// reads the boxes through inputs(), stores the plan and its result in the shared state, and passes
// them to showYears or addComparison, which fill grid and chart. Beside the shared state, history_
// remembers plans for the compare command and pages_ holds the comparison rows waiting to be
// printed. The odds and compare commands work from what the last calculations stored, not from the
// grid.
const CalculatorLayout Layout = {
    "SavingsCalc", "Investment Growth Calculations",
    "SGrid", 2295, 0, 7170, 6360,
    "STextBox", 2295, 0, 7170, 6360,
    {
        {"SExit", ControlKind::Button, "E&xit to Menu", 315, 6390, 1500, 375},
        {"SPrinter", ControlKind::Button, "To &Printer", 2340, 6390, 1320, 375},
        {"SGraphs", ControlKind::Button, "&Show Graph", 4050, 6390, 1500, 375},
        {"SHelp", ControlKind::Button, "Quick &Help", 6030, 6390, 1410, 375},
        {"SCalc", ControlKind::Button, "&Calculate", 7920, 6390, 1320, 375},
    },
};

// Each label panel holds its box in its lower part.
const ControlDef Table[] = {
    {"Label1", ControlKind::Label, " Amount of  Lump Sum              Invested at Start.", 45, 130, 2175, 825, nullptr, Shade::Cyan, 8},
    {"Label2", ControlKind::Label, " Annual Amount Invested          each Year.", 45, 975, 2175, 825, nullptr, Shade::Cyan, 8},
    {"Label3", ControlKind::Label, " Increase the annual                 Investment rate(%) by", 45, 1830, 2175, 825, nullptr, Shade::Cyan, 8},
    {"Label4", ControlKind::Label, " Annual Interest/Growth            Rate (%).", 45, 2685, 2175, 825, nullptr, Shade::Cyan, 8},
    {"Label5", ControlKind::Label, " Adjust Current Value for           Annual Inflation Rate(%).", 45, 3540, 2175, 825, nullptr, Shade::Cyan, 8},
    {"Label6", ControlKind::Label, " Time in Years.", 45, 4380, 2175, 825, nullptr, Shade::Cyan, 8},
    {"Label7", ControlKind::Label, " Calculate for Amounts              Invested throughout each:", 45, 5250, 2175, 1005, nullptr, Shade::Cyan, 8},
    {"InLumpInv", ControlKind::Combo, "", 270, 640, 1695, 315},
    {"InInvest", ControlKind::Combo, "", 270, 1485, 1700, 315},
    {"InIncrRate", ControlKind::Combo, "", 270, 2340, 1700, 315},
    {"InRate", ControlKind::Combo, "", 270, 3195, 1700, 315},
    {"inInflatRate", ControlKind::Combo, "", 270, 4050, 1700, 315},
    {"InTerm", ControlKind::Combo, "", 270, 4890, 1700, 315},
    {"YearSavings", ControlKind::Button, "&Year", 150, 5850, 960, 375},
    {"GrowthOdds", ControlKind::Button, "&Odds...", 1170, 5850, 960, 375},
};

// Returns `count` line feeds, so CR(4) after a text leaves three blank lines.
QString CR(int count) { return QString(count, QLatin1Char('\n')); }

} // namespace

// Any mode other than Comparisons, None included, opens the year table. The choice is copied into
// mode_, so a later change of the shared mode does not turn an open window into the other kind.
GrowthCalculator::GrowthCalculator(Host& host, QWidget* parent)
    : CalculatorScreen(host, Layout, parent), mode_(host.state().GrowthMode == GrowthMode::Comparisons ? GrowthMode::Comparisons : GrowthMode::YearTable)
{
    AppState& shared = state();
    // Results of an earlier window are dropped here; comparisonRows() counts the shared list, so
    // leftover plans would use up rows of the new comparison.
    shared.Growth = {};
    shared.GrowthComparisons.clear();
    setWindowTitle(mode_ == GrowthMode::Comparisons ? QStringLiteral("Investment Growth Comparisons")
                              : QStringLiteral("Investment Growth Calculations"));

    controls_ = Controls(this, Table);
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"}) {
        auto* label = controls_.get<QLabel>(name);
        label->setText(TwoLineLabel(label->text()));
    }
    // The tables without data give the grid its columns before the first calculation: four widths
    // for the year table, eight for the comparisons.
    if (mode_ == GrowthMode::YearTable)
        setupGrid(GrowthYearsTable({}), 26, {300, 1400, 1400, 1510});
    else
        setupGrid(GrowthComparisonsTable({}), 25, {-80, 430, 400, 215, 225, 225, 500, 660});

    // This copy serves the default texts below; the lambdas read the symbol from the state
    // instead, so they follow a later change.
    const std::string currency = shared.CurrencySymbol;
    const auto money13 = [this](Currency value) { return MoneyText(state().CurrencySymbol, value, "####,,###.00", 13); };
    const auto lumpEdited = [this](Currency value) { return MoneyText(state().CurrencySymbol, value, "###,,###.00", 13); };
    const auto rate = [](Currency value) { return RateText(value); };
    const auto years = [](Currency value) { return YearsText(value); };

    // The first argument is the entry's number, and it does not follow the order on the screen:
    // the increase box is third from the top but has number 6, while the rate is 3, the years 4
    // and inflation 5. inputs() and yearClicked() rely on these numbers.
    const EntryRule lump = EntryRule::make(1, EntryFilter::Decimal, lumpEdited);
    const EntryRule annual = EntryRule::make(2, EntryFilter::Decimal, money13);
    const EntryRule increase = EntryRule::make(6, EntryFilter::Decimal, rate, true);
    const EntryRule growth = EntryRule::make(3, EntryFilter::Decimal, rate);
    const EntryRule inflation = EntryRule::make(5, EntryFilter::Decimal, rate, true);
    EntryRule term = EntryRule::make(4, EntryFilter::Digits, years);
    // Terms stop at 50 years; limitText is the same bound as text and has to change with it.
    term.limit = 50;
    term.limitMessage = Message::FiftyYearsLimit;
    term.limitText = QStringLiteral("50");

    QWidget* lumpBox = controls_.widget("InLumpInv");
    QWidget* annualBox = controls_.widget("InInvest");
    QWidget* increaseBox = controls_.widget("InIncrRate");
    QWidget* rateBox = controls_.widget("InRate");
    QWidget* inflationBox = controls_.widget("inInflatRate");
    QWidget* termBox = controls_.widget("InTerm");

    // Each call sets the value and the text of a box together, so Calculate works with nothing
    // typed. The starting plan is the first example of the help text: no lump sum, 1,000 a year,
    // no increase, 20 % growth, no inflation, 25 years.
    showDefault(lumpBox, 1, Currency(), MoneyText(currency, Currency(), "###,,###.00", 16));
    showDefault(annualBox, 2, Currency::fromWhole(1000), MoneyText(currency, Currency::fromWhole(1000), "###,,###.00", 13));
    showDefault(increaseBox, 6, Currency(), RateText(Currency()));
    showDefault(rateBox, 3, Currency::fromWhole(20), RateText(Currency::fromWhole(20)));
    showDefault(inflationBox, 5, Currency(), RateText(Currency()));
    showDefault(termBox, 4, Currency::fromWhole(25), YearsText(Currency::fromWhole(25)));

    // Added from the top of the screen down, unlike the entry numbers. The lists are ready choices
    // for the combo boxes; other numbers can be typed.
    addEntry(lumpBox, lump, {"10000", "15000", "20000", "25000", "30000", "35000"});
    addEntry(annualBox, annual, {"1000", "1500", "2000", "2500", "3000", "3500"});
    addEntry(increaseBox, increase, {"3", "4", "5", "6", "7"});
    addEntry(rateBox, growth, {"10", "12.5", "15", "17.5", "20"});
    addEntry(inflationBox, inflation, {"3", "4", "5", "6", "7"});
    addEntry(termBox, term, {"5", "10", "15", "20", "25", "30"});

    connect(controls_.get<QPushButton>("YearSavings"), &QPushButton::clicked, this, &GrowthCalculator::yearClicked);
    // The odds are of one plan's years: the comparisons table has no year chart to carry them.
    controls_.widget("GrowthOdds")->setVisible(mode_ == GrowthMode::YearTable);
    connect(controls_.get<QPushButton>("GrowthOdds"), &QPushButton::clicked, this, &GrowthCalculator::oddsClicked);
    setGraphFactory([](Host& host, QWidget* planner, const ChartDescription& chart) -> QWidget* {
        return new PlannerGraphWindow(host, planner, chart);
    });
    // Only the comparisons window gets this menu entry. It starts switched off, because comparing
    // needs two calculated plans; calculate() updates it after each calculation.
    if (mode_ == GrowthMode::Comparisons) {
        compareEntry_ = addMenuEntry(QStringLiteral("ComparePrevious"), ComparePreviousText(),
                                     [this] { comparePreviousClicked(); });
        ShowComparisonEntry(compareEntry_, false);
    }
}

int GrowthCalculator::comparisonRows() const
{
    // Counts the plans in the shared state. The year table adds none, so for it the count stays at
    // zero.
    return static_cast<int>(state().GrowthComparisons.size());
}

GrowthInputs GrowthCalculator::inputs() const
{
    // Gathers the stored entry values, not the texts in the boxes; the numbers must match the
    // rules made in the constructor.
    GrowthInputs in;
    in.LumpSum = entryValue(1);
    in.Annual = entryValue(2);
    in.Rate = entryValue(3);
    in.Years = entryValue(4);
    in.Inflation = entryValue(5);
    in.Increase = entryValue(6);
    return in;
}

void GrowthCalculator::calculate()
{
    // Checked before anything is changed, so a full list keeps its rows, its history and its
    // stored plan.
    if (comparisonRows() >= MaxComparisonRows) {
        ShowMessage(host(), Message::TwentyTwoEntriesLimit);
        // The table stays as it was, and so do its printout and graph.
        setChart(comparisonsChart());
        return;
    }
    const GrowthInputs in = inputs();
    // True for each calculation of the year table, but for the comparisons only before their first
    // row, so later plans do not wipe the rows above them.
    if (comparisonRows() == 0) {
        if (mode_ == GrowthMode::YearTable) {
            // A years value far past the limit is refused below; the grid never grows past it.
            const double years = std::clamp(in.Years.toDouble(), 0.0, 51.0);
            // At least 26 rows, or four more than the years: 10 years give 26, 25 years give 29,
            // and anything past the limit is held at 51 and gives 55.
            results().setGridRows(std::max(26, static_cast<int>(years) + 4));
        }
        results().clearData();
    }
    // If this throws, nothing below runs: the stored plan, history_ and the comparison list keep
    // their earlier contents, though a grid cleared above stays empty.
    const GrowthResult result = CalculateGrowth(in);
    // Inputs and result are stored as a pair; the year printout and oddsClicked() read them from
    // here.
    state().Growth = {in, result};
    // Recorded before hasTwo() is asked, so the second calculation already switches the compare
    // entry on.
    history_.calculated(in);
    if (compareEntry_)
        ShowComparisonEntry(compareEntry_, history_.hasTwo());

    if (mode_ == GrowthMode::YearTable)
        showYears(in, result);
    else
        addComparison(in, result);
}

void GrowthCalculator::showYears(const GrowthInputs& in, const GrowthResult& result)
{
    // One table serves both grid and chart. The chart is made from it first, because showResults
    // below takes the pointer over.
    auto table = std::make_shared<const ResultTable>(GrowthYearsTable(result));
    // The years are rounded to the nearest whole number, not cut off, so a value a hair under 25
    // still counts as 25.
    ChartDescription chart = YearValuesChart(*table, "value", "Investment value at end of each Year",
                                             static_cast<int>(std::nearbyint(in.Years.toDouble())));
    // The lambda holds `in` by reference and is valid only while this call lasts.
    chart.printLines = PrintedLines([&](Report& report) { PrintGrowthInputs(report, in, state().CurrencySymbol); });
    showResults(std::move(table), std::move(chart));
}

// Rebuilt wholly from the stored plans, without looking at the grid or the boxes. That lets
// calculate() restore the chart when the list is full and no new plan was added.
ChartDescription GrowthCalculator::comparisonsChart() const
{
    const std::vector<GrowthCalculation>& plans = state().GrowthComparisons;
    std::vector<std::string> labels;
    // Labels count from 1, in the order the plans were added, so "Row 3" is the third plan in the
    // list.
    for (std::size_t row = 1; row <= plans.size(); ++row)
        labels.push_back("Row " + NumberToText(static_cast<double>(row)));
    ChartDescription chart = ComparisonChart(GrowthComparisonsTable(plans), "value", std::move(labels),
                                             "Savings Comparisons", "Value " + state().CurrencySymbol, true);
    chart.printLines = PrintedLines(PrintGrowthComparisonsTitle);
    return chart;
}

void GrowthCalculator::addComparison(const GrowthInputs& in, const GrowthResult& result)
{
    AppState& shared = state();
    // Must come before the next line: comparisonRows() then includes this plan and gives its row
    // number, 1 for the first.
    shared.GrowthComparisons.push_back({in, result});
    pages_.add(comparisonRows(), ComparisonPrintLines(in, result, shared.CurrencySymbol));
    // Table and chart are made anew from the full list each time, so the earlier rows are shown
    // again along with the new one.
    showResults(std::make_shared<const ResultTable>(GrowthComparisonsTable(shared.GrowthComparisons)), comparisonsChart());
}

Report GrowthCalculator::printout(const std::string& header)
{
    const AppState& shared = state();
    // The year table prints the last stored calculation, even if the boxes have been edited since.
    if (mode_ == GrowthMode::YearTable)
        return PrintGrowthTable(header, shared.Growth.inputs, shared.Growth.result, shared.CurrencySymbol,
                                shared.PrintingFont);
    // Prints from pages_ and not from the shared list, since the two differ after a printout: with
    // five rows printed and two more calculated, the grid shows seven and this prints rows 6 and
    // 7.
    return PrintGrowthComparisons(header, pages_, shared.PrintingFont);
}

// Drops only the lines waiting for the printer; the plans, the grid and the chart stay. The year
// table has nothing to drop, as it prints from the stored calculation.
void GrowthCalculator::printed()
{
    // A later printout holds only the rows calculated after this one; a preview closed unprinted keeps them.
    if (mode_ == GrowthMode::Comparisons)
        pages_ = {};
}

void GrowthCalculator::eraseTables()
{
    // Rows not yet printed go together with the plans they describe, or a later printout would
    // list plans that no longer exist.
    pages_ = {};
    AppState& shared = state();
    shared.Growth = {};
    shared.GrowthComparisons.clear();
    // With the mode at None, a window opened without a new choice becomes the year table. mode_ of
    // this window is left as it is.
    shared.GrowthMode = GrowthMode::None;
}

void GrowthCalculator::yearClicked()
{
    // Takes in a number still being typed before the dialog opens, so that it cannot be read later
    // over the amount the dialog supplies.
    entries().commit();
    auto* lineEdit = entries().lineEdit(controls_.widget("InInvest"));
    // The dialog reports its amount through this callback, which stores it as entry 2 and shows it
    // in the annual amount box.
    YearlyAmountWindow window(host(), [this, lineEdit](double amount) {
        setEntryValue(2, Currency::fromDouble(amount));
        // The text is made from the stored entry, not from the raw double, so the box shows the
        // amount as Currency holds it.
        lineEdit->setText(MoneyText(state().CurrencySymbol, entryValue(2), "####,,###.00", 13));
    });
    host().dialogs().run(window);
    // Done even if the dialog supplied no amount, so the results have to be calculated again after
    // each visit.
    clearResults();
    // The box now holds formatted text whose value is already stored; clearing the flag keeps that
    // text from being read back as if typed.
    entries().edited = false;
}

void GrowthCalculator::oddsClicked()
{
    // Calculates afresh, so the odds belong to the boxes as they stand now. If the plan is refused
    // there are no results, and no odds window opens.
    calculateClicked();
    if (!hasResults())
        return;
    OddsRequest plan;
    plan.plan = OddsPlan::Growth;
    // Taken from the stored calculation, so that these inputs and the target below come from the
    // same plan.
    plan.growth = state().Growth.inputs;
    // The fixed rate's own final value is where the odds start.
    if (!state().Growth.result.rows.empty())
        plan.target = Currency::fromDouble(state().Growth.result.rows.back().value);
    OpenOddsWindow(host(), *this, plan);
}

void GrowthCalculator::comparePreviousClicked()
{
    // Guards the two dereferences below, which need both a previous and a current plan.
    if (!history_.hasTwo())
        return;
    const GrowthInputs& previous = *history_.previous();
    const GrowthInputs& current = *history_.current();
    // Declared outside the try block because it is used after it; a CalcError shows its message
    // and leaves without opening the comparison.
    PlanComparison comparison;
    try {
        comparison = CompareGrowth(previous, current);
    } catch (const CalcError& error) {
        ShowMessage(host(), error.message);
        return;
    }
    // As the growth tool, a plan of no years has nothing to show.
    if (comparison.rows.empty()) {
        ShowMessage(host(), Message::NoDataToPrintCalculate);
        return;
    }
    // The plan lines go in the order given to CompareGrowth, previous first; swapping one pair
    // alone would put the descriptions on the wrong plans.
    ShowPlanComparison(host(), comparison, "Comparing two investment plans", GrowthPlanLine(previous), GrowthPlanLine(current),
                       false);
}

QString GrowthCalculator::helpText() const
{
    const QString currency = QString::fromStdString(state().CurrencySymbol);
    QString text;
    text += "Click yellow box to change, start typing in numbers, deletes previous ones. For results click Calculate."
            " Press F1 key for more detailed information." + CR(3);
    // The six figures of each example stand in the order of the boxes on the screen: lump sum,
    // annual amount, increase, growth rate, inflation, years. A box moved or added means changing
    // every example.
    text += "      0" + CR(4) + "1,000.00" + CR(4) + "       0%" + CR(5) + "      20%" + CR(4) + "       0%" + CR(5) +
            "       25" + CR(3);
    text += "Shows the future value of " + currency +
            "1,000.00 invested each year for 25 years at a 20% Interest/Growth Rate compounded annually." + CR(5);
    text += "1,000.00" + CR(4) + "       0" + CR(4) + "       0%" + CR(5) + "      20%" + CR(4) + "       0%" + CR(5) +
            "       25" + CR(3);
    text += "Shows the future value of a lump sum of " + currency +
            "1,000.00 invested for 25 years at a 20% Interest/Growth Rate compounded annually." + CR(5);
    text += "      0" + CR(4) + "1,000.00" + CR(4) + "       5%" + CR(5) + "      20%" + CR(4) + "       0%" + CR(5) +
            "        25" + CR(3);
    text += "Shows the future value of " + currency +
            "1,000.00 invested the first year and increased by a 5% annual Rate in each year, for 25 years at 20% "
            "Interest/Growth Rate compounded annually." + CR(5);
    text += "30,000.00" + CR(4) + "       0" + CR(4) + "       0%" + CR(5) + "       0%" + CR(4) + "       5%" + CR(5) +
            "        25" + CR(3);
    text += "Shows the future value of " + currency +
            "30,000.00 at a 5% annnual inflation Rate for 25 years. What its purchasing power would be in the future." +
            CR(4);
    // The same figures as the example before, except that inflation is entered with a minus.
    text += "30,000.00" + CR(4) + "       0" + CR(5) + "       0%" + CR(5) + "       0%" + CR(4) + "       -5%" + CR(5) +
            "        25" + CR(3);
    text += "Shows what the future value of " + currency +
            "30,000.00 at 5% annual inflation Rate for 25 years would have to be worth to have the same purchasing "
            "power as today. Minus used only in this calculation." + CR(3);
    // Describes what yearClicked() does: the amount worked out there ends up in the annual amount
    // box.
    text += "For Investments made on a more frequent basis than each year click Year button and enter Amount of each "
            "Investment, Annual Interest/Growth Rate and then select option whether Investments are made monthly, "
            "quarterly or semi-annually. Insert this Amount as your Annual Amount Invested each Year." + CR(2);
    // These paragraphs are about carrying one plan on in several steps, so only the year table
    // shows them; the comparisons get blank lines in their place.
    if (mode_ == GrowthMode::YearTable) {
        text += "As the program is very flexible you can tailor it to meet any situation such as varying the amounts "
                "invested or interest/growth Rates each year." + CR(2);
        text += "For more complex calculations use several steps. For instance if you plan on investing " + currency +
                "1,000.00 each year for 5 years and then adding a lump sum of " + currency +
                "10,000.00 the sixth year for a total period of 25 years." + CR(2);
        // The steps add up to the 25 years named above: 5 years of yearly amounts, then the sum
        // carried on for 20.
        text += "First find Total Current Value for 5 years, add this to the " + currency +
                "10,000.00, enter this figure in ' Amount of Lump Sum Invested at Start' and calculate for the "
                "remaining 20 years." + CR(2);
        text += "Another situation may be investing varying amounts each year over 25 years. Enter as a lump sum each "
                "year and calculate for the remaining years (25, 24, ...1)." + CR(3);
    } else {
        text += CR(15);
    }
    text += CR(10) + QString(50, QLatin1Char(' ')) + "End";
    return text;
}

} // namespace kestrova
