// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/retirement_income.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/planner_columns.h"
#include "core/planner_printout.h"

namespace kestrova {

namespace {

// Cut down to whole cents, then 0.0005 added, which the currency value keeps.
double CentsPlusHalfTenth(double amount)
{
    // Floor moves toward minus infinity, so negative amounts are cut downward too: 1234.567
    // becomes 1234.5605 and -1.234 becomes -1.2395.
    return (std::floor(amount * 100) + 0.05) / 100;
}

void Percentage(const RetirementInputs& in, float rate, RetirementResult& result)
{
    // In the default rounding mode halves go to the even number, so 50.5 counts as 50 and passes,
    // while 50.6 becomes 51 and is refused. A negative entry gives no years, hence no rows and
    // totals of zero.
    const double rounded = std::nearbyint(in.Years.toDouble());
    if (rounded >= 51)
        throw CalcError(Message::FiftyYearsLimit, "more than 50 years");
    const int years = rounded < 0 ? 0 : static_cast<int>(rounded);
    const double withdrawn = in.Withdrawn.toDouble() / 100;
    Currency value = in.Capital;
    double last = 0;
    double totalGrowth = 0;
    double totalIncome = 0;
    for (int number = 1; number <= years; ++number) {
        const std::optional<RetirementRow> year = PercentageYear(value, withdrawn, rate);
        if (!year)
            throw CalcError(Message::UnknownError, "income exceeds the value");
        result.rows.push_back({number, year->growth, year->income, year->value});
        totalGrowth += year->growth;
        totalIncome += year->income;
        // The next year starts from the value rounded to money, while the row and the final total
        // keep the double.
        value = Currency::fromDouble(year->value);
        last = year->value;
    }
    result.totals = {years, CheckedFinite(totalGrowth), CheckedFinite(totalIncome), last};
}

// Runs whole years of twelve payments while the value exceeds a year's withdrawals, then one
// closing year unless the limit of 50 years came first. `value` is the money carried between
// months, `end` the same figure as a double.
void FixedAmount(const RetirementInputs& in, float rate, RetirementResult& result)
{
    const double withdrawn = in.Withdrawn.toDouble() / 100;
    const double payment = withdrawn * 100;
    // The capital must cover the first year's payments without counting growth: 12000 allows 1000
    // a month, 11999 does not, whatever the rate.
    const double annual = 12 * payment;
    const float monthly = MonthlyGrowthRate(rate);
    if (annual > in.Capital.toDouble())
        throw CalcError(Message::UnknownError, "withdrawals exceed the capital");

    Currency value = in.Capital;
    double end = 0;
    double totalGrowth = 0;
    double totalIncome = 0;
    // One month: the growth of the value, the payment out; the value is carried as money.
    const auto month = [&](double& growthSum) {
        const double monthGrowth = FixedAmountMonth(value, monthly, payment, end);
        growthSum += monthGrowth;
        totalGrowth += monthGrowth;
    };
    int year = 1;
    // The year number is raised before the test, so on leaving it is the year after the last row.
    // Exactly twelve payments left are not enough for another full year and go to the closing year
    // below.
    do {
        double yearGrowth = 0;
        for (int monthOfYear = 0; monthOfYear < 12; ++monthOfYear)
            month(yearGrowth);
        result.rows.push_back({year, yearGrowth, annual, end});
        totalIncome += annual;
        ++year;
    } while (year < MaxRetirementYears + 1 && end > annual);

    // When fifty full years were written this is skipped: the value left stays in the totals and
    // capitalGone stays false.
    if (year < MaxRetirementYears + 1) {
        // The capital is gone this year: whole payments while they last, then the rest.
        const double start = end;
        const double payments = std::floor(start / payment);
        // Written as a negated range so that NaN is refused as well, which 0 / 0 gives when
        // capital and amount are both zero.
        if (!(payments >= 0 && payments <= 12))
            throw CalcError(Message::WrongOrMissingEntry, "no monthly amount");
        double growth = 0;
        for (int paid = 0; paid < payments; ++paid)
            month(growth);
        // All that is left goes out, so the row closes at zero: with 3500 left and 1000 a month,
        // three months run and the rest leaves without further growth. If the year before ended at
        // exactly zero, a row of zeros is still added.
        const double income = CheckedFinite(start + growth);
        result.rows.push_back({year, growth, income, 0});
        totalIncome += income;
        end = 0;
        result.capitalGone = true;
    }
    result.totals = {result.years(), CheckedFinite(totalGrowth), CheckedFinite(totalIncome), end};
}

} // namespace

// The cells of each row and of the totals must follow the order of `columns`. Growth and income
// total as sums, but the value's total is the last year's figure, and the year column has none.
ResultTable RetirementTable(const RetirementResult& result)
{
    ResultTable table;
    table.title = "Retirement Income Calculation";
    table.columns = {
        PlannerYearColumn(" Year   Number"),
        PlannerAmountColumn("growth", " Interest/Growth  Compounded"),
        PlannerAmountColumn("income", " Annual Income Withdrawn"),
        PlannerAmountColumn("value", "          Current            Value"),
    };
    for (const RetirementRow& row : result.rows)
        table.addRow({double(row.year), row.growth, row.income, row.value});
    const RetirementRow& totals = result.totals;
    table.totals =
        ResultTotals{.cells = {{}, SumTotal(totals.growth), SumTotal(totals.income), OwnTotal(totals.value)}};
    return table;
}

// Growth is reported on the whole starting value, while the closing value comes from the net rate
// in one step. From 500000 at 10 % with 8 % withdrawn: growth about 50000, income 40000.0005,
// closing value 510000.0005.
std::optional<RetirementRow> PercentageYear(Currency value, double withdrawn, float rate)
{
    const double start = value.toDouble();
    const Currency income = Currency::fromDouble(CentsPlusHalfTenth(start * withdrawn));
    // The added 0.0005 matters here: a value of zero gives an income of 0.0005 and so nullopt, as
    // does withdrawing 100 % of 500000.
    if (income > value)
        return std::nullopt;
    const double end = CheckedFinite(CentsPlusHalfTenth(start * (rate - withdrawn) + start));
    return RetirementRow{0, start * rate, income.toDouble(), end};
}

// Takes the twelfth root instead of a twelfth of the rate: 10 % a year gives about 0.797 % a
// month, and twelve such months compound to 10 % again. A rate below -100 % makes the base
// negative and the power NaN.
float MonthlyGrowthRate(float rate)
{
    // 1 + r and 1/12 in single precision, the power in double, the rate kept in single.
    const float onePlusR = 1.0f + rate;
    const float twelfth = 1.0f / 12.0f;
    return static_cast<float>(std::pow(static_cast<double>(onePlusR), static_cast<double>(twelfth)) - 1);
}

double FixedAmountMonth(Currency& value, float monthly, double payment, double& end)
{
    const double start = value.toDouble();
    // The growth is rounded to money before it is added, though the caller gets it unrounded. At
    // 10 % a year, 100000 grows by about 797.41 and is left at about 99797.41 after a payment of
    // 1000.
    end = CheckedFinite((Currency::fromDouble(start * monthly) + value).toDouble() - payment);
    value = Currency::fromDouble(end);
    return start * monthly;
}

// `Withdrawn` is reset for either choice because its unit changes: a kept 8 would turn from 8 % a
// year into 8 a month. Percentage keeps the capital of `from`, and FixedAmount keeps its years.
RetirementInputs RetirementDefaults(Withdrawal choice, const RetirementInputs& from)
{
    RetirementInputs in = from;
    in.Choice = choice;
    if (choice == Withdrawal::Percentage) {
        in.Withdrawn = Currency::fromWhole(8);
        in.Years = Currency::fromWhole(20);
    } else {
        in.Capital = Currency::fromWhole(100000);
        in.Withdrawn = Currency::fromWhole(1000);
    }
    return in;
}

RetirementResult CalculateRetirement(const RetirementInputs& inputs)
{
    const float rate = static_cast<float>(inputs.Rate.toDouble() / 100);
    RetirementResult result;
    if (inputs.Choice == Withdrawal::Percentage)
        Percentage(inputs, rate, result);
    else
        FixedAmount(inputs, rate, result);
    return result;
}

void PrintRetirementInputs(Report& report, const RetirementInputs& inputs, const std::string& currency)
{
    PrintPlannerTitle(report, 27, "Retirement Income Calculation");
    PrintInputs(report, {
        {"Current Value of your Investments on Retirement", 51,
         FormatMoney(currency, inputs.Capital.toDouble(), "####,,###.00")},
        {"Annual Interest/Growth Rate (%)", 52, FormatNumber(inputs.Rate.toDouble() / 100, "###.00%")},
    });
    if (inputs.Choice == Withdrawal::Percentage)
        PrintInputs(report, {
            {"Annual Income Withdrawn as a (%) of Current Value", 52,
             FormatNumber(inputs.Withdrawn.toDouble() / 100, "###.00%")},
            {"Time in Years", 51, FormatNumber(inputs.Years.toDouble(), "###")},
        });
    else
        PrintInputs(report, {
            {"Monthly Amount of Cash Withdrawn", 51, FormatMoney(currency, inputs.Withdrawn.toDouble(), "####,,###.00")},
        });
}

Report PrintRetirement(const std::string& header, const RetirementInputs& inputs, const RetirementResult& result,
                       const std::string& currency, PrinterFont printerFont)
{
    Report report;
    const int linesPerPage = StartPrintout(report, header, printerFont);
    PrintRetirementInputs(report, inputs, currency);
    // YearTablePrintout breaks pages by this count, so a change to the lines printed above the
    // table must change it too.
    int counter = 3;
    // For Percentage this comes from the years entry, clamped before the cast so that an extreme
    // entry cannot overflow the int.
    int rows = 0;
    if (inputs.Choice == Withdrawal::Percentage) {
        // Two more than the lines printed, so the pages break early.
        counter += 17;
        // The table has as many rows as the years box holds.
        rows = static_cast<int>(std::floor(std::clamp(inputs.Years.toDouble(), 0.0, double(MaxRetirementYears))));
    } else {
        counter += 15;
        rows = result.years();
    }
    report.endLine();

    YearTablePrintout table(report, linesPerPage, printerFont,
                            "Year         Interest/Growth         Annual Income         Current Value",
                            std::string(72, '_'), {{17, 13}, {39, 14}, {61, 13}}, counter);
    // Years count from 1 and the vector from 0; the second bound keeps the index inside
    // `result.rows` whatever the inputs hold.
    for (int number = 1; number <= rows && number <= result.years(); ++number) {
        const RetirementRow& row = result.rows[number - 1];
        table.row(row.year, {row.growth, row.income, row.value});
    }
    const RetirementRow& totals = result.totals;
    table.totals(currency, {totals.growth, totals.income, totals.value});
    return report;
}

} // namespace kestrova
