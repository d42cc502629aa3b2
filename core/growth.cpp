// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/growth.h"

#include <cmath>

#include "core/number_format.h"
#include "core/planner_columns.h"
#include "core/planner_printout.h"

namespace kestrova {

namespace {

// The value is carried as a double but must stay representable as money.
double CheckedValue(double value)
{
    (void)Currency::fromDouble(value);
    // The Currency made above is thrown away and the double goes back as it came, so yearly values
    // compound without being rounded to money.
    return value;
}

} // namespace

GrowthYear GrowthFirstYear(Currency lump, Currency annual, double rate, double inflation)
{
    // In the first year the lump sum and the annual amount both earn a full year's growth. With
    // 1000 and 100 at 5 %, growth is 55 and the value 1155.
    const Currency first = annual + lump;
    const Currency growth = Currency::fromDouble(first.toDouble() * rate);
    double value = CheckedValue(growth.toDouble() + annual.toDouble() + lump.toDouble());
    // Inflation is taken off the whole value, not just the growth: at 2 % the 1155 becomes
    // 1131.90. The growth returned stays as it was before this cut.
    value = CheckedValue(value - value * inflation);
    return {growth, value};
}

GrowthYear GrowthLaterYear(double value, Currency amount, double rate, double inflation)
{
    // The new amount is added before growth is worked out, so it earns for the whole year. Going
    // on from 1131.90 with 105 at 5 %, growth is 61.845.
    const Currency growth = Currency::fromDouble((value + amount.toDouble()) * rate);
    value = CheckedValue(value + amount.toDouble() + growth.toDouble());
    value = CheckedValue(value - value * inflation);
    return {growth, value};
}

Currency RaisedAmount(Currency amount, double increase)
{
    // The result becomes Currency each year and the next raise builds on it: 100 raised by 5 %
    // gives 105, then 110.25.
    return Currency::fromDouble(amount.toDouble() + amount.toDouble() * increase);
}

GrowthResult CalculateGrowth(const GrowthInputs& inputs)
{
    const Currency lump = inputs.LumpSum;
    const Currency annual = inputs.Annual;
    // The inputs hold percent numbers, while the yearly functions expect fractions: 5 becomes
    // 0.05.
    const double rate = inputs.Rate.toDouble() / 100;
    const double inflation = inputs.Inflation.toDouble() / 100;
    const double increase = inputs.Increase.toDouble() / 100;
    // In the default rounding mode halves go to the even number, so 2.5 years count as 2 and 3.5
    // as 4.
    const double roundedYears = std::nearbyint(inputs.Years.toDouble());
    // The range is checked before the cast, because converting a double that int cannot hold is
    // undefined. It also decides the message: 40000 years is a wrong entry, 60 years breaks the
    // limit of 50.
    if (roundedYears < -32768 || roundedYears > 32767)
        throw CalcError(Message::WrongOrMissingEntry, "years out of range");
    const int years = static_cast<int>(roundedYears);
    if (years >= 51)
        throw CalcError(Message::FiftyYearsLimit, "more than 50 years");

    GrowthResult result;
    result.years = years;

    const Currency first = annual + lump;
    // Year 1 is worked out apart from the loop because only it includes the lump sum. Its row is
    // added whatever the number of years.
    GrowthYear year = GrowthFirstYear(lump, annual, rate, inflation);
    Currency total = first;
    result.rows.push_back({1, first.toDouble(), year.growth.toDouble(), year.value});

    // Starts from the annual amount without the lump sum, so raises never apply to the latter.
    Currency amount = annual;
    for (int number = 2; number <= years; ++number) {
        // The raise comes before the year is computed, which makes year 2 the first with a raised
        // amount. The order matters too because the total has to take in the raised amount.
        amount = RaisedAmount(amount, increase);
        year = GrowthLaterYear(year.value, amount, rate, inflation);
        total += amount;
        result.rows.push_back({number, amount.toDouble(), year.growth.toDouble(), year.value});
    }
    // The growth total is the final value less everything invested, so it is net of inflation and
    // can differ from the sum of the growth column. In the two-year example, 1272.77 less 1205
    // leaves 67.77, while the yearly growth adds up to about 116.85.
    result.totals = {years, total.toDouble(), CheckedValue(year.value - total.toDouble()), year.value};
    return result;
}

ResultTable GrowthYearsTable(const GrowthResult& result)
{
    ResultTable table;
    table.title = "Investment Growth Calculations";
    table.columns = {
        PlannerYearColumn("  Year    Number"),
        PlannerAmountColumn("invested", "       Annual        Investment"),
        PlannerAmountColumn("growth", "Interest/Growth Compounded"),
        PlannerAmountColumn("value", "           Current              Value"),
    };
    for (const GrowthRow& row : result.rows)
        table.addRow({double(row.year), row.invested, row.growth, row.value});
    const GrowthRow& totals = result.totals;
    // Columns count from 0, so the growth total is column 3, the value, less column 1, the
    // invested amount. A plain column sum would miss the inflation cut.
    table.totals = ResultTotals{.cells = {{}, SumTotal(totals.invested), DifferenceTotal(totals.growth, 3, 1),
                                          OwnTotal(totals.value)}};
    return table;
}

ResultTable GrowthComparisonsTable(const std::vector<GrowthCalculation>& plans)
{
    const auto amount = [](std::string name, std::string heading, const char* pattern) {
        return ResultColumn{.name = std::move(name), .heading = std::move(heading), .kind = ColumnKind::Money,
                            .pattern = pattern};
    };
    const auto rate = [](std::string name, std::string heading) {
        return ResultColumn{.name = std::move(name), .heading = std::move(heading), .kind = ColumnKind::Percent,
                            .pattern = "##.00", .suffix = "%"};
    };
    ResultTable table;
    table.title = "Investment Growth Comparisons";
    table.columns = {
        {.name = "row", .heading = "Row", .kind = ColumnKind::Whole},
        {.name = "years", .heading = "End Year", .kind = ColumnKind::Whole, .pattern = "###", .centred = true},
        amount("lump", "Lump Sum Investment", "###,,###.00"),
        amount("annual", "Annual Investment", "###,,###.00"),
        rate("rate", "Interest/ Growth"),
        rate("increase", "Increase Rate"),
        rate("inflation", "Inflation Rate"),
        amount("invested", "Total Invested", "#####,,##0.00"),
        amount("value", "  Current     Value", "#####,,##0.00"),
    };
    // Starts at 1 and so leaves out column 0, the row number.
    table.gridColumns = {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}};
    for (std::size_t i = 0; i < plans.size(); ++i) {
        const GrowthInputs& in = plans[i].inputs;
        const GrowthResult& result = plans[i].result;
        table.addRow({double(i + 1), double(result.years), in.LumpSum.toDouble(), in.Annual.toDouble(),
                      in.Rate.toDouble(), in.Increase.toDouble(), in.Inflation.toDouble(),
                      result.totalInvested(), result.finalValue()});
    }
    return table;
}

