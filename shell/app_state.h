// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state several screens share, owned by the main window and handed to each screen.

#include <array>
#include <string>
#include <vector>

#include "core/amortisation.h"
#include "core/capital_required.h"
#include "core/compound_growth.h"
#include "core/growth.h"
#include "core/messages.h"
#include "core/money.h"
#include "core/plan_401k.h"
#include "core/report.h"
#include "core/retirement_income.h"
#include "core/trend_database.h"

namespace kestrova {

// Which tool the growth screen opens as, set by the main menu's button and cleared when the screen
// is left.
enum class GrowthMode { None, YearTable, Comparisons };
// Likewise for the mortgage and loan screen.
enum class TableMode { None, Mortgage, PersonalLoan };
// The kind of file the chooser is asked for; None while no chooser is up, Cancelled what a
// chooser left without a choice leaves.
enum class ChooserFileType { None, Trend, NetWorth, Mortgage, Loan, Cancelled };

struct AppState {
    // Personal settings (read on every re-creation of the menu).
    std::string CurrencySymbol = "$";
    std::string PersonalName;
    PrinterFont PrintingFont = PrinterFont::Standard;
    std::string SettingsFurtherField; // fourth field of the settings file, written back unchanged

    int LinesPerPage = 53;
    int LayoutHeight = 6810;
    kestrova::GrowthMode GrowthMode = kestrova::GrowthMode::None;
    kestrova::TableMode TableMode = kestrova::TableMode::None;

    // Message window inputs.
    int MessageNumber = 0;
    MessageDetails Message;

    // Each planner's last calculation, emptied when its screen is left: the inputs and what was
    // worked out from them.
    GrowthCalculation Growth;
    std::vector<GrowthCalculation> GrowthComparisons; // the comparisons table's plans, one a row
    struct CapitalCalculation {
        CapitalInputs inputs;
        CapitalResult result;
    };
    CapitalCalculation Capital;
    struct RetirementCalculation {
        RetirementInputs inputs;
        RetirementResult result;
    };
    RetirementCalculation Retirement;
    CompoundTable Compound; // the compound growth finder's entries
    struct Plan401kCalculation {
        Plan401kInputs inputs;
        Plan401kResult result;
    };
    Plan401kCalculation Plan401k;

    // The file chooser: the file type in (Cancelled out after a cancel), the name, the directory
    // ending with "/"; the directory is kept while the program runs.
    kestrova::ChooserFileType ChooserFileType = kestrova::ChooserFileType::None;
    std::string ChooserFileName;
    std::string ChooserDirectory;

    // The trend tool's one database, shared by its screens and emptied when the tool is left.
    TrendDatabase Trend;

    // The mortgage and loan inputs and the last schedule computed from them.
    LoanInputs Loan;
    AmortSchedule Amort;
    // The additional payments editor's year number column (the amounts are Loan.ExtraPayments)
    // and the rows it showed last; kept while the program runs.
    std::array<Currency, MaxExtraYear + 1> ExtraPaymentYears{};
    int ExtraPaymentRows = 0;
    // The mortgage and loan file names chosen last, offered again by the file chooser.
    std::string MortgageFileName;
    std::string LoanFileName;
};

} // namespace kestrova
