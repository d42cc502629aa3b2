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
    ReportLine line;
    line.figure(1, 3, FormatNumber(result.years, "##"));
    line.figure(4, 12, FormatMoney(currency, inputs.LumpSum.toDouble(), "###,,###.00"));
    line.figure(16, 12, FormatMoney(currency, inputs.Annual.toDouble(), "###,,###.00"));
    int column = 28;
    for (Currency rate : {inputs.Rate, inputs.Increase, inputs.Inflation}) {
        line.figure(column, 7, FormatNumber(rate.toDouble(), "##.00"));
        line.put("%");
        column += 8;
    }
    line.figure(52, 13, FormatMoney(currency, result.totalInvested(), "####,,##0.00"));
    line.figure(65, 14, FormatNumber(result.finalValue(), "####,,##0.00"));
    return {line.text(), " " + std::string(77, '_'), ""};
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

    const auto percent = [](Currency value) { return FormatNumber(value.toDouble(), "###.00"); };
    const struct {
        const char* label;
        std::string value;
        const char* suffix;
    } block[] = {
        {"Amount of Lump Sum Invested at Start", FormatMoney(currency, inputs.LumpSum.toDouble(), "##,,###.00"), ""},
        {"Annual Amount Invested each Year", FormatMoney(currency, inputs.Annual.toDouble(), "##,,###.00"), ""},
        {"Increase the annual Investment Rate by", percent(inputs.Increase), "%"},
        {"Annual Interest/Growth Rate(%)", percent(inputs.Rate), "%"},
        {"Time in Years", FormatNumber(inputs.Years.toDouble(), "###"), ""},
        {"Adjust Current Value for Annual Inflation Rate(%)", percent(inputs.Inflation), "%"},
    };
    for (const auto& [label, value, suffix] : block) {
        report.at(2, label);
        report.figure(52, 14, value);
        report.put(suffix);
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

    const auto columns = [&report](const std::string& a, const std::string& b, const std::string& c) {
        report.figure(17, 14, a);
        report.figure(39, 13, b);
        report.figure(61, 13, c);
        report.endLine();
    };
    const auto repeated = [&report, &headings] {
        report.endLine();
        report.endLine();
        headings();
    };
    for (int y = 1; y <= inputs.Years.toDouble() && y <= static_cast<int>(result.rows.size()); ++y) {
        const GrowthRow& row = result.rows[y - 1];
        report.figure(2, 3, FormatNumber(row.year, "###"));
        columns(FormatNumber(row.invested, "####,,###.00"), FormatNumber(row.growth, "####,,###.00"),
                FormatNumber(row.value, "####,,###.00"));
        ++counter;
        PageBreakIfDue(report, counter, linesPerPage, printerFontChoice, repeated);
    }

    report.at(2, Underline72);
    report.endLine();
    report.endLine();
    const GrowthRow& t = result.totals;
    report.at(2, "Total:");
    columns(FormatMoney(currency, t.invested, "####,,###.00"), FormatMoney(currency, t.growth, "####,,###.00"),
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
