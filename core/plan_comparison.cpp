// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan_comparison.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/plan_printouts.h"

namespace kestrova {

namespace {

constexpr const char* MoneyPattern = "####,,##0.00";

long long Cents(double v) { return std::llround(v * 100.0); }
std::string Money(double v) { return FormatNumber(v, MoneyPattern); }

std::string Plural(int n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What B changes against A, as the verdict's subject.
std::string LoanSubject(const LoanInputs& a, const LoanInputs& b)
{
    if (a == b)
        return "Plan B";
    const bool extrasDiffer = a.ExtraPayments != b.ExtraPayments;
    LoanInputs same = b;
    same.ExtraPayments = a.ExtraPayments;
    same.ExtraPaymentCount = a.ExtraPaymentCount;
    const auto differsOnly = [&](auto change) {
        LoanInputs x = a;
        change(x);
        return x == same && !extrasDiffer;
    };
    if (extrasDiffer && same == a) {
        bool aNone = true;
        for (const Currency& c : a.ExtraPayments)
            aNone = aNone && c == Currency();
        const int years = std::min(MaxExtraYear, static_cast<int>(std::ceil(b.Kind == LoanKind::PersonalLoan
                                                                                 ? std::round(b.Term.toDouble() * 12.0) / 12.0
                                                                                 : b.Term.toDouble())));
        const Currency first = b.ExtraPayments[1];
        bool everyYear = aNone && first > Currency() && years >= 1;
        for (int y = 1; y <= years && everyYear; ++y)
            everyYear = b.ExtraPayments[y] == first;
        if (everyYear)
            return "An extra " + Money(first.toDouble()) + " a year";
        bool bNone = true;
        for (const Currency& c : b.ExtraPayments)
            bNone = bNone && c == Currency();
        if (aNone)
            return "The additional payments";
        return bNone ? "Without the additional payments, plan B" : "Plan B's additional payments";
    }
    if (differsOnly([&](LoanInputs& x) { x.Rate = b.Rate; }))
        return "A rate of " + FormatNumber(b.Rate.toDouble(), "##0.000") + " % instead of " +
               FormatNumber(a.Rate.toDouble(), "##0.000") + " %";
    if (differsOnly([&](LoanInputs& x) { x.Frequency = b.Frequency; }))
        return "Paying " + TrimmedText(b.Frequency) + " instead of " + TrimmedText(a.Frequency);
    if (differsOnly([&](LoanInputs& x) { x.Compounding = b.Compounding; }))
        return "Compounding " + TrimmedText(b.Compounding) + " instead of " + TrimmedText(a.Compounding);
    if (differsOnly([&](LoanInputs& x) { x.Principal = b.Principal; }))
        return "Borrowing " + Money(b.Principal.toDouble()) + " instead of " + Money(a.Principal.toDouble());
    return "Plan B";
}

} // namespace

std::string YearsAndMonths(int months)
{
    const int y = months / 12, m = months % 12;
    std::string out;
    if (y > 0)
        out = Plural(y, "year", "years");
    if (m > 0)
        out += (out.empty() ? "" : " ") + Plural(m, "month", "months");
    return out;
}

PlanComparison CompareLoans(const LoanInputs& a, const LoanInputs& b)
{
    PlanComparison out;
    LoanInputs ia = a, ib = b;
    // How a screen shows the schedule (rows, dates) is no part of the plan.
    for (LoanInputs* in : {&ia, &ib}) {
        in->PaymentView = ScheduleView::Annual;
        in->ShowDates = false;
        in->FirstPaymentDate.reset();
    }
    const AmortSchedule sa = CalculateSchedule(ia), sb = CalculateSchedule(ib);
    for (const AmortSchedule* s : {&sa, &sb})
        if (!s->ok()) {
            out.message = s->message != Message::None ? s->message : Message::WrongOrMissingEntry;
            return out;
        }
    const int years = std::max(sa.LastRow, sb.LastRow);
    for (int y = 1; y <= years; ++y) {
        PlanComparisonRow row;
        row.year = y;
        if (y <= sa.LastRow) {
            row.writtenA = true;
            row.amountA = sa.AmortRows[y].number(4);
            row.yieldA = sa.AmortRows[y].number(2);
        }
        if (y <= sb.LastRow) {
            row.writtenB = true;
            row.amountB = sb.AmortRows[y].number(4);
            row.yieldB = sb.AmortRows[y].number(2);
        }
        out.rows.push_back(row);
    }
    out.totalYieldA = sa.AmortRows[sa.LastRow].number(5);
    out.totalYieldB = sb.AmortRows[sb.LastRow].number(5);
    // Payments made, in months: the weekly and two-weekly families count by payments per year.
    const auto months = [](const AmortSchedule& s) {
        const double payments = std::round(static_cast<double>(s.YearsToFinal) * s.PaymentsPerYear);
        return static_cast<int>(std::lround(payments * 12.0 / s.PaymentsPerYear));
    };
    out.monthsA = months(sa);
    out.monthsB = months(sb);

    const std::string what = a.Kind == LoanKind::PersonalLoan ? "the loan" : "the mortgage";
    const int sooner = out.monthsA - out.monthsB;
    const long long saved = Cents(out.totalYieldA) - Cents(out.totalYieldB);
    std::string verdict = LoanSubject(ia, ib) + " pays " + what + " off ";
    verdict += sooner > 0 ? YearsAndMonths(sooner) + " sooner"
             : sooner < 0 ? YearsAndMonths(-sooner) + " later"
                          : "at the same time";
    verdict += saved > 0 ? " and saves " + Money(saved / 100.0) + " of interest"
             : saved < 0 ? " and costs " + Money(-saved / 100.0) + " more interest"
                         : " and costs the same interest";
    out.verdict = verdict;
    return out;
}

PlanComparison CompareGrowth(const GrowthInputs& a, const GrowthInputs& b)
{
    PlanComparison out;
    const GrowthResult ra = CalculateGrowth(a), rb = CalculateGrowth(b);
    const int yearsA = std::max(ra.years, 0), yearsB = std::max(rb.years, 0);
    const int years = std::max(yearsA, yearsB);
    int lastLead = 0, overtakenIn = 0, firstLead = 0, lastCommon = 0;
    for (int y = 1; y <= years; ++y) {
        PlanComparisonRow row;
        row.year = y;
        if (y <= yearsA && y <= static_cast<int>(ra.rows.size())) {
            row.writtenA = true;
            row.amountA = ra.rows[y - 1].value;
            row.yieldA = ra.rows[y - 1].growth;
            out.totalYieldA += row.yieldA;
        }
        if (y <= yearsB && y <= static_cast<int>(rb.rows.size())) {
            row.writtenB = true;
            row.amountB = rb.rows[y - 1].value;
            row.yieldB = rb.rows[y - 1].growth;
            out.totalYieldB += row.yieldB;
        }
        if (row.writtenA && row.writtenB) {
            const long long d = Cents(row.amountB) - Cents(row.amountA);
            const int lead = d > 0 ? 1 : d < 0 ? -1 : 0;
            // An overtaking is a lead taken from the other plan (a tie keeps the lead where it was).
            if (lead != 0 && lead != lastLead) {
                if (lastLead != 0)
                    overtakenIn = y;
                else
                    firstLead = y;
                lastLead = lead;
            }
            lastCommon = y;
        }
        out.rows.push_back(row);
    }
    if (lastCommon == 0) {
        out.verdict = "The plans have no year in common";
        return out;
    }
    const PlanComparisonRow& end = out.rows[lastCommon - 1];
    const long long gap = Cents(end.amountB) - Cents(end.amountA);
    const std::string ahead = gap > 0 ? "Plan B" : "Plan A";
    const std::string behind = gap > 0 ? "plan A" : "plan B";
    const std::string by = Money(std::llabs(gap) / 100.0);
    const std::string when = " in year " + std::to_string(lastCommon);
    if (gap == 0)
        out.verdict = "The two plans end level at " + Money(end.amountA) + when;
    else if (overtakenIn > 0)
        out.verdict = ahead + " overtakes " + behind + " in year " + std::to_string(overtakenIn) + " and ends " + by +
                      " ahead" + when;
    else if (firstLead == 1)
        out.verdict = ahead + " is ahead every year and ends " + by + " ahead" + when;
    else
        out.verdict = ahead + " draws ahead in year " + std::to_string(firstLead) + " and ends " + by + " ahead" + when;
    return out;
}

} // namespace kestrova

namespace kestrova {

ResultTable PlanComparisonTable(const PlanComparison& c, bool loan)
{
    const std::string amount = loan ? "balance" : "value";
    const std::string yield = loan ? "interest" : "growth";
    const std::string amountHeading = loan ? "Balance" : "Value";
    const std::string yieldHeading = loan ? "Interest" : "Growth";
    const auto money = [](std::string name, std::string heading) {
        return ResultColumn{.name = std::move(name), .heading = std::move(heading), .kind = ColumnKind::Money,
                            .pattern = "####,,##0.00"};
    };
    ResultTable table;
    table.title = loan ? "Comparing two loans" : "Comparing two investment plans";
    table.columns = {
        {.name = "year", .heading = "Year", .kind = ColumnKind::Whole, .pattern = "0"},
        money(amount + "_a", amountHeading + " A"), money(amount + "_b", amountHeading + " B"),
        money(amount + "_difference", amountHeading + " B less A"), money(yield + "_a", yieldHeading + " A"),
        money(yield + "_b", yieldHeading + " B"), money(yield + "_difference", yieldHeading + " B less A"),
    };
    const auto written = [](bool shown, double value) { return shown ? ResultValue{value} : ResultValue{}; };
    for (const PlanComparisonRow& r : c.rows) {
        const bool both = r.writtenA && r.writtenB;
        table.addRow({double(r.year), written(r.writtenA, r.amountA), written(r.writtenB, r.amountB),
                      written(both, ShownDifference(r.amountB, r.amountA)), written(r.writtenA, r.yieldA),
                      written(r.writtenB, r.yieldB), written(both, ShownDifference(r.yieldB, r.yieldA))});
    }
    table.totals = ResultTotals{.cells = {{}, {}, {}, {}, OwnTotal(c.totalYieldA), OwnTotal(c.totalYieldB),
                                          OwnTotal(ShownDifference(c.totalYieldB, c.totalYieldA))}};
    return table;
}

} // namespace kestrova
