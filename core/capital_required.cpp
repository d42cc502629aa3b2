#include "core/capital_required.h"

#include <cmath>

#include "core/number_format.h"

namespace kestrova {

namespace {

// Working values are doubles: only a division by zero or an overflow of them is an error.
double Checked(double value)
{
    if (!std::isfinite(value))
        throw CalcError(3, "not a number");
    return value;
}

const std::string Underline72(72, '_');

} // namespace

CapitalResult CalculateCapitalRequired(const CapitalInputs& inputs)
{
    const double capital = inputs.Capital.toDouble();
    const double r = inputs.Rate.toDouble() / (1 * 100);
    const double roundedYears = std::nearbyint(inputs.Years.toDouble());
    if (roundedYears >= 51)
        throw CalcError(4, "more than 50 years");
    // No year, or fewer, leaves a zero divisor or a table row below the first.
    if (roundedYears < 1)
        throw CalcError(3, "no years");
    const int n = static_cast<int>(roundedYears);

    CapitalResult result;
    result.years = n;
    const double annual = Checked(capital / ((std::pow(1 + r, n) - 1) / r * (1 + r)));
    result.annual = annual;

    double value = 0;
    double growth = annual * r;
    double shownGrowth = annual * r;
    double invested = 0;
    double totalGrowth = 0;
    for (int y = 1; y <= n; ++y) {
        value = Checked(value + annual + growth);
        invested += annual;
        totalGrowth += growth;
        result.rows.push_back({y, annual, shownGrowth, value});
        growth = Checked((value + annual) * r);
        // From year 2 on the shown growth is rounded half up to cents; the value keeps it whole.
        shownGrowth = std::floor(growth * 100 + 0.5) / 100;
    }
    result.totals = {n + 1, Checked(invested), Checked(totalGrowth), value};
    return result;
}

Report PrintCapitalRequired(const std::string& header, const CapitalInputs& inputs, const CapitalResult& result,
                            const std::string& currency, int printerFontChoice)
{
    Report report;
    const int linesPerPage = StartPrintout(report, header, printerFontChoice);

    report.at(22, "Amount of Annual Investment Required");
    report.endLine();
    report.endLine();
    report.endLine();
    report.at(2, "Amount of Capital I want on Retirement.");
    report.figure(52, 14, FormatMoney(currency, inputs.Capital.toDouble(), "##,,###.00"));
    report.endLine();
    report.endLine();
    report.at(2, "Annual Interest/Growth Rate(%).");
    // The pattern's "%" scales the fraction, so the digits line up with the amount above.
    report.figure(53, 14, FormatNumber(inputs.Rate.toDouble() / 100, "###.00%"));
    report.endLine();
    report.endLine();
    report.at(2, "At the end of how many Years.");
    report.figure(52, 14, FormatNumber(inputs.Years.toDouble(), "###"));
    report.endLine();
    report.endLine();
    report.endLine();
    report.endLine();

    const auto headings = [&report] {
        report.at(2, "Year        Annual Investment      Interest/Growth         Current Value");
        report.endLine();
        report.at(2, Underline72);
        report.endLine();
        report.endLine();
    };
    headings();
    int counter = 3 + 15;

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
        const CapitalRow& row = result.rows[y - 1];
        report.figure(2, 3, FormatNumber(row.year, "###"));
        columns(FormatNumber(row.invested, "####,,###.00"), FormatNumber(row.growth, "####,,###.00"),
                FormatNumber(row.value, "####,,###.00"));
        ++counter;
        PageBreakIfDue(report, counter, linesPerPage, printerFontChoice, repeated);
    }

    report.at(2, Underline72);
    report.endLine();
    report.endLine();
    const CapitalRow& t = result.totals;
    report.at(2, "Total:");
    columns(FormatMoney(currency, t.invested, "####,,###.00"), FormatMoney(currency, t.growth, "####,,###.00"),
            FormatMoney(currency, t.value, "####,,###.00"));
    PrinterEnd(report);
    return report;
}

} // namespace kestrova
