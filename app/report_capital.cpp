// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/report_tools.h"
#include "core/capital_required.h"
#include "core/messages.h"

namespace kestrova::report {

// Reads the capital, rate and years, works out the capital required and returns it as a table or a
// printout. Bad arguments end with exit code 2 and a failed calculation with 1.
ToolResult RunCapital(const std::vector<std::string>& args, const CommonOptions& options)
{
    std::string error;
    const auto named = ParseNamedArgs(args, {"capital", "rate", "years"}, error);
    if (!named)
        return ToolFailure(2, error);
    CapitalInputs in;
    for (const auto& [name, text] : *named) {
        // The last branch takes any other name, which can only be "years", as ParseNamedArgs lets
        // no more through. A fourth name needs its own branch, or its value would land in Years.
        Currency& value = name == "capital" ? in.Capital : name == "rate" ? in.Rate : in.Years;
        if (const auto problem = ReadPlannerInput(name, text, name == "years", value))
            return ToolFailure(2, *problem);
    }

    CapitalResult capital;
    try {
        capital = CalculateCapitalRequired(in);
    } catch (const CalcError& e) {
        return ToolFailure(1, MessageText(e.message));
    }

    if (options.csv)
        return TableOutput(CapitalTable(capital), options);
    ToolResult result;
    result.report = PrintCapitalRequired(options.header, in, capital, options.currency, options.printerFont());
    return result;
}

} // namespace kestrova::report
