// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 401(k) planner: a retirement account projected year by year with raises and both contributions.

#include "core/plan_401k.h"
#include "shell/calculator_screen.h"

namespace kestrova {

class Planner401k : public CalculatorScreen {
    Q_OBJECT
public:
    explicit Planner401k(Host& host, QWidget* parent = nullptr);

    // Opens the odds window on the plan as calculated.
    void oddsClicked();

protected:
    void calculate() override;
    QString helpText() const override;
    Report printout(const std::string& header) override;
    void eraseTables() override;

private:
    Plan401kInputs inputs() const;

    Controls controls_;
};

} // namespace kestrova
