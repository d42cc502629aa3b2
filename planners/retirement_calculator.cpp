// SPDX-License-Identifier: GPL-3.0-or-later
#include "planners/retirement_calculator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/number_format.h"
#include "charts/planner_graph_window.h"
#include "planners/odds_window.h"
#include "shell/app_state.h"
#include "shell/host.h"
#include "shell/results_model.h"

namespace kestrova {

namespace {

// Runs the retirement income screen: four entries and a choice between withdrawing a percentage
// and a fixed amount. Entries go by number, 1 capital, 2 rate, 3 withdrawal and 4 years, in the
// constructor, setUpChoice() and inputs() alike. calculate() turns them into a result table and a
// chart and saves inputs and result in state().Retirement, which printing and the odds request
// read instead of the boxes. choose() drops the results and refills the entries when the choice
// changes.
const CalculatorLayout Layout = {
    "RetireCalc", "Retirement Income Calculation",
    "RGrid", 2520, 0, 6945, 6360,
    "RTextBox", 2520, 0, 6945, 6360,
    {
        {"RExit", ControlKind::Button, "E&xit to Menu", 225, 6390, 1545, 375},
        {"RPrinter", ControlKind::Button, "To &Printer", 2250, 6390, 1455, 375},
        {"RGraphs", ControlKind::Button, "&Show Graph", 4140, 6390, 1500, 375},
        {"RHelp", ControlKind::Button, "Quick &Help", 6075, 6390, 1455, 375},
        {"RCalc", ControlKind::Button, "&Calculate", 7875, 6390, 1455, 375},
    },
};

// Each box sits in the lower part of its label; the options sit on the choices panel.
const ControlDef Table[] = {
    {"Label1", ControlKind::Label, " Current Value of your                   Investment on Retirement", 90, 90, 2355, 870, nullptr, Shade::Cyan, 8},
    {"Label2", ControlKind::Label, " Annual Interest/Growth                Rate(%).", 90, 1125, 2355, 870, nullptr, Shade::Cyan, 8},
    {"Label4", ControlKind::Label, "", 90, 2160, 2355, 870, nullptr, Shade::Cyan, 8},
    {"Label3", ControlKind::Label, " Time in Years.", 90, 3195, 2355, 870, nullptr, Shade::Cyan, 8},
    {"Label5", ControlKind::Label, " Withdrawal choices:", 90, 4230, 2355, 1410, nullptr, Shade::Cyan, 8},
    {"InInvest", ControlKind::Combo, "", 400, 600, 1700, 315},
    {"InRate", ControlKind::Combo, "", 400, 1620, 1700, 315},
    {"InRateDrawn", ControlKind::Combo, "", 400, 2655, 1700, 315},
    {"InTerm", ControlKind::Combo, "", 400, 3690, 1700, 315},
    {"Option1", ControlKind::Option, "Percentage", 270, 4545, 1725, 330, nullptr, Shade::Cyan},
    {"Option2", ControlKind::Option, "Fixed Amount", 270, 5040, 1725, 375, nullptr, Shade::Cyan},
    {"Label6", ControlKind::Panel, "", 0, 6345, 9510, 480, nullptr, Shade::Grey},
    {"RetireOdds", ControlKind::Button, "&Odds...", 400, 5760, 1700, 375},
};

const QStringList RateList = {"10", "12.5", "15", "17.5", "20"};

QString CR(int count) { return QString(count, QLatin1Char('\n')); }

// Replaces the drop-down list but keeps what the box shows. clear() empties the text and adding
// items to an empty combo selects the first one, so the index is reset to -1 and the saved text is
// put back last.
void SetList(QComboBox* combo, const QStringList& list)
{
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(list);
    combo->setCurrentIndex(-1);
    combo->setEditText(text);
}

} // namespace

RetirementCalculator::RetirementCalculator(Host& host, QWidget* parent) : CalculatorScreen(host, Layout, parent)
{
    state().Retirement = {};

    controls_ = Controls(this, Table);
    // Label4 is left out because setUpChoice() gives it a text that depends on the choice.
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        auto* label = controls_.get<QLabel>(name);
        label->setText(TwoLineLabel(label->text()));
    }
    // The grey strip lies behind the buttons.
    controls_.widget("Label6")->lower();
    setupGrid(RetirementTable({}), 26, {325, 1350, 1350, 1350});

    const auto money = [this](Currency value) { return MoneyText(state().CurrencySymbol, value, "####,,###.00", 13); };
    const auto rate = [](Currency value) { return RateText(value); };
    const auto years = [](Currency value) { return YearsText(value); };
    EntryRule term = EntryRule::make(4, EntryFilter::Digits, years);
    term.limit = 50;
    term.limitMessage = Message::FiftyYearsLimit;
    term.limitText = QStringLiteral("50");

