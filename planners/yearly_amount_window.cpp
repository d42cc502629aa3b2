// SPDX-License-Identifier: GPL-3.0-or-later
#include "planners/yearly_amount_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/growth.h"
#include "shell/message_window.h"
#include "shell/app_state.h"
#include "shell/calculator_screen.h"
#include "shell/figure_fit.h"
#include "shell/host.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// Works out what equal investments made 12, 4 or 2 times a year come to by the end of the year,
// and hands the figure to the caller's insert_ callback. The two boxes feed values_ and the
// options set periods_; calculate() turns these into result_ and the text of the result label,
// which clearResult() empties together. The button and option handlers commit the open box before
// they act. Closing puts the inputs back to zero.
const ControlDef Table[] = {
    {"Label1", ControlKind::Label, " Amount of each Investment", 45, 135, 2580, 315},
    {"Label2", ControlKind::Label, " Annual Interest/Growth (%)", 45, 585, 2580, 315},
    {"Label3", ControlKind::Label, " Amount at end of Year", 45, 1035, 2580, 315},
    {"Label4", ControlKind::Label, "      Invested", 4275, 60, 1230, 285},
    {"inDeposit", ControlKind::Entry, "", 2655, 135, 1320, 315},
    {"inRate", ControlKind::Entry, "", 2655, 585, 1320, 315},
    // Wider than their 1230 twips so that "Semiannually" is not cut off at this font.
    {"Option1", ControlKind::Option, "Monthly", 4275, 360, 1500, 285},
    {"Option2", ControlKind::Option, "Quarterly", 4275, 675, 1500, 285},
    {"Option3", ControlKind::Option, "Semiannually", 4275, 990, 1500, 285},
    {"ResultAnt", ControlKind::Label, "", 2655, 1035, 1320, 315, nullptr, Shade::White},
    {"YExit", ControlKind::Button, "E&xit", 180, 1575, 1215, 375},
    {"YInsert", ControlKind::Button, "&Insert", 2115, 1575, 1365, 375},
    {"YCalc", ControlKind::Button, "&Calculate", 4230, 1575, 1215, 375},
};

} // namespace

YearlyAmountWindow::YearlyAmountWindow(Host& host, Insert insert, QWidget* parent)
    : QDialog(parent ? parent : host.frame()), host_(host), insert_(std::move(insert))
{
    setObjectName(QStringLiteral("YearSaveCalc"));
    setWindowTitle(QStringLiteral("Investments made during each Year"));
    SetTwipsFixedSize(this, 5805, 2025);
    // The controls are fetched below by the names in Table, so a name or kind changed there has to
    // be changed in the matching get() call too.
    controls_ = Controls(this, Table);

    entries_ = new EntryEditing(host_, values_, this);
    auto* deposit = controls_.get<QLineEdit>("inDeposit");
    auto* rate = controls_.get<QLineEdit>("inRate");
    auto* resultLabel = controls_.get<QLabel>("ResultAnt");
    resultLabel->setFrameShape(QFrame::Panel);
    resultLabel->setFrameShadow(QFrame::Sunken);
    for (QLineEdit* box : {deposit, rate})
        SetShade(box, Shade::Yellow);

    // The deposit is element 1 and the rate element 0, the reverse of their order on screen. The
    // currency symbol is read from the state at each display, not fixed when the window is built.
    const EntryRule depositRule = EntryRule::make(1, EntryFilter::Decimal, [this](Currency value) {
        return MoneyText(host_.state().CurrencySymbol, value, "####,,###.00", 13);
    });
    const EntryRule rateRule =
        EntryRule::make(0, EntryFilter::Decimal, [](Currency value) { return RateText(value, "###.00", 15); });
    deposit->setText(depositRule.display(values_[1]));
    rate->setText(rateRule.display(values_[0]));
    entries_->add(deposit, depositRule);
    entries_->add(rate, rateRule);
    auto* calc = controls_.get<QPushButton>("YCalc");
    entries_->setAfterLast(calc);
    entries_->clearResults = [this] { clearResult(); };

    // Agrees with periods_ starting at 12. setChecked() does not emit clicked, so opening the
    // window calculates nothing.
    controls_.get<QRadioButton>("Option1")->setChecked(true);
    // Each action first reads back the box being edited, so it acts on what the box shows.
    const struct {
        const char* name;
        int periods;
    } options[] = {{"Option1", 12}, {"Option2", 4}, {"Option3", 2}};
    // The period count is copied into the handler because the options array is gone once the
    // constructor returns.
    for (const auto& option : options)
        connect(controls_.get<QRadioButton>(option.name), &QRadioButton::clicked, this,
                [this, periods = option.periods] {
                    entries_->commit();
                    periods_ = periods;
                    // Needed because calculate() returns without touching the result when
                    // YearlyAmount gives none: going from 12 to 4 periods would otherwise leave
                    // the monthly figure on show and ready to insert.
                    clearResult();
                    calculate();
                });
    connect(calc, &QPushButton::clicked, this, [this] {
        entries_->commit();
        calculate();
    });
    connect(controls_.get<QPushButton>("YInsert"), &QPushButton::clicked, this, [this] {
        entries_->commit();
        // Nothing to insert until a result is shown for the inputs as they are.
        if (result_ && insert_)
            insert_(*result_);
    });
    connect(controls_.get<QPushButton>("YExit"), &QPushButton::clicked, this, [this] {
        entries_->commit();
        accept();
    });
    deposit->setFocus();
}

YearlyAmountWindow::~YearlyAmountWindow() = default;

void YearlyAmountWindow::clearResult()
{
    result_.reset();
    SetFigureText(controls_.get<QLabel>("ResultAnt"), QString());
}

void YearlyAmountWindow::calculate()
{
    const AppState& shared = host_.state();
    try {
        const auto amount = YearlyAmount(values_[1], values_[0], periods_);
        if (!amount)
            return;
        // Insert passes on this double; the label shows a Currency made from it, so the shown text
        // is not the source of the inserted value.
        result_ = *amount;
        SetFigureText(controls_.get<QLabel>("ResultAnt"),
                      MoneyText(shared.CurrencySymbol, Currency::fromDouble(*result_), "####,,###.00", 13));
    } catch (const CalcError& error) {
        // A failed calculation must not leave an older figure for Insert to hand over.
        clearResult();
        ShowMessage(host_, error.message);
    }
}

// accept() and reject() both end here. The vector keeps its two elements, so indexes 0 and 1 stay
// valid.
void YearlyAmountWindow::done(int code)
{
    // However the window is closed, its two inputs start from 0 next time.
    values_.assign(2, Currency());
    QDialog::done(code);
}

void YearlyAmountWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, QPoint(3900, 3000), QPoint(2900, 1935));
}

} // namespace kestrova
