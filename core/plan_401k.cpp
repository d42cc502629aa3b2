// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan_401k.h"

#include <cmath>

#include "core/number_format.h"
#include "core/planner_columns.h"
#include "core/planner_printout.h"

namespace kestrova {

// Projects a 401(k) plan year by year and lays the result out as a result table and as a printout.
// Calculate401k drives the projection: FirstContribution gives the first payment,
// Plan401kFirstYear opens the run, and Plan401kLaterYear takes each further year from the value
// the last one left, with a payment already raised by RaisedContribution. Plan401kTable and
// Print401k read the finished result and work out no amounts themselves, so a change in the
// arithmetic reaches both.
Currency FirstContribution(const Plan401kInputs& inputs)
{
    // With the default inputs, 5 and 4 percent give 0.09, and a salary of 50000 gives a first
    // contribution of 4500.
    const double rates = inputs.Contribution.toDouble() / 100 + inputs.Company.toDouble() / 100;
    return Currency::fromDouble(inputs.Salary.toDouble() * rates);
}

// The opening sum is added as money, while later years add to an unrounded double. A zero balance,
// a contribution of 4500 and a rate of 0.1 give a growth of 450 and a value of 4950.
Plan401kYear Plan401kFirstYear(Currency balance, Currency contribution, float rate, double inflation)
{
    const Currency base = balance + contribution;
    const Currency growth = Currency::fromDouble(base.toDouble() * rate);
    double value = CheckedFinite(base.toDouble() + growth.toDouble());
    // Inflation comes off the whole value after growth, and the next year starts from the reduced
    // figure, so its effect compounds. At 0.03, 4950 becomes 4801.50.
    value = CheckedFinite(value - value * inflation);
    return {growth, value};
}

// Only the growth is converted to money here; the value stays a double from year to year.
// Converting it as well would shift the later figures.
Plan401kYear Plan401kLaterYear(double value, Currency contribution, float rate, double inflation)
{
    const double yearBase = value + contribution.toDouble();
    const Currency growth = Currency::fromDouble(yearBase * rate);
    value = CheckedFinite(yearBase + growth.toDouble());
    value = CheckedFinite(value - value * inflation);
    return {growth, value};
}

// The result is money again, so each raise starts from the converted amount of the year before:
// 4500 at 0.04 gives 4680, and that is what the next raise works on.
Currency RaisedContribution(Currency contribution, double raise)
{
    return Currency::fromDouble(contribution.toDouble() + contribution.toDouble() * raise);
}

Plan401kResult Calculate401k(const Plan401kInputs& inputs)
{
    const Currency balance = inputs.Balance;
    double salary = inputs.Salary.toDouble();
    // The return is narrowed to single precision, but the raise and inflation stay double.
    // Widening it can change the growth figures.
    const float rate = static_cast<float>(inputs.Return.toDouble() / 100);
    const double raise = inputs.Raise.toDouble() / 100;
    const double inflation = inputs.Inflation.toDouble() / 100;
    const double rounded = std::nearbyint(inputs.Years.toDouble());

    Currency contribution = FirstContribution(inputs);
    // The limit is tested on the rounded term, so 50.4 years passes as 50 and 50.6 is refused as
    // 51.
    if (rounded >= 51)
        throw CalcError(Message::FiftyYearsLimit, "more than 50 years");
    // The totals row would fall before the first year row.
    if (rounded < 0)
        throw CalcError(Message::WrongOrMissingEntry, "negative term");
    const int years = static_cast<int>(rounded);

    Plan401kResult result;
    result.years = years;
    result.balance = balance.toDouble();

    const Currency base = balance + contribution;
    // Year 1 is computed even for a term of 0: no row is then added, but the totals still take
    // their value from it.
    Plan401kYear year = Plan401kFirstYear(balance, contribution, rate, inflation);
    // The total starts with the balance as well as the first contribution, so the loop adds only
    // the later contributions.
    Currency total = base;
    Plan401kRow row{salary, 1, contribution.toDouble(), year.growth.toDouble(), year.value};
    if (years >= 1)
        result.rows.push_back(row);
    for (int number = 2; number <= years; ++number) {
        salary = CheckedFinite(salary + salary * raise);
        contribution = RaisedContribution(contribution, raise);
        year = Plan401kLaterYear(year.value, contribution, rate, inflation);
        total += contribution;
        result.rows.push_back({salary, number, contribution.toDouble(), year.growth.toDouble(), year.value});
    }
    // The growth slot holds the final value less everything paid in, not the sum of the growth
    // column. With 4500 paid in, 450 of growth and 3 percent inflation, it is 301.50.
    result.totals = {0, years, total.toDouble(), CheckedFinite(year.value - total.toDouble()), year.value};
    return result;
}

ResultTable Plan401kTable(const Plan401kResult& result)
{
    ResultTable table;
    table.title = "401(k) Investment Growth Calculations";
    table.columns = {
        PlannerYearColumn(" Year Number"),
        PlannerAmountColumn("salary", "    Annual     Salary"),
        PlannerAmountColumn("contribution", " Combined Contributions"),
        PlannerAmountColumn("growth", "Interest/Growth Compounded"),
        PlannerAmountColumn("value", "          Current          Value"),
    };
    if (result.balanceRow())
        table.addRow({{}, {}, {}, {}, result.balance}, "balance");
    for (const Plan401kRow& row : result.rows)
        table.addRow({double(row.year), row.salary, row.contribution, row.growth, row.value});
    const Plan401kRow& totals = result.totals;
    // The 4 and 2 match the positions of the value and contribution columns, counted from 0;
    // moving a column means changing them too.
    table.totals = ResultTotals{.cells = {{}, {}, OwnTotal(totals.contribution),
                                          DifferenceTotal(totals.growth, 4, 2), OwnTotal(totals.value)}};
    return table;
}

void Print401kInputs(Report& report, const Plan401kInputs& inputs, const std::string& currency)
{
    PrintPlannerTitle(report, 25, "Investment Growth - 401K Plan");
    const auto rate = [](Currency value) { return FormatNumber(value.toDouble(), "###.00"); };
    PrintInputs(report, {
        {"Current balance in your 401K account", 52, FormatMoney(currency, inputs.Balance.toDouble(), "##,,###.00")},
        {"Your current annual salary", 52, FormatMoney(currency, inputs.Salary.toDouble(), "##,,###.00")},
        {"Your annual 401K rate of contribution", 53, rate(inputs.Contribution), "%"},
        {"The company contribution rate", 53, rate(inputs.Company), "%"},
        {"Estimated rate of annual salary raises", 53, rate(inputs.Raise), "%"},
        {"Annual rate of return on your 401K", 53, rate(inputs.Return), "%"},
        {"Estimated rate of annual inflation", 53, rate(inputs.Inflation), "%"},
        {"The number of years to retirement", 52, FormatNumber(inputs.Years.toDouble(), "###")},
    });
}

Report Print401k(const std::string& header, const Plan401kInputs& inputs, const Plan401kResult& result,
                 const std::string& currency, PrinterFont printerFont)
{
    Report report;
    const int linesPerPage = StartPrintout(report, header, printerFont);
    Print401kInputs(report, inputs, currency);
    report.endLine();

    YearTablePrintout table(report, linesPerPage, printerFont,
                            " Year   Annual Salary   Contributions   Interest/Growth    Current Value",
                            " " + std::string(71, '_'), {{10, 12}, {25, 14}, {44, 13}, {61, 13}}, 3 + 23);
    // The balance line comes too early on the page to bring a break.
    if (result.balanceRow())
        table.row(std::nullopt, {std::nullopt, std::nullopt, std::nullopt, result.balance});
    for (const Plan401kRow& row : result.rows)
        table.row(row.year, {row.salary, row.contribution, row.growth, row.value});
    const Plan401kRow& totals = result.totals;
    table.totals(currency, {std::nullopt, totals.contribution, totals.growth, totals.value});
    return report;
}

} // namespace kestrova
