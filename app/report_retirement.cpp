// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/report_tools.h"
#include "core/messages.h"
#include "core/retirement_income.h"

namespace kestrova::report {

// Computes a retirement income plan from named arguments and returns its yearly table or a
// printout. The choice is read first, because it selects the defaults that the other arguments
// then overwrite one by one. Bad arguments give exit code 2, while a failed calculation or a plan
// of no years gives 1.
ToolResult RunRetirement(const std::vector<std::string>& args, const CommonOptions& options)
{
    std::string error;
    const auto named = ParseNamedArgs(args, {"choice", "capital", "rate", "withdrawal", "years"}, error);
    if (!named)
        return ToolFailure(2, error);
    Withdrawal choice = Withdrawal::Percentage;
    if (const auto it = named->find("choice"); it != named->end()) {
        if (it->second == "fixed")
            choice = Withdrawal::FixedAmount;
        else if (it->second != "percentage")
            return ToolFailure(2, "choice: percentage or fixed, not " + QuoteArg(it->second));
    }
    // Each choice starts from the defaults the screen sets up for it.
    RetirementInputs in = RetirementDefaults(choice, RetirementInputs{});
    // Names come in sorted order, so with several bad values the alphabetically first is the one
    // reported.
    for (const auto& [name, text] : *named) {
        if (name == "choice")
            continue;
        if (name == "years" && choice == Withdrawal::FixedAmount)
            return ToolFailure(2, "years: not used with choice=fixed, which runs until the capital is gone");
        // The reference points straight into the inputs, so a figure not given keeps its default.
        // The last alternative can only be years, because ParseNamedArgs admitted no other names
        // and choice was skipped above.
        Currency& value = name == "capital" ? in.Capital
                          : name == "rate"  ? in.Rate
                          : name == "withdrawal" ? in.Withdrawn
                                                 : in.Years;
        if (const auto problem = ReadPlannerInput(name, text, name == "years", value))
            return ToolFailure(2, *problem);
    }

    RetirementResult retirement;
    try {
        retirement = CalculateRetirement(in);
    } catch (const CalcError& e) {
        return ToolFailure(1, MessageText(e.message));
    }
    // As on the screen, a table of no years has nothing to print.
    if (retirement.years() == 0)
        return ToolFailure(1, MessageText(Message::NoDataToPrintCalculate));

    if (options.csv)
        return TableOutput(RetirementTable(retirement), options);
    ToolResult result;
    result.report = PrintRetirement(options.header, in, retirement, options.currency, options.printerFont());
    return result;
}

} // namespace kestrova::report
