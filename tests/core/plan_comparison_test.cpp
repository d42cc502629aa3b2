// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan_comparison.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/report_tools.h"

namespace kestrova {
namespace {

// Checks the comparison of two plans, A against B, for loans, for growth and through the report
// command. The loan tests start from one mortgage of 100,000 at 6 % over 25 years and change it
// for the other plan, so a verdict can be traced back to the change. Figures are held against a
// month-by-month pay-down or a closed formula, and verdicts mostly by their opening words. The
// last test hands such plans over as text arguments and looks at the report, the CSV header, the
// exit code and the error.
LoanInputs Mortgage()
{
    LoanInputs in;
    in.Principal = Currency::fromWhole(100000);
    in.Rate = Currency::fromWhole(6);
    in.Term = Currency::fromWhole(25);
    return in;
}

// The plan comes in by value, so the caller's stays without extras. Entries are indexed by year
// from 1, which makes the count equal to the last index filled.
LoanInputs WithYearly(LoanInputs in, int amount)
{
    for (int y = 1; y <= 25; ++y)
        in.ExtraPayments[y] = Currency::fromWhole(amount);
    in.ExtraPaymentCount = 25;
    return in;
}

// The same monthly loan paid down by hand: interest on the balance, the extra at each year's start.
struct HandLoan {
    int months = 0;
    double interest = 0;
};
// Uses the level-payment formula: 100,000 at 6 % over 25 years gives i = 0.005 and a payment of
// about 644.30, of which 500 is interest in the first month. The rate must be above 0, since 0
// would make the payment 0/0.
HandLoan PayDown(double principal, double yearlyRate, int years, double extra)
{
    const double i = yearlyRate / 12.0;
    const double payment = principal * i / (1.0 - std::pow(1.0 + i, -12.0 * years));
    HandLoan out;
    double balance = principal;
    // The small threshold lets a rounding remnant count as paid off instead of adding another
    // month.
    while (balance > 1e-9) {
        const double interest = balance * i;
        // months still counts the payments already made, so the extra goes with the 1st, 13th,
        // 25th and so on. It is left out once the balance is no larger than the extra.
        double paid = payment - interest + (out.months % 12 == 0 && extra < balance ? extra : 0.0);
        // Caps the last payment at what is still owed, so the balance ends at 0 and not below.
        paid = std::min(paid, balance);
        out.interest += interest;
        balance -= paid;
        ++out.months;
    }
    return out;
}

TEST(CompareLoans, AnExtraEveryYearAgreesWithTheLoanPaidDownByHand)
{
    const PlanComparison c = CompareLoans(Mortgage(), WithYearly(Mortgage(), 2000));
    ASSERT_TRUE(c.ok());
    const HandLoan plain = PayDown(100000, 0.06, 25, 0), faster = PayDown(100000, 0.06, 25, 2000);
    EXPECT_EQ(c.monthsA, plain.months);
    EXPECT_EQ(c.monthsB, faster.months);
    // The saving is compared as a difference of the two totals, with five cents of room because
    // the hand loan is not rounded to cents.
    EXPECT_NEAR(c.totalYieldA - c.totalYieldB, plain.interest - faster.interest, 0.05);
    // The time saved comes from the hand loan, so this text fixes the wording and the months
    // together. It stops before the amount, which was checked just above.
    const std::string expected = "An extra 2,000.00 a year pays the mortgage off " +
                                 YearsAndMonths(plain.months - faster.months) + " sooner and saves ";
    EXPECT_EQ(c.verdict.substr(0, expected.size()), expected) << c.verdict;
    EXPECT_EQ(c.rows.size(), 25u);
    EXPECT_TRUE(c.rows.back().writtenA);
    // The table runs for the 25 years of the slower plan; by its last row plan B is already paid
    // off and has nothing written.
    EXPECT_FALSE(c.rows.back().writtenB);
}

TEST(CompareLoans, VerdictsOfKnownPairs)
{
    struct Case {
        const char* name;
        LoanInputs a, b;
        // A prefix, so the amount at the end of a verdict stays out of the comparison.
        std::string verdictStart;
    };
    LoanInputs lowerRate = Mortgage();
    lowerRate.Rate = Currency::fromDouble(5.5);
    LoanInputs biweekly = Mortgage();
    biweekly.Frequency = PaymentFrequency::BiweeklyAccelerated;
    LoanInputs bigger = Mortgage();
    bigger.Principal = Currency::fromWhole(120000);
    LoanInputs shorter = Mortgage();
    shorter.Term = Currency::fromWhole(20);
    // A screen's plan B may be shown payment by payment with dates: the plan is still an extra a year.
    LoanInputs shownOtherwise = WithYearly(Mortgage(), 2000);
    shownOtherwise.PaymentView = ScheduleView::AllPayments;
    shownOtherwise.ShowDates = true;
    shownOtherwise.FirstPaymentDate = CalendarDate{2027, 3, 1};
    const Case cases[] = {
        {"lower rate", Mortgage(), lowerRate,
         "A rate of 5.500 % instead of 6.000 % pays the mortgage off at the same time and saves "},
        {"accelerated", Mortgage(), biweekly, "Paying Biweekly(Acc) instead of Monthly pays the mortgage off "},
        {"without the extras", WithYearly(Mortgage(), 2000), Mortgage(),
         "Without the additional payments, plan B pays the mortgage off "},
        {"more borrowed", Mortgage(), bigger,
         "Borrowing 120,000.00 instead of 100,000.00 pays the mortgage off at the same time and costs "},
        {"shorter term", Mortgage(), shorter, "Plan B pays the mortgage off 5 years sooner and saves "},
        {"shown otherwise", Mortgage(), shownOtherwise, "An extra 2,000.00 a year pays the mortgage off "},
        {"the same", Mortgage(), Mortgage(), "Plan B pays the mortgage off at the same time and costs the same interest"},
    };
    for (const Case& t : cases) {
        const PlanComparison c = CompareLoans(t.a, t.b);
        ASSERT_TRUE(c.ok()) << t.name;
        EXPECT_EQ(c.verdict.substr(0, t.verdictStart.size()), t.verdictStart) << t.name << ": " << c.verdict;
    }
    // The later payoff reads as later, and the extra interest as a cost.
    const PlanComparison worse = CompareLoans(WithYearly(Mortgage(), 2000), Mortgage());
    EXPECT_NE(worse.verdict.find(" later and costs "), std::string::npos) << worse.verdict;
    EXPECT_NE(worse.verdict.find(" more interest"), std::string::npos);
    // A plan that cannot be calculated is reported in the result's message and not thrown.
    LoanInputs tooLong = Mortgage();
    tooLong.Term = Currency::fromWhole(45);
    EXPECT_EQ(MessageNumber(CompareLoans(Mortgage(), tooLong).message), 5);
}

TEST(CompareGrowth, VerdictsOfKnownPairs)
{
    GrowthInputs lump;
    lump.LumpSum = Currency::fromWhole(10000);
    lump.Annual = Currency();
    lump.Rate = Currency::fromWhole(10);
    lump.Years = Currency::fromWhole(30);
    // Copies the rate and the term, so the two plans differ just in when the money goes in.
    GrowthInputs yearly = lump;
    yearly.LumpSum = Currency();
    yearly.Annual = Currency::fromWhole(1000);
    // 10,000 x 1.1^y against 11,000 x (1.1^y - 1): the yearly plan leads once 1.1^y > 11, in year 26.
    PlanComparison c = CompareGrowth(lump, yearly);
    // After 30 years 1.1^30 is about 17.449: plan B holds about 180,943 and plan A about 174,494,
    // a lead of about 6,449. The prefix stops at its second digit.
    EXPECT_EQ(c.verdict.substr(0, 47), "Plan B overtakes plan A in year 26 and ends 6,4") << c.verdict;
    EXPECT_NE(c.verdict.find(" ahead in year 30"), std::string::npos);
    EXPECT_NEAR(c.rows.back().amountB - c.rows.back().amountA, 11000 * (std::pow(1.1, 30) - 1) - 10000 * std::pow(1.1, 30),
                1.0);

    // With the plans swapped the crossing stays in year 26 but must be credited to plan A.
    c = CompareGrowth(yearly, lump);
    EXPECT_EQ(c.verdict.substr(0, 34), "Plan A overtakes plan B in year 26") << c.verdict;

    // The same deposits at 12 % lead from the first year on, 1,120 against 1,100, so there is no
    // overtaking to report.
    GrowthInputs faster = yearly;
    faster.Rate = Currency::fromWhole(12);
    c = CompareGrowth(yearly, faster);
    EXPECT_EQ(c.verdict.substr(0, 32), "Plan B is ahead every year and e") << c.verdict;

    c = CompareGrowth(yearly, yearly);
    EXPECT_EQ(c.verdict.substr(0, 30), "The two plans end level at 180") << c.verdict;

    // The plans share their first 30 years. The table goes on to year 35 with plan A blank, while
    // the verdict is drawn at year 30, the last year both have.
    GrowthInputs longer = yearly;
    longer.Years = Currency::fromWhole(35);
    c = CompareGrowth(yearly, longer);
    EXPECT_EQ(c.rows.size(), 35u);
    EXPECT_FALSE(c.rows.back().writtenA);
    EXPECT_EQ(c.verdict.substr(0, 36), "The two plans end level at 180,943.4") << c.verdict;
}

} // namespace

namespace report {
namespace {

TEST(ReportCompare, TablesVerdictsAndArguments)
{
    // Plan B takes over plan A's arguments and changes those after the "--": it is given just
    // yearly=2000, yet the report must show it with 100,000 at 6 % over 25 years.
    ToolResult r = RunCompare({"mortgage", "principal=100000", "rate=6", "term=25", "--", "yearly=2000"}, {});
    ASSERT_EQ(r.exitCode, 0) << r.error;
    const std::string text = r.report.toText();
    EXPECT_NE(text.find("Comparing two mortgages"), std::string::npos);
    EXPECT_NE(text.find("B: 100,000.00 at 6.000 % over 25 years"), std::string::npos) << text;
    EXPECT_NE(text.find("An extra 2,000.00 a year pays the mortgage off"), std::string::npos) << text;

    CommonOptions csv;
    csv.csv = true;
    r = RunCompare({"growth", "lump=0", "annual=1000", "rate=10", "years=2", "--", "rate=20"}, csv);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(r.csv.substr(0, r.csv.find('\n')), "year,value_a,value_b,value_difference,growth_a,growth_b,growth_difference");

    struct Case {
        std::vector<std::string> args;
        int exitCode;
        // Part of the expected error. An empty string is found in any text, so for those rows the
        // check that the error is not empty does the work.
        std::string error;
    };
    // Arguments that cannot be read end with exit code 2, and an error in a value names its plan
    // and key. Plans that read well but cannot be calculated, such as a term of 45 years, end with
    // 1.
    const Case cases[] = {
        {{}, 2, "compare: mortgage, loan or growth"},
        {{"savings", "--"}, 2, "not \"savings\""},
        {{"mortgage", "rate=6"}, 2, "no \"--\" given"},
        {{"mortgage", "--", "--"}, 2, "not two"},
        {{"mortgage", "rate=x", "--"}, 2, "plan A: rate:"},
        {{"mortgage", "--", "yearly=-5"}, 2, "plan B: yearly:"},
        {{"growth", "--", "lump=abc"}, 2, "plan B: lump:"},
        {{"mortgage", "--", "term=45"}, 1, ""},
        {{"loan", "--", "months=481"}, 1, ""},
    };
    for (const Case& t : cases) {
        r = RunCompare(t.args, {});
        EXPECT_EQ(r.exitCode, t.exitCode) << t.error;
        EXPECT_NE(r.error.find(t.error), std::string::npos) << r.error;
        EXPECT_FALSE(r.error.empty());
    }
}

} // namespace
} // namespace report
} // namespace kestrova
