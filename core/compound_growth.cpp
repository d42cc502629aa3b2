// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/compound_growth.h"

#include <cmath>

#include "core/number_format.h"
#include "core/planner_printout.h"

namespace kestrova {

// Turns the figures of one investment into growth rates, collects them in a table and prints the
// comparison. An added entry is kept twice: as numbers, from which the result table is built, and
// as finished print lines on one of two pages. The printout only replays those lines, so the
// currency text given when an entry is added is the one printed later. New entries must therefore
// come in through the adding function, which keeps the numbers and the pages in step.
const CompoundEntry& AddCompoundEntry(CompoundTable& table, const CompoundInputs& inputs,
                                      const std::string& currency)
{
    const double c = inputs.Cost.toDouble();
    const double v = inputs.Value.toDouble();
    const double t = inputs.Years.toDouble();
    // A term between 50 and 51 years still passes.
    if (t >= 51)
        throw CalcError(Message::FiftyYearsLimit, "more than 50 years");
    // Cost and term are divisors below, and a value of 0 would have no logarithm.
    if (c == 0 || v == 0 || t == 0)
        throw CalcError(Message::WrongOrMissingEntry, "cost, value or term is 0");
    if (table.count() >= MaxCompoundEntries)
        throw CalcError(Message::TwentyTwoEntriesLimit, "table full");

    CompoundEntry entry;
    entry.inputs = inputs;
    // The rate is the t-th root of v / c, less 1. From 10000 to 20000 in 5 years it is 2 to the
    // power 0.2, less 1, or 0.148698, and the total rate is 1.
    entry.annualRate = std::exp(std::log(v / c) * (1 / t)) - 1;
    entry.totalRate = (v - c) / c;
    // Catches a cost and value of opposite sign, for instance, where the logarithm of the negative
    // quotient is not a number.
    if (!std::isfinite(entry.annualRate) || !std::isfinite(entry.totalRate))
        throw CalcError(Message::WrongOrMissingEntry, "no rate");
    // The graph holds the rate in percent as money.
    (void)Currency::fromDouble(entry.annualRate * 100);

    // Formatted before the table is touched, so that an exception up to here leaves it unchanged.
    const std::vector<std::string> lines = CompoundPrintLines(entry, currency);
    table.entries.push_back(entry);
    // The count already includes the new entry: the 11th still goes to page 1, the 12th to page 2.
    auto& page = table.count() <= 11 ? table.page1 : table.page2;
    page.insert(page.end(), lines.begin(), lines.end());
    // The reference points into the vector, so a later addition may invalidate it.
    return table.entries.back();
}

ResultTable CompoundEntriesTable(const CompoundTable& entries)
{
    const auto amount = [](std::string name, std::string heading) {
        return ResultColumn{.name = std::move(name), .heading = std::move(heading), .kind = ColumnKind::Money,
                            .pattern = "####,,###.00", .currency = true};
    };
    const auto rate = [](std::string name, std::string heading, const char* pattern) {
        return ResultColumn{.name = std::move(name), .heading = std::move(heading), .kind = ColumnKind::Percent,
                            .pattern = pattern, .percentOfOne = true};
    };
    ResultTable table;
    table.title = "Find Annual Compound Rate";
    table.columns = {
        {.name = "entry", .heading = "Entry", .kind = ColumnKind::Whole},
        {.name = "name", .heading = "    Name of     Investment", .kind = ColumnKind::Text, .centred = true},
        {.name = "years", .heading = "Term in Years", .kind = ColumnKind::Whole, .centred = true},
        amount("cost", "Cost of Investment"),
        amount("value", "Current or Future Value"),
        rate("annual_rate", "Annual Compound", "#,,###.000%"),
        rate("total_rate", "Total Gain/Loss", "#,,###.00%"),
    };
    // These are indexes into the columns above; 0, the entry number, is not among them.
    table.gridColumns = {{1}, {2}, {3}, {4}, {5}, {6}};
    int k = 0;
    // The cells must follow the order of the columns above. The rates go in as fractions.
    for (const CompoundEntry& e : entries.entries)
        table.addRow({double(++k), e.inputs.Name, e.inputs.Years.toDouble(), e.inputs.Cost.toDouble(),
                      e.inputs.Value.toDouble(), e.annualRate, e.totalRate});
    return table;
}

std::vector<std::string> CompoundPrintLines(const CompoundEntry& entry, const std::string& currency)
{
    const CompoundInputs& in = entry.inputs;
    // The empty first line sets the entry off from what is printed above it.
    std::vector<std::string> lines{""};
    if (!in.Name.empty())
        lines.push_back(" " + in.Name);
    // The fields and the blanks between them: 5, 6, 14, 5, 14, 7, 12, 4, 12.
    ReportLine figures;
    // Each call takes the start column and the width, matching the list above: 12 + 14 + 5 blanks
    // puts the next field at 31. A changed width moves the fields after it.
    figures.figure(1, 5, FormatNumber(in.Years.toDouble(), "###"));
    figures.figure(12, 14, FormatMoney(currency, in.Cost.toDouble(), "####,,###.00"));
    figures.figure(31, 14, FormatMoney(currency, in.Value.toDouble(), "####,,###.00"));
    // Both rates are printed with four decimals, unlike the three and two of the result table.
    figures.figure(52, 12, FormatNumber(entry.annualRate, "#,,###.0000%"));
    figures.figure(68, 12, FormatNumber(entry.totalRate, "#,,###.0000%"));
    lines.push_back(figures.text());
    lines.push_back(" " + std::string(78, '_') + " ");
    return lines;
}

void PrintCompoundTitle(Report& report)
{
    PrintPlannerTitle(report, 27, "Annual Compounding Comparisons");
}

Report PrintCompoundComparisons(const std::string& header, const CompoundTable& table, PrinterFont printerFont)
{
    Report report;
    StartPrintout(report, header, printerFont);
    PrintCompoundTitle(report);
    // The headings are spaced by hand over the fields that CompoundPrintLines places, so the two
    // must be changed together.
    report.at(2, "Term in          Cost of         Current or      Compounded at   Total Rate(%)");
    report.endLine();
    report.at(2, " Years        Investment       Future Value     Annual Rate(%)     over Period");
    report.endLine();
    report.at(2, std::string(78, '_'));
    report.endLine();
    // No line counting: page 1 holds at most 11 entries, page 2 the rest.
    PrintStoredPages(report, table.page1, table.page2, printerFont);
    return report;
}

} // namespace kestrova
