// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "app/report_tools.h"
#include "core/messages.h"
#include "core/odds_outputs.h"
#include "core/trend_database.h"

namespace kestrova::report {

namespace {

// Turns the arguments of an odds run into one OddsRequest, runs it and returns either a table or a
// printout. The plan named first decides which argument names are accepted, and each text then
// goes to the reader for its setting or plan figure. The history file is loaded only after the
// other arguments have passed, so a mistyped number is reported before a file is opened. Bad
// arguments end with exit code 2, a failed calculation or an empty result with 1.
const std::vector<std::string> SettingNames = {"volatility", "paths", "seed", "history", "target"};

// The shared settings are appended to every plan's own names, and ParseNamedArgs refuses a name
// missing from this list before a reader sees it. Retirement therefore accepts target here, so
// that RunOddsTool can refuse it with a reason.
std::vector<std::string> NamesOf(OddsPlan plan)
{
    std::vector<std::string> names;
    switch (plan) {
    case OddsPlan::Growth:
        names = GrowthInputNames;
        break;
    case OddsPlan::Retirement:
        names = {"choice", "capital", "rate", "withdrawal", "years"};
        break;
    case OddsPlan::Plan401k:
        names = {"balance", "salary", "contribution", "company", "raise", "return", "inflation", "years"};
        break;
    }
    names.insert(names.end(), SettingNames.begin(), SettingNames.end());
    return names;
}

// One of the settings; the one-line error, or nullopt when it was set.
std::optional<std::string> ReadSetting(const std::string& name, const std::string& text, OddsRequest& request)
{
    OddsSettings& s = request.settings;
    if (name == "seed") {
        // The seed is parsed as an integer because a double holds whole numbers exactly only up to
        // 2^53: 9007199254740993 would become 9007199254740992. Checking that parsing stopped at
        // the end of the text refuses "12x", and a value too large for 64 bits sets the error
        // code.
        std::uint64_t seed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
        if (text.empty() || error != std::errc() || end != text.data() + text.size())
            return "seed: a whole number from 0 to 18,446,744,073,709,551,615, not " + QuoteArg(text);
        s.Seed = seed;
        return std::nullopt;
    }
    const std::optional<double> v = ParseNumberArg(text);
    if (name == "paths") {
        // The empty result is tested first because the later tests dereference it. The range is
        // checked before the cast to int, and the floor test refuses 2.5.
        if (!v || *v < 1 || *v > MaxOddsPaths || *v != std::floor(*v))
            return "paths: a whole number from 1 to 1,000,000, not " + QuoteArg(text);
        s.Paths = static_cast<int>(*v);
        return std::nullopt;
    }
    if (name == "volatility") {
        if (!v || *v < 0 || *v > 1000)
            return "volatility: a plain decimal from 0 to 1,000 (percent), not " + QuoteArg(text);
        s.Volatility = Currency::fromDouble(*v);
        return std::nullopt;
    }
    // Only target reaches this line, since RunOddsTool keeps history to itself. It may have a
    // fraction, as whole is false.
    return ReadPlannerInput(name, text, false, request.target);
}

} // namespace

ToolResult RunOddsTool(const std::vector<std::string>& args, const CommonOptions& options)
{
    if (args.empty() || (args[0] != "growth" && args[0] != "retirement" && args[0] != "401k"))
        return ToolFailure(2, "odds: growth, retirement or 401k, not " +
                                  (args.empty() ? std::string("nothing") : QuoteArg(args[0])));
    OddsRequest request;
    request.plan = args[0] == "growth" ? OddsPlan::Growth : args[0] == "401k" ? OddsPlan::Plan401k : OddsPlan::Retirement;
    std::string error;
    const auto named = ParseNamedArgs({args.begin() + 1, args.end()}, NamesOf(request.plan), error);
    if (!named)
        return ToolFailure(2, error);

    const bool retirement = request.plan == OddsPlan::Retirement;
    // The choice is settled before the loop below because it selects the defaults. The map is
    // sorted by name, so capital comes before choice, and filling the defaults inside the loop
    // would overwrite a capital already read.
    if (retirement) {
        Withdrawal choice = Withdrawal::Percentage;
        if (const auto it = named->find("choice"); it != named->end()) {
            if (it->second == "fixed")
                choice = Withdrawal::FixedAmount;
            else if (it->second != "percentage")
                return ToolFailure(2, "choice: percentage or fixed, not " + QuoteArg(it->second));
        }
        request.retirement = RetirementDefaults(choice, RetirementInputs{});
        // "Fixed Amount" has no term of its own: the years the money must last, thirty unless given.
        if (choice == Withdrawal::FixedAmount)
            request.retirement.Years = Currency::fromWhole(30);
    }
    std::string history;
    for (const auto& [name, text] : *named) {
        std::optional<std::string> problem;
        if (name == "choice")
            continue;
        if (name == "history") {
            history = text;
            continue;
        }
        if (name == "target" && retirement)
            return ToolFailure(2, "target: not used with odds retirement, whose odds are of the money lasting");
        // Settings are matched first, so the plan branches below see only their own plan's names.
        // That is why the last alternative in each chain can stand for years without a test.
        if (std::find(SettingNames.begin(), SettingNames.end(), name) != SettingNames.end()) {
            problem = ReadSetting(name, text, request);
        } else if (request.plan == OddsPlan::Growth) {
            problem = ReadGrowthInput(name, text, request.growth);
        } else if (retirement) {
            Currency& value = name == "capital" ? request.retirement.Capital
                              : name == "rate"  ? request.retirement.Rate
                              : name == "withdrawal" ? request.retirement.Withdrawn
                                                     : request.retirement.Years;
            problem = ReadPlannerInput(name, text, name == "years", value);
        } else {
            Plan401kInputs& in = request.plan401k;
            Currency* value = name == "balance"        ? &in.Balance
                              : name == "salary"       ? &in.Salary
                              : name == "contribution" ? &in.Contribution
                              : name == "company"      ? &in.Company
                              : name == "raise"        ? &in.Raise
                              : name == "return"       ? &in.Return
                              : name == "inflation"    ? &in.Inflation
                                                       : &in.Years;
            problem = ReadPlannerInput(name, text, name == "years", *value);
        }
        if (problem)
            return ToolFailure(2, *problem);
    }
    if (!history.empty()) {
        TrendDatabase db;
        if (auto failed = ReadTrendArg(history, db))
            return *failed;
        request.settings.History = WeeklyHistory(db);
        // Only the last part of the path is kept: data/prices.ksv becomes prices.ksv.
        request.historyName = std::filesystem::path(history).filename().string();
    }

    OddsOutcome outcome;
    // A CalcError is a failed calculation and gives exit code 1. An OddsError counts as a bad
    // argument and gives 2, its text prefixed with "history: " when a file was given and "odds: "
    // otherwise.
    try {
        outcome = kestrova::RunOdds(request);
    } catch (const CalcError& e) {
        return ToolFailure(1, MessageText(e.message));
    } catch (const OddsError& e) {
        return ToolFailure(2, std::string(history.empty() ? "odds: " : "history: ") + e.what());
    }
    if (outcome.table.rows.empty())
        return ToolFailure(1, MessageText(Message::NoDataToPrintCalculate));

    if (options.csv || !options.xlsx.empty())
        return TableOutput(OddsYearsTable(outcome.table), options);
    ToolResult result;
    result.report = PrintOdds(options.header, request, outcome, options.currency, options.printerFont());
    return result;
}

} // namespace kestrova::report
