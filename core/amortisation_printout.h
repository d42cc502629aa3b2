// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: the formatters never fail; PrintAmortSchedule returns message 1 when there is nothing
// calculated to print.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/amortisation.h"
#include "core/report.h"

namespace kestrova {

// The seven summary values above the table, as their labels show them.
struct AmortSummaryTexts {
    std::string dayCount;            // "Normal" for monthly and semimonthly payments, else the day count
    std::string rateFactor;          // the interest rate factor: the rate per payment period
    std::string paymentsPerYear;
    std::string yearsToFinalPayment; // years (loans: months) to the final payment
    std::string regularPayment;      // principal and interest of each payment
    std::string totalPaid;           // over the life of the loan
    std::string interestSaved;       // against plain monthly payments
};
AmortSummaryTexts FormatAmortSummary(const LoanInputs& inputs, const AmortSchedule& schedule,
                                     std::string_view currencySymbol);

// The lines of the applied additional payments block ("" entries are empty lines); empty when
// the inputs count no additional payments.
std::vector<std::string> AmortExtraBlock(const LoanInputs& inputs, const AmortSchedule& schedule);

// The year 1 rate and each rate change in year order, with the regular payment from that year: a
// change the schedule does not reach (the debt paid before) is marked, and a change to the rate
// in force keeps the payment in force.
struct RatePeriodPayment {
    int FromYear = 1;
    Currency Rate;
    double Payment = 0;
    bool Reached = true;
};
std::vector<RatePeriodPayment> RatePeriodPayments(const LoanInputs& inputs, const AmortSchedule& schedule);

// The printout's lines of the rate changes: what a change does to the payment, a heading, then
// one line a period as RatePeriodPayments gives them.
std::vector<std::string> RateChangesBlock(const LoanInputs& inputs, const AmortSchedule& schedule,
                                          std::string_view currencySymbol);

// The results grid as text: cells[0] is the heading row, then rows 1..; six columns.
struct AmortGrid {
    std::vector<std::array<std::string, 6>> cells;
};
// `datePattern` is the short date pattern (e.g. "M/d/yyyy") used for dated rows.
AmortGrid FormatAmortGrid(const LoanInputs& inputs, const AmortSchedule& schedule,
                          std::string_view currencySymbol, std::string_view datePattern);

// The same grid one cell at a time, for views that format only the rows they show: the row
// count (with the heading row), a heading, and the text of grid row `row` (1..), column 0..5.
int AmortGridRows(const LoanInputs& inputs, const AmortSchedule& schedule);
std::string AmortGridHeading(const AmortSchedule& schedule, int column);
std::string AmortGridCell(const LoanInputs& inputs, const AmortSchedule& schedule, int row, int column,
                          std::string_view currencySymbol, std::string_view datePattern);

struct AmortPrintOptions {
    std::string header;          // the print header text
    std::string currencySymbol = "$";
    std::string datePattern = "yyyy-MM-dd";
    PrinterFont printerFont = PrinterFont::Standard;
};

// The title and the inputs' block (principal, rate, term, compounding, frequency, and the rate
// changes with each period's payment) at the top of the printout; the lines the rate changes took.
int PrintAmortInputs(Report& report, const LoanInputs& inputs, const AmortSchedule& schedule,
                     const std::string& currencySymbol);

// The mortgage or loan printout into `report`; returns 0, or 1 when `schedule` holds no results.
int PrintAmortSchedule(Report& report, const LoanInputs& inputs, const AmortSchedule& schedule,
                       const AmortPrintOptions& options);

} // namespace kestrova
