// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/amortisation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loan_examples.h"

namespace kestrova {
namespace {

using testing::Example;
using testing::Money;

// Amounts are compared as whole cents, so differences far below a cent, which come from adding
// doubles in another order, do not fail a test. llround takes the nearest cent, halves away from
// zero: 647.264 gives 64726.
long long Cents(double v) { return std::llround(v * 100.0); }

// Every kind of input a schedule takes, with one compounding and one frequency.
std::vector<LoanInputs> AllKinds(const CompoundingEntry& compounding, const FrequencyEntry& frequency)
{
    // The result holds 16 inputs for each day count: two loans, two views, with and without dates,
    // with and without additional payments. Their order matters to the fingerprint test, which
    // folds the schedules together one after another, so reordering these loops changes its
    // numbers although no figure has moved.
    std::vector<LoanInputs> out;
    for (int loan : {0, 1})
        for (const DayCountEntry& days : DayCountTable)
            for (ScheduleView view : {ScheduleView::Annual, ScheduleView::AllPayments})
                for (bool dates : {false, true})
                    for (int extra : {0, 1}) {
                        LoanInputs in = Example();
                        if (loan) {
                            in = DefaultLoanInputs();
                            // The term is held in years, so 50 months are 50 / 12. The fifth year
                            // then has just two monthly payments, which covers a term that does
                            // not end with a full year.
                            in.Term = Money(50 / 12.0);
                        }
                        in.Compounding = compounding.value;
                        in.Frequency = frequency.value;
                        in.DayCount = days.value;
                        in.PaymentView = view;
                        in.ShowDates = dates;
                        // The shorter months have no day 31, so the dates shown also have to cope
                        // with month ends.
                        in.FirstPaymentDate = CalendarDate{2024, 1, 31};
                        if (extra) {
                            // The index is the year of the additional payment. Years 2 and 4 lie
                            // within the 50 months of the personal loan too, and the smaller
                            // amounts suit its smaller debt. ExtraPaymentCount states how many
                            // entries are filled.
                            in.ExtraPayments[2] = Money(loan ? 1500 : 7000);
                            in.ExtraPayments[4] = Money(loan ? 250.5 : 3000.25);
                            in.ExtraPaymentCount = 2;
                        }
                        out.push_back(in);
                    }
    return out;
}

// Every shown figure of a schedule, in cents, folded into one number.
std::uint64_t Digest(const AmortSchedule& s)
{
    // This is the 64-bit FNV-1a hash: each byte is combined by exclusive or and the result
    // multiplied, with unsigned overflow wrapping as the method needs. Because of the
    // multiplication, the same figures in another order give another number.
    std::uint64_t h = 14695981039346656037ull;
    const auto add = [&h](long long v) {
        // Takes the eight bytes of the value from the lowest up by shifting, so the result does
        // not depend on the byte order of the machine.
        for (int b = 0; b < 8; ++b) {
            h ^= static_cast<std::uint64_t>(v >> (8 * b)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    add(MessageNumber(s.message));
    add(s.LastRow);
    add(s.GraphPoints);
    add(s.AppliedExtraCount);
    add(Cents(s.Payment));
    add(Cents(s.YearsToFinal));
    add(Cents(s.TotalPaid));
    add(Cents(s.InterestSavings));
    // Cents would be too coarse for a rate: 0.0051 would become 1, while the factor 1e8 keeps it
    // as 510000.
    add(std::llround(s.PeriodicRate * 1e8));
    // Row 0 is passed over, since the payments or years start at row 1.
    for (int r = 1; r <= s.LastRow; ++r)
        for (int c = 0; c < 8; ++c) {
            // A cell holds a number, a date or something else. The last kind adds -1, so that a
            // figure moving from one column to the next still changes the result.
            const AmortCell& cell = s.AmortRows[r].cells[c];
            if (const double* v = std::get_if<double>(&cell))
                add(Cents(*v));
            else if (const CalendarDate* d = std::get_if<CalendarDate>(&cell))
                add(d->toDayNumber());
            else
                add(-1);
        }
    return h;
}

// Fingerprints of the schedules as they were before rates could change, per compounding and
// frequency over every other kind of input: any shown figure that moves changes one.
TEST(RateChanges, WithoutChangesEveryShownFigureStaysAsBefore)
{
    // Rows follow the order of CompoundingTable and columns that of FrequencyTable, and the loops
    // below run over the sizes of those tables. An entry added to or moved within either table
    // therefore needs the numbers here to be arranged to match.
    const std::uint64_t expected[5][6] = {
        {0x1dc6f8469e86da40ull, 0x4bf3c36d35d306d4ull, 0x55321ad03ae46fffull, 0xf30c3cba554cc31aull, 0x6bc506bff9832a75ull, 0x872b0dc1849f835aull},
        {0xe8946720209100a8ull, 0x9ea628a82d6ac37cull, 0xa20c0c5557dcd1a1ull, 0xdb1b4436e2b66d75ull, 0xcbcfbed9a89b89c8ull, 0x782b43f9cb45c199ull},
        {0x7ba307208c8c57c0ull, 0xf825c7563d6e75c8ull, 0x165f7c47970d9b57ull, 0xb9f13428b66bd64bull, 0x7c8a18fe9531c18full, 0xff8c0d6841c7c2aaull},
        {0xb642c72774d206f4ull, 0xa2b936d83afa1950ull, 0xe691362ab67152a7ull, 0x9543e4684ccf7208ull, 0x5e134ffeaa6965a6ull, 0xff1a3ea9ccafd9e0ull},
        {0x3929701bd76a234ull, 0xcd8b3f41b4f6addcull, 0xe662f60ad4cc8ae6ull, 0xfafb0f44fd9b3064ull, 0x3210fe7b2ef2ac61ull, 0x4b6bb9abe33e60cfull},
    };
    for (std::size_t c = 0; c < CompoundingTable.size(); ++c)
        for (std::size_t f = 0; f < FrequencyTable.size(); ++f) {
            SCOPED_TRACE(std::string(CompoundingTable[c].text) + "|" + std::string(FrequencyTable[f].text));
            std::uint64_t h = 0;
            for (const LoanInputs& in : AllKinds(CompoundingTable[c], FrequencyTable[f])) {
                const AmortSchedule s = CalculateSchedule(in);
                ASSERT_TRUE(s.ok()) << MessageNumber(s.message);
                // Multiplying before adding makes the position of a schedule count, so two
                // schedules that changed places would be noticed.
                h = h * 31 + Digest(s);
            }
            // On a mismatch the new fingerprint is printed in hexadecimal, the form used in the
            // table. It tells that some figure moved, not which one; the trace narrows it down to
            // a compounding and a frequency.
            EXPECT_EQ(h, expected[c][f]) << "0x" << std::hex << h;
        }
}


// The rate is in percent a year, so Change(6, 4.5) means 4.5 % from the first payment of year 6.
RateChange Change(int year, double rate) { return {year, Money(rate)}; }

// Where two schedules part, or empty when they agree in every cell and figure.
std::string FirstDifference(const AmortSchedule& a, const AmortSchedule& b)
{
    // Goes through the rows both schedules have, then the row counts, then the schedules as a
    // whole, so the answer names the earliest difference. The number is the index in AmortRows;
    // with all payments shown, "row 61" is payment 61. A later test relies on that wording.
    for (std::size_t r = 0; r < std::min(a.AmortRows.size(), b.AmortRows.size()); ++r)
        if (!(a.AmortRows[r] == b.AmortRows[r]))
            return "row " + std::to_string(r);
    if (a.AmortRows.size() != b.AmortRows.size())
        return "row count " + std::to_string(a.AmortRows.size()) + " against " + std::to_string(b.AmortRows.size());
    // The rows agree by now, so what still differs lies outside them.
    return a == b ? "" : "the summary";
}

// Inputs that must give exactly the schedule of the plain inputs, each over every kind of input.
TEST(RateChanges, ChangesThatChangeNothing)
{
    // `change` is applied to a copy of the plain inputs, so it states just what is added to them.
    struct Case {
        std::string name;
        std::function<void(LoanInputs&)> change;
    };
    const std::vector<Case> cases = {
        {"the payment kept, no change", [](LoanInputs& in) { in.OnRateChange = RateChangePayment::Keep; }},
        {"to the same rate", [](LoanInputs& in) { in.RateChanges = {{3, in.Rate}}; }},
        {"to the same rate, payment kept",
         [](LoanInputs& in) {
             in.RateChanges = {{2, in.Rate}, {4, in.Rate}};
             in.OnRateChange = RateChangePayment::Keep;
         }},
    };
    for (const Case& c : cases)
        for (const CompoundingEntry& comp : CompoundingTable)
            for (const FrequencyEntry& freq : FrequencyTable)
                for (LoanInputs plain : AllKinds(comp, freq)) {
                    SCOPED_TRACE(c.name + "|" + std::string(comp.text) + "|" + std::string(freq.text) + "|" +
                                 std::to_string(static_cast<int>(plain.Kind)) + "|" + std::string(EntryOf(plain.DayCount).text) +
                                 "|" + std::to_string(static_cast<int>(plain.PaymentView)) + "|" +
                                 std::to_string(plain.ShowDates) + "|" +
                                 std::to_string(plain.ExtraPaymentCount));
                    LoanInputs changed = plain;
                    c.change(changed);
                    const AmortSchedule expected = CalculateSchedule(plain);
                    ASSERT_TRUE(expected.ok());
                    // With no changes there is one period, the one that starts with the loan. The
                    // comparison below then also shows that a change to the rate already in force
                    // opens no second period.
                    ASSERT_EQ(expected.RatePeriods.size(), 1u);
                    ASSERT_EQ(FirstDifference(CalculateSchedule(changed), expected), "");
                }
}

// Lists that say the same in other words give the same schedule.
TEST(RateChanges, ListsThatMeanTheSame)
{
    // `list` is what is entered and `same` a plainer way to say it: sorted by year and without
    // changes to the rate already in force.
    struct Case {
        std::string name;
        std::vector<RateChange> list;
        std::vector<RateChange> same;
    };
    const std::vector<Case> cases = {
        {"any order", {Change(9, 4), Change(3, 8), Change(15, 7)}, {Change(3, 8), Change(9, 4), Change(15, 7)}},
        {"a second change to the rate in force", {Change(3, 7), Change(5, 7)}, {Change(3, 7)}},
        {"back to the first rate and again", {Change(3, 7), Change(5, 6.125), Change(7, 6.125)},
         {Change(3, 7), Change(5, 6.125)}},
    };
    for (const Case& c : cases)
        for (const FrequencyEntry& freq : FrequencyTable)
            for (RateChangePayment effect : {RateChangePayment::Recompute, RateChangePayment::Keep}) {
                SCOPED_TRACE(c.name + "|" + std::string(freq.text) + "|" +
                             (effect == RateChangePayment::Keep ? "kept" : "new"));
                LoanInputs a = Example();
                a.Frequency = freq.value;
                a.OnRateChange = effect;
                LoanInputs b = a;
                a.RateChanges = c.list;
                b.RateChanges = c.same;
                const AmortSchedule s = CalculateSchedule(a);
                ASSERT_TRUE(s.ok()) << s.refusalText;
                // Without this check the test would also pass if the changes were ignored in both
                // schedules, since two plain schedules agree as well.
                EXPECT_GT(s.RatePeriods.size(), 1u);
                EXPECT_EQ(FirstDifference(s, CalculateSchedule(b)), "");
            }
}

TEST(RateChanges, RulesAreNamed)
{
    const LoanInputs mortgage = Example(); // 25 years
    LoanInputs loan50 = DefaultLoanInputs();
    loan50.Term = Money(50 / 12.0);
    LoanInputs loan12 = DefaultLoanInputs();
    loan12.Term = Money(1);
    // An empty `rule` means that the list is accepted. `index` is the place in the list as
    // entered, not in order of years: for years 4, 9 and 4 it is 2, the second entry for year 4.
    // An empty `text` leaves the wording unchecked.
    struct Case {
        std::string name;
        LoanInputs base;
        std::vector<RateChange> list;
        std::optional<RateChangeRule> rule;
        std::size_t index;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"none", mortgage, {}, std::nullopt, 0, ""},
        {"second and last year", mortgage, {Change(25, 7), Change(2, 5)}, std::nullopt, 0, ""},
        {"year 1", mortgage, {Change(1, 7)}, RateChangeRule::YearOutsideTerm, 0,
         "Rate change in year 1: the year must be from 2 to 25; year 1 has the annual interest rate."},
        {"after the term", mortgage, {Change(5, 7), Change(26, 7)}, RateChangeRule::YearOutsideTerm, 1,
         "Rate change in year 26: the year must be from 2 to 25; year 1 has the annual interest rate."},
        {"year 0", mortgage, {Change(0, 7)}, RateChangeRule::YearOutsideTerm, 0, ""},
        {"negative year", mortgage, {Change(-3, 7)}, RateChangeRule::YearOutsideTerm, 0, ""},
        {"50 months: year 5 has two payments", loan50, {Change(5, 7)}, std::nullopt, 0, ""},
        {"50 months: year 6 has none", loan50, {Change(6, 7)}, RateChangeRule::YearOutsideTerm, 0,
         "Rate change in year 6: the year must be from 2 to 5; year 1 has the annual interest rate."},
        {"12 months: no second year", loan12, {Change(2, 7)}, RateChangeRule::YearOutsideTerm, 0,
         "Rate change in year 2: the term has no year after the first."},
        {"rate 0", mortgage, {Change(4, 7), Change(6, 0)}, RateChangeRule::RateNotAboveZero, 1,
         "Rate change in year 6: the rate must be above 0."},
        {"negative rate", mortgage, {Change(4, -1)}, RateChangeRule::RateNotAboveZero, 0, ""},
        {"smallest rate", mortgage, {Change(4, 0.0001)}, std::nullopt, 0, ""},
        {"two in one year", mortgage, {Change(4, 7), Change(9, 5), Change(4, 8)}, RateChangeRule::DuplicateYear, 2,
         "Rate change in year 4: one change a year at most."},
        {"two in one year, same rate", mortgage, {Change(4, 7), Change(4, 7)}, RateChangeRule::DuplicateYear, 1, ""},
        {"the first broken rule in list order", mortgage, {Change(4, 0), Change(30, 7)},
         RateChangeRule::RateNotAboveZero, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanInputs in = c.base;
        in.RateChanges = c.list;
        // The check is made directly and again through CalculateSchedule, and both have to reach
        // the same verdict.
        const std::optional<RateChangeProblem> problem = CheckRateChanges(in);
        const AmortSchedule s = CalculateSchedule(in);
        // Has to stop the test on a mismatch, because the lines below read through both optionals
        // and that needs them to hold a value.
        ASSERT_EQ(problem.has_value(), c.rule.has_value());
        if (!problem) {
            EXPECT_TRUE(s.ok()) << s.refusalText;
            EXPECT_EQ(s.refusal, RateRefusal::None);
            continue;
        }
        EXPECT_EQ(problem->rule, *c.rule);
        EXPECT_EQ(problem->index, c.index);
        if (!c.text.empty()) {
            EXPECT_EQ(problem->text, c.text);
        }
        // A refused schedule repeats the text of the problem, carries message number 3 and holds
        // neither rows nor periods, so nothing half worked out can be shown.
        EXPECT_EQ(s.refusal, RateRefusal::BrokenRule);
        EXPECT_EQ(s.refusalText, problem->text);
        EXPECT_EQ(MessageNumber(s.message), 3);
        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.AmortRows.empty());
        EXPECT_TRUE(s.RatePeriods.empty());
    }
    // The last year that has a payment, with a part year counted as a year: 50 months give 5. For
    // 12 months the answer is 1, and since changes start in year 2, no year is left for one.
    EXPECT_EQ(LastRateChangeYear(mortgage), 25);
    EXPECT_EQ(LastRateChangeYear(loan50), 5);
    EXPECT_EQ(LastRateChangeYear(loan12), 1);
}

// The balance after n payments of an annuity and the annuity of a balance, in their closed forms.
double Balance(double principal, double j, double payment, int n)
{
    // g is what one unit of debt grows to in n payments; the second term is what the payments made
    // have grown to by then. For n = 0, g is 1 and the principal comes back unchanged. The rate j
    // is a fraction for each payment and must not be 0, as it is divided by.
    const double g = std::pow(1 + j, n);
    return principal * g - payment * (g - 1) / j;
}
// n must be at least 1 and j above 0, or the divisor is 0. With one payment left the formula comes
// to balance * (1 + j), the debt with one month's interest, which the loan of 13 months relies on.
double Annuity(double balance, double j, int n) { return balance * j / (1 - std::pow(1 + j, -n)); }

// Monthly compounding and payments: each period's payment is the textbook annuity of the balance
// the earlier periods left, over the months left, and the last payment is a regular one.
TEST(RateChanges, NewPaymentIsTheAnnuityOfWhatIsLeft)
{
    struct Case {
        std::string name;
        double principal;
        double rate;
        int months;
        std::vector<RateChange> changes;
    };
    const std::vector<Case> cases = {
        {"one renewal down", 100000, 6.125, 300, {Change(6, 4.5)}},
        {"up, down and up", 250000, 5, 360, {Change(3, 9), Change(8, 2.25), Change(20, 12.875)}},
        {"every year", 50000, 3, 120, {Change(2, 4), Change(3, 5), Change(4, 6), Change(5, 7), Change(6, 8),
                                       Change(7, 9), Change(8, 10), Change(9, 11), Change(10, 12)}},
        {"loan of 50 months, two left", 20000, 10.125, 50, {Change(5, 3)}},
        {"loan of 13 months, one left", 20000, 10.125, 13, {Change(2, 24)}},
        {"40 years, last year", 400000, 7.5, 480, {Change(40, 2)}},
    };
    for (const Case& c : cases)
        for (ScheduleView view : {ScheduleView::AllPayments, ScheduleView::Annual}) {
            SCOPED_TRACE(c.name + (view == ScheduleView::Annual ? "|annual" : "|all"));
            // Terms of whole years run as the default inputs and the others as a personal loan,
            // the kind the tests here use for terms counted in months.
            LoanInputs in = c.months % 12 == 0 ? LoanInputs{} : DefaultLoanInputs();
            in.Principal = Money(c.principal);
            in.Rate = Money(c.rate);
            in.Term = Money(c.months % 12 == 0 ? c.months / 12 : c.months / 12.0);
            in.PaymentView = view;
            in.RateChanges = c.changes;
            const AmortSchedule s = CalculateSchedule(in);
            ASSERT_TRUE(s.ok()) << s.refusalText;
            ASSERT_EQ(s.RatePeriods.size(), c.changes.size() + 1);

            // The expected figures are carried along in doubles without rounding, apart from the
            // schedule. Dividing by 1200 turns percent a year into a fraction a month: 6.125 gives
            // about 0.005104.
            double balance = c.principal, j = c.rate / 1200, payment = Annuity(balance, j, c.months);
            int from = 1;
            EXPECT_EQ(Cents(s.RatePeriods[0].Payment), Cents(payment));
            for (std::size_t k = 0; k < c.changes.size(); ++k) {
                SCOPED_TRACE(c.changes[k].FromYear);
                // The first payment of the change's year: year 6 starts at payment (6 - 1) * 12 +
                // 1 = 61.
                const int first = (c.changes[k].FromYear - 1) * 12 + 1;
                // The balance has to be brought forward with the old rate and payment before the
                // next two lines replace them. From payment 1 to a change at 61 that is 60
                // payments, and a 300-month term then has 300 - 60 = 240 left for the new annuity.
                balance = Balance(balance, j, payment, first - from);
                j = c.changes[k].Rate.toDouble() / 1200;
                payment = Annuity(balance, j, c.months - (first - 1));
                from = first;
                const RatePeriod& period = s.RatePeriods[k + 1];
                EXPECT_EQ(period.FromYear, c.changes[k].FromYear);
                EXPECT_EQ(period.FromPayment, first);
                EXPECT_EQ(period.Rate, c.changes[k].Rate);
                EXPECT_EQ(Cents(period.Payment), Cents(payment));
                if (view == ScheduleView::AllPayments) {
                    // Cell 4 is the balance after a payment, cell 2 its interest and cell 3 its
                    // principal. The row before the change therefore shows the balance the new
                    // payment is worked out from, and the row of the change already bears interest
                    // at the new rate.
                    EXPECT_EQ(Cents(s.AmortRows[first - 1].number(4)), Cents(balance));
                    EXPECT_EQ(Cents(s.AmortRows[first].number(2)), Cents(balance * j));
                    EXPECT_EQ(s.AmortRows[first - 1].Rate, s.RatePeriods[k].Rate);
                    EXPECT_EQ(s.AmortRows[first].Rate, period.Rate);
                } else {
                    // In the annual view a row is a year, so the year of the change is itself the
                    // index.
                    EXPECT_EQ(s.AmortRows[period.FromYear].Rate, period.Rate);
                }
            }
            if (view == ScheduleView::AllPayments) {
                ASSERT_EQ(s.LastRow, c.months);
                const AmortRow& last = s.AmortRows[s.LastRow];
                // Interest and principal of the last row make up a full payment, so the new
                // payment ends the debt exactly at the end of the term, with no smaller payment
                // left over.
                EXPECT_EQ(Cents(last.number(2) + last.number(3)), Cents(payment));
            }
            // Plain monthly payments are what the savings are measured against.
            EXPECT_EQ(s.InterestSavings, 0.0);
        }
}


// Rates up and down, every compounding, frequency, day basis and view, the payment new or kept,
// with and without additional payments: the debt is paid to the cent, no payment is more than
// the one in force, and every row runs at its period's rate.
TEST(RateChanges, DebtIsPaidToTheLastCentInEveryCase)
{
    for (const CompoundingEntry& comp : CompoundingTable)
        for (const FrequencyEntry& freq : FrequencyTable)
            for (RateChangePayment effect : {RateChangePayment::Recompute, RateChangePayment::Keep})
                for (LoanInputs in : AllKinds(comp, freq)) {
                    if (in.ShowDates)
                        continue; // dates move no figure
                    const bool loan = in.Kind == LoanKind::PersonalLoan;
                    const bool kept = effect == RateChangePayment::Keep;
                    SCOPED_TRACE(std::string(comp.text) + "|" + std::string(freq.text) + "|" + (kept ? "kept" : "new") +
                                 "|" + (loan ? "loan" : "mortgage") + "|" + std::string(EntryOf(in.DayCount).text) + "|" +
                                 std::to_string(static_cast<int>(in.PaymentView)) + "|" + std::to_string(in.ExtraPaymentCount));
                    in.OnRateChange = effect;
                    // The loan's changes are entered out of order, which the schedule has to sort
                    // out. Both years lie within its 50 months; the mortgage's three are spread
                    // over its 25 years.
                    in.RateChanges = loan ? std::vector{Change(4, 7.5), Change(2, 11.625)}
                                          : std::vector{Change(3, 7.125), Change(10, 3.625), Change(18, 5)};
                    const AmortSchedule s = CalculateSchedule(in);
                    ASSERT_TRUE(s.ok()) << s.refusalText;
                    ASSERT_EQ(s.RatePeriods.size(), in.RateChanges.size() + 1);
                    // The schedule is worked out a second time with a row for each payment,
                    // because the checks below go payment by payment. Comparing periods and total
                    // first shows that the view changes how the rows are grouped and not what is
                    // paid.
                    in.PaymentView = ScheduleView::AllPayments;
                    const AmortSchedule all = CalculateSchedule(in);
                    ASSERT_TRUE(all.ok()) << all.refusalText;
                    EXPECT_EQ(all.RatePeriods, s.RatePeriods);
                    EXPECT_EQ(all.TotalPaid, s.TotalPaid);

                    const double P = in.Principal.toDouble();
                    const int p = all.PaymentsPerYear;
                    std::size_t period = 0;
                    double principal = 0, interest = 0, previous = P;
                    for (int r = 1; r <= all.LastRow; ++r) {
                        SCOPED_TRACE(r);
                        const AmortRow& row = all.AmortRows[r];
                        // Moves on to the period that row r belongs to. A period begins with its
                        // FromPayment, hence <=, and the search goes forward alone, which needs
                        // the periods in ascending order.
                        while (period + 1 < all.RatePeriods.size() && all.RatePeriods[period + 1].FromPayment <= r)
                            ++period;
                        const RatePeriod& now = all.RatePeriods[period];
                        ASSERT_EQ(row.Rate, now.Rate);
                        ASSERT_EQ(now.FromPayment, (now.FromYear - 1) * p + 1);
                        if (kept) {
                            // Compared as doubles without rounding: a kept payment is the very
                            // same number in each period.
                            ASSERT_EQ(now.Payment, all.Payment);
                        }
                        // Payments count from 1, so one is taken off before dividing: with 12 a
                        // year, payment 12 is in year 1 and payment 13 in year 2. An additional
                        // payment falls on the first payment of its year, where the remainder is
                        // 0.
                        const int year = (r - 1) / p + 1;
                        const double extra = (r - 1) % p == 0 ? in.ExtraPayments[year].toDouble() : 0.0;
                        ASSERT_GE(row.number(2), 0.0);
                        // The additional amount is part of the row's principal and has to come off
                        // before the comparison. The regular part may be smaller than the payment
                        // in force, as in a last row that pays a small remainder.
                        ASSERT_LE(Cents(row.number(2) + row.number(3) - extra), Cents(now.Payment));
                        ASSERT_LE(row.number(4), previous);
                        interest += row.number(2);
                        principal += row.number(3);
                        // Cells 5 and 6 are the running totals of interest and principal. The sums
                        // are made again here in doubles, so a tiny difference is allowed.
                        ASSERT_NEAR(row.number(5), interest, 1e-6);
                        ASSERT_NEAR(row.number(6), principal, 1e-6);
                        previous = row.number(4);
                    }
                    EXPECT_EQ(all.AmortRows[all.LastRow].number(4), 0.0);
                    EXPECT_EQ(Cents(principal), Cents(P));
                    EXPECT_EQ(Cents(all.TotalPaid), Cents(interest + P));
                    // A new payment at each change keeps the term, so monthly payments end in its
                    // last month. An additional payment, or payments at another frequency, can end
                    // the loan earlier. lround is needed because a term of 50 / 12 years times 12
                    // may come out a hair off 50.
                    if (!kept && freq.value == PaymentFrequency::Monthly && in.ExtraPaymentCount == 0) {
                        EXPECT_EQ(all.LastRow, std::lround(in.Term.toDouble() * 12));
                    }
                    // The view is tested in the loop's condition, so the loop does nothing for the
                    // other view. A year's row shows the rate of that year's first payment: with
                    // 26 a year, year 3 is compared with payment 53.
                    for (int y = 1; s.PaymentView == ScheduleView::Annual && y <= s.LastRow; ++y) {
                        ASSERT_EQ(s.AmortRows[y].Rate, all.AmortRows[(y - 1) * p + 1].Rate) << y;
                    }
                }
}

// Keeping the payment: a lower rate shortens the term, a higher one lengthens it, each by what the
// same payment pays at the rate; a renewal keeps the term and moves the payment instead.
TEST(RateChanges, AKeptPaymentMovesTheTerm)
{
    struct Case {
        std::string name;
        double rate;
        RateChangePayment effect;
        int payments;       // the schedule's length, -1: only its direction is checked
        int direction;      // against the plain schedule's 300
        int paymentChange;  // sign of the new payment against the first
    };
    const std::vector<Case> cases = {
        {"lower, kept", 3.5, RateChangePayment::Keep, -1, -1, 0},
        {"higher, kept", 7.25, RateChangePayment::Keep, -1, 1, 0},
        {"lower, new payment", 3.5, RateChangePayment::Recompute, 300, 0, -1},
        {"higher, new payment", 7.25, RateChangePayment::Recompute, 300, 0, 1},
    };
    const AmortSchedule plain = CalculateSchedule(Example());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanInputs in = Example();
        // Monthly compounding makes the rate for a payment simply the yearly rate / 1200, which
        // the closed form below needs. The plain schedule keeps the compounding of Example(), as
        // just its length is used.
        in.Compounding = Compounding::Monthly;
        in.RateChanges = {Change(6, c.rate)};
        in.OnRateChange = c.effect;
        const AmortSchedule s = CalculateSchedule(in);
        ASSERT_TRUE(s.ok()) << s.refusalText;
        // The difference of the two comparisons is 1, 0 or -1, the sign that `direction` states.
        const int sign = (s.LastRow > plain.LastRow) - (s.LastRow < plain.LastRow);
        EXPECT_EQ(sign, c.direction);
        if (c.payments >= 0) {
            EXPECT_EQ(s.LastRow, c.payments);
        }
        const double first = s.RatePeriods[0].Payment, after = s.RatePeriods[1].Payment;
        EXPECT_EQ((after > first) - (after < first), c.paymentChange);
        if (c.effect == RateChangePayment::Keep) {
            // The months a kept payment needs for the balance at the change, in closed form.
            const double j = c.rate / 1200, balance = s.AmortRows[60].number(4);
            // This is the annuity formula solved for the number of payments. It needs balance * j
            // to be below the payment, since otherwise the logarithm has no value, which is the
            // case where the payment does not cover the interest.
            const double months = -std::log(1 - balance * j / first) / std::log(1 + j);
            // Five years have passed at payment 60, and the months after it are rounded up because
            // a last payment of less than the full amount still takes a row.
            EXPECT_EQ(s.LastRow, 60 + static_cast<int>(std::ceil(months)));
            EXPECT_FLOAT_EQ(s.YearsToFinal, s.LastRow / 12.0f);
        }
    }
}

TEST(RateChanges, RefusalsOfAKeptPayment)
{
    struct Case {
        std::string name;
        std::function<void(LoanInputs&)> change;
        RateRefusal refusal;
        std::string text;
    };
    const std::vector<Case> cases = {
        // The interest of year 6 at 9 % on about 91,000 is about 690 a month against 647.26.
        {"the payment no longer covers the interest", [](LoanInputs& in) { in.RateChanges = {Change(6, 9)}; },
         RateRefusal::PaymentBelowInterest,
         "With the payment kept, from year 6 the payment no longer covers the interest: choose a new payment at "
         "each change, or a lower rate."},
        {"a later change that does not cover it",
         [](LoanInputs& in) { in.RateChanges = {Change(4, 5), Change(12, 20)}; }, RateRefusal::PaymentBelowInterest,
         ""},
        {"past 2,100 payments",
         [](LoanInputs& in) {
             // With 52 weeks a year, 40 years are already 2,080 payments, so a rise from 6.125 %
             // to 6.75 % with the payment kept goes past the limit of 2,100.
             in.Term = Money(40);
             in.Frequency = PaymentFrequency::OneWeek;
             in.RateChanges = {Change(2, 6.75)};
         },
         RateRefusal::TooLong, "With the payment kept, the loan runs past 2100 payments."},
        {"past 45 years in the annual view",
         [](LoanInputs& in) {
             // In the annual view the limit is 45 years, although the same loan has far fewer than
             // 2,100 monthly payments. The last part of this test takes the same term and rate
             // with all payments shown, and there it is accepted.
             in.Term = Money(40);
             in.PaymentView = ScheduleView::Annual;
             in.RateChanges = {Change(2, 6.75)};
         },
         RateRefusal::TooLong, "With the payment kept, the loan runs past 45 years."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanInputs in = Example();
        c.change(in);
        // Set after the case's own change, so the cases need not state it. The same inputs are
        // used again below with a new payment at each change, which shows that the refusal comes
        // from keeping the payment.
        in.OnRateChange = RateChangePayment::Keep;
        const AmortSchedule s = CalculateSchedule(in);
        EXPECT_EQ(s.refusal, c.refusal);
        if (!c.text.empty()) {
            EXPECT_EQ(s.refusalText, c.text);
        }
        EXPECT_EQ(MessageNumber(s.message), 3);
        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.AmortRows.empty());
        // A renewal pays the same loan off in its term.
        in.OnRateChange = RateChangePayment::Recompute;
        const AmortSchedule renewed = CalculateSchedule(in);
        EXPECT_TRUE(renewed.ok()) << renewed.refusalText;
        EXPECT_EQ(renewed.refusal, RateRefusal::None);
    }
    // 40 years at 6.125 % then 6.75 %, every payment: longer than 40 years, within the table.
    LoanInputs in = Example();
    in.Term = Money(40);
    in.RateChanges = {Change(2, 6.75)};
    in.OnRateChange = RateChangePayment::Keep;
    const AmortSchedule s = CalculateSchedule(in);
    ASSERT_TRUE(s.ok()) << s.refusalText;
    EXPECT_GT(s.LastRow, 45 * 12);
}

// An additional payment in a change's year goes on top of the new payment; the new payment is
// worked out from the balance before it, and later changes start from what it left.
TEST(RateChanges, AdditionalPaymentsAndChangesCombine)
{
    struct Case {
        std::string name;
        int extraYear;
        RateChangePayment effect;
    };
    const std::vector<Case> cases = {
        {"extra in the change's year", 6, RateChangePayment::Recompute},
        {"extra before the change", 3, RateChangePayment::Recompute},
        {"extra after the change", 9, RateChangePayment::Recompute},
        {"extra in the change's year, kept", 6, RateChangePayment::Keep},
        {"extra before the change, kept", 3, RateChangePayment::Keep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanInputs in = Example();
        in.Compounding = Compounding::Monthly;
        in.RateChanges = {Change(6, 4.5)};
        in.OnRateChange = c.effect;
        // The schedule with the rate change but without the additional payment, taken before that
        // payment is entered, is what the other one is compared with.
        const AmortSchedule changed = CalculateSchedule(in);
        in.ExtraPayments[c.extraYear] = Money(10000);
        in.ExtraPaymentCount = 1;
        const AmortSchedule s = CalculateSchedule(in);
        ASSERT_TRUE(s.ok()) << s.refusalText;
        ASSERT_EQ(s.RatePeriods.size(), 2u);
        EXPECT_EQ(s.AppliedExtraYears, std::vector<int>{c.extraYear});
        const int row = (c.extraYear - 1) * 12 + 1;
        // The row of the extra pays it on top of its regular principal; nothing before it moves.
        EXPECT_EQ(FirstDifference(changed, s).rfind("row " + std::to_string(row), 0), 0u);
        // Period 0 holds through year 5 and period 1 from year 6, the year of the change.
        const double inForce = s.RatePeriods[c.extraYear >= 6 ? 1 : 0].Payment;
        EXPECT_NEAR(s.AmortRows[row].number(3), inForce - s.AmortRows[row].number(2) + 10000, 1e-6);
        EXPECT_LT(s.TotalPaid, changed.TotalPaid);
        // Row 60 is the last one before the change. Money paid in year 3 has already lowered this
        // balance, while money paid in year 6 comes with row 61 and has not, so the new payment
        // over the remaining 240 months does not take it into account.
        const double balance = s.AmortRows[60].number(4), j = 4.5 / 1200;
        if (c.effect == RateChangePayment::Recompute) {
            EXPECT_EQ(Cents(s.RatePeriods[1].Payment), Cents(Annuity(balance, j, 240)));
            if (c.extraYear >= 6) {
                EXPECT_LT(s.LastRow, 300); // after the renewal, the extra shortens the term
            } else {
                EXPECT_EQ(s.LastRow, 300); // a renewal spreads what is left over the years left
            }
        } else {
            EXPECT_EQ(s.RatePeriods[1].Payment, s.Payment);
            EXPECT_LT(s.LastRow, changed.LastRow);
        }
        double principal = 0;
        for (int r = 1; r <= s.LastRow; ++r)
            principal += s.AmortRows[r].number(3);
        EXPECT_EQ(Cents(principal), Cents(in.Principal.toDouble()));
    }
}

// The savings are measured against plain monthly payments renewed at the same changes, so a lower
// rate saves nothing by itself, and faster payments save what they save.
TEST(RateChanges, SavingsAgainstPlainMonthlyPaymentsAtTheSameRates)
{
    const std::vector<RateChange> changes = {Change(4, 3.25), Change(11, 8.5)};
    for (const CompoundingEntry& comp : CompoundingTable)
        for (const FrequencyEntry& freq : {FrequencyTable[0], FrequencyTable[4], FrequencyTable[5]}) {
            SCOPED_TRACE(std::string(comp.text) + "|" + std::string(freq.text));
            LoanInputs in = Example();
            in.Compounding = comp.value;
            in.RateChanges = changes;
            // Worked out before the frequency is set, so this is the schedule at the frequency of
            // Example() with the same changes, the one that the savings refer to.
            const AmortSchedule plain = CalculateSchedule(in);
            in.Frequency = freq.value;
            const AmortSchedule s = CalculateSchedule(in);
            ASSERT_TRUE(plain.ok() && s.ok());
            if (freq.value == PaymentFrequency::Monthly) {
                EXPECT_EQ(s.InterestSavings, 0.0);
            } else {
                // The bound of 1,000 makes sure that the faster payments save a real amount, so
                // that the next comparison is not one between two figures near 0.
                EXPECT_GT(s.InterestSavings, 1000.0);
                EXPECT_NEAR(s.InterestSavings, plain.TotalPaid - s.TotalPaid, 0.01);
            }
        }
    // Keeping the payment when the rate falls pays less than renewing it.
    LoanInputs in = Example();
    in.RateChanges = {Change(6, 4)};
    const AmortSchedule renewed = CalculateSchedule(in);
    in.OnRateChange = RateChangePayment::Keep;
    const AmortSchedule kept = CalculateSchedule(in);
    ASSERT_TRUE(renewed.ok() && kept.ok());
    // The savings of a kept payment are measured against the schedule that renews the payment at
    // the change. The payment stays higher than a renewed one after the rate falls, so the debt
    // ends sooner and bears less interest.
    EXPECT_NEAR(kept.InterestSavings, renewed.TotalPaid - kept.TotalPaid, 0.01);
    EXPECT_GT(kept.InterestSavings, 1000.0);
}

// An accelerated schedule ends years early; a change after its last payment is never reached.
TEST(RateChanges, AChangeAfterTheLastPaymentIsNotAPeriod)
{
    LoanInputs in = Example();
    in.Frequency = PaymentFrequency::BiweeklyAccelerated; // paid in 544 payments, within year 21
    const AmortSchedule plain = CalculateSchedule(in);
    // Both years lie within the 25-year term, so the rules accept them, but the last payment has
    // been made by then.
    for (int year : {22, 25}) {
        SCOPED_TRACE(year);
        in.RateChanges = {Change(year, 9)};
        const AmortSchedule s = CalculateSchedule(in);
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(s.RatePeriods, plain.RatePeriods);
        EXPECT_EQ(s.AmortRows, plain.AmortRows);
    }
    // Year 21 starts at payment 20 * 26 + 1 = 521, which comes before payment 544, so this change
    // is reached and opens a second period.
    in.RateChanges = {Change(21, 9)};
    EXPECT_EQ(CalculateSchedule(in).RatePeriods.size(), 2u);
    // Paid off by the last payment of year 20: year 21 has no payment at all.
    in.RateChanges.clear();
    in.ExtraPayments[2] = Money(2400);
    const AmortSchedule endOfYear = CalculateSchedule(in);
    // The amount added in year 2 is chosen so that the debt ends exactly with payment 520. What
    // follows depends on that, so the test stops if the loan ends elsewhere.
    ASSERT_EQ(endOfYear.LastRow, 20 * 26);
    for (RateChangePayment effect : {RateChangePayment::Recompute, RateChangePayment::Keep}) {
        // The change would begin with payment 521, one after the last. A rate as high as 30 %
        // would show at once if it touched a row, and with the payment kept it must not lead to a
        // refusal either.
        in.RateChanges = {Change(21, 30)};
        in.OnRateChange = effect;
        const AmortSchedule s = CalculateSchedule(in);
        ASSERT_TRUE(s.ok()) << s.refusalText;
        EXPECT_EQ(s.RatePeriods, endOfYear.RatePeriods);
        EXPECT_EQ(s.AmortRows, endOfYear.AmortRows);
    }
}

} // namespace
} // namespace kestrova
