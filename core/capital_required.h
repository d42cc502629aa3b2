// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: CalculateCapitalRequired throws CalcError (FiftyYearsLimit for 51 or more years, WrongOrMissingEntry
// for a rate or term that divides by zero or any value that cannot be held as money); the
// printout never throws.

#include <string>
#include <vector>

#include "core/money.h"
#include "core/report.h"
#include "core/result_table.h"

namespace kestrova {

// The capital required screen's inputs (the rate in percent).
struct CapitalInputs {
    Currency Capital = Currency::fromWhole(100000); // element 1
    Currency Rate = Currency::fromWhole(20);        // element 2
    Currency Years = Currency::fromWhole(25);       // element 3

    bool operator==(const CapitalInputs&) const = default;
};

// One year of the capital table; its growth is the one shown (cents from year 2 on).
struct CapitalRow {
    int year = 0;
    double invested = 0;
    double growth = 0;
    double value = 0;
};

struct CapitalResult {
    int years = 0;                // n as rounded from the input
    double annual = 0;            // the required investment at the start of each year
    std::vector<CapitalRow> rows; // year rows 1..n
    CapitalRow totals;            // (n + 1, total invested, total growth, final value)
};

CapitalResult CalculateCapitalRequired(const CapitalInputs& inputs);

// The year table: year, investment, growth as shown and value, with the total invested, the
// growth of every year before it was rounded, and the final value.
ResultTable CapitalTable(const CapitalResult& result);

// The title and inputs at the top of the printout.
void PrintCapitalInputs(Report& report, const CapitalInputs& inputs, const std::string& currency);
// The printout, from the header line to the end of the document.
Report PrintCapitalRequired(const std::string& header, const CapitalInputs& inputs, const CapitalResult& result,
                            const std::string& currency, PrinterFont printerFont);

} // namespace kestrova
