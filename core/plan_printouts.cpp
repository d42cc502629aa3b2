// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan_printouts.h"

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/number_format.h"

namespace kestrova {

namespace {

constexpr const char* MoneyPattern = "####,,##0.00";

std::string Money(double value) { return FormatNumber(value, MoneyPattern); }

// A difference with its sign, so the reader sees which way the lender's figure lies.
std::string Signed(double value) { return (value > 0 ? "+" : "") + Money(value); }

double Shown(double v) { return static_cast<double>(std::llround(v * 100.0)) / 100.0; }

} // namespace

int LenderMatchesShown(const std::vector<ReconcileMatch>& ranking, int wanted)
{
    int count = 0;
    for (const ReconcileMatch& m : ranking)
        if (count < wanted || m.exact())
            ++count;
    return count;
}

std::string LenderMatchDifference(const ReconcileMatch& m)
{
    if (m.message != Message::None)
        return "cannot be calculated: " + MessageText(m.message);
    if (m.FirstColumn == ReconcileColumn::None)
        return "every figure agrees";
    std::string at = m.FirstColumn == ReconcileColumn::Payment ? std::string("payment")
                                                                : "row " + std::to_string(m.FirstRow) + " " +
                                                                      ReconcileColumnName(m.FirstColumn);
    return at + " " + Signed(m.FirstDifference);
}

int PrintLenderMatch(Report& out, const LenderFigures& lender, const std::vector<ReconcileMatch>& ranking, int shown,
                     const std::string& currency, const std::string& furtherNote)
{
    out.at(2, "Matching the lender's figures");
    out.endLine();
    out.at(2, "Principal " + FormatMoney(currency, lender.Principal.toDouble(), MoneyPattern) + "   Rate " +
                  FormatNumber(lender.Rate.toDouble(), "##0.000") + " %   Term " +
                  (lender.Kind == LoanKind::PersonalLoan ? FormatNumber(std::round(lender.Term.toDouble() * 12.0), "0") + " months"
                                         : FormatNumber(lender.Term.toDouble(), "0") + " years") +
                  "   Payment " + FormatMoney(currency, lender.Payment, MoneyPattern));
    out.endLine();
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
    for (int r = 0; r < count; ++r) {
        const ReconcileMatch& m = ranking[r];
        out.figure(2, 4, std::to_string(r + 1));
        out.at(8, TrimmedText(m.Compounding));
        out.at(21, TrimmedText(m.Frequency));
        out.at(36, EntryOf(m.DayCount).text);
        if (m.message == Message::None) {
            out.figure(43, 11, Money(m.Payment));
            out.figure(55, 9, Money(m.TotalDifference));
            out.figure(65, 5, std::to_string(m.MatchedFigures) + "/" + std::to_string(figures));
        }
        out.at(72, LenderMatchDifference(m));
        out.endLine();
    }
    if (count < static_cast<int>(ranking.size())) {
        out.endLine();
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
    for (const Currency& c : in.ExtraPayments)
        extras += c != Currency() ? 1 : 0;
    if (extras > 0)
        out += ", additional payments in " + std::to_string(extras) + (extras == 1 ? " year" : " years");
    if (!in.RateChanges.empty()) {
        std::vector<RateChange> changes = in.RateChanges;
        std::stable_sort(changes.begin(), changes.end(),
                         [](const RateChange& a, const RateChange& b) { return a.FromYear < b.FromYear; });
        out += ", rate";
        for (std::size_t k = 0; k < changes.size(); ++k)
            out += std::string(k == 0 ? " " : ", ") + FormatNumber(changes[k].Rate.toDouble(), "##0.000") + " % from year " +
                   std::to_string(changes[k].FromYear);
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

double ShownDifference(double b, double a) { return Shown(b) - Shown(a); }

void PrintPlanComparison(Report& out, const PlanComparison& c, const std::string& title, const std::string& lineA,
                         const std::string& lineB, bool loan)
{
    out.at(2, title);
    out.endLine();
    out.at(2, "A: " + lineA);
    out.endLine();
    out.at(2, "B: " + lineB);
    out.endLine();
    out.endLine();
    const std::string a = loan ? "Balance" : "Value", y = loan ? "Interest" : "Growth";
    // Headings right-aligned over their 13-column fields.
    const std::string heads[] = {a + " A", a + " B", "Difference", y + " A", y + " B", "Difference"};
    out.at(2, "Year");
    for (int k = 0; k < 6; ++k)
        out.at(7 + 14 * k + 13 - static_cast<int>(heads[k].size()), heads[k]);
    out.endLine();
    const auto cell = [&](int k, bool written, double v) {
        if (written)
            out.figure(7 + 14 * k, 13, Money(v));
    };
    for (const PlanComparisonRow& r : c.rows) {
        out.figure(2, 4, std::to_string(r.year));
        cell(0, r.writtenA, r.amountA);
        cell(1, r.writtenB, r.amountB);
        cell(2, r.writtenA && r.writtenB, ShownDifference(r.amountB, r.amountA));
        cell(3, r.writtenA, r.yieldA);
        cell(4, r.writtenB, r.yieldB);
        cell(5, r.writtenA && r.writtenB, ShownDifference(r.yieldB, r.yieldA));
        out.endLine();
    }
    out.at(2, "Total");
    cell(3, true, c.totalYieldA);
    cell(4, true, c.totalYieldB);
    cell(5, true, ShownDifference(c.totalYieldB, c.totalYieldA));
    out.endLine();
    out.endLine();
    out.at(2, c.verdict);
    out.endLine();
}

} // namespace kestrova
