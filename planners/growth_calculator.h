// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The investment growth calculator: a year table (mode 1) or a table of up to 22 scenarios (mode 2).

#include <optional>

#include "core/growth.h"
#include "shell/app_state.h"
#include "shell/calculation_history.h"
#include "shell/calculator_screen.h"

class QAction;
class QComboBox;

namespace kestrova {

class GrowthCalculator : public CalculatorScreen {
    Q_OBJECT
public:
    // The mode is the host state's GrowthMode (comparisons, else the year table).
    explicit GrowthCalculator(Host& host, QWidget* parent = nullptr);

    GrowthMode mode() const { return mode_; }
    int comparisonRows() const;
    const ComparisonPages& printPages() const { return pages_; }

    // Opens the yearly-amount window.
    void yearClicked();
    // Opens the odds window on the plan as calculated.
    void oddsClicked();
    // The comparisons' grid menu entry: the last two calculations year by year.
    void comparePreviousClicked();

protected:
    void calculate() override;
    QString helpText() const override;
    Report printout(const std::string& header) override;
    void printed() override;
    void eraseTables() override;
    bool editsClearGrid() const override { return comparisonRows() == 0; }

private:
    GrowthInputs inputs() const;
    void showYears(const GrowthInputs& in, const GrowthResult& result);
    void addComparison(const GrowthInputs& in, const GrowthResult& result);
    ChartDescription comparisonsChart() const;

    GrowthMode mode_ = GrowthMode::YearTable;
    ComparisonPages pages_;
    CalculationHistory<GrowthInputs> history_;
    QAction* compareEntry_ = nullptr;
    Controls controls_;
};

} // namespace kestrova
