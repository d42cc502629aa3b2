// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tools.h"

#include "loans/loan_screen.h"
#include "planners/capital_calculator.h"
#include "planners/compound_growth_finder.h"
#include "planners/growth_calculator.h"
#include "planners/planner_401k.h"
#include "planners/retirement_calculator.h"
#include "shell/main_window.h"
#include "trend/trend_menu.h"
#include "trend/trend_paths.h"

namespace kestrova {

void RegisterTools(MainWindow& window)
{
    // The menu sets GrowthMode before either button opens the screen.
    window.registerTool("Savings", [](Host& host) -> QWidget* { return new GrowthCalculator(host); });
    window.registerTool("SavComp", [](Host& host) -> QWidget* { return new GrowthCalculator(host); });
    window.registerTool("CapReq", [](Host& host) -> QWidget* { return new CapitalCalculator(host); });
    window.registerTool("CompCompare", [](Host& host) -> QWidget* { return new CompoundGrowthFinder(host); });
    window.registerTool("Plan401", [](Host& host) -> QWidget* { return new Planner401k(host); });
    window.registerTool("Retirement", [](Host& host) -> QWidget* { return new RetirementCalculator(host); });
    window.registerTool("Ratios", [](Host& host) -> QWidget* { return new TrendMenu(host, TrendScreenOpeners()); });
    // The menu sets TableMode before either button opens the screen.
    window.registerTool("Canadian", [](Host& host) -> QWidget* { return new LoanScreen(host); });
    window.registerTool("LoanPmt", [](Host& host) -> QWidget* { return new LoanScreen(host); });

    // Files named on the command line open in their tool as its open button opens them.
    const auto trend = [](QWidget* tool, const ChosenFile& file) {
        if (auto* menu = qobject_cast<TrendMenu*>(tool))
            menu->openFile(file);
    };
    const auto loan = [](QWidget* tool, const ChosenFile& file) {
        if (auto* screen = qobject_cast<LoanScreen*>(tool))
            screen->openFile(file);
    };
    window.registerFileType(".ksv", "Ratios", trend);
    window.registerFileType(".csv", "Ratios", trend);
    window.registerFileType(".umd", "Canadian", loan);
    window.registerFileType(".uld", "LoanPmt", loan);
}

} // namespace kestrova
