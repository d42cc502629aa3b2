// SPDX-License-Identifier: GPL-3.0-or-later
#include "loans/loan_screen.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/amortisation_printout.h"
#include "core/number_format.h"
#include "core/plan_comparison.h"
#include "core/plan_printouts.h"
#include "core/schedule_table.h"
#include "loans/date_input_window.h"
#include "loans/day_count_window.h"
#include "loans/extra_payments_editor.h"
#include "loans/lender_match_window.h"
#include "loans/rate_changes_window.h"
#include "charts/planner_graph_window.h"
#include "shell/app_state.h"
#include "shell/dates.h"
#include "shell/dialogs.h"
#include "shell/file_chooser.h"
#include "shell/figure_fit.h"
#include "shell/file_io.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/message_window.h"
#include "shell/report_window.h"
#include "shell/results_model.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

const CalculatorLayout Layout = {
    "MortgageCalc", "Mortgage Tables",
    "MGrid", 1935, 720, 7530, 5595,
    "MTextBox", 1935, 720, 7530, 5595,
    {
        {"MExit", ControlKind::Button, "E&xit to Menu", 90, 6390, 1440, 375},
        {"MPrinter", ControlKind::Button, " To &Printer", 1620, 6390, 1350, 375},
        {"MGraphs", ControlKind::Button, "&Show Graph", 3060, 6390, 1440, 375},
        {"MHelp", ControlKind::Button, "Quick &Help", 4635, 6390, 1440, 375},
        {"MCalc", ControlKind::Button, "&Calculate", 8100, 6390, 1320, 375},
    },
};

// Caption of the summary strip, its value label and the value's left and width (twips).
struct SummaryItem {
    const char* caption;
    const char* mortgage;
    const char* loan;
    const char* value;
    int left, width;
};
const SummaryItem Summary[] = {
    {"Label15", " Days in     year.", nullptr, "InDays", 45, 645},
    {"Label14", " Interest rate         factor.", nullptr, "PeriodicR", 765, 1140},
    {"Label9", " No. of payments        each year.", nullptr, "NumPmtsYear", 2070, 1260},
    {"Label11", " No. of years to           final payment.", " No. months to final     payment.", "EndMortYear", 3555, 1260},
    {"Label4", "  Principal+Interest          payment.", nullptr, "InMonthPI", 5040, 1410},
    {"Label8", " Total paid over life    of mortgage.", " Total paid over life     of the loan.", "AllPayments", 6615, 1350},
    {"Label5", " Total interest            savings.", nullptr, "TotSavd", 8055, 1320},
};

struct InputCaption {
    const char* name;
    const char* mortgage;
    const char* loan;
    int top;
};
const InputCaption Inputs[] = {
    {"Label1", " Principal amount of             mortgage.", " Principal amount of the       loan.", 720},
    {"Label2", " Annual interest rate %", " Annual interest rate %.", 1530},
    {"Label3", " Amortization period in          years.", " Payback period of the         loan in months.", 2340},
    {"Label6", " Interest compounding         periods per year.", nullptr, 3150},
    {"Label10", " Frequency and type of        each payment.", nullptr, 3960},
};

const ControlDef Table[] = {
    {"ButtonStrip", ControlKind::Panel, "", 0, 6345, 9510, 480, nullptr, Shade::Grey},
    {"InPrincipal", ControlKind::Entry, "", 135, 1170, 1680, 315},
    {"InRate", ControlKind::Combo, "", 135, 1980, 1680, 315},
    {"InTerm", ControlKind::Combo, "", 135, 2790, 1680, 315},
    {"Comperiod", ControlKind::Combo, "", 135, 3600, 1680, 315},
    {"FreqPmt", ControlKind::Combo, "", 135, 4410, 1680, 315},
    {"MDateNumber", ControlKind::Button, "&View Payment dates", 135, 4755, 1665, 240},
    {"MAddPrePay", ControlKind::Button, "&Additional Payments", 135, 5010, 1665, 240},
    {"MRateChange", ControlKind::Button, "&Rate Changes", 135, 5265, 1665, 240},
    {"MShowIRF", ControlKind::Button, "Days in year", 135, 5520, 1665, 240},
    {"Label12", ControlKind::Label, " Show Payments.", 135, 5760, 1665, 255, nullptr, Shade::Cyan, 8},
    {"Option1", ControlKind::Option, " All ", 90, 6030, 690, 285},
    {"Option2", ControlKind::Option, " Annual ", 810, 6030, 990, 285},
    {"MLoadFile", ControlKind::Button, "&Open", 6210, 6390, 855, 375},
    {"MSaveFile", ControlKind::Button, "Sav&e", 7155, 6390, 855, 375},
};