std::vector<std::string> ComparisonPrintLines(const GrowthInputs& inputs, const GrowthResult& result,
                                              const std::string& currency)
{
    ReportLine line;
    line.figure(1, 3, FormatNumber(result.years, "##"));
    line.figure(4, 12, FormatMoney(currency, inputs.LumpSum.toDouble(), "###,,###.00"));
    line.figure(16, 12, FormatMoney(currency, inputs.Annual.toDouble(), "###,,###.00"));
    int column = 28;
    // Each rate takes 7 places and its percent sign the eighth. The three start at 28, 36 and 44,
    // which leaves 52 for the next figure; a changed width has to be carried through to the
    // columns after it.
    for (Currency rate : {inputs.Rate, inputs.Increase, inputs.Inflation}) {
        line.figure(column, 7, FormatNumber(rate.toDouble(), "##.00"));
        line.put("%");
        column += 8;
    }
    line.figure(52, 13, FormatMoney(currency, result.totalInvested(), "####,,##0.00"));
    line.figure(65, 14, FormatNumber(result.finalValue(), "####,,##0.00"));
    // Every plan gives three lines: the figures, a rule as wide as the one under the page heading,
    // and an empty line.
    return {line.text(), " " + std::string(77, '_'), ""};
}

void ComparisonPages::add(int row, const std::vector<std::string>& lines)
{
    // Rows count from 1, so row 15 is the last on the first page and row 16 opens the second.
    // Lines are appended, so plans must be added in the order they are to be printed.
    auto& page = row <= 15 ? page1 : page2;
    page.insert(page.end(), lines.begin(), lines.end());
}

