// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The retirement income calculator: a capital drawn on as a percentage or as a fixed monthly amount.

#include "core/retirement_income.h"
#include "shell/calculator_screen.h"

namespace kestrova {

class RetirementCalculator : public CalculatorScreen {
    Q_OBJECT
public:
    explicit RetirementCalculator(Host& host, QWidget* parent = nullptr);

    Withdrawal choice() const { return choice_; }
    // The years of the last calculation, as text ("Fixed Amount" prints that many rows).
    const QString& yearsComputed() const { return yearsComputed_; }

    // A click on "Percentage" or "Fixed Amount".
    void choose(Withdrawal choice);
    // Opens the odds window on the plan as calculated.
    void oddsClicked();

protected:
    void calculate() override;
    QString helpText() const override;
    Report printout(const std::string& header) override;
    void eraseTables() override;

private:
    RetirementInputs inputs() const;
    void setUpChoice();
    QString withdrawalText(Currency value) const;

    Withdrawal choice_ = Withdrawal::Percentage;
    QString yearsComputed_;
    // The user gave the capital (typed or chosen): a choice's default no longer replaces it.
    bool capitalGiven_ = false;
    Controls controls_;
};

} // namespace kestrova
