// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/report_tools.h"
#include "core/messages.h"
#include "core/plan_401k.h"

namespace kestrova::report {

// Turns name=value arguments into a 401(k) projection and returns it as a table or a printout. Bad
// names or values end with exit code 2; a calculation that fails, or one that yields no years,
// ends with 1. A name left out keeps the value Plan401kInputs starts with.
ToolResult Run401k(const std::vector<std::string>& args, const CommonOptions& options)
{
    std::string error;
    const auto named = ParseNamedArgs(
        args, {"balance", "salary", "contribution", "company", "raise", "return", "inflation", "years"}, error);
    if (!named)
        return ToolFailure(2, error);
    Plan401kInputs in;
    // Each name points at the member of `in` it fills, so the loop below writes straight into the
    // inputs. A name allowed above but absent here would be accepted and then dropped without a
    // word.
    const std::pair<const char*, Currency*> fields[] = {
        {"balance", &in.Balance}, {"salary", &in.Salary}, {"contribution", &in.Contribution},
        {"company", &in.Company}, {"raise", &in.Raise},   {"return", &in.Return},
        {"inflation", &in.Inflation}, {"years", &in.Years},
    };
    // The map runs in order of name, so of several bad values the one reported is the first by
    // name, not by place on the line.
    for (const auto& [name, text] : *named)
        for (const auto& [field, value] : fields)
            if (name == field)
                if (const auto problem = ReadPlannerInput(name, text, name == "years", *value))
                    return ToolFailure(2, *problem);

    Plan401kResult plan;
    try {
        plan = Calculate401k(in);
    } catch (const CalcError& e) {
        return ToolFailure(1, MessageText(e.message));
    }
    // As on the screen, a table of no years has nothing to print.
    if (plan.years == 0)
        return ToolFailure(1, MessageText(Message::NoDataToPrintCalculate));

    if (options.csv)
        return TableOutput(Plan401kTable(plan), options);
    ToolResult result;
    result.report = Print401k(options.header, in, plan, options.currency, options.printerFont());
    return result;
}

} // namespace kestrova::report
