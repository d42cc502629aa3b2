#include "core/growth.h"

#include <cmath>

#include "core/number_format.h"

namespace kestrova {

namespace {

// The value is carried as a double but must stay representable as money.
double CheckedValue(double value)
{
    (void)Currency::fromDouble(value);
    return value;
}

const std::string Underline72(72, '_');

} // namespace

GrowthResult CalculateGrowth(const GrowthInputs& inputs)
{
    const Currency lump = inputs.LumpSum;
    const Currency annual = inputs.Annual;
    const double g = inputs.Rate.toDouble() / 100;
    const double f = inputs.Inflation.toDouble() / 100;
    const double c = inputs.Increase.toDouble() / 100;
    const double roundedYears = std::nearbyint(inputs.Years.toDouble());
    if (roundedYears < -32768 || roundedYears > 32767)
        throw CalcError(3, "years out of range");
    const int years = static_cast<int>(roundedYears);
    if (years >= 51)
        throw CalcError(4, "more than 50 years");

    GrowthResult result;
    result.years = years;

    const Currency first = annual + lump;
    Currency growth = Currency::fromDouble(first.toDouble() * g);
    Currency total = first;
    double value = CheckedValue(growth.toDouble() + annual.toDouble() + lump.toDouble());
    value = CheckedValue(value - value * f);
    result.rows.push_back({1, first.toDouble(), growth.toDouble(), value});

    Currency amount = annual;
    for (int y = 2; y <= years; ++y) {
        amount = Currency::fromDouble(amount.toDouble() + amount.toDouble() * c);
        growth = Currency::fromDouble((value + amount.toDouble()) * g);
        value = CheckedValue(value + amount.toDouble() + growth.toDouble());
        value = CheckedValue(value - value * f);
        total += amount;
        result.rows.push_back({y, amount.toDouble(), growth.toDouble(), value});
    }
    result.totals = {years, total.toDouble(), CheckedValue(value - total.toDouble()), value};
    return result;
}

std::vector<std::string> ComparisonPrintLines(const GrowthInputs& inputs, const GrowthResult& result,
                                              const std::string& currency)
{
    std::string line = RightJustify(FormatNumber(result.years, "##"), 3);
    line += FormatMoney(currency, inputs.LumpSum.toDouble(), "###,,###.00", 12);
    line += FormatMoney(currency, inputs.Annual.toDouble(), "###,,###.00", 12);
    for (Currency rate : {inputs.Rate, inputs.Increase, inputs.Inflation})
        line += RightJustify(FormatNumber(rate.toDouble(), "##.00"), 7) + "%";
    line += FormatMoney(currency, result.totalInvested(), "####,,##0.00", 13);
    line += RightJustify(FormatNumber(result.finalValue(), "####,,##0.00"), 14);
    return {line, " " + std::string(77, '_'), ""};
}

void ComparisonPages::add(int row, const std::vector<std::string>& lines)
{
    auto& page = row <= 15 ? page1 : page2;
    page.insert(page.end(), lines.begin(), lines.end());
}

Report PrintGrowthTable(const std::string& header, const GrowthInputs& inputs,
                        const GrowthResult& result, const std::string& currency,
                        int printerFontChoice)
{
    Report report;
    const int linesPerPage = StartPrintout(report, header, printerFontChoice);

    report.at(25, "Investment Growth Calculation");
    report.endLine();
    report.endLine();
    report.endLine();

    const auto rate = [](Currency value) {
        return RightJustify(FormatNumber(value.toDouble(), "###.00"), 14) + "%";
    };
    const std::pair<const char*, std::string> block[] = {
        {"Amount of Lump Sum Invested at Start", FormatMoney(currency, inputs.LumpSum.toDouble(), "##,,###.00", 14)},
        {"Annual Amount Invested each Year", FormatMoney(currency, inputs.Annual.toDouble(), "##,,###.00", 14)},
        {"Increase the annual Investment Rate by", rate(inputs.Increase)},
        {"Annual Interest/Growth Rate(%)", rate(inputs.Rate)},
        {"Time in Years", RightJustify(FormatNumber(inputs.Years.toDouble(), "###"), 14)},
        {"Adjust Current Value for Annual Inflation Rate(%)", rate(inputs.Inflation)},
    };
    for (const auto& [label, value] : block) {
        report.at(2, label);
        report.at(52, value);
        report.endLine();
        report.endLine();
    }
    report.endLine();

    const auto headings = [&report] {
        report.at(2, "Year        Annual Investment      Interest/Growth         Current Value");
        report.endLine();
        report.at(2, Underline72);
        report.endLine();
        report.endLine();
    };
    headings();
    int counter = 22;

    const auto columns = [&report](const std::string& year, const std::string& a,
                                   const std::string& b, const std::string& c) {
        report.at(2, year);
        report.at(17, RightJustify(a, 14));
        report.at(39, RightJustify(b, 13));
        report.at(61, RightJustify(c, 13));
        report.endLine();
    };
    const auto repeated = [&report, &headings] {
        report.endLine();
        report.endLine();
        headings();
    };
    for (int y = 1; y <= inputs.Years.toDouble() && y <= static_cast<int>(result.rows.size()); ++y) {
        const GrowthRow& row = result.rows[y - 1];
        columns(RightJustify(FormatNumber(row.year, "###"), 3), FormatNumber(row.invested, "####,,###.00"),
                FormatNumber(row.growth, "####,,###.00"), FormatNumber(row.value, "####,,###.00"));
        ++counter;
        PageBreakIfDue(report, counter, linesPerPage, printerFontChoice, repeated);
    }

    report.at(2, Underline72);
    report.endLine();
    report.endLine();
    const GrowthRow& t = result.totals;
    columns("Total:", FormatMoney(currency, t.invested, "####,,###.00"), FormatMoney(currency, t.growth, "####,,###.00"),
            FormatMoney(currency, t.value, "####,,###.00"));
    PrinterEnd(report);
    return report;
}

Report PrintGrowthComparisons(const std::string& header, const ComparisonPages& pages,
                              int printerFontChoice)
{
    Report report;
    StartPrintout(report, header, printerFontChoice);
    report.at(30, "Investment Growth Comparisons");
    report.endLine();
    report.endLine();
    report.endLine();
    report.at(2, "Year Lump Sum   Annual     Interest Salary   Inflation   Total       Current");
    report.endLine();
    report.at(2, "End  Investment Investment /Growth  Increase Rate(%)     Invested    Value");
    report.endLine();
    report.at(2, std::string(77, '_'));
    report.endLine();
    report.endLine();
    const auto printPage = [&report](const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            report.at(1, line);
            report.endLine();
        }
    };
    printPage(pages.page1);
    if (!pages.page2.empty()) {
        report.newPage();
        PrinterSetup(report, printerFontChoice);
        report.endLine();
        report.endLine();
        printPage(pages.page2);
    }
    PrinterEnd(report);
    return report;
}

std::optional<double> YearlyAmount(Currency deposit, Currency ratePercent, int periodsPerYear)
{
    if (ratePercent.units() == 0 || periodsPerYear <= 0)
        return std::nullopt;
    const double d = deposit.toDouble();
    const double p = ratePercent.toDouble() / 100 / periodsPerYear;
    double interest = 0;
    for (int k = 1; k <= periodsPerYear; ++k)
        interest += d * p * k;
    const double amount = Currency::fromDouble(d * periodsPerYear + interest).toDouble();
    return std::floor(amount * 100 + 0.5) / 100;
}

} // namespace kestrova
