// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "app/report_tools.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/plan_comparison.h"
#include "core/plan_printouts.h"

namespace kestrova::report {

namespace {

// `yearly=AMOUNT`: the same additional payment at the start of every year of the term.
std::optional<ToolResult> ReadPlan(std::vector<std::string> args, bool loan, LoanInputs& in)
{
    // Held as text in an optional, so a bare `yearly=` still counts as given: a second one is
    // refused and the empty amount goes on to ParseNumberArg.
    std::optional<std::string> yearly;
    for (auto it = args.begin(); it != args.end();)
        if (it->rfind("yearly=", 0) == 0) {
            if (yearly)
                return ToolFailure(2, "yearly: given twice");
            yearly = it->substr(7);
            // erase returns the item after the removed one, so this branch must not step on. The
            // argument has to go because ReadLoanArgs does not have yearly among its names.
            it = args.erase(it);
        } else {
            ++it;
        }
    // Must run before the amounts are filled in: the years to fill are counted from in.Term, which
    // this call may change.
    if (auto failure = ReadLoanArgs(args, loan, in))
        return failure;
    if (yearly) {
        const std::optional<double> v = ParseNumberArg(*yearly);
        if (!v || *v < 0 || *v > MaxAmount)
            return ToolFailure(2, std::string("yearly: ") + AmountRule + ", not " + QuoteArg(*yearly));
        // A loan's term is held in years, so it is first brought back to whole months, then
        // rounded up: 18 months is held as 1.5, and the half year counts as a second year.
        const double term = loan ? std::ceil(std::round(in.Term.toDouble() * 12.0) / 12.0) : in.Term.toDouble();
        const int years = std::min(MaxExtraYear, static_cast<int>(term));
        // Drops the payments set so far, from extra= or taken over from plan A, so yearly=
        // replaces them whole and no later year keeps an old amount.
        in.ExtraPayments = {};
        for (int y = 1; y <= years; ++y)
            in.ExtraPayments[y] = Currency::fromDouble(*v);
        // The count is of years that have a payment, so yearly=0 gives none and is the way to
        // clear plan A's payments in plan B.
        in.ExtraPaymentCount = *v > 0 ? years : 0;
    }
    return std::nullopt;
}

// Fields whose names are not given stay as they are in `in`, which is how plan B keeps plan A's
// values. The text returned does not say which plan it is about; RunCompare puts that in front.
std::optional<std::string> ReadGrowthPlan(const std::vector<std::string>& args, GrowthInputs& in)
{
    std::string error;
    const auto named = ParseNamedArgs(args, GrowthInputNames, error);
    if (!named)
        return error;
    for (const auto& [name, value] : *named)
        if (auto problem = ReadGrowthInput(name, value, in))
            return problem;
    return std::nullopt;
}

ToolResult Table(const PlanComparison& c, const std::string& title, const std::string& lineA,
                 const std::string& lineB, bool loan, const CommonOptions& options)
{
    if (options.csv)
        return TableOutput(PlanComparisonTable(c, loan), options);
    ToolResult result;
    Report& out = result.report;
    StartToolPrintout(out, options);
    PrintPlanComparison(out, c, title, lineA, lineB, loan);
    out.finish();
    return result;
}

} // namespace

ToolResult RunCompare(const std::vector<std::string>& args, const CommonOptions& options)
{
    const std::string usage = "compare: mortgage, loan or growth, then plan A's names, \"--\", and plan B's";
    if (args.empty())
        return ToolFailure(2, usage);
    const std::string kind = args.front();
    std::vector<std::string> a, b;
    bool second = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--") {
            if (second)
                return ToolFailure(2, "compare: one \"--\" between plan A and plan B, not two");
            second = true;
        } else {
            (second ? b : a).push_back(args[i]);
        }
    }
    // Only the separator is required, not names on both sides: an empty plan A is the default
    // plan, and an empty plan B is the same as plan A.
    if (!second)
        return ToolFailure(2, usage + "; no \"--\" given");

    if (kind == "mortgage" || kind == "loan") {
        const bool loan = kind == "loan";
        LoanInputs ia = loan ? DefaultLoanInputs() : LoanInputs{};
        if (auto failure = ReadPlan(a, loan, ia)) {
            failure->error = "plan A: " + failure->error;
            return std::move(*failure);
        }
        // Plan B starts from plan A: only what changes need be given.
        LoanInputs ib = ia;
        // What plan B takes over depends on the name: extra= changes just the years it lists and
        // keeps plan A's others, while rates= and yearly= replace the whole list.
        if (auto failure = ReadPlan(b, loan, ib)) {
            failure->error = "plan B: " + failure->error;
            return std::move(*failure);
        }
        // Rate changes a schedule cannot follow say why, as the report of one plan does.
        for (const auto& [plan, in] : {std::pair{"plan A: ", &ia}, std::pair{"plan B: ", &ib}})
            if (const AmortSchedule s = CalculateSchedule(*in); s.refusal != RateRefusal::None)
                return ToolFailure(1, plan + s.refusalText);
        // Refused rate changes have already been reported by plan, so a failure left for this call
        // is given as its message alone, with no plan named.
        const PlanComparison c = CompareLoans(ia, ib);
        if (!c.ok())
            return ToolFailure(1, MessageText(c.message));
        // The `true` tells loans from growth plans, not personal loans from mortgages: both kinds
        // use the same table, and only the title differs.
        return Table(c, loan ? "Comparing two personal loans" : "Comparing two mortgages", LoanPlanLine(ia), LoanPlanLine(ib),
                     true, options);
    }
    if (kind == "growth") {
        GrowthInputs ia;
        if (auto problem = ReadGrowthPlan(a, ia))
            return ToolFailure(2, "plan A: " + *problem);
        GrowthInputs ib = ia;
        if (auto problem = ReadGrowthPlan(b, ib))
            return ToolFailure(2, "plan B: " + *problem);
        PlanComparison c;
        try {
            c = CompareGrowth(ia, ib);
        } catch (const CalcError& e) {
            return ToolFailure(1, MessageText(e.message));
        }
        // As the growth tool, a plan of no years has nothing to show.
        if (c.rows.empty())
            return ToolFailure(1, MessageText(Message::NoDataToPrintCalculate));
        return Table(c, "Comparing two investment plans", GrowthPlanLine(ia), GrowthPlanLine(ib), false, options);
    }
    // An unknown kind is noticed only here, after the separator has been checked, so a call wrong
    // in both ways is told about the missing "--" first.
    return ToolFailure(2, usage + ", not " + QuoteArg(kind));
}

} // namespace kestrova::report