    QWidget* capitalBox = controls_.widget("InInvest");
    QWidget* rateBox = controls_.widget("InRate");
    showDefault(capitalBox, 1, Currency::fromWhole(500000), money(Currency::fromWhole(500000)));
    showDefault(rateBox, 2, Currency::fromWhole(10), rate(Currency::fromWhole(10)));
    addEntry(capitalBox, EntryRule::make(1, EntryFilter::Decimal, money),
             {"500000", "600000", "700000", "800000", "900000", "1000000"});
    addEntry(rateBox, EntryRule::make(2, EntryFilter::Decimal, rate), {"10", "12.5 ", "15", "17.5 ", "20"});
    // The formatter asks withdrawalText() each time, so the same box is written as a rate or as
    // money according to the choice in force.
    addEntry(controls_.widget("InRateDrawn"),
             EntryRule::make(3, EntryFilter::Decimal, [this](Currency value) { return withdrawalText(value); }));
    addEntry(controls_.widget("InTerm"), term);
    // Once the capital box has been read back, capitalGiven_ stops setUpChoice() from replacing
    // the amount with a default.
    entries().afterReadBack = [this, capitalBox](QWidget* control) {
        if (control == capitalBox)
            capitalGiven_ = true;
    };

    auto* percentage = controls_.get<QRadioButton>("Option1");
    auto* fixed = controls_.get<QRadioButton>("Option2");
    connect(percentage, &QRadioButton::clicked, this, [this] { choose(Withdrawal::Percentage); });
    connect(fixed, &QRadioButton::clicked, this, [this] { choose(Withdrawal::FixedAmount); });
    // setChecked() does not emit clicked, so choose() does not run here and setUpChoice() is
    // called directly.
    percentage->setChecked(true);
    setUpChoice();
    connect(controls_.get<QPushButton>("RetireOdds"), &QPushButton::clicked, this, &RetirementCalculator::oddsClicked);

    setGraphFactory([](Host& host, QWidget* planner, const ChartDescription& chart) -> QWidget* {
        return new PlannerGraphWindow(host, planner, chart);
    });
}

// Recalculates first so that the odds start from the entries now on screen; without results no
// window opens. The inputs then come from the record that calculate() saved.
void RetirementCalculator::oddsClicked()
{
    calculateClicked();
    if (!hasResults())
        return;
    OddsRequest plan;
    plan.plan = OddsPlan::Retirement;
    // A copy, so the thirty years set below do not reach the saved inputs.
    plan.retirement = state().Retirement.inputs;
    // "Fixed Amount" has no term on the screen: the years it must last start at thirty.
    if (choice_ == Withdrawal::FixedAmount)
        plan.retirement.Years = Currency::fromWhole(30);
    OpenOddsWindow(host(), *this, plan);
}

QString RetirementCalculator::withdrawalText(Currency value) const
{
    if (choice_ == Withdrawal::Percentage)
        return RateText(value);
    return MoneyText(state().CurrencySymbol, value, "####,,###.00", 13);
}

// choice_ must change first, because helpText(), withdrawalText() and setUpChoice() read it. The
// old results are cleared since they belong to the former choice. Checking the button here emits
// no clicked signal, so the method does not call itself again.
void RetirementCalculator::choose(Withdrawal choice)
{
    choice_ = choice;
    controls_.get<QRadioButton>(choice == Withdrawal::Percentage ? "Option1" : "Option2")->setChecked(true);
    if (helpShown())
        helpPanel()->setPlainText(helpText());
    clearResults();
    setUpChoice();
}

// Fits the withdrawal and term entries to the current choice. An entry's number and the text in
// its box are set by separate calls and must be changed together, since inputs() reads the number
// while the user sees the text.
void RetirementCalculator::setUpChoice()
{
    AppState& shared = state();
    const bool percentage = choice_ == Withdrawal::Percentage;
    const RetirementInputs defaults = RetirementDefaults(choice_, inputs());
    auto* withdrawal = controls_.get<QComboBox>("InRateDrawn");
    auto* term = controls_.get<QComboBox>("InTerm");
    controls_.widget("Label3")->setVisible(percentage);
    term->setVisible(percentage);
    controls_.get<QLabel>("Label4")->setText(
        TwoLineLabel(percentage ? QStringLiteral(" Annual Income Withdrawn as a   (%) of Current Value.")
                                : QStringLiteral(" Monthly Amount of Cash               Withdrawn.")));
    if (percentage) {
        setEntryValue(3, defaults.Withdrawn);
        setEntryValue(4, defaults.Years);
        withdrawal->setEditText(withdrawalText(defaults.Withdrawn));
        // SetList() keeps the text just written, so the default stays visible although the list is
        // replaced.
        SetList(withdrawal, RateList);
        term->setEditText(YearsText(defaults.Years));
        SetList(term, {"10", "15", "20", "25", "30"});
    } else {
        // An amount the user entered is kept; an untouched capital box takes the default for this
        // choice. The percentage branch leaves the capital alone.
        if (!capitalGiven_) {
            setEntryValue(1, defaults.Capital);
            entries().lineEdit(controls_.widget("InInvest"))
                ->setText(MoneyText(shared.CurrencySymbol, defaults.Capital, "####,,###.00", 13));
        }
        setEntryValue(3, defaults.Withdrawn);
        withdrawal->setEditText(withdrawalText(defaults.Withdrawn));
        SetList(withdrawal, {"1000", "2000", "3000", "4000"});
        term->clear();
        term->setEditText(QString());
    }
    // The texts written above are the program's own and must not count as edits by the user.
    entries().edited = false;
}

