// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The capital required calculator: the annual investment that grows to a wanted capital.

#include "core/capital_required.h"
#include "shell/calculator_screen.h"

namespace kestrova {

class CapitalCalculator : public CalculatorScreen {
    Q_OBJECT
public:
    explicit CapitalCalculator(Host& host, QWidget* parent = nullptr);

protected:
    void calculate() override;
    QString helpText() const override;
    Report printout(const std::string& header) override;
    void eraseTables() override;

private:
    CapitalInputs inputs() const;

    Controls controls_;
};

} // namespace kestrova