constexpr double LabelPoints = 8;

QString Lines(std::initializer_list<const char*> lines)
{
    QString out;
    for (const char* line : lines)
        out += QString::fromUtf8(line) + QLatin1Char('\n');
    return out;
}

QString Empty(int count) { return QString(count, QLatin1Char('\n')); }

QString DatePattern() { return ShortDatePattern(); }

// The chooser's type of a data file by its name, whichever table kind it holds.
ChooserFileType LoanFileType(const QString& name)
{
    return name.endsWith(QStringLiteral(".uld"), Qt::CaseInsensitive) ? ChooserFileType::Loan : ChooserFileType::Mortgage;
}

// A schedule's plan, without how the screen shows it (rows, dates), which changes no figure.
LoanInputs PlanOf(LoanInputs inputs)
{
    inputs.PaymentView = ScheduleView::Annual;
    inputs.ShowDates = false;
    inputs.FirstPaymentDate.reset();
    return inputs;
}

// Hands the events of the screen's own boxes to the screen's rules.
class EventRules : public QObject {
public:
    using Rule = std::function<bool(QObject*, QEvent*)>;
    EventRules(QObject* parent, Rule rule) : QObject(parent), rule_(std::move(rule)) {}
    bool eventFilter(QObject* watched, QEvent* event) override { return rule_(watched, event); }

private:
    Rule rule_;
};

} // namespace

