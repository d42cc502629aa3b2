// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/capital_required.h"

#include <cmath>

#include "core/number_format.h"
#include "core/planner_columns.h"
#include "core/planner_printout.h"

namespace kestrova {

// Finds the equal investment, made at the start of each year, that grows to the wanted capital,
// and lays the years out as a result table and a printout. CalculateCapitalRequired must run
// first: CapitalTable and PrintCapitalRequired only arrange its rows and totals. The annual sum
// comes from a closed formula, and the year loop then builds the same final value step by step.
// For 2310 at 10% over 2 years the formula gives 1000 a year, and the loop reaches 1100 and then
// 2310.
CapitalResult CalculateCapitalRequired(const CapitalInputs& inputs)
{
    const double capital = inputs.Capital.toDouble();
    const double rate = inputs.Rate.toDouble() / (1 * 100);
    // In the default rounding mode halves go to the even number, so 50.5 becomes 50 and is
    // accepted, while 50.6 becomes 51 and is refused.
    const double roundedYears = std::nearbyint(inputs.Years.toDouble());
    if (roundedYears >= 51)
        throw CalcError(Message::FiftyYearsLimit, "more than 50 years");
    // No year, or fewer, leaves a zero divisor or a table row below the first.
    if (roundedYears < 1)
        throw CalcError(Message::WrongOrMissingEntry, "no years");
    const int years = static_cast<int>(roundedYears);

    CapitalResult result;
    result.years = years;
    // The divisor is what 1 a year, paid at the start of the year, grows to: at 10% over 2 years
    // 0.21 / 0.1 * 1.1 = 2.31. A zero rate makes it 0 / 0, which is not finite.
    const double annual = CheckedFinite(capital / ((std::pow(1 + rate, years) - 1) / rate * (1 + rate)));
    result.annual = annual;

    double value = 0;
    // Growth is worked out one year ahead. The first year's is on the first investment alone, so
    // it is set before the loop.
    double growth = annual * rate;
    double shownGrowth = annual * rate;
    double invested = 0;
    double totalGrowth = 0;
    for (int number = 1; number <= years; ++number) {
        value = CheckedFinite(value + annual + growth);
        invested += annual;
        // Sums the unrounded growth, so the total can differ by cents from the sum of the growths
        // shown in the rows.
        totalGrowth += growth;
        result.rows.push_back({number, annual, shownGrowth, value});
        // Next year's growth is on the value so far plus the investment about to be made: (1100 +
        // 1000) * 0.1 = 210 in the example. It must follow the push of this year's row, which
        // still needs the old figure.
        growth = CheckedFinite((value + annual) * rate);
        // From year 2 on the shown growth is rounded half up to cents; the value keeps it whole.
        shownGrowth = std::floor(growth * 100 + 0.5) / 100;
    }
    result.totals = {years + 1, CheckedFinite(invested), CheckedFinite(totalGrowth), value};
    return result;
}

ResultTable CapitalTable(const CapitalResult& result)
{
    ResultTable table;
    table.title = "Amount of Annual Investment Required";
    // The rows and the totals below give their cells by position, so a change of column order must
    // be made in all three places.
    table.columns = {
        PlannerYearColumn("Year Number"),
        PlannerAmountColumn("invested", "        Annual        Investment"),
        PlannerAmountColumn("growth", "Interest/Growth Compounded"),
        PlannerAmountColumn("value", "            Current             Value"),
    };
    for (const CapitalRow& row : result.rows)
        table.addRow({double(row.year), row.invested, row.growth, row.value});
    const CapitalRow& totals = result.totals;
    // The empty first cell leaves the year column blank; the n + 1 held in totals.year is not
    // shown.
    table.totals = ResultTotals{
        .cells = {{}, SumTotal(totals.invested), OwnTotal(totals.growth), OwnTotal(totals.value)}};
    return table;
}

void PrintCapitalInputs(Report& report, const CapitalInputs& inputs, const std::string& currency)
{
    PrintPlannerTitle(report, 22, "Amount of Annual Investment Required");
    PrintInputs(report, {
        {"Amount of Capital I want on Retirement.", 52, FormatMoney(currency, inputs.Capital.toDouble(), "##,,###.00")},
        // The pattern's "%" scales the fraction, so the digits line up with the amount above.
        {"Annual Interest/Growth Rate(%).", 53, FormatNumber(inputs.Rate.toDouble() / 100, "###.00%")},
        {"At the end of how many Years.", 52, FormatNumber(inputs.Years.toDouble(), "###")},
    });
}

// Writes in page order to one report: header, title and inputs, two line ends, then the year rows
// and the totals. The line count from StartPrintout goes to the table, so the printout must be
// started before the table is made.
Report PrintCapitalRequired(const std::string& header, const CapitalInputs& inputs, const CapitalResult& result,
                            const std::string& currency, PrinterFont printerFont)
{
    Report report;
    const int linesPerPage = StartPrintout(report, header, printerFont);
    PrintCapitalInputs(report, inputs, currency);
    report.endLine();
    report.endLine();

    YearTablePrintout table(report, linesPerPage, printerFont,
                            "Year        Annual Investment      Interest/Growth         Current Value",
                            std::string(72, '_'), {{17, 14}, {39, 13}, {61, 13}}, 3 + 15);
    for (int number = 1; number <= inputs.Years.toDouble() && number <= static_cast<int>(result.rows.size());
         ++number) {
        const CapitalRow& row = result.rows[number - 1];
        table.row(row.year, {row.invested, row.growth, row.value});
    }
    const CapitalRow& totals = result.totals;
    table.totals(currency, {totals.invested, totals.growth, totals.value});
    return report;
}

} // namespace kestrova
