// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: Calculate401k and the year steps throw CalcError (FiftyYearsLimit for 51 or more years, WrongOrMissingEntry for a
// negative term or any value that cannot be held as money); the printout never throws.

#include <string>
#include <vector>

#include "core/money.h"
#include "core/report.h"
#include "core/result_table.h"

namespace kestrova {

// The 401(k) planner's inputs (rates in percent).
struct Plan401kInputs {
    Currency Balance;                                   // element 1
    Currency Salary = Currency::fromWhole(50000);       // element 2
    Currency Contribution = Currency::fromWhole(5);     // element 3, the employee's rate
    Currency Company = Currency::fromWhole(4);          // element 4, the company's rate
    Currency Raise = Currency::fromWhole(4);            // element 5
    Currency Return = Currency::fromWhole(10);          // element 6
    Currency Inflation;                                 // element 7
    Currency Years = Currency::fromWhole(25);           // element 8

    bool operator==(const Plan401kInputs&) const = default;
};

// One year of the projection.
struct Plan401kRow {
    double salary = 0;
    int year = 0;
    double contribution = 0;
    double growth = 0;
    double value = 0;
};

struct Plan401kResult {
    int years = 0;                  // N as rounded from the input
    std::vector<Plan401kRow> rows;  // year rows 1..N
    // (N, contributions with the starting balance, last value less that total, last value)
    Plan401kRow totals;
    double balance = 0;             // the starting balance
    // A balance above 1 is shown as a row of its own before the years.
    bool balanceRow() const { return balance > 1; }
};

Plan401kResult Calculate401k(const Plan401kInputs& inputs);

// The year table: the opening balance in a row of its own when it is shown, then year, salary,
// contribution, growth and value, with the contributions and the balance together, the final
// value less them, and the final value.
ResultTable Plan401kTable(const Plan401kResult& result);

// One year of the table for a yearly return `rate` in single precision, as the planner holds it,
// and `inflation` (a fraction): the growth as money and the value at the year's end. The odds of a
// plan run the same years with drawn rates.
struct Plan401kYear {
    Currency growth;
    double value = 0;
};
// The first year's combined contribution: the salary at both rates.
Currency FirstContribution(const Plan401kInputs& inputs);
// Year 1: the starting balance and the first contribution.
Plan401kYear Plan401kFirstYear(Currency balance, Currency contribution, float rate, double inflation);
// A later year: the year's contribution is added to the value carried in.
Plan401kYear Plan401kLaterYear(double value, Currency contribution, float rate, double inflation);
// The next year's combined contribution, raised with the salary by `raise` (a fraction).
Currency RaisedContribution(Currency contribution, double raise);

// The title and inputs at the top of the printout.
void Print401kInputs(Report& report, const Plan401kInputs& inputs, const std::string& currency);
// The printout, from the header line to the end of the document.
Report Print401k(const std::string& header, const Plan401kInputs& inputs, const Plan401kResult& result,
                 const std::string& currency, PrinterFont printerFont);

} // namespace kestrova