LoanScreen::LoanScreen(Host& host, QWidget* parent)
    : CalculatorScreen(host, Layout, parent), loanCaptions_(host.state().TableMode == TableMode::PersonalLoan)
{
    AppState& appState = state();
    appState.TableMode = loanCaptions_ ? TableMode::PersonalLoan : TableMode::Mortgage;
    // What the screen keeps between visits: the first payment date and the editor's row count.
    const auto firstDate = appState.Loan.FirstPaymentDate;
    appState.Loan = loanCaptions_ ? DefaultLoanInputs() : LoanInputs{};
    appState.Loan.FirstPaymentDate = firstDate;
    appState.ExtraPaymentYears.fill(Currency());
    appState.Amort = AmortSchedule{};

    // The captions are built first so that the boxes and values lie on top of them.
    std::vector<ControlDef> captions;
    for (const SummaryItem& item : Summary)
        captions.push_back({item.caption, ControlKind::Label, item.mortgage, item.left - 30, 0, item.width + 60, 735,
                            nullptr, Shade::Cyan, LabelPoints});
    for (const SummaryItem& item : Summary)
        captions.push_back({item.value, ControlKind::Label, "", item.left, 450, item.width, 240, nullptr, Shade::White,
                            LabelPoints});
    for (const InputCaption& item : Inputs)
        captions.push_back({item.name, ControlKind::Label, item.mortgage, 0, item.top, 1935, 780, nullptr, Shade::Cyan,
                            LabelPoints});
    controls_.build(this, captions);
    controls_.build(this, Table);
    for (const SummaryItem& item : Summary) {
        auto* value = controls_.get<QLabel>(item.value);
        value->setWordWrap(false);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    auto* days = controls_.get<QLabel>("InDays");
    QPalette red = days->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    days->setPalette(red);
    days->setAlignment(Qt::AlignCenter);
    controls_.get<QLabel>("ButtonStrip")->lower();

    principal_ = controls_.get<QLineEdit>("InPrincipal");
    rate_ = controls_.get<QComboBox>("InRate");
    term_ = controls_.get<QComboBox>("InTerm");
    compounding_ = controls_.get<QComboBox>("Comperiod");
    frequency_ = controls_.get<QComboBox>("FreqPmt");
    all_ = controls_.get<QRadioButton>("Option1");
    annual_ = controls_.get<QRadioButton>("Option2");
    dateButton_ = controls_.get<QPushButton>("MDateNumber");

    results().setGridRows(26);
    grid()->setTabKeyNavigation(false);
    setHeadingHeight(500);
    fitColumns();
    helpPanel()->setLineWrapMode(QPlainTextEdit::WidgetWidth);

    const std::string currency = appState.CurrencySymbol;
    EntryRule principal = EntryRule::make(1, EntryFilter::Decimal, [this](Currency value) {
        return MoneyText(state().CurrencySymbol, value, "####,,###.00", 16);
    });
    EntryRule rate = EntryRule::make(2, EntryFilter::Decimal,
                                     [](Currency value) { return RateText(value, "###.000", 14); });
    rate.extraDecimals = 3;
    // The term's limit depends on the table kind, which a file can change (showTableKind).
    EntryRule term =
        EntryRule::make(3, EntryFilter::Digits, [](Currency value) { return YearsText(value, 16); });

    const Currency principalValue = loanCaptions_ ? Currency::fromWhole(20000) : Currency::fromWhole(100000);
    showDefault(principal_, 1, principalValue,
                QStringLiteral("   ") + QString::fromStdString(currency) +
                    (loanCaptions_ ? QStringLiteral("20,000.00") : QStringLiteral("100,000.00")));
    showDefault(rate_, 2, Currency::fromUnits(101250),
                loanCaptions_ ? QStringLiteral("         10.125%") : QStringLiteral("        10.125%"));
    showDefault(term_, 3, Currency::fromWhole(loanCaptions_ ? 4 : 25),
                loanCaptions_ ? QStringLiteral("            48") : QStringLiteral("            25"));
    addEntry(principal_, principal);
    addEntry(rate_, rate, {"6 ", "7 ", "8 ", "9 ", "10 "});
    addEntry(term_, term);
    auto* rules =
        new EventRules(this, [this](QObject* watched, QEvent* event) { return keyRules(watched, event); });
    keyRulesFilter_ = rules;
    term_->installEventFilter(rules);
    entries().setAfterLast(compounding_);
    entries().afterReadBack = [this](QWidget* control) {
        if (control == term_) {
            // A loan's box holds months; the term is kept in years.
            if (state().Loan.Kind == LoanKind::PersonalLoan)
                setEntryValue(3, Currency::fromDouble(entryValue(3).toDouble() / 12.0));
            discardExtraPayments();
        }
        storeBoxes();
    };
    connect(term_, &QComboBox::activated, this, [this] { discardExtraPayments(); });

    for (QComboBox* list : {compounding_, frequency_}) {
        list->setEditable(false);
        SetShade(list, Shade::Yellow);
        list->installEventFilter(rules);
    }
    for (const CompoundingEntry& entry : CompoundingTable)
        compounding_->addItem(QString::fromUtf8(entry.text.data(), static_cast<qsizetype>(entry.text.size())));
    for (const FrequencyEntry& entry : FrequencyTable)
        frequency_->addItem(QString::fromUtf8(entry.text.data(), static_cast<qsizetype>(entry.text.size())));
    showListTexts();
    connect(compounding_, &QComboBox::activated, this, [this](int index) {
        state().Loan.Compounding = CompoundingTable[static_cast<size_t>(index)].value;
        clearResults();
        entries().edited = false;
    });
    connect(frequency_, &QComboBox::activated, this, [this](int index) {
        state().Loan.Frequency = FrequencyTable[static_cast<size_t>(index)].value;
        clearResults();
        entries().edited = false;
    });

    annual_->setChecked(true);
    connect(all_, &QRadioButton::clicked, this, &LoanScreen::allClicked);
    connect(annual_, &QRadioButton::clicked, this, &LoanScreen::annualClicked);
    connect(dateButton_, &QPushButton::clicked, this, &LoanScreen::dateButtonClicked);
    connect(controls_.get<QPushButton>("MAddPrePay"), &QPushButton::clicked, this, &LoanScreen::extraPaymentsClicked);
    connect(controls_.get<QPushButton>("MRateChange"), &QPushButton::clicked, this, &LoanScreen::rateChangesClicked);
    connect(controls_.get<QPushButton>("MShowIRF"), &QPushButton::clicked, this, &LoanScreen::daysClicked);
    connect(controls_.get<QPushButton>("MLoadFile"), &QPushButton::clicked, this, &LoanScreen::openClicked);
    connect(controls_.get<QPushButton>("MSaveFile"), &QPushButton::clicked, this, &LoanScreen::saveClicked);

    setGraphFactory([](Host& host, QWidget* planner, const ChartDescription& chart) -> QWidget* {
        return new PlannerGraphWindow(host, planner, chart);
    });
    addMenuEntry(QStringLiteral("MatchLender"), QStringLiteral("Match the lender's figures..."),
                 [this] { matchLenderClicked(); });
    compareEntry_ = addMenuEntry(QStringLiteral("ComparePrevious"), ComparePreviousText(),
                                 [this] { comparePreviousClicked(); });
    ShowComparisonEntry(compareEntry_, false);
    showTableKind();
    principal_->setFocus();
}

void LoanScreen::showTableKind()
{
    loanCaptions_ = state().Loan.Kind == LoanKind::PersonalLoan;
    setWindowTitle(loanCaptions_ ? QStringLiteral("Personal Loan Tables") : QStringLiteral("Mortgage Tables"));
    // Each caption whole in its two lines: none may run on behind the value or box below it.
    for (const SummaryItem& item : Summary)
        SetCaptionText(controls_.get<QLabel>(item.caption),
                       QString::fromUtf8(loanCaptions_ && item.loan ? item.loan : item.mortgage));
    for (const InputCaption& item : Inputs)
        SetCaptionText(controls_.get<QLabel>(item.name),
                       QString::fromUtf8(loanCaptions_ && item.loan ? item.loan : item.mortgage));
    // Before the first schedule the grid is headed as one of payments, or of a loan's years.
    if (!scheduleShownOnce_) {
        LoanInputs shape;
        shape.PaymentView = ScheduleView::AllPayments;
        AmortSchedule none;
        none.PaymentView = ScheduleView::AllPayments;
        ResultTable table = ScheduleTable(shape, none);
        if (loanCaptions_)
            table.columns[static_cast<std::size_t>(table.column("number"))].gridHeading = " Year Number";
        results().setShape(table);
        // A new shape comes with the view's default widths.
        fitColumns();
    }
    // A loan's term box holds months.
    const QString text = term_->currentText();
    term_->clear();
    term_->addItems(loanCaptions_ ? QStringList{"24", "36", "48", "60"} : QStringList{"25", "30", "40"});
    term_->setCurrentIndex(-1);
    term_->setEditText(text);
    entries().setLimit(term_, loanCaptions_ ? 480 : 40, Message::FortyYearsLimit, loanCaptions_ ? QStringLiteral("480") : QStringLiteral("40"));
}

LoanScreen::~LoanScreen()
{
    // The children destroyed after this body still send events, which the rules must not see.
    delete keyRulesFilter_;
}

void LoanScreen::showListTexts()
{
    const LoanInputs& loan = state().Loan;
    // A text that is none of the list's entries (a hand-edited file) is shown as it is.
    const auto show = [](QComboBox* list, const std::optional<std::string>& unlisted, int index) {
        list->setPlaceholderText(unlisted ? QString::fromStdString(*unlisted) : QString());
        list->setCurrentIndex(unlisted ? -1 : index);
    };
    show(compounding_, loan.Compounding.unlisted, static_cast<int>(loan.Compounding.entry));
    show(frequency_, loan.Frequency.unlisted, static_cast<int>(loan.Frequency.entry));
}

LoanInputs LoanScreen::currentInputs() const
{
    LoanInputs inputs = state().Loan;
    inputs.Principal = entryValue(1);
    inputs.Rate = entryValue(2);
    inputs.Term = entryValue(3);
    return inputs;
}

void LoanScreen::storeBoxes()
{
    LoanInputs& loan = state().Loan;
    loan.Principal = entryValue(1);
    loan.Rate = entryValue(2);
    loan.Term = entryValue(3);
}

void LoanScreen::discardExtraPayments()
{
    AppState& appState = state();
    appState.Loan.ExtraPayments.fill(Currency());
    appState.ExtraPaymentYears.fill(Currency());
    appState.Loan.ExtraPaymentCount = 0;
}

void LoanScreen::clearResults()
{
    clearSummary();
    CalculatorScreen::clearResults();
}

void LoanScreen::clearSummary()
{
    for (const SummaryItem& item : Summary)
        controls_.get<QLabel>(item.value)->clear();
    controls_.get<QLabel>("InMonthPI")->setToolTip({});
    controls_.get<QLabel>("InMonthPI")->setAccessibleDescription({});
}

void LoanScreen::showSummary(const AmortSchedule& schedule)
{
    const AmortSummaryTexts texts = FormatAmortSummary(shownInputs_, schedule, state().CurrencySymbol);
    // Each text to the value label of its name.
    const std::pair<const char*, const std::string*> values[] = {
        {"InDays", &texts.dayCount},
        {"PeriodicR", &texts.rateFactor},
        {"NumPmtsYear", &texts.paymentsPerYear},
        {"EndMortYear", &texts.yearsToFinalPayment},
        {"InMonthPI", &texts.regularPayment},
        {"AllPayments", &texts.totalPaid},
        {"TotSavd", &texts.interestSaved},
    };
    for (const auto& [name, text] : values)
        // The padding means nothing in a proportional font; the figure is kept whole, smaller if need be.
        SetFigureText(controls_.get<QLabel>(name), QString::fromStdString(*text).trimmed());
    auto* payment = controls_.get<QLabel>("InMonthPI");
    payment->setToolTip({});
    if (shownInputs_.RateChanges.empty())
        return;
    // The payment shown is the first period's; the grid lists each period's below the totals.
    QStringList periods;
    for (const RatePeriodPayment& period : RatePeriodPayments(shownInputs_, schedule))
        periods << QStringLiteral("From year %1 at %2 %: %3")
                       .arg(period.FromYear)
                       .arg(QString::fromStdString(Trim(FormatNumber(period.Rate.toDouble(), "##0.000"))),
                            period.Reached ? QString::fromStdString(FormatNumber(period.Payment, "##,,###.00"))
                                           : QStringLiteral("not reached"));
    payment->setToolTip(periods.join(QLatin1Char('\n')));
    payment->setAccessibleDescription(periods.join(QStringLiteral("; ")));
}

void LoanScreen::fitGridColumns()
{
    fitColumns();
}

void LoanScreen::fitColumns()
{
    constexpr int changes[] = {520, 550, 650, 700, 700, 700};
    const QFontMetrics metrics(grid()->font());
    for (int column = 0; column < 6; ++column) {
        int width = Px(DefaultColumnTwips + changes[column]);
        // A figure is never cut: its column grows instead, and the grid scrolls sideways.
        const QString widest = widestText(column);
        if (!widest.isEmpty())
            width = std::max(width, metrics.horizontalAdvance(widest) + 12);
        if (grid()->columnWidth(column) != width)
            grid()->setColumnWidth(column, width);
    }
}

void LoanScreen::calculate()
{
    Hourglass wait;
    AppState& appState = state();
    const LoanInputs inputs = currentInputs();
    AmortSchedule result = CalculateSchedule(inputs);
    if (result.refusal != RateRefusal::None) {
        // The rate changes say themselves what they cannot do; no catalogue message does.
        MessageWindow box(host(), QString::fromStdString(result.refusalText));
        host().dialogs().run(box);
        return;
    }
    if (!result.ok())
        throw CalcError(result.message != Message::None ? result.message : Message::WrongOrMissingEntry);
    appState.Amort = std::move(result);
    shownInputs_ = inputs;
    history_.calculated(PlanOf(inputs));
    if (compareEntry_)
        ShowComparisonEntry(compareEntry_, history_.hasTwo());
    auto table = std::make_shared<const ResultTable>(ScheduleTable(shownInputs_, appState.Amort));
    ChartDescription chart = ScheduleChart(*table, appState.Amort, inputs.Principal);
    chart.printLines = PrintedLines(
        [&](Report& report) { PrintAmortInputs(report, inputs, appState.Amort, appState.CurrencySymbol); });
    results().setGridRows(AmortGridRows(shownInputs_, appState.Amort));
    showResults(std::move(table), std::move(chart));
    scheduleShownOnce_ = true;
    fitColumns();
    showSummary(appState.Amort);
    grid()->setCurrentIndex(results().index(0, 0));
    grid()->scrollToTop();
}

Report LoanScreen::printout(const std::string& header)
{
    const AppState& appState = state();
    AmortPrintOptions options;
    options.header = header;
    options.currencySymbol = appState.CurrencySymbol;
    options.datePattern = DatePattern().toStdString();
    options.printerFont = appState.PrintingFont;
    Report report;
    PrintAmortSchedule(report, shownInputs_, appState.Amort, options);
    return report;
}

QString LoanScreen::widestText(int column) const
{
    const AppState& appState = state();
    if (!results().table() || !appState.Amort.ok())
        return {};
    const AmortSchedule& schedule = appState.Amort;
    const ResultsModel& grid = results();
    if (column == 0) {
        // Labels are all of one width but for the totals and additional payment rows.
        QString widest = grid.cell(1, 0);
        for (int row : {schedule.LastRow, schedule.LastRow + 2, schedule.LastRow + 4, schedule.LastRow + 6})
            if (grid.cell(row, 0).size() > widest.size())
                widest = grid.cell(row, 0);
        return widest;
    }
    // The figure with the most digits is the one of the largest size.
    double largest = 0;
    bool negative = false;
    for (int row = 1; row <= schedule.LastRow; ++row) {
        const double value = schedule.AmortRows[static_cast<size_t>(row)].number(column + 1);
        largest = std::max(largest, std::fabs(value));
        negative = negative || value < 0;
    }
    QString widest = QString::fromStdString(FormatNumber(negative ? -largest : largest, "####,,###.00"));
    // The totals, the additional payments and the rate periods below the rows.
    for (int row = schedule.LastRow + 1; row < grid.gridRows(); ++row)
        if (grid.cell(row, column).size() > widest.size())
            widest = grid.cell(row, column);
    return widest;
}

void LoanScreen::eraseTables()
{
    AppState& appState = state();
    results().clearData();
    const auto firstDate = appState.Loan.FirstPaymentDate;
    appState.Loan = LoanInputs{};
    appState.Loan.FirstPaymentDate = firstDate;
    appState.ExtraPaymentYears.fill(Currency());
    appState.Amort = AmortSchedule{};
    appState.TableMode = TableMode::None;
}

void LoanScreen::allClicked()
{
    all_->setChecked(true);
    state().Loan.PaymentView = ScheduleView::AllPayments;
    clearResults();
    entries().edited = false;
}

void LoanScreen::annualClicked()
{
    annual_->setChecked(true);
    state().Loan.PaymentView = ScheduleView::Annual;
    clearResults();
    entries().edited = false;
}

bool LoanScreen::scheduleShown() const
{
    return hasResults() && !helpShown() && results().table();
}

void LoanScreen::dateButtonClicked()
{
    // A view of other dates or numbers changes no figure: a schedule shown is shown again in it.
    const bool shown = scheduleShown();
    if (!state().Loan.ShowDates) {
        DateInputWindow window(host());
        // Cancelled (Escape): the date and the view stay as they were.
        if (host().dialogs().run(window) != QDialog::Accepted)
            return;
        dateButton_->setText(QStringLiteral("&View Payment No."));
        state().Loan.ShowDates = true;
    } else {
        dateButton_->setText(QStringLiteral("&View Payment dates"));
        state().Loan.ShowDates = false;
    }
    entries().edited = false;
    if (shown)
        calculateClicked();
    else
        clearResults();
    entries().edited = false;
}

void LoanScreen::extraPaymentsClicked()
{
    AppState& appState = state();
    const auto amounts = appState.Loan.ExtraPayments;
    const int count = appState.Loan.ExtraPaymentCount;
    {
        ExtraPaymentsEditor editor(host());
        host().dialogs().run(editor);
    }
    // Only amounts changed there empty the results; "&OK" with nothing changed keeps them.
    if (appState.Loan.ExtraPayments != amounts || appState.Loan.ExtraPaymentCount != count)
        clearResults();
    entries().edited = false;
}

void LoanScreen::rateChangesClicked()
{
    const LoanInputs& loan = state().Loan;
    const auto changes = loan.RateChanges;
    const RateChangePayment payment = loan.OnRateChange;
    {
        RateChangesWindow window(host());
        host().dialogs().run(window);
    }
    // "&OK" with nothing changed keeps the results, as Escape and "&Cancel" do.
    if (loan.RateChanges != changes || loan.OnRateChange != payment)
        clearResults();
    entries().edited = false;
}

void LoanScreen::daysClicked()
{
    DayCountWindow window(host());
    host().dialogs().run(window);
}

LoanFile LoanScreen::fileFromState() const
{
    const AppState& appState = state();
    LoanFile file;
    file.Principal = entryValue(1);
    file.Rate = entryValue(2);
    file.Term = entryValue(3);
    file.Compounding = appState.Loan.Compounding;
    file.Frequency = appState.Loan.Frequency;
    file.FirstPaymentDate = appState.Loan.FirstPaymentDate;
    file.ShowDates = appState.Loan.ShowDates;
    file.DayCount = appState.Loan.DayCount;
    file.PaymentView = appState.Loan.PaymentView;
    file.ExtraPaymentRows = appState.ExtraPaymentRows;
    file.ExtraPaymentCount = appState.Loan.ExtraPaymentCount;
    file.Kind = appState.Loan.Kind;
    file.ExtraPaymentYears = appState.ExtraPaymentYears;
    file.ExtraPayments = appState.Loan.ExtraPayments;
    file.RateChanges = appState.Loan.RateChanges;
    file.OnRateChange = appState.Loan.OnRateChange;
    return file;
}

void LoanScreen::applyFile(const LoanFile& file)
{
    AppState& appState = state();
    setEntryValue(1, file.Principal);
    setEntryValue(2, file.Rate);
    setEntryValue(3, file.Term);
    storeBoxes();
    appState.Loan.Compounding = file.Compounding;
    appState.Loan.Frequency = file.Frequency;
    appState.Loan.FirstPaymentDate = file.FirstPaymentDate;
    appState.Loan.ShowDates = file.ShowDates;
    appState.Loan.DayCount = file.DayCount;
    appState.Loan.PaymentView = file.PaymentView;
    appState.ExtraPaymentRows = file.ExtraPaymentRows;
    appState.Loan.ExtraPaymentCount = file.ExtraPaymentCount;
    appState.Loan.Kind = file.Kind;
    appState.TableMode = file.Kind == LoanKind::PersonalLoan ? TableMode::PersonalLoan : TableMode::Mortgage;
    appState.ExtraPaymentYears = file.ExtraPaymentYears;
    appState.Loan.ExtraPayments = file.ExtraPayments;
    appState.Loan.RateChanges = file.RateChanges;
    appState.Loan.OnRateChange = file.OnRateChange;
}

void LoanScreen::showBoxes()
{
    const AppState& appState = state();
    principal_->setText(MoneyText(appState.CurrencySymbol, entryValue(1), "####,,###.00", 16));
    rate_->setEditText(RateText(entryValue(2), "###.000", 14));
    const double term = entryValue(3).toDouble();
    // The table kind read from the file decides whether the box shows years or months.
    term_->setEditText(appState.Loan.Kind == LoanKind::PersonalLoan
                           ? QString::fromStdString(RightJustifyFigure(FormatNumber(term * 12.0, "###"), 16))
                           : YearsText(entryValue(3), 16));
    showListTexts();
    dateButton_->setText(appState.Loan.ShowDates ? QStringLiteral("&View Payment No.")
                                                 : QStringLiteral("&View Payment dates"));
    (appState.Loan.PaymentView == ScheduleView::Annual ? annual_ : all_)->setChecked(true);
    entries().edited = false;
}

void LoanScreen::openClicked()
{
    AppState& appState = state();
    const bool loan = appState.Loan.Kind == LoanKind::PersonalLoan;
    const auto chosen = ChooseFile(host(), loan ? ChooserFileType::Loan : ChooserFileType::Mortgage,
                                   QString::fromStdString(loan ? appState.LoanFileName
                                                               : appState.MortgageFileName),
                                   false);
    if (chosen && !chosen->name.isEmpty())
        openFile(*chosen);
}

void LoanScreen::openFile(const ChosenFile& file)
{
    AppState& appState = state();
    const bool loan = appState.Loan.Kind == LoanKind::PersonalLoan;
    std::string& remembered = loan ? appState.LoanFileName : appState.MortgageFileName;
    LoanFileRead read;
    bool readable = false;
    {
        Hourglass wait;
        const auto bytes = ReadRegularFile(file.path(), static_cast<qint64>(LoanFileReadLimit));
        if (bytes) {
            readable = true;
            read = ReadLoanFile(std::string_view(bytes->constData(), static_cast<size_t>(bytes->size())),
                                fileFromState(), DatePattern().toStdString());
        }
    }
    // The fields read before a fault keep their new values, and the boxes show them.
    if (readable && read.fieldsRead > 0) {
        applyFile(read.file);
        showTableKind();
        showBoxes();
    }
    if (!read.ok) {
        if (read.fieldsRead > 0) {
            clearResults();
            entries().edited = false;
        }
        remembered.clear();
        host().showOpenFile({});
        appState.Message.readFault = read.fault;
        ShowMessage(host(), Message::FileNotFoundOrWrongFormat);
        appState.Message.readFault.clear();
        return;
    }
    // A file of the other kind is saved again under its own kind's extension.
    QString name = file.name;
    if ((appState.Loan.Kind == LoanKind::PersonalLoan) != loan) {
        const QString extension =
            appState.Loan.Kind == LoanKind::PersonalLoan ? QStringLiteral(".uld") : QStringLiteral(".umd");
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        name = (dot > 0 ? name.left(dot) : name) + extension;
    }
    (appState.Loan.Kind == LoanKind::PersonalLoan ? appState.LoanFileName : appState.MortgageFileName) =
        name.toStdString();
    host().showOpenFile(file.name);
    host().rememberFile(LoanFileType(file.name), file.path());
    calculateClicked();
}

void LoanScreen::saveClicked()
{
    AppState& appState = state();
    if (!hasResults()) {
        ShowMessage(host(), Message::NoRecords);
        return;
    }
    const bool loan = appState.Loan.Kind == LoanKind::PersonalLoan;
    std::string& remembered = loan ? appState.LoanFileName : appState.MortgageFileName;
    const auto chosen = ChooseFile(host(), loan ? ChooserFileType::Loan : ChooserFileType::Mortgage,
                                   QString::fromStdString(remembered), true);
    if (!chosen || chosen->name.isEmpty())
        return;
    QString reason;
    {
        Hourglass wait;
        const std::string bytes = WriteLoanFile(fileFromState(), DatePattern().toStdString());
        reason = SaveFileSafely(chosen->path(), QByteArray::fromStdString(bytes));
    }
    if (!reason.isEmpty()) {
        appState.Message.saveFailure = (chosen->path() + QStringLiteral(": ") + reason).toStdString();
        ShowMessage(host(), loan ? Message::BadLoanFileName : Message::BadMortgageFileName);
        appState.Message.saveFailure.clear();
        return;
    }
    remembered = chosen->name.toStdString();
    host().showOpenFile(chosen->name);
    host().rememberFile(LoanFileType(chosen->name), chosen->path());
}

void LoanScreen::matchLenderClicked()
{
    const LoanInputs inputs = currentInputs();
    lender_.Kind = inputs.Kind;
    lender_.Principal = inputs.Principal;
    lender_.Rate = inputs.Rate;
    lender_.Term = inputs.Term;
    if (const std::optional<ReconcileMatch> match = MatchLenderFigures(host(), lender_))
        applyLenderMatch(*match);
}

void LoanScreen::applyLenderMatch(const ReconcileMatch& match)
{
    AppState& appState = state();
    appState.Loan = match.applyTo(appState.Loan);
    showListTexts();
    calculateClicked();
}

void LoanScreen::comparePreviousClicked()
{
    if (!history_.hasTwo())
        return;
    const LoanInputs& previous = *history_.previous();
    const LoanInputs& current = *history_.current();
    PlanComparison comparison;
    {
        Hourglass wait;
        comparison = CompareLoans(previous, current);
    }
    ShowPlanComparison(host(), comparison,
                       current.Kind == LoanKind::PersonalLoan ? "Comparing two personal loans"
                                                              : "Comparing two mortgages",
                       LoanPlanLine(previous), LoanPlanLine(current), true);
}

bool LoanScreen::keyRules(QObject* watched, QEvent* event)
{
    if ((watched == compounding_ || watched == frequency_) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            (watched == compounding_ ? static_cast<QWidget*>(frequency_) : button(4))->setFocus(Qt::TabFocusReason);
            return true;
        // Moving through the list, or opening it, chooses only its entries.
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_F4:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        default:
            return !(key->modifiers() & Qt::AltModifier);
        }
    }
    return false;
}

