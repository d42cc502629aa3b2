// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mortgage and loan schedule as a result table. Errors: none; a schedule without results
// gives a table without rows.

#include "core/amortisation.h"
#include "core/result_table.h"

namespace kestrova {

// One row a payment or a year: row, year (numbered payments), payment or year number, interest,
// principal, balance, cumulative interest and principal, and the date of dated schedules; the
// rate of each row when the rate changes. The grid shows the date, the year number or the
// payment number with its year in its first column, as the schedule's view has it. The totals
// are the sums of interest and principal (the grid leaves them out) and the balance and
// cumulative figures of the last row; the additional payments applied follow as an appendix,
// and the inputs sheet recomputes the payment with a live PMT.
ResultTable ScheduleTable(const LoanInputs& inputs, const AmortSchedule& schedule);

} // namespace kestrova
