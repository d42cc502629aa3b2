// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/odds_outputs.h"

#include <cmath>

#include "core/number_format.h"
#include "core/planner_columns.h"
#include "core/planner_printout.h"

namespace kestrova {

namespace {

// No width is passed, so the text comes without padding and can stand inside a sentence. The
// symbol goes before the sign: -1234.5 with "$" gives "$-1,234.50".
std::string Money(const std::string& currency, double value)
{
    return FormatMoney(currency, value, "####,,##0.00");
}

std::string Rate(Currency value)
{
    // The value is already in percent, so the sign is added outside the pattern; inside it,
    // FormatNumber would multiply by 100. The third decimal shows only when it is not zero: 7.5
    // gives "7.50 %" and 6.125 gives "6.125 %".
    return FormatNumber(value.toDouble(), "##0.00#") + " %";
}

std::string Whole(double value)
{
    return FormatNumber(value, "###,,##0");
}

// "62.35 % (6,235 of 10,000 paths)": the share to the hundredth, and the counts it comes from.
std::string Chance(int count, int paths)
{
    // Here the percent sign is part of the pattern and multiplies by 100, so the share goes in as
    // a fraction: 0.6235 shows as "62.35%".
    return FormatNumber(OddsChance(count, paths), "##0.00%") + " (" + Whole(count) + " of " + Whole(paths) +
           " paths)";
}

int TermYears(const OddsRequest& request)
{
    // Rounds rather than cuts, with ties to even in the default rounding mode: 19.9 gives 20, and
    // 20.5 gives 20 as well.
    return static_cast<int>(std::nearbyint(request.retirement.Years.toDouble()));
}

} // namespace

// Runs the calculation that request.plan selects and fills only the results that plan has. The
// others stay empty, and OddsHeadlines relies on this to decide which sentences to write.
OddsOutcome RunOdds(const OddsRequest& request, const OddsRun& run)
{
    OddsOutcome outcome;
    switch (request.plan) {
    case OddsPlan::Growth: {
        TargetOdds odds = CalculateGrowthOdds(request.growth, request.target, request.settings, run);
        outcome.table = std::move(odds.table);
        // The flag is read from outcome.table, since odds.table has just been moved from. A
        // cancelled run leaves reachedTarget empty, so no chance of reaching the target is stated
        // for it.
        if (!outcome.table.cancelled)
            outcome.reachedTarget = odds.reachedTarget;
        break;
    }
    case OddsPlan::Plan401k: {
        TargetOdds odds = Calculate401kOdds(request.plan401k, request.target, request.settings, run);
        outcome.table = std::move(odds.table);
        if (!outcome.table.cancelled)
            outcome.reachedTarget = odds.reachedTarget;
        break;
    }
    case OddsPlan::Retirement: {
        RetirementOdds odds = CalculateRetirementOdds(request.retirement, request.settings, run);
        // Only the table is moved out; the other members of odds are still valid to read below.
        outcome.table = std::move(odds.table);
        outcome.lastedTerm = odds.lastedTerm;
        outcome.tenthRunsOut = odds.tenthRunsOut;
        outcome.incomeHeld = odds.incomeHeld;
        break;
    }
    }
    return outcome;
}

std::string OddsPlanName(OddsPlan plan)
{
    switch (plan) {
    case OddsPlan::Growth:
        return "Investment Growth";
    case OddsPlan::Retirement:
        return "Retirement Income";
    case OddsPlan::Plan401k:
        return "401(k)";
    }
    // Reached only by a value outside the enumerators. Without a default case, compilers can warn
    // when a new plan is not handled above.
    return {};
}

ResultTable OddsYearsTable(const OddsTable& odds)
{
    ResultTable table;
    table.title = "Odds of the Plan";
    // The cells of each row below follow this order: the year, the percentiles from 10th to 90th,
    // then the mean. A column added or moved here needs the same change in the rows, the totals
    // and gridColumns, which picks columns by index.
    table.columns = {
        PlannerYearColumn(" Year"),
        PlannerAmountColumn("p10", " 10th  percentile"),
        PlannerAmountColumn("p25", " 25th  percentile"),
        PlannerAmountColumn("p50", " Median  (50th)"),
        PlannerAmountColumn("p75", " 75th  percentile"),
        PlannerAmountColumn("p90", " 90th  percentile"),
        PlannerAmountColumn("mean", " Mean"),
    };
    // The mean goes to the exports; the grid shows the year and the percentiles.
    table.gridColumns = {{0}, {1}, {2}, {3}, {4}, {5}};
    table.reserveRows(static_cast<int>(odds.rows.size()));
    for (const OddsYear& row : odds.rows) {
        std::vector<ResultValue> cells{double(row.year)};
        for (double p : row.percentile)
            cells.emplace_back(p);
        cells.emplace_back(row.mean);
        table.addRow(cells);
    }
    // The totals repeat the last year's figures instead of summing the years, as the rows are
    // balances at successive years. With no rows there is no last year, back() would be undefined,
    // and the table keeps no totals.
    if (!odds.rows.empty()) {
        const OddsYear& last = odds.rows.back();
        ResultTotals totals{.label = "Final:", .name = "final"};
        // An empty cell under the year column keeps each final figure below its own column.
        totals.cells.push_back({});
        for (double p : last.percentile)
            totals.cells.push_back(OwnTotal(p));
        totals.cells.push_back(OwnTotal(last.mean));
        table.totals = std::move(totals);
    }
    return table;
}

// Each sentence depends on an optional result being set, not on the plan, so an outcome without
// results gives an empty list. PrintOdds uses both the sentences and their number.
std::vector<std::string> OddsHeadlines(const OddsRequest& request, const OddsOutcome& outcome,
                                       const std::string& currency)
{
    std::vector<std::string> lines;
    const int paths = outcome.table.paths;
    if (outcome.reachedTarget)
        lines.push_back("Chance of reaching " + Money(currency, request.target.toDouble()) + ": " +
                        Chance(*outcome.reachedTarget, paths));
    if (outcome.lastedTerm) {
        const int years = TermYears(request);
        lines.push_back("Chance the money lasts " + Whole(years) + (years == 1 ? " year: " : " years: ") +
                        Chance(*outcome.lastedTerm, paths));
        // An empty tenthRunsOut means the 10th percentile never ran out. That reading holds only
        // for a plan with a term, so the test stays inside the lastedTerm block.
        lines.push_back(outcome.tenthRunsOut
                            ? "The 10th percentile runs out in year " + Whole(*outcome.tenthRunsOut)
                            : std::string("The 10th percentile lasts the whole term"));
    }
    if (outcome.incomeHeld)
        lines.push_back("Chance the yearly income never falls below the first year's: " +
                        Chance(*outcome.incomeHeld, paths));
    return lines;
}

// Gives label and value pairs in the order they are printed: first the inputs of the selected
// plan, then the settings shared by the plans. Values are finished texts, so the caller only has
// to place them.
std::vector<std::pair<std::string, std::string>> OddsInputLines(const OddsRequest& request,
                                                                const std::string& currency)
{
    std::vector<std::pair<std::string, std::string>> lines;
    switch (request.plan) {
    case OddsPlan::Growth: {
        const GrowthInputs& in = request.growth;
        lines = {
            {"Amount of Lump Sum Invested at Start", Money(currency, in.LumpSum.toDouble())},
            {"Annual Amount Invested each Year", Money(currency, in.Annual.toDouble())},
            {"Increase the annual Investment rate by", Rate(in.Increase)},
            {"Annual Interest/Growth Rate", Rate(in.Rate)},
            {"Annual Inflation Rate", Rate(in.Inflation)},
            {"Time in Years", Whole(in.Years.toDouble())},
            {"Target value", Money(currency, request.target.toDouble())},
        };
        break;
    }
    case OddsPlan::Plan401k: {
        const Plan401kInputs& in = request.plan401k;
        lines = {
            {"Current balance in the 401(k) account", Money(currency, in.Balance.toDouble())},
            {"Current annual salary", Money(currency, in.Salary.toDouble())},
            {"Annual 401(k) rate of contribution", Rate(in.Contribution)},
            {"Company contribution rate", Rate(in.Company)},
            {"Rate of annual salary raise", Rate(in.Raise)},
            {"Annual rate of return", Rate(in.Return)},
            {"Rate of annual inflation", Rate(in.Inflation)},
            {"Years to retirement", Whole(in.Years.toDouble())},
            {"Target value", Money(currency, request.target.toDouble())},
        };
        break;
    }
    case OddsPlan::Retirement: {
        const RetirementInputs& in = request.retirement;
        // Choice decides what Withdrawn means: a yearly percentage of the current value or a
        // monthly sum of money. The same 4 reads "4.00 %" in one case and "$4.00" in the other, so
        // label and format must change together.
        const bool percentage = in.Choice == Withdrawal::Percentage;
        lines = {
            {"Current Value of your Investments on Retirement", Money(currency, in.Capital.toDouble())},
            {"Annual Interest/Growth Rate", Rate(in.Rate)},
        };
        if (percentage) {
            lines.emplace_back("Annual Income Withdrawn as a % of Current Value", Rate(in.Withdrawn));
            lines.emplace_back("Time in Years", Whole(in.Years.toDouble()));
        } else {
            lines.emplace_back("Monthly Amount of Cash Withdrawn", Money(currency, in.Withdrawn.toDouble()));
            lines.emplace_back("Years the money must last", Whole(in.Years.toDouble()));
        }
        break;
    }
    }
    const OddsSettings& s = request.settings;
    // With a history the volatility is not listed. A history without a name is still reported, as
    // "from the history given".
    if (s.History)
        lines.emplace_back("Yearly returns", "from the history " + (request.historyName.empty()
                                                                        ? std::string("given")
                                                                        : request.historyName));
    else
        lines.emplace_back("Yearly returns", "log-normal, standard deviation " + Rate(s.Volatility));
    lines.emplace_back("Paths", Whole(s.Paths));
    // Written with to_string so that the seed keeps every digit and has no commas: 1234567 stays
    // "1234567". Whole would group it and pass it through a double shown with 15 digits.
    lines.emplace_back("Seed", std::to_string(s.Seed));
    return lines;
}

// Builds the report from top to bottom: the heading, the inputs, the headlines, the yearly table
// and the final figures. Lines are added in sequence, so the order of the calls is the order on
// paper.
Report PrintOdds(const std::string& header, const OddsRequest& request, const OddsOutcome& outcome,
                 const std::string& currency, PrinterFont printerFont)
{
    Report report;
    const int linesPerPage = StartPlannerPrintout(report, header, 20,
                                                  "Odds of the Plan: " + OddsPlanName(request.plan), printerFont);
    const auto inputs = OddsInputLines(request, currency);
    for (const auto& [label, value] : inputs) {
        report.at(2, label);
        // Every value keeps its right edge, a long one pushing left into the blanks.
        report.figure(52, 16, value);
        report.endLine();
    }
    report.endLine();
    for (const std::string& line : OddsHeadlines(request, outcome, currency)) {
        report.at(2, line);
        report.endLine();
    }
    report.endLine();

    // The starting line count handed to the table must match what stands above it. The 2 is for
    // the blank lines after the inputs and after the headlines. A growth plan has 7 inputs and 4 -
    // 1 = 3 shared lines, so with one headline the count is 6 + 10 + 2 + 1 = 19. A line printed
    // above without being counted here would put the count out of step.
    const int counter = 3 + 3 + static_cast<int>(inputs.size()) + 2 +
                        static_cast<int>(OddsHeadlines(request, outcome, currency).size());
    // Each pair is a start column and a width: five figures of 13 characters, 14 columns apart,
    // which leaves one blank between them.
    YearTablePrintout table(report, linesPerPage, printerFont,
                            "Year     10th pct.     25th pct.        Median     75th pct.     90th pct.",
                            std::string(74, '_'), {{7, 13}, {21, 13}, {35, 13}, {49, 13}, {63, 13}}, counter);
    for (const OddsYear& row : outcome.table.rows) {
        const auto& p = row.percentile;
        table.row(row.year, {p[0], p[1], p[2], p[3], p[4]});
    }
    // A run without rows has no final year, and back() on an empty list would be undefined, so the
    // whole closing block is left out.
    if (!outcome.table.rows.empty()) {
        const auto& p = outcome.table.rows.back().percentile;
        report.at(2, std::string(74, '_'));
        report.endLine();
        report.endLine();
        report.at(2, "Final:");
        const double figures[] = {p[0], p[1], p[2], p[3], p[4]};
        // Start 7, width 13 and step 14 repeat the table's columns 7, 21, 35, 49 and 63, so the
        // final figures line up under the years. Change both places together.
        int column = 7;
        for (double figure : figures) {
            // This pattern has no forced digit before the point, so a final value of 0 prints as
            // "$.00".
            report.figure(column, 13, FormatMoney(currency, figure, "####,,###.00"));
            column += 14;
        }
        report.endLine();
    }
    // Comes after the last line is written, since it closes the printout.
    PrinterEnd(report);
    return report;
}

} // namespace kestrova
