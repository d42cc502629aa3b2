// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: CompareLoans never throws (a schedule that fails sets `message`); CompareGrowth
// throws CalcError as CalculateGrowth does.

#include <string>
#include <vector>

#include "core/amortisation.h"
#include "core/growth.h"
#include "core/result_table.h"

namespace kestrova {

// One year of two plans; a plan that has ended (or not begun, for growth) is not `written`.
struct PlanComparisonRow {
    int year = 0;
    bool writtenA = false, writtenB = false;
    double amountA = 0, amountB = 0; // balance at the end of the year, or the value
    double yieldA = 0, yieldB = 0;   // the year's interest, or its growth
};

struct PlanComparison {
    Message message = Message::None; // or that of plan A's or B's failed calculation
    std::vector<PlanComparisonRow> rows;
    double totalYieldA = 0, totalYieldB = 0; // all interest, or all growth
    int monthsA = 0, monthsB = 0;            // loans: months to the final payment
    std::string verdict;                     // one line
    bool ok() const { return message == Message::None; }
};

// Plan A against plan B, year by year, each computed in the annual view.
PlanComparison CompareLoans(const LoanInputs& planA, const LoanInputs& planB);
PlanComparison CompareGrowth(const GrowthInputs& planA, const GrowthInputs& planB);

// The two plans year by year: balance or value of each and B less A, interest or growth of each
// and B less A, with the totals of the interest or growth.
ResultTable PlanComparisonTable(const PlanComparison& comparison, bool loan);

// "6 years 4 months", "1 year", "1 month"; "" for 0.
std::string YearsAndMonths(int months);

} // namespace kestrova