void PrintGrowthInputs(Report& report, const GrowthInputs& inputs, const std::string& currency)
{
    PrintPlannerTitle(report, 25, "Investment Growth Calculation");
    const auto percent = [](Currency value) { return FormatNumber(value.toDouble(), "###.00"); };
    PrintInputs(report, {
        {"Amount of Lump Sum Invested at Start", 52, FormatMoney(currency, inputs.LumpSum.toDouble(), "##,,###.00")},
        {"Annual Amount Invested each Year", 52, FormatMoney(currency, inputs.Annual.toDouble(), "##,,###.00")},
        {"Increase the annual Investment Rate by", 52, percent(inputs.Increase), "%"},
        {"Annual Interest/Growth Rate(%)", 52, percent(inputs.Rate), "%"},
        {"Time in Years", 52, FormatNumber(inputs.Years.toDouble(), "###")},
        {"Adjust Current Value for Annual Inflation Rate(%)", 52, percent(inputs.Inflation), "%"},
    });
}

void PrintGrowthComparisonsTitle(Report& report)
{
    PrintPlannerTitle(report, 30, "Investment Growth Comparisons");
}

Report PrintGrowthTable(const std::string& header, const GrowthInputs& inputs,
                        const GrowthResult& result, const std::string& currency,
                        PrinterFont printerFont)
{
    Report report;
    // The printout has to be started first, since it gives the lines per page that the year table
    // below needs.
    const int linesPerPage = StartPrintout(report, header, printerFont);
    PrintGrowthInputs(report, inputs, currency);
    report.endLine();

    YearTablePrintout table(report, linesPerPage, printerFont,
                            "Year        Annual Investment      Interest/Growth         Current Value",
                            std::string(72, '_'), {{17, 14}, {39, 13}, {61, 13}}, 22);
    // The second condition keeps number - 1 inside the rows, whatever the Years entry holds.
    for (int number = 1; number <= inputs.Years.toDouble() && number <= static_cast<int>(result.rows.size());
         ++number) {
        const GrowthRow& row = result.rows[number - 1];
        table.row(row.year, {row.invested, row.growth, row.value});
    }
    const GrowthRow& totals = result.totals;
    table.totals(currency, {totals.invested, totals.growth, totals.value});
    return report;
}

Report PrintGrowthComparisons(const std::string& header, const ComparisonPages& pages,
                              PrinterFont printerFont)
{
    Report report;
    StartPrintout(report, header, printerFont);
    PrintGrowthComparisonsTitle(report);
    report.at(2, "Year Lump Sum   Annual     Interest Salary   Inflation   Total       Current");
    report.endLine();
    report.at(2, "End  Investment Investment /Growth  Increase Rate(%)     Invested    Value");
    report.endLine();
    report.at(2, std::string(77, '_'));
    report.endLine();
    // The second line end leaves an empty line between the rule and the first plan.
    report.endLine();
    PrintStoredPages(report, pages.page1, pages.page2, printerFont);
    return report;
}

std::optional<double> YearlyAmount(Currency deposit, Currency ratePercent, int periodsPerYear)
{
    // A rate of 0 or no periods gives no amount; the check also keeps the division below from
    // dividing by zero.
    if (ratePercent.units() == 0 || periodsPerYear <= 0)
        return std::nullopt;
    const double each = deposit.toDouble();
    const double periodRate = ratePercent.toDouble() / 100 / periodsPerYear;
    double interest = 0;
    // Simple interest: one deposit earns for 1 period, the next for 2, and so on, with no interest
    // on interest. Twelve deposits of 100 at 12 % a year earn 1 % times 100 times 78, that is 78,
    // which makes 1278.
    for (int period = 1; period <= periodsPerYear; ++period)
        interest += each * periodRate * period;
    const double amount = Currency::fromDouble(each * periodsPerYear + interest).toDouble();
    // Rounds to whole cents with halves going up, so 1278.125 becomes 1278.13.
    return std::floor(amount * 100 + 0.5) / 100;
}

} // namespace kestrova
