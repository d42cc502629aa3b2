// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The compound growth finder: the annual compound rate of up to 22 investments, kept side by side.

#include "core/compound_growth.h"
#include "shell/calculator_screen.h"

namespace kestrova {

class CompoundGrowthFinder : public CalculatorScreen {
    Q_OBJECT
public:
    explicit CompoundGrowthFinder(Host& host, QWidget* parent = nullptr);

    const CompoundTable& table() const;

protected:
    void calculate() override;
    QString helpText() const override;
    Report printout(const std::string& header) override;
    void eraseTables() override;
    // The entries and their chart survive edits and the help panel.
    bool editsClearGrid() const override { return table().count() == 0; }
    void clearResults() override;

private:
    void addEntry();
    // The chart of the entries, from their table.
    ChartDescription entriesChart(const ResultTable& entries) const;

    Controls controls_;
};

} // namespace kestrova
