// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: CalculateGrowth, the year steps and YearlyAmount throw CalcError (FiftyYearsLimit for 51 or more years,
// WrongOrMissingEntry for an overflow or any value that cannot be held as money); the printouts never throw.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/money.h"
#include "core/report.h"
#include "core/result_table.h"

namespace kestrova {

// The investment growth screen's inputs (rates in percent).
struct GrowthInputs {
    Currency LumpSum;                                          // element 1
    Currency Annual = Currency::fromWhole(1000); // element 2
    Currency Rate = Currency::fromWhole(20);     // element 3
    Currency Years = Currency::fromWhole(25);    // element 4
    Currency Inflation;                                        // element 5
    Currency Increase;                                         // element 6

    bool operator==(const GrowthInputs&) const = default;
};

// One year of the growth table.
struct GrowthRow {
    int year = 0;
    double invested = 0;
    double growth = 0;
    double value = 0;
};

struct GrowthResult {
    int years = 0;                 // N as rounded from the input; may be 0 or negative
    std::vector<GrowthRow> rows;   // year rows 1..max(N, 1)
    GrowthRow totals;              // (N, total invested, total growth, final value)
    double totalInvested() const { return totals.invested; }
    double finalValue() const { return totals.value; }
};

GrowthResult CalculateGrowth(const GrowthInputs& inputs);

// One year of the table for a yearly return `rate` and `inflation` (fractions): the growth as
// money and the value at the year's end. The odds of a plan run the same years with drawn rates.
struct GrowthYear {
    Currency growth;
    double value = 0;
};
// Year 1: the lump sum and the first annual amount grow together.
GrowthYear GrowthFirstYear(Currency lump, Currency annual, double rate, double inflation);
// A later year: the year's amount is added to the value carried in, then all of it grows.
GrowthYear GrowthLaterYear(double value, Currency amount, double rate, double inflation);
// The next year's annual amount, raised by `increase` (a fraction).
Currency RaisedAmount(Currency amount, double increase);

// The comparison row's printed lines: the figures, a separator line and an empty line.
std::vector<std::string> ComparisonPrintLines(const GrowthInputs& inputs, const GrowthResult& result,
                                              const std::string& currency);

// Rows 1..15 go to printout page 1, later rows to page 2.
struct ComparisonPages {
    std::vector<std::string> page1;
    std::vector<std::string> page2;
    void add(int row, const std::vector<std::string>& lines);
    bool empty() const { return page1.empty() && page2.empty(); }
};

inline constexpr int MaxComparisonRows = 22;

// One calculated plan of the comparisons table.
struct GrowthCalculation {
    GrowthInputs inputs;
    GrowthResult result;
};

// The year table: year, invested, growth and value, with the total invested, the total growth
// (the final value less the total invested) and the final value.
ResultTable GrowthYearsTable(const GrowthResult& result);
// The comparisons table: one row a plan, its years, inputs, total invested and final value.
ResultTable GrowthComparisonsTable(const std::vector<GrowthCalculation>& plans);

// The title and inputs at the top of the year-table printout.
void PrintGrowthInputs(Report& report, const GrowthInputs& inputs, const std::string& currency);
// The title at the top of the comparisons printout.
void PrintGrowthComparisonsTitle(Report& report);
// The year-table printout, from the header line to the end of the document.
Report PrintGrowthTable(const std::string& header, const GrowthInputs& inputs,
                        const GrowthResult& result, const std::string& currency,
                        PrinterFont printerFont);
// The comparisons printout of the stored pages.
Report PrintGrowthComparisons(const std::string& header, const ComparisonPages& pages,
                              PrinterFont printerFont);

// The yearly-amount window: what `deposit` made `periodsPerYear` times a year at `ratePercent`
// is worth at the end of the year, rounded half up to cents; nullopt when the rate is 0.
std::optional<double> YearlyAmount(Currency deposit, Currency ratePercent, int periodsPerYear);

} // namespace kestrova
