// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: AddCompoundEntry throws CalcError (FiftyYearsLimit for a term of 51 years or more, WrongOrMissingEntry
// for a cost, value or term of 0 or a rate that cannot be computed, TwentyTwoEntriesLimit when the table is
// full) and then leaves the table unchanged; the printout never throws.

#include <string>
#include <vector>

#include "core/money.h"
#include "core/report.h"
#include "core/result_table.h"

namespace kestrova {

// One investment of the compound growth finder.
struct CompoundInputs {
    Currency Cost = Currency::fromWhole(10000);  // element 1, purchase cost
    Currency Value = Currency::fromWhole(20000); // element 2, present or future value
    Currency Years = Currency::fromWhole(5);     // element 3, term
    std::string Name = "XYZ mutual fund.";

    bool operator==(const CompoundInputs&) const = default;
};

struct CompoundEntry {
    CompoundInputs inputs;
    double annualRate = 0; // fraction: 0.148698 is 14.8698% a year
    double totalRate = 0;  // fraction: the gain or loss over the whole term
};

inline constexpr int MaxCompoundEntries = 22;
inline constexpr int CompoundNameLength = 25;

// The entries so far and their printed lines: entries 1 to 11 on page 1, the rest on page 2.
struct CompoundTable {
    std::vector<CompoundEntry> entries;
    std::vector<std::string> page1;
    std::vector<std::string> page2;
    int count() const { return static_cast<int>(entries.size()); }
};

// Computes one entry and appends it to the table and its print page; returns the new entry.
const CompoundEntry& AddCompoundEntry(CompoundTable& table, const CompoundInputs& inputs,
                                      const std::string& currency);

// The entries as a table: name, term, cost, value, the annual compound rate and the total gain.
ResultTable CompoundEntriesTable(const CompoundTable& table);

// The entry's printed lines: an empty line, the name (when there is one), the figures, a separator.
std::vector<std::string> CompoundPrintLines(const CompoundEntry& entry, const std::string& currency);

// The title at the top of the comparison printout.
void PrintCompoundTitle(Report& report);
// The comparison printout of the stored pages, from the header line to the end of the document.
Report PrintCompoundComparisons(const std::string& header, const CompoundTable& table, PrinterFont printerFont);

} // namespace kestrova
