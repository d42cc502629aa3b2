// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: CalculateRetirement and the year steps throw CalcError: FiftyYearsLimit for 51 or more years ("Percentage"),
// UnknownError when a withdrawal exceeds the value, WrongOrMissingEntry for a division by zero or any value
// that cannot be held as money; the printout never throws.

#include <optional>
#include <string>
#include <vector>

#include "core/money.h"
#include "core/report.h"
#include "core/result_table.h"

namespace kestrova {

enum class Withdrawal { Percentage, FixedAmount };

// The retirement screen's inputs. Withdrawn is a percent of the value ("Percentage") or the
// monthly cash amount ("Fixed Amount"); Years counts only for "Percentage".
struct RetirementInputs {
    Withdrawal Choice = Withdrawal::Percentage;
    Currency Capital = Currency::fromWhole(500000); // element 1
    Currency Rate = Currency::fromWhole(10);        // element 2, percent
    Currency Withdrawn = Currency::fromWhole(8);    // element 3
    Currency Years = Currency::fromWhole(20);       // element 4

    bool operator==(const RetirementInputs&) const = default;
};

// The defaults each withdrawal choice sets up (the rate is kept from `from`).
RetirementInputs RetirementDefaults(Withdrawal choice, const RetirementInputs& from = {});

// One year of the retirement table.
struct RetirementRow {
    int year = 0;
    double growth = 0;
    double income = 0;
    double value = 0;
};

struct RetirementResult {
    std::vector<RetirementRow> rows; // year rows 1..n
    RetirementRow totals;            // (n, total growth, total income, value of the last year)
    int years() const { return static_cast<int>(rows.size()); }
    // True when "Fixed Amount" used the capital up before 50 years.
    bool capitalGone = false;
};

RetirementResult CalculateRetirement(const RetirementInputs& inputs);

// The year table of either choice: year, growth, income and value, with the total growth and
// income and the value of the last year.
ResultTable RetirementTable(const RetirementResult& result);

// The yearly arithmetic, for a yearly return `rate` in single precision as the planner holds it;
// the odds of a plan run the same years with drawn rates.
// One "Percentage" year from the value at its start, `withdrawn` a fraction: the row without its
// year number, or nullopt when the income would exceed the value.
std::optional<RetirementRow> PercentageYear(Currency value, double withdrawn, float rate);
// "Fixed Amount": the monthly rate of growth that makes `rate` in a year.
float MonthlyGrowthRate(float rate);
// One month of "Fixed Amount": the value grows by `monthly`, then `payment` goes out. Sets `end`,
// carries the value on as `end` in money, and returns the month's growth unrounded.
double FixedAmountMonth(Currency& value, float monthly, double payment, double& end);

inline constexpr int MaxRetirementYears = 50;

// The title and inputs at the top of the printout of either choice.
void PrintRetirementInputs(Report& report, const RetirementInputs& inputs, const std::string& currency);
// The printout of either choice, from the header line to the end of the document.
Report PrintRetirement(const std::string& header, const RetirementInputs& inputs, const RetirementResult& result,
                       const std::string& currency, PrinterFont printerFont);

} // namespace kestrova
