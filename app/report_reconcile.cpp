// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "app/report_tools.h"
#include "core/messages.h"
#include "core/number_format.h"
#include "core/plan_printouts.h"
#include "core/reconcile.h"

namespace kestrova::report {

namespace {

// Ranks lending conventions by how well they reproduce a lender's figures, and returns the best of
// them as a table or a printout. RunReconcile checks which names are present, reads each into one
// LenderFigures, and passes that to ReconcileWithLender. ReadRows handles the one argument that
// holds a list. This default is the number of matches asked for when best is not given.
constexpr int DefaultShown = 10;

// Takes one item off the front of the list per pass, so "500:120, 498:122" gives two rows in that
// order. A trailing comma leaves nothing to read and is accepted, but an empty item before a comma
// has no colon and is refused. Rows read before a bad item stay in the vector, so the caller must
// drop it on an error.
std::optional<std::string> ReadRows(const std::string& text, std::vector<LenderRow>& rows)
{
    const std::string rule = std::string("rows: a comma-separated list of INTEREST:PRINCIPAL, each ") + AmountRule;
    std::string_view list = text;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        const std::string item = Trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        // The split is at the first colon, so in "1:2:3" the principal text is "2:3", which is not
        // a plain number and is refused.
        const std::size_t colon = item.find(':');
        const auto interest = colon == std::string::npos ? std::nullopt : ParseNumberArg(item.substr(0, colon));
        const auto principal = colon == std::string::npos ? std::nullopt : ParseNumberArg(item.substr(colon + 1));
        if (!interest || !principal || *interest < 0 || *principal < 0 || *interest > MaxAmount ||
            *principal > MaxAmount)
            return rule + ", not " + QuoteArg(item);
        rows.push_back({*interest, *principal});
    }
    if (rows.empty())
        return rule + ", not an empty list";
    return std::nullopt;
}

} // namespace

ToolResult RunReconcile(const std::vector<std::string>& args, const CommonOptions& options)
{
    std::string error;
    const auto named = ParseNamedArgs(args, {"principal", "rate", "term", "months", "payment", "rows", "best"}, error);
    if (!named)
        return ToolFailure(2, error);
    const auto has = [&](const char* name) { return named->count(name) != 0; };
    for (const char* name : {"principal", "rate", "payment"})
        if (!has(name))
            return ToolFailure(2, std::string(name) + ": required, " + AmountRule);
    // Equal answers mean both names were given or neither was, and both cases are refused. The
    // loop below relies on this, as term and months each set Kind and Term.
    if (has("term") == has("months"))
        return ToolFailure(2, "term= (whole years) or months= (whole months): exactly one of them");

    LenderFigures lender;
    int shown = DefaultShown;
    for (const auto& [name, value] : *named) {
        if (name == "principal" || name == "rate" || name == "payment") {
            const std::optional<double> v = ParseNumberArg(value);
            if (!v || *v < 0 || *v > MaxAmount)
                return ToolFailure(2, name + ": " + AmountRule + ", not " + QuoteArg(value));
            if (name == "principal")
                lender.Principal = Currency::fromDouble(*v);
            else if (name == "rate")
                lender.Rate = Currency::fromDouble(*v);
            else
                lender.Payment = *v;
        } else if (name == "term" || name == "months") {
            const std::optional<double> v = ParseNumberArg(value);
            const bool months = name == "months";
            if (!v || *v != std::floor(*v) || *v < 0 || *v > 1e6)
                return ToolFailure(2, name + ": a whole number of " + (months ? "months" : "years") +
                                          " from 0 to 1,000,000, not " + QuoteArg(value));
            // Tested apart from the range above because the exit code differs: 12.5 months is a
            // bad argument with code 2, while 481 months is a valid number over the forty-year
            // limit with code 1.
            if (months && *v > 480)
                return ToolFailure(1, MessageText(Message::FortyYearsLimit));
            lender.Kind = months ? LoanKind::PersonalLoan : LoanKind::Mortgage;
            // The term is held in years for both kinds, so 18 months becomes 1.5.
            lender.Term = Currency::fromDouble(months ? *v / 12.0 : *v);
        } else if (name == "rows") {
            if (const auto problem = ReadRows(value, lender.Rows))
                return ToolFailure(2, *problem);
        } else if (name == "best") {
            const std::optional<double> v = ParseNumberArg(value);
            if (!v || *v != std::floor(*v) || *v < 1 || *v > 120)
                return ToolFailure(2, "best: a whole number of conventions from 1 to 120, not " + QuoteArg(value));
            shown = static_cast<int>(*v);
        }
    }

    const std::vector<ReconcileMatch> ranking = ReconcileWithLender(lender);
    // The first entry speaks for the whole ranking: if it carries a message, the run fails with
    // that message. The empty test must come first, since front() needs an element.
    if (ranking.empty() || ranking.front().message != Message::None)
        return ToolFailure(1, MessageText(ranking.empty() ? Message::WrongOrMissingEntry : ranking.front().message));

    const int count = LenderMatchesShown(ranking, shown);

    if (options.csv)
        return TableOutput(ReconcileTable(ranking, count), options);
    ToolResult result;
    Report& out = result.report;
    StartToolPrintout(out, options);
    PrintLenderMatch(out, lender, ranking, count, options.currency, "(best=120 lists all)");
    out.finish();
    return result;
}

} // namespace kestrova::report