// The order must match the members of RetirementInputs: choice, capital, rate, withdrawal, years.
RetirementInputs RetirementCalculator::inputs() const
{
    return {choice_, entryValue(1), entryValue(2), entryValue(3), entryValue(4)};
}

void RetirementCalculator::calculate()
{
    const RetirementInputs in = inputs();
    const RetirementResult result = CalculateRetirement(in);
    const int years = result.years();
    // Saved together so that printout() and oddsClicked() work from the same inputs the table was
    // made from.
    state().Retirement = {in, result};
    // Allows four rows beyond the years, with 26 as the minimum: 20 years stay at 26, 25 years
    // take 29.
    results().setGridRows(years + 4 <= 26 ? 26 : years + 4);
    auto table = std::make_shared<const ResultTable>(RetirementTable(result));
    // The percentage plan charts each year's end value; the fixed amount charts start values and
    // passes the capital along for the opening one. The table is read here, so it can be moved
    // into showResults() only afterwards.
    ChartDescription chart = in.Choice == Withdrawal::Percentage
                                 ? YearValuesChart(*table, "value", "Retirement value at end of each Year", years)
                                 : StartValuesChart(*table, "value", in.Capital.toDouble(),
                                                    "Retirement value at start of each Year", years);
    chart.printLines = PrintedLines([&](Report& report) { PrintRetirementInputs(report, in, state().CurrencySymbol); });
    showResults(std::move(table), std::move(chart));
    yearsComputed_ = QString::number(years);
}

// Uses the saved record and not the boxes, so entries edited since the last calculation do not mix
// with its results.
Report RetirementCalculator::printout(const std::string& header)
{
    const AppState& shared = state();
    return PrintRetirement(header, shared.Retirement.inputs, shared.Retirement.result, shared.CurrencySymbol,
                           shared.PrintingFont);
}

void RetirementCalculator::eraseTables()
{
    state().Retirement = {};
}

// The text depends on choice_, so choose() fetches it again while the panel is open.
QString RetirementCalculator::helpText() const
{
    const QString currency = QString::fromStdString(state().CurrencySymbol);
    QString text;
    if (choice_ == Withdrawal::Percentage) {
        text += " Using Percentage Option. Click yellow box to change, start typing in numbers, deletes previous ones. "
                "For results click Calculate.  Press F1 key for detailed information." + CR(2);
        text += "100,000.00" + CR(5) + "         20%" + CR(6) + "        15%" + CR(5) + "          25" + CR(3);
        // The 5% follows from the numbers: 100,000 grows by 20,000 and loses 15,000, leaving
        // 105,000. The next withdrawal is 15% of that, 15,750, and the second year ends at
        // 110,250.
        text += "Shows " + currency +
                "100,000.00 lump sum invested on retirement at 20% Interest/Growth rate compounded annually for 25 years "
                "and taking out 15% at the end of each year from the Current Value at the start of each Year. Notice "
                "that both the Annual Income and the Current Value each increase by 5% annually." + CR(1);
        text += "Annual Income Withdrawn is defined as being made up of Annual Interest/Growth and the sale of some "
                "investments if neccessary to give the Income you require." + CR(1);
    } else {
        text += " Using Fixed Amount Option. Click yellow box to change, start typing in numbers, deletes previous ones. "
                "For results click Calculate.  Press F1 key for detailed information." + CR(2);
        // In this example 1,000 a month takes 12,000 a year while 10% of 100,000 is 10,000, so the
        // capital shrinks from the first year.
        text += " 100,000.00" + CR(5) + "        10%" + CR(5) + "   1,000.00" + CR(3);
        text += "Shows taking out a fixed amount monthly. If you are taking out more cash annually than is being "
                "generated by the Interest/Growth rate, shows number of years before Capital is gone." + CR(3);
        text += "If the Annual Income is less than the Interest/Growth rate then the calculation ends at 50 years. Table "
                "shows annual totals based on monthly calculation of Annual Income, Interest/Growth and Current Value." +
                CR(2);
        text += "Annual Amount of Cash Withdrawn is defined as being made up of Annual Interest/Growth and the sale of "
                "some of your investments if neccessary to give the Income you require." + CR(2);
        text += "See 'How to use the Program' for more complex retirement planning." + CR(1);
    }
    text += CR(3) + QString(70, QLatin1Char(' ')) + "End";
    return text;
}

} // namespace kestrova
