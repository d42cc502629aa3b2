// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printed forms of a lender match and of a comparison of two plans, shared by the report
// tool and the screens' windows. Errors: none; the functions only lay out text.

#include <string>
#include <vector>

#include "core/amortisation.h"
#include "core/growth.h"
#include "core/plan_comparison.h"
#include "core/reconcile.h"
#include "core/report.h"

namespace kestrova {

// How many of the ranking to show when `wanted` are asked for: every exact match is shown,
// however many were asked for.
int LenderMatchesShown(const std::vector<ReconcileMatch>& ranking, int wanted);

// Where a convention first leaves the lender's figures: "payment +0.01", "row 2 interest -0.01",
// "every figure agrees", or why it cannot be calculated.
std::string LenderMatchDifference(const ReconcileMatch& match);

// The lender's loan, the figures compared, then ranks 1 to `shown` one a line; `further` follows
// the ranking when some are left out ("110 further conventions differ more" and the note).
// Returns the line, counted from the first line this call writes, of rank 1.
int PrintLenderMatch(Report& out, const LenderFigures& lender, const std::vector<ReconcileMatch>& ranking, int shown,
                     const std::string& currency, const std::string& furtherNote);

// One plan as the comparison's "A:" and "B:" lines describe it.
std::string LoanPlanLine(const LoanInputs& in);
std::string GrowthPlanLine(const GrowthInputs& in);

// The title, the two plans, the year-by-year table with its totals and the verdict; `loan` picks
// balance and interest over value and growth.
void PrintPlanComparison(Report& out, const PlanComparison& comparison, const std::string& title,
                         const std::string& lineA, const std::string& lineB, bool loan);

// B less A as the two figures are shown (to the cent), so the printed columns subtract exactly.
double ShownDifference(double figureB, double figureA);

} // namespace kestrova
