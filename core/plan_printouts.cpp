// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan_printouts.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/number_format.h"

namespace kestrova {

namespace {

// Lays out two results as text: a ranking of loan conventions against a lender's figures, and a
// year-by-year comparison of two plans. The print functions place text at fixed columns of a
// Report and close each line with endLine, so a line's fields must be placed before that call. The
// plan lines and LenderMatchDifference return strings instead, and the latter also fills the last
// column of the ranking. The comparison's differences are taken from amounts already rounded to
// the cent, so a reader who subtracts the printed columns gets the printed result.
constexpr const char* MoneyPattern = "####,,##0.00";

std::string Money(double value) { return FormatNumber(value, MoneyPattern); }

// A difference with its sign, so the reader sees which way the lender's figure lies.
std::string Signed(double value) { return (value > 0 ? "+" : "") + Money(value); }

// Goes through whole cents, with halves rounded away from zero: 0.125 becomes 12.5, then 13, then
// 0.13, and -0.125 gives -0.13. The value times 100 must fit a long long, otherwise llround's
// result is unspecified.
double Shown(double value) { return static_cast<double>(std::llround(value * 100.0)) / 100.0; }

} // namespace

// PrintLenderMatch takes the result as the length of a leading run, so the ranking must hold its
// exact matches first. With 3 wanted and five exact matches in front, three pass on the count and
// two more on exact(), which gives 5. A ranking shorter than `wanted` gives its own size.
int LenderMatchesShown(const std::vector<ReconcileMatch>& ranking, int wanted)
{
    int count = 0;
    for (const ReconcileMatch& match : ranking)
        if (count < wanted || match.exact())
            ++count;
    return count;
}

std::string LenderMatchDifference(const ReconcileMatch& match)
{
    // Tested before the column, so that a convention that failed is not reported as agreeing when
    // its first column is None.
    if (match.message != Message::None)
        return "cannot be calculated: " + MessageText(match.message);
    if (match.FirstColumn == ReconcileColumn::None)
        return "every figure agrees";
    // The payment is one figure for the whole loan, so it is named without a row number.
    std::string at =
        match.FirstColumn == ReconcileColumn::Payment
            ? std::string("payment")
            : "row " + std::to_string(match.FirstRow) + " " + ReconcileColumnName(match.FirstColumn);
    return at + " " + Signed(match.FirstDifference);
}

int PrintLenderMatch(Report& out, const LenderFigures& lender, const std::vector<ReconcileMatch>& ranking, int shown,
                     const std::string& currency, const std::string& furtherNote)
{
    out.at(2, "Matching the lender's figures");
    out.endLine();
    // The term is held in years, and a personal loan shows it in months: 2.5 years prints as 30.
    // Rounding clears what a fraction of a year leaves over, as 0.0833 * 12 = 0.9996 becomes 1.
    out.at(2, "Principal " + FormatMoney(currency, lender.Principal.toDouble(), MoneyPattern) + "   Rate " +
                  FormatNumber(lender.Rate.toDouble(), "##0.000") + " %   Term " +
                  (lender.Kind == LoanKind::PersonalLoan ? FormatNumber(std::round(lender.Term.toDouble() * 12.0), "0") + " months"
                                         : FormatNumber(lender.Term.toDouble(), "0") + " years") +
                  "   Payment " + FormatMoney(currency, lender.Payment, MoneyPattern));
    out.endLine();
    // One payment plus interest and principal for each row: three rows make 7 figures, the number
    // after the slash in the "Agree" column.
    const int figures = 1 + 2 * static_cast<int>(lender.Rows.size());
    out.at(2, "Figures compared: the payment" +
                  (lender.Rows.empty() ? std::string()
                                       : " and the interest and principal of payments 1 to " +
                                             std::to_string(lender.Rows.size())));
    out.endLine();
    out.endLine();
    out.at(2, "Rank");
    out.at(8, "Compounding");
    out.at(21, "Frequency");
    out.at(36, "Days");
    out.at(47, "Payment");
    out.at(55, "Total off");
    out.at(65, "Agree");
    out.at(72, "First difference");
    out.endLine();
    constexpr int FirstRankLine = 5;
    const int count = std::min(shown, static_cast<int>(ranking.size()));
    for (int rank = 0; rank < count; ++rank) {
        const ReconcileMatch& match = ranking[rank];
        out.figure(2, 4, std::to_string(rank + 1));
        out.at(8, TrimmedText(match.Compounding));
        out.at(21, TrimmedText(match.Frequency));
        out.at(36, EntryOf(match.DayCount).text);
        // A convention that cannot be calculated leaves these three fields empty, and its reason
        // stands under "First difference".
        if (match.message == Message::None) {
            out.figure(43, 11, Money(match.Payment));
            out.figure(55, 9, Money(match.TotalDifference));
            out.figure(65, 5, std::to_string(match.MatchedFigures) + "/" + std::to_string(figures));
        }
        out.at(72, LenderMatchDifference(match));
        out.endLine();
    }
    if (count < static_cast<int>(ranking.size())) {
        out.endLine();
        // With 120 conventions and 10 shown this says 110. "Differ more" holds only when the
        // ranking runs from the closest match to the furthest.
        out.at(2, std::to_string(ranking.size() - count) + " further conventions differ more" +
                      (furtherNote.empty() ? std::string() : " " + furtherNote));
        out.endLine();
    }
    return FirstRankLine;
}

std::string LoanPlanLine(const LoanInputs& in)
{
    const bool loan = in.Kind == LoanKind::PersonalLoan;
    std::string out = Money(in.Principal.toDouble()) + " at " + FormatNumber(in.Rate.toDouble(), "##0.000") +
                      " % over " +
                      (loan ? FormatNumber(std::round(in.Term.toDouble() * 12.0), "0") + " months"
                            : FormatNumber(in.Term.toDouble(), "0") + " years") +
                      ", " + TrimmedText(in.Compounding) + " compounding, " + TrimmedText(in.Frequency) + " payments, " +
                      std::string(EntryOf(in.DayCount).text) + " days";
    int extras = 0;
    // Entries of zero are skipped, so 0, 500, 500 reads "additional payments in 2 years".
    for (const Currency& extra : in.ExtraPayments)
        extras += extra != Currency() ? 1 : 0;
    if (extras > 0)
        out += ", additional payments in " + std::to_string(extras) + (extras == 1 ? " year" : " years");
    if (!in.RateChanges.empty()) {
        // The inputs are const, so a copy is sorted. The stable sort keeps changes for the same
        // year in the order they were entered.
        std::vector<RateChange> changes = in.RateChanges;
        std::stable_sort(changes.begin(), changes.end(),
                         [](const RateChange& earlier, const RateChange& later) {
                             return earlier.FromYear < later.FromYear;
                         });
        out += ", rate";
        for (std::size_t index = 0; index < changes.size(); ++index)
            out += std::string(index == 0 ? " " : ", ") +
                   FormatNumber(changes[index].Rate.toDouble(), "##0.000") + " % from year " +
                   std::to_string(changes[index].FromYear);
        out += in.OnRateChange == RateChangePayment::Keep ? ", payment kept" : ", payment recomputed";
    }
    return out;
}

std::string GrowthPlanLine(const GrowthInputs& in)
{
    return "lump " + Money(in.LumpSum.toDouble()) + ", annual " + Money(in.Annual.toDouble()) + " rising " +
           FormatNumber(in.Increase.toDouble(), "##0.00#") + " %, rate " + FormatNumber(in.Rate.toDouble(), "##0.00#") +
           " %, inflation " + FormatNumber(in.Inflation.toDouble(), "##0.00#") + " %, " +
           FormatNumber(in.Years.toDouble(), "0") + " years";
}

double ShownDifference(double figureB, double figureA) { return Shown(figureB) - Shown(figureA); }

void PrintPlanComparison(Report& out, const PlanComparison& comparison, const std::string& title,
                         const std::string& lineA, const std::string& lineB, bool loan)
{
    out.at(2, title);
    out.endLine();
    out.at(2, "A: " + lineA);
    out.endLine();
    out.at(2, "B: " + lineB);
    out.endLine();
    out.endLine();
    const std::string amount = loan ? "Balance" : "Value", yield = loan ? "Interest" : "Growth";
    // Headings right-aligned over their 13-column fields.
    const std::string heads[] = {amount + " A", amount + " B", "Difference",
                                 yield + " A",  yield + " B",  "Difference"};
    out.at(2, "Year");
    // Fields start every 14 columns and are 13 wide, which leaves one blank between them. "Balance
    // A" has 9 characters, so in field 0 it starts at 7 + 13 - 9 = 11 and ends at column 19, the
    // field's last.
    for (int field = 0; field < 6; ++field)
        out.at(7 + 14 * field + 13 - static_cast<int>(heads[field].size()), heads[field]);
    out.endLine();
    // Uses the same field positions as the headings, so the two must change together. A figure the
    // plan did not write stays blank instead of printing as 0.00.
    const auto cell = [&](int field, bool written, double value) {
        if (written)
            out.figure(7 + 14 * field, 13, Money(value));
    };
    for (const PlanComparisonRow& row : comparison.rows) {
        out.figure(2, 4, std::to_string(row.year));
        cell(0, row.writtenA, row.amountA);
        cell(1, row.writtenB, row.amountB);
        // A difference needs both figures, so it is blank in a year only one plan covers.
        cell(2, row.writtenA && row.writtenB, ShownDifference(row.amountB, row.amountA));
        cell(3, row.writtenA, row.yieldA);
        cell(4, row.writtenB, row.yieldB);
        cell(5, row.writtenA && row.writtenB, ShownDifference(row.yieldB, row.yieldA));
        out.endLine();
    }
    out.at(2, "Total");
    // Only interest or growth is summed, since year-end balances do not add up to a meaningful
    // total. The difference comes from the rounded totals and may be off by some cents from the
    // sum of the differences above it.
    cell(3, true, comparison.totalYieldA);
    cell(4, true, comparison.totalYieldB);
    cell(5, true, ShownDifference(comparison.totalYieldB, comparison.totalYieldA));
    out.endLine();
    out.endLine();
    out.at(2, comparison.verdict);
    out.endLine();
}

} // namespace kestrova
