// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tools.h"

#include <initializer_list>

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

namespace {

template <typename Tool>
QWidget* Make(Host& host)
{
    return new Tool(host);
}

// A file named on the command line opens in its tool as the tool's open button opens it.
template <typename Tool>
void OpenFileIn(QWidget* tool, const ChosenFile& file)
{
    if (auto* opened = qobject_cast<Tool*>(tool))
        opened->openFile(file);
}

QWidget* MakeTrendMenu(Host& host)
{
    return new TrendMenu(host, TrendScreenOpeners());
}

// One row a tool: its menu button, what opens it, and the data files it opens.
struct ToolRow {
    ToolButton button;
    MainWindow::ToolFactory open;
    std::initializer_list<const char*> fileTypes = {};
    MainWindow::FileOpener openFile = nullptr;
};

// In the menu's tab order. The main window sets GrowthMode or TableMode as two pairs of buttons open
// their tool.
const ToolRow Tools[] = {
    {{"Savings", "Planning your &Investment", 1200, 1500}, Make<GrowthCalculator>},
    {{"Plan401", "Planning your &401(k)", 1200, 2100}, Make<Planner401k>},
    {{"Retirement", "Planning your &Retirement", 1200, 2700}, Make<RetirementCalculator>},
    {{"SavComp", "Investment &Comparisons", 1200, 3300}, Make<GrowthCalculator>},
    {{"CapReq", "Amount of Capital R&equired", 1200, 3900}, Make<CapitalCalculator>},
    {{"LoanPmt", "&Payment on a Loan", 1200, 4500}, Make<LoanScreen>, {".uld"}, OpenFileIn<LoanScreen>},
    {{"Canadian", "&Mortgage", 1200, 5100}, Make<LoanScreen>, {".umd"}, OpenFileIn<LoanScreen>},
    {{"Ratios", "&Kestrova Menu", 4900, 1500}, MakeTrendMenu, {".ksv", ".csv"}, OpenFileIn<TrendMenu>},
    {{"CompCompare", "&Find Annual Compound Growth", 4905, 2100}, Make<CompoundGrowthFinder>},
};

} // namespace

void RegisterTools(MainWindow& window)
{
    for (const ToolRow& tool : Tools) {
        window.registerTool(tool.button, tool.open);
        for (const char* extension : tool.fileTypes)
            window.registerFileType(extension, tool.button.name, tool.openFile);
    }
}

} // namespace kestrova
