// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "app/report_tools.h"
#include "core/growth.h"
#include "core/messages.h"

namespace kestrova::report {

// The boxes' rules: only the increase and inflation boxes take a minus, years are whole.
std::optional<std::string> ReadGrowthInput(const std::string& name, const std::string& text, GrowthInputs& in)
{
    const std::optional<double> v = ParseNumberArg(text);
    const bool signedValue = name == "increase" || name == "inflation";
    const bool whole = name == "years";
    // Years come under the minus rule as well as the whole number rule, so -1 and 2.5 are both
    // refused for them. increase=-3 passes while rate=-3 does not, and the limit holds for either
    // sign.
    if (!v || (!signedValue && *v < 0) || std::fabs(*v) > MaxAmount || (whole && *v != std::floor(*v))) {
        const std::string rule = whole ? "a whole number from 0 to 1,000,000,000,000"
                                 : signedValue ? "a plain decimal from -1,000,000,000,000 to 1,000,000,000,000"
                                               : AmountRule;
        return name + ": " + rule + ", not " + QuoteArg(text);
    }
    const Currency value = Currency::fromDouble(*v);
    // A name that matches no branch is dropped without a word and counts as read, so a name added
    // to GrowthInputNames needs its branch here too.
    if (name == "lump")
        in.LumpSum = value;
    else if (name == "annual")
        in.Annual = value;
    else if (name == "increase")
        in.Increase = value;
    else if (name == "rate")
        in.Rate = value;
    else if (name == "inflation")
        in.Inflation = value;
    else if (name == "years")
        in.Years = value;
    return std::nullopt;
}

// The order matters as well as the names: RunComparisons pairs the fields of a row with this list
// by position, so it must stay the order LUMP,ANNUAL,INCREASE,RATE,INFLATION,YEARS that its
// messages give.
const std::vector<std::string> GrowthInputNames = {"lump", "annual", "increase", "rate", "inflation", "years"};

ToolResult RunGrowth(const std::vector<std::string>& args, const CommonOptions& options)
{
    std::string error;
    const auto named = ParseNamedArgs(args, GrowthInputNames, error);
    if (!named)
        return ToolFailure(2, error);
    // Inputs not named keep the defaults of GrowthInputs.
    GrowthInputs in;
    for (const auto& [name, value] : *named)
        if (const auto problem = ReadGrowthInput(name, value, in))
            return ToolFailure(2, *problem);

    GrowthResult growth;
    try {
        growth = CalculateGrowth(in);
    } catch (const CalcError& e) {
        return ToolFailure(1, MessageText(e.message));
    }
    // As on the screen, a table of no years has nothing to print.
    if (static_cast<int>(std::nearbyint(in.Years.toDouble())) <= 0)
        return ToolFailure(1, MessageText(Message::NoDataToPrintCalculate));

    // The check for no years comes before this choice, so CSV output refuses such a plan just as
    // the printout does.
    if (options.csv)
        return TableOutput(GrowthYearsTable(growth), options);
    ToolResult result;
    result.report = PrintGrowthTable(options.header, in, growth, options.currency, options.printerFont());
    return result;
}

// Works in three passes: read all rows, check their number, then calculate. A mistyped 23rd row is
// therefore an argument failure (2), and a well formed one a calculation failure (1).
ToolResult RunComparisons(const std::vector<std::string>& args, const CommonOptions& options)
{
    if (args.empty())
        return ToolFailure(2, "comparisons: give at least one row LUMP,ANNUAL,INCREASE,RATE,INFLATION,YEARS");
    std::vector<GrowthInputs> rows;
    for (const std::string& arg : args) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Keeps empty fields, so each value stays in its own position. Six values with a comma
        // after the last make seven fields, and the row is refused by the count below.
        while (true) {
            const std::size_t comma = arg.find(',', start);
            fields.push_back(arg.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // Built before the row is added, hence the + 1: with two rows already read, the messages
        // speak of row 3.
        const std::string row = "comparisons: row " + std::to_string(rows.size() + 1);
        if (fields.size() != GrowthInputNames.size())
            return ToolFailure(2, row + " is LUMP,ANNUAL,INCREASE,RATE,INFLATION,YEARS, not " + QuoteArg(arg));
        GrowthInputs in;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (const auto problem = ReadGrowthInput(GrowthInputNames[i], fields[i], in))
                return ToolFailure(2, row + ": " + *problem);
        rows.push_back(in);
    }
    // As on the screen, the table holds 22 rows; a 23rd is a failed calculation.
    if (static_cast<int>(rows.size()) > MaxComparisonRows)
        return ToolFailure(1, MessageText(Message::TwentyTwoEntriesLimit));

    std::vector<GrowthCalculation> plans;
    ComparisonPages pages;
    for (const GrowthInputs& in : rows) {
        GrowthResult growth;
        try {
            growth = CalculateGrowth(in);
        } catch (const CalcError& e) {
            return ToolFailure(1, MessageText(e.message));
        }
        // Added before the page lines are made, because the size of `plans` then serves as the
        // row's number, counted from 1. `plans` feeds the CSV table and `pages` the printout.
        plans.push_back({in, growth});
        pages.add(static_cast<int>(plans.size()), ComparisonPrintLines(in, growth, options.currency));
    }
    if (options.csv)
        return TableOutput(GrowthComparisonsTable(plans), options);
    ToolResult result;
    result.report = PrintGrowthComparisons(options.header, pages, options.printerFont());
    return result;
}

} // namespace kestrova::report
