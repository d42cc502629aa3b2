// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan_comparison.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"
#include "core/plan_printouts.h"

namespace kestrova {

namespace {

// Sets two loans or two investment plans side by side, year by year, and sums up the outcome in a
// one-line verdict. CompareLoans and CompareGrowth each calculate both plans, fill rows that mark
// which plan has figures for a year, and then word the verdict from the same numbers. For loans
// the verdict names the input that changed, found by LoanSubject; for growth it follows which plan
// leads. PlanComparisonTable later turns the rows into columns. Verdicts are decided in whole
// cents, so amounts that round to the same cent count as equal.
constexpr const char* MoneyPattern = "####,,##0.00";

// Each amount is rounded before any subtraction: 100.001 and 100.004 both become 10000, so their
// difference is 0 and not a fraction of a cent.
long long Cents(double value) { return std::llround(value * 100.0); }
std::string Money(double value) { return FormatNumber(value, MoneyPattern); }

std::string Plural(int count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// What B changes against A, as the verdict's subject.
std::string LoanSubject(const LoanInputs& planA, const LoanInputs& planB)
{
    if (planA == planB)
        return "Plan B";
    const bool extrasDiffer = planA.ExtraPayments != planB.ExtraPayments;
    // This is plan B with plan A's additional payments put back, so comparing it with plan A tells
    // whether anything else differs.
    LoanInputs same = planB;
    same.ExtraPayments = planA.ExtraPayments;
    same.ExtraPaymentCount = planA.ExtraPaymentCount;
    // Takes one input from B into a copy of A and tests whether that alone produces B. If both the
    // rate and the principal differ, neither change is enough, and the subject falls back to "Plan
    // B".
    const auto differsOnly = [&](auto change) {
        LoanInputs plan = planA;
        change(plan);
        return plan == same && !extrasDiffer;
    };
    if (extrasDiffer && same == planA) {
        bool aNone = true;
        for (const Currency& extra : planA.ExtraPayments)
            aNone = aNone && extra == Currency();
        // The number of years in which a payment is expected: the term rounded up, capped at the
        // last year that can hold one. A personal loan's term is first rounded to whole months, so
        // 2.04 years is 24 months and gives 2 years, where rounding up directly would give 3.
        const int years = std::min(
            MaxExtraYear, static_cast<int>(std::ceil(planB.Kind == LoanKind::PersonalLoan
                                                         ? std::round(planB.Term.toDouble() * 12.0) / 12.0
                                                         : planB.Term.toDouble())));
        const Currency first = planB.ExtraPayments[1];
        // The "a year" wording needs plan A to have no additional payments and plan B to pay the
        // same positive amount in every year of its term. Entries beyond the term are not looked
        // at.
        bool everyYear = aNone && first > Currency() && years >= 1;
        for (int year = 1; year <= years && everyYear; ++year)
            everyYear = planB.ExtraPayments[year] == first;
        if (everyYear)
            return "An extra " + Money(first.toDouble()) + " a year";
        bool bNone = true;
        for (const Currency& extra : planB.ExtraPayments)
            bNone = bNone && extra == Currency();
        if (aNone)
            return "The additional payments";
        return bNone ? "Without the additional payments, plan B" : "Plan B's additional payments";
    }
    if (differsOnly([&](LoanInputs& plan) { plan.Rate = planB.Rate; }))
        return "A rate of " + FormatNumber(planB.Rate.toDouble(), "##0.000") + " % instead of " +
               FormatNumber(planA.Rate.toDouble(), "##0.000") + " %";
    if (differsOnly([&](LoanInputs& plan) { plan.Frequency = planB.Frequency; }))
        return "Paying " + TrimmedText(planB.Frequency) + " instead of " + TrimmedText(planA.Frequency);
    if (differsOnly([&](LoanInputs& plan) { plan.Compounding = planB.Compounding; }))
        return "Compounding " + TrimmedText(planB.Compounding) + " instead of " +
               TrimmedText(planA.Compounding);
    if (differsOnly([&](LoanInputs& plan) { plan.Principal = planB.Principal; }))
        return "Borrowing " + Money(planB.Principal.toDouble()) + " instead of " +
               Money(planA.Principal.toDouble());
    return "Plan B";
}

} // namespace

std::string YearsAndMonths(int months)
{
    // Expects a count of 0 or more; a negative one would give an empty text. CompareLoans
    // therefore negates a negative difference before the call.
    const int years = months / 12, rest = months % 12;
    std::string out;
    if (years > 0)
        out = Plural(years, "year", "years");
    if (rest > 0)
        out += (out.empty() ? "" : " ") + Plural(rest, "month", "months");
    return out;
}

PlanComparison CompareLoans(const LoanInputs& planA, const LoanInputs& planB)
{
    PlanComparison out;
    // The adjusted copies serve both the calculation and LoanSubject, so plans that differ only in
    // view or dates count as the same plan there.
    LoanInputs shownA = planA, shownB = planB;
    // How a screen shows the schedule (rows, dates) is no part of the plan.
    for (LoanInputs* plan : {&shownA, &shownB}) {
        // The annual view gives one row a year, which lets the loop below use the year as the row
        // index.
        plan->PaymentView = ScheduleView::Annual;
        plan->ShowDates = false;
        plan->FirstPaymentDate.reset();
    }
    const AmortSchedule scheduleA = CalculateSchedule(shownA), scheduleB = CalculateSchedule(shownB);
    for (const AmortSchedule* schedule : {&scheduleA, &scheduleB})
        if (!schedule->ok()) {
            // Plan A is checked first, so its message wins if both fail. A failure without a
            // message gets a general one, because ok() looks at the message alone.
            out.message =
                schedule->message != Message::None ? schedule->message : Message::WrongOrMissingEntry;
            return out;
        }
    // Runs to the end of the longer loan; once the shorter one is paid off, its side of the row
    // stays unwritten.
    const int years = std::max(scheduleA.LastRow, scheduleB.LastRow);
    for (int year = 1; year <= years; ++year) {
        PlanComparisonRow row;
        row.year = year;
        if (year <= scheduleA.LastRow) {
            row.writtenA = true;
            row.amountA = scheduleA.AmortRows[year].number(4);
            row.yieldA = scheduleA.AmortRows[year].number(2);
        }
        if (year <= scheduleB.LastRow) {
            row.writtenB = true;
            row.amountB = scheduleB.AmortRows[year].number(4);
            row.yieldB = scheduleB.AmortRows[year].number(2);
        }
        out.rows.push_back(row);
    }
    out.totalYieldA = scheduleA.AmortRows[scheduleA.LastRow].number(5);
    out.totalYieldB = scheduleB.AmortRows[scheduleB.LastRow].number(5);
    // Payments made, in months: the weekly and two-weekly families count by payments per year.
    const auto months = [](const AmortSchedule& schedule) {
        // Rounds to a whole number of payments before converting to months. With 26 payments a
        // year, 100 payments are 46.15 months, which gives 46.
        const double payments =
            std::round(static_cast<double>(schedule.YearsToFinal) * schedule.PaymentsPerYear);
        return static_cast<int>(std::lround(payments * 12.0 / schedule.PaymentsPerYear));
    };
    out.monthsA = months(scheduleA);
    out.monthsB = months(scheduleB);

    const std::string what = planA.Kind == LoanKind::PersonalLoan ? "the loan" : "the mortgage";
    // Positive when plan B ends first: 360 months against 284 gives 76, worded as "6 years 4
    // months sooner".
    const int sooner = out.monthsA - out.monthsB;
    const long long saved = Cents(out.totalYieldA) - Cents(out.totalYieldB);
    std::string verdict = LoanSubject(shownA, shownB) + " pays " + what + " off ";
    verdict += sooner > 0 ? YearsAndMonths(sooner) + " sooner"
             : sooner < 0 ? YearsAndMonths(-sooner) + " later"
                          : "at the same time";
    verdict += saved > 0 ? " and saves " + Money(saved / 100.0) + " of interest"
             : saved < 0 ? " and costs " + Money(-saved / 100.0) + " more interest"
                         : " and costs the same interest";
    out.verdict = verdict;
    return out;
}

PlanComparison CompareGrowth(const GrowthInputs& planA, const GrowthInputs& planB)
{
    PlanComparison out;
    const GrowthResult resultA = CalculateGrowth(planA), resultB = CalculateGrowth(planB);
    const int yearsA = std::max(resultA.years, 0), yearsB = std::max(resultB.years, 0);
    const int years = std::max(yearsA, yearsB);
    // The lead is 1 for plan B, -1 for plan A and 0 until one of them is ahead. firstLead keeps
    // the year of the first lead, overtakenIn the latest year in which it changed hands.
    int lastLead = 0, overtakenIn = 0, firstLead = 0, lastCommon = 0;
    for (int year = 1; year <= years; ++year) {
        PlanComparisonRow row;
        row.year = year;
        if (year <= yearsA && year <= static_cast<int>(resultA.rows.size())) {
            row.writtenA = true;
            row.amountA = resultA.rows[year - 1].value;
            row.yieldA = resultA.rows[year - 1].growth;
            // The growth totals cover each plan's own full term, while the verdict compares values
            // only in years that both plans have.
            out.totalYieldA += row.yieldA;
        }
        if (year <= yearsB && year <= static_cast<int>(resultB.rows.size())) {
            row.writtenB = true;
            row.amountB = resultB.rows[year - 1].value;
            row.yieldB = resultB.rows[year - 1].growth;
            out.totalYieldB += row.yieldB;
        }
        if (row.writtenA && row.writtenB) {
            const long long difference = Cents(row.amountB) - Cents(row.amountA);
            const int lead = difference > 0 ? 1 : difference < 0 ? -1 : 0;
            // An overtaking is a lead taken from the other plan (a tie keeps the lead where it was).
            if (lead != 0 && lead != lastLead) {
                // If A leads in year 1, the plans tie in year 2 and B leads in year 3, the
                // overtaking is in year 3. If A then regains the lead in year 5, that year
                // replaces it.
                if (lastLead != 0)
                    overtakenIn = year;
                else
                    firstLead = year;
                lastLead = lead;
            }
            lastCommon = year;
        }
        out.rows.push_back(row);
    }
    // Reached when either plan has no year rows. Returning here also keeps the index below from
    // going under 0.
    if (lastCommon == 0) {
        out.verdict = "The plans have no year in common";
        return out;
    }
    // The loop adds one row for every year from 1, so a year's row sits at year - 1.
    const PlanComparisonRow& end = out.rows[lastCommon - 1];
    const long long gap = Cents(end.amountB) - Cents(end.amountA);
    const std::string ahead = gap > 0 ? "Plan B" : "Plan A";
    const std::string behind = gap > 0 ? "plan A" : "plan B";
    const std::string by = Money(std::llabs(gap) / 100.0);
    const std::string when = " in year " + std::to_string(lastCommon);
    // The tie must be tested first, since "ahead" and "behind" mean nothing when the gap is 0.
    // After that an overtaking takes precedence, and firstLead tells a lead taken in year 1 from
    // one that followed level years.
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

ResultTable PlanComparisonTable(const PlanComparison& comparison, bool loan)
{
    // The comparison does not record which kind it is, so the flag must match the function that
    // produced it; it decides column names such as "balance_a" or "value_a".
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
    // A plan without figures for the year gets an empty cell, so it cannot be mistaken for a
    // balance or value of 0.
    const auto written = [](bool shown, double value) { return shown ? ResultValue{value} : ResultValue{}; };
    for (const PlanComparisonRow& row : comparison.rows) {
        // A difference is shown only when both plans have the year; otherwise the longer plan's
        // whole amount would appear as the difference.
        const bool both = row.writtenA && row.writtenB;
        table.addRow(
            {double(row.year), written(row.writtenA, row.amountA), written(row.writtenB, row.amountB),
             written(both, ShownDifference(row.amountB, row.amountA)), written(row.writtenA, row.yieldA),
             written(row.writtenB, row.yieldB), written(both, ShownDifference(row.yieldB, row.yieldA))});
    }
    // Balances and values are not summed, so the first four cells stay empty. The last total
    // compares full terms and need not equal the sum of its column: with interest of 100 and 50
    // for A and 80 for B, the column shows only -20, but the total is -70.
    table.totals = ResultTotals{.cells = {{}, {}, {}, {}, OwnTotal(comparison.totalYieldA),
                                          OwnTotal(comparison.totalYieldB),
                                          OwnTotal(ShownDifference(comparison.totalYieldB, comparison.totalYieldA))}};
    return table;
}

} // namespace kestrova
