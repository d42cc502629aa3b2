// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The odds of a plan as the screens and the report tool show them: one request for any of the
// three planners, its run, the table of percentiles, the headline figures and the printout.
// Errors: RunOdds throws what the odds throw (CalcError, OddsError); the rest never throws.

#include <optional>
#include <string>
#include <vector>

#include "core/chart_description.h"
#include "core/growth.h"
#include "core/plan_401k.h"
#include "core/plan_odds.h"
#include "core/report.h"
#include "core/result_table.h"
#include "core/retirement_income.h"

namespace kestrova {

enum class OddsPlan { Growth, Retirement, Plan401k };

struct OddsRequest {
    OddsPlan plan = OddsPlan::Growth;
    GrowthInputs growth;
    RetirementInputs retirement; // "Fixed Amount": Years are the years the money must last
    Plan401kInputs plan401k;
    Currency target;             // growth and 401(k): the value to reach
    OddsSettings settings;
    std::string historyName;     // the history's file name as the printout names it
};

struct OddsOutcome {
    OddsTable table;
    std::optional<int> reachedTarget;
    std::optional<int> lastedTerm;
    std::optional<int> tenthRunsOut;
    std::optional<int> incomeHeld;
};

OddsOutcome RunOdds(const OddsRequest& request, const OddsRun& run = {});

// The planner's title ("Investment Growth", "Retirement Income", "401(k)").
std::string OddsPlanName(OddsPlan plan);

// Year, the five percentiles and the mean (the mean for the exports only), the last year's
// figures as the summary line.
ResultTable OddsYearsTable(const OddsTable& table);

// The headline figures, one a line: the chance of the target, of the money lasting, of the
// income holding, the year the 10th percentile runs out.
std::vector<std::string> OddsHeadlines(const OddsRequest& request, const OddsOutcome& outcome,
                                       const std::string& currency);

// The plan's inputs and the odds' settings as "label", "value" pairs, in the printout's order.
std::vector<std::pair<std::string, std::string>> OddsInputLines(const OddsRequest& request,
                                                                const std::string& currency);

Report PrintOdds(const std::string& header, const OddsRequest& request, const OddsOutcome& outcome,
                 const std::string& currency, PrinterFont printerFont);

} // namespace kestrova