QString LoanScreen::helpText() const
{
    QString text = Lines({"Click any yellow box and type in numbers, deletes previous ones.  For results click Calculate.",
                          "                             Press F1 key for more detailed information."}) +
                   Empty(1);
    if (!loanCaptions_) {
        text += Lines({"100,000.00"}) + Empty(3) + Lines({"       6.125"}) + Empty(3) + Lines({"           25"}) + Empty(2);
        text += Lines({"Click down arrow to select different compound interest periods.",
                       "American = Monthly.  Canadian = Semi-Annual."}) + Empty(1);
        text += Lines({"Click down arrow to select different payment frequencies.",
                       "Accelerated payments. 26 instead of 12 annual payments at half the monthly principal + Interest. "
                       "Mortgage retired earlier."}) + Empty(1);
        text += Lines({"Click 'View Payment Date' to show dates, toggles to 'View Payment No.' for numbers."}) + Empty(1);
        text += Lines({"Click 'Additional Payments'. Type the amount of payment. 'OK' accepts all changes, 'Erase all' sets "
                       "all cells to 0. Effects all calculations unless Amortization changed or 'Erase all'. Amounts added "
                       "at start of that year to Principal Payment."}) + Empty(1);
        text += Lines({"Click 'Days in Year' to change the way interest is computed when used with all 'Frequency and type "
                       "of each payment' except Monthly and Semimonthly payments. Read 'How to use Program' for "
                       "explanation."}) + Empty(1);
        text += Lines({"Show payments. Click option to show All payments or just the Annual totals."}) + Empty(1);
    } else {
        text += Lines({"10,000.00"}) + Empty(3) + Lines({"      6.125"}) + Empty(3) + Lines({"          60"}) + Empty(3);
        text += Lines({"Monthly.   Almost all Loans are based on monthly compounding."}) + Empty(2);
        text += Lines({"Monthly.   All Loans are based on one payment each month, 12 payments each",
                       "               year during the payback period. Same as a Normal mortgage."}) + Empty(1);
        text += Lines({"Click 'View Payment Dates' to show dates, toggles to 'View Payment No.' for", "        numbers."}) +
                Empty(1);
        text += Lines({"Normally financial institutions do not allow Additional Payments. Use if allowed."}) + Empty(1);
        text += Lines({"When using accelerated payments, change the Days in Year. Use if allowed."}) + Empty(1);
        text += Lines({"Show Payments. Click option to show All payments or just the Annual totals."}) + Empty(1);
    }
    return text;
}

} // namespace kestrova
