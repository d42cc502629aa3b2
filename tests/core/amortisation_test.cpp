// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/amortisation.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loan_examples.h"

namespace kestrova {
namespace {

using testing::Example;
using testing::Money;

// Checks the loan schedule by building a LoanInputs from Example() or DefaultLoanInputs(),
// changing a few fields, running CalculateSchedule and reading the AmortSchedule it returns. The
// tables of known answers and of failures apply each case's change to a fresh copy of the inputs,
// so no case inherits another's settings. Rows are read by column number: 0 holds the year, 1 the
// payment or year number, 2 interest, 3 principal, 4 the balance left, 5 and 6 the running
// interest and principal. Cents rounds an amount to a whole number of cents, which lets printed
// figures be compared exactly.
long long Cents(double v) { return std::llround(v * 100.0); }

TEST(CalculateSchedule, KnownAnswers)
{
    // In payment, years, totalPaid and savings, -1 means that the case does not check the figure,
    // so a real expectation must not be negative. The payment count and the number of applied
    // extras are compared in each case. The biweekly case shows how the figures hang together: its
    // payment of 323.63 is half of 647.26, 544 payments at 26 a year give 20.92 years, and
    // 194,176.66 less 175,977.83 is the saving of 18,198.83.
    struct Case {
        std::string name;
        std::function<void(LoanInputs&)> change;
        long long payment;   // cents
        // Compared with LastRow, which counts payments in the all-payments view but years in the
        // annual view: the 30-month loan expects 3 here.
        int payments;
        long long years;     // years to the final payment, hundredths
        long long totalPaid; // cents
        long long savings;   // cents
        int applied;
    };
    const std::vector<Case> cases = {
        {"semiannual, monthly", [](LoanInputs&) {}, 64726, 300, 2500, 19417666, 0, 0},
        {"monthly compounding", [](LoanInputs& in) { in.Compounding = Compounding::Monthly; }, 65196, 300, 2500, -1, 0, 0},
        {"biweekly accelerated, 365 days",
         [](LoanInputs& in) { in.Frequency = PaymentFrequency::BiweeklyAccelerated; in.DayCount = DayCount::Days365; }, 32363, 544, 2092, 17597783,
         1819883, 0},
        {"two weeks, 363 days", [](LoanInputs& in) { in.Frequency = PaymentFrequency::TwoWeeks; in.DayCount = DayCount::Days363; }, -1, 651,
         -1, -1, 0, 0},
        {"loan 10,000 over 60 months",
         [](LoanInputs& in) {
             in = DefaultLoanInputs();
             // The assignment before this replaces the mortgage from Example() altogether, so
             // fields not set here keep the personal loan's defaults.
             in.Principal = Money(10000);
             in.Rate = Money(6.125);
             in.Term = Money(5);
             in.PaymentView = ScheduleView::AllPayments;
         },
         19391, 60, 500, -1, 0, 0},
        {"5,000 extra in year 3", [](LoanInputs& in) { in.ExtraPayments[3] = Money(5000); in.ExtraPaymentCount = 1; },
         64726, 272, 2267, -1, -1, 1},
        {"200,000 extra in year 1 ignored",
         [](LoanInputs& in) { in.ExtraPayments[1] = Money(200000); in.ExtraPaymentCount = 1; }, 64726, 300, 2500,
         19417666, 0, 0},
        {"loan 10,000 over 1 month: the payment settles it",
         [](LoanInputs& in) {
             in = DefaultLoanInputs();
             in.Principal = Money(10000);
             in.Rate = Money(6.125);
             // One month of interest on 10,000 at 6.125% is 51.04, so the single payment is
             // 10,051.04 and also the total paid. A twelfth of a year shows as 8 hundredths.
             in.Term = Money(1 / 12.0);
             in.PaymentView = ScheduleView::AllPayments;
         },
         1005104, 1, 8, 1005104, 0, 0},
        {"loan 100,000 over 11 months: nothing left owing",
         [](LoanInputs& in) {
             in = DefaultLoanInputs();
             in.Principal = Money(100000);
             // Eleven payments of 9,557.58 add up to the 105,133.38 expected as the total, and
             // 11/12 of a year rounds to 0.92.
             in.Term = Money(11 / 12.0);
             in.PaymentView = ScheduleView::AllPayments;
         },
         955758, 11, 92, 10513338, 0, 0},
        {"30-month loan, annual view",
         [](LoanInputs& in) {
             in = DefaultLoanInputs();
             // Two and a half years fill three annual rows, the last of them only half used, while
             // the time to the final payment stays 2.50 and is not rounded up to 3.
             in.Term = Money(2.5);
             in.PaymentView = ScheduleView::Annual;
         },
         -1, 3, 250, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanInputs in = Example();
        c.change(in);
        const AmortSchedule s = CalculateSchedule(in);
        // A failed schedule has no rows or totals worth comparing, so this stops the whole test,
        // later cases included, and prints the message number.
        ASSERT_TRUE(s.ok()) << MessageNumber(s.message);
        if (c.payment >= 0) {
            EXPECT_EQ(Cents(s.Payment), c.payment);
        }
        EXPECT_EQ(s.LastRow, c.payments);
        if (c.years >= 0) {
            EXPECT_EQ(Cents(s.YearsToFinal), c.years);
        }
        if (c.totalPaid >= 0) {
            EXPECT_EQ(Cents(s.TotalPaid), c.totalPaid);
        }
        if (c.savings >= 0) {
            EXPECT_EQ(Cents(s.InterestSavings), c.savings);
        }
        EXPECT_EQ(s.AppliedExtraCount, c.applied);
        // The rows are indexed from 1 by payment or year. Row 0 exists as well, which is why the
        // size is one more than LastRow.
        EXPECT_EQ(static_cast<int>(s.AmortRows.size()), s.LastRow + 1);
    }
}

// Counting only 363 days to the year raises the interest charged for each two-week period. The
// loan then needs 651 payments, one more than 25 years of 26, and costs more than the monthly one.
// The saving is reported as zero in that case, not as a negative amount.
TEST(CalculateSchedule, TwoWeeksAt363DaysPaysMoreThanMonthly)
{
    LoanInputs in = Example();
    const AmortSchedule monthly = CalculateSchedule(in);
    in.Frequency = PaymentFrequency::TwoWeeks;
    in.DayCount = DayCount::Days363;
    const AmortSchedule s = CalculateSchedule(in);
    ASSERT_TRUE(s.ok());
    EXPECT_GT(s.TotalPaid, monthly.TotalPaid);
    EXPECT_EQ(s.InterestSavings, 0.0);
}

TEST(CalculateSchedule, RateFactors)
{
    LoanInputs in = Example();
    const AmortSchedule s = CalculateSchedule(in);
    // With half-yearly compounding at 6.125% the monthly rate is the sixth root of 1.030625, less
    // 1, which is 0.00504023. Scaling by 1e8 compares it to eight decimals as a whole number.
    EXPECT_EQ(std::llround(s.MonthlyRate * 1e8), 504023);
    in.Frequency = PaymentFrequency::BiweeklyAccelerated;
    // daysInYear is a float whose four values, 365.25 among them, are held exactly in binary, so
    // the comparison with DaysInYear needs no tolerance.
    struct Basis { DayCount days; float daysInYear; };
    double previous = 0;
    for (Basis b : {Basis{DayCount::Days365_25, 365.25f}, Basis{DayCount::Days365, 365.0f},
                    Basis{DayCount::Days364, 364.0f}, Basis{DayCount::Days363, 363.0f}}) {
        SCOPED_TRACE(b.daysInYear);
        in.DayCount = b.days;
        const AmortSchedule t = CalculateSchedule(in);
        EXPECT_EQ(t.DaysInYear, b.daysInYear);
        // Fewer periods a year means more interest per period.
        EXPECT_GT(t.PeriodicRate, previous);
        // Each basis is compared with the one before it, so the list must stay in falling order of
        // days. The first one only has to give a rate above zero.
        previous = t.PeriodicRate;
    }
}

// Each rejected input must give its message number and also leave the result empty, with no graph
// points and no rows, so that a caller cannot show part of a schedule.
TEST(CalculateSchedule, FailuresLeaveNoResults)
{
    struct Case {
        std::string name;
        std::function<void(LoanInputs&)> change;
        int message;
    };
    // Message 5 belongs to the mortgage's limit on its term; the other failures here share message
    // 3. The weekly loan of 45 years would need about 45 * 52 = 2,340 payments, above the 2,100
    // named in its case. The annual loan of 46 years is refused for its number of years instead. A
    // choice whose text is not in its table is carried in unlisted, and the calculation refuses
    // it.
    const std::vector<Case> cases = {
        {"mortgage of 41 years", [](LoanInputs& in) { in.Term = Money(41); }, 5},
        {"rate 0", [](LoanInputs& in) { in.Rate = Money(0); }, 3},
        {"term 0", [](LoanInputs& in) { in.Term = Money(0); }, 3},
        {"principal 0", [](LoanInputs& in) { in.Principal = Money(0); }, 3},
        {"compounding text without its blanks", [](LoanInputs& in) { in.Compounding.unlisted = "Monthly"; }, 3},
        {"unknown frequency", [](LoanInputs& in) { in.Frequency.unlisted = "Daily"; }, 3},
        {"dates without a first date", [](LoanInputs& in) { in.ShowDates = true; }, 3},
        {"dates without a first date, annual", [](LoanInputs& in) { in.ShowDates = true; in.PaymentView = ScheduleView::Annual; }, 3},
        {"loan of 45 years weekly: over 2,100 payments",
         [](LoanInputs& in) { in.Kind = LoanKind::PersonalLoan; in.Term = Money(45); in.Frequency = PaymentFrequency::OneWeek; }, 3},
        {"loan of 46 years annual: more years than the fold holds",
         [](LoanInputs& in) { in.Kind = LoanKind::PersonalLoan; in.Term = Money(46); in.PaymentView = ScheduleView::Annual; }, 3},
        {"overflow", [](LoanInputs& in) { in.Rate = Money(9e10); in.Term = Money(40); in.Compounding = Compounding::Annual; }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanInputs in = Example();
        c.change(in);
        const AmortSchedule s = CalculateSchedule(in);
        EXPECT_EQ(MessageNumber(s.message), c.message);
        EXPECT_FALSE(s.ok());
        EXPECT_EQ(s.GraphPoints, 0);
        EXPECT_TRUE(s.AmortRows.empty());
    }
    // The same 41 years that fail for a mortgage are accepted once the kind is a personal loan,
    // which ties message 5 to the kind and not to the term alone.
    LoanInputs loan = Example();
    loan.Kind = LoanKind::PersonalLoan;
    loan.Term = Money(41);
    EXPECT_TRUE(CalculateSchedule(loan).ok()) << "the 40-year limit is the mortgage's";
}

TEST(CalculateSchedule, AdditionalPaymentGoesIntoTheYearsFirstPrincipal)
{
    const AmortSchedule plain = CalculateSchedule(Example());
    // With monthly payments a year's first row is (year - 1) * 12 + 1, so year 3 starts at row 25
    // and year 10 at row 109.
    struct Case { int year; double amount; int row; };
    for (Case c : {Case{3, 5000, 25}, Case{1, 1000, 1}, Case{10, 20000, 109}}) {
        SCOPED_TRACE(c.year);
        LoanInputs in = Example();
        in.ExtraPayments[c.year] = Money(c.amount);
        in.ExtraPaymentCount = 1;
        const AmortSchedule s = CalculateSchedule(in);
        ASSERT_TRUE(s.ok());
        EXPECT_DOUBLE_EQ(s.AmortRows[c.row].number(3), plain.AmortRows[c.row].number(3) + c.amount);
        // The balance one row earlier must not move, which shows that the extra amount takes
        // effect with the year's first payment and no sooner.
        EXPECT_DOUBLE_EQ(s.AmortRows[c.row - 1].number(4), plain.AmortRows[c.row - 1].number(4));
        EXPECT_EQ(s.AppliedExtraYears, std::vector<int>{c.year});
        EXPECT_LT(s.LastRow, plain.LastRow);
    }
    // Only an amount that leaves more than about one regular principal part is applied.
    LoanInputs in = Example();
    // Row 12 closes the first year, so its balance is the debt that an extra payment in year 2
    // meets.
    const double debtBeforeYear2 = plain.AmortRows[12].number(4);
    const double principal12 = plain.AmortRows[12].number(3);
    // This amount would leave exactly the principal part of row 12, which is not enough, so the
    // extra is dropped. One unit less, as in the second check, leaves just over that part and is
    // applied. The pair pins the limit from both sides.
    in.ExtraPayments[2] = Money(debtBeforeYear2 - principal12);
    EXPECT_EQ(CalculateSchedule(in).AppliedExtraCount, 0);
    in.ExtraPayments[2] = Money(debtBeforeYear2 - principal12 - 1);
    EXPECT_EQ(CalculateSchedule(in).AppliedExtraCount, 1);
}

// Without dates, column 0 carries the year number on the first payment of each year and stays
// unwritten on the rows between. At 12 payments a year row 13 gives (13 - 1) / 12 + 1 = 2, while
// rows 2 to 12 have nothing there. Running through the frequency table checks this for each number
// of payments a year.
TEST(CalculateSchedule, NumberedViewMarksEachYearsFirstPayment)
{
    for (const FrequencyEntry& freq : FrequencyTable) {
        SCOPED_TRACE(std::string(freq.text));
        LoanInputs in = Example();
        in.Frequency = freq.value;
        const AmortSchedule s = CalculateSchedule(in);
        ASSERT_TRUE(s.ok());
        const int p = s.PaymentsPerYear;
        for (int r = 1; r <= s.LastRow; ++r) {
            EXPECT_EQ(s.AmortRows[r].number(1), r);
            if ((r - 1) % p == 0)
                EXPECT_EQ(std::lround(s.AmortRows[r].number(0)), (r - 1) / p + 1) << r;
            else
                EXPECT_FALSE(s.AmortRows[r].written(0)) << r;
            EXPECT_EQ(s.AmortRows[r].date(), nullptr);
        }
    }
}

TEST(CalculateSchedule, PaymentDates)
{
    // The view is given as its file number, 2 for all payments and 1 for annual, and the frequency
    // as its table text. The leading blanks are part of that text and must be kept.
    struct Case {
        std::string name;
        std::string frequency;
        int view;
        CalendarDate first;
        std::vector<std::pair<int, CalendarDate>> expected; // row, date
    };
    // Monthly dates are counted from the first date and not from the previous one: after February
    // 29 the series returns to March 31. In the two-week case row 27 lies 26 * 14 = 364 days after
    // the first, on December 19. The annual view steps by whole years and is clamped likewise, so
    // February 29 becomes the 28th in 2025 and is the 29th again in 2028.
    const std::vector<Case> cases = {
        {"monthly from the 31st, clamped", "      Monthly", 2, {2024, 1, 31},
         {{1, {2024, 1, 31}}, {2, {2024, 2, 29}}, {3, {2024, 3, 31}}, {4, {2024, 4, 30}}, {13, {2025, 1, 31}},
          {14, {2025, 2, 28}}}},
        {"semimonthly alternates with 14 days later", "  Semimonthly", 2, {2024, 1, 15},
         {{1, {2024, 1, 15}}, {2, {2024, 1, 29}}, {3, {2024, 2, 15}}, {4, {2024, 2, 29}}, {5, {2024, 3, 15}},
          {24, {2024, 12, 29}}, {25, {2025, 1, 15}}}},
        {"two weeks", "      2 Weeks", 2, {2024, 12, 20},
         {{1, {2024, 12, 20}}, {2, {2025, 1, 3}}, {27, {2025, 12, 19}}}},
        {"weekly accelerated", "   Weekly(Acc)", 2, {2024, 2, 22},
         {{1, {2024, 2, 22}}, {2, {2024, 2, 29}}, {3, {2024, 3, 7}}, {53, {2025, 2, 20}}}},
        {"annual view, weekly: one date a year", "      1 Week", 1, {2024, 2, 29},
         {{1, {2024, 2, 29}}, {2, {2025, 2, 28}}, {5, {2028, 2, 29}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanInputs in = Example();
        in.Frequency = ChoiceOfText(FrequencyTable, c.frequency);
        in.PaymentView = *ValueOfFileNumber(ScheduleViewTable, c.view);
        in.ShowDates = true;
        in.FirstPaymentDate = c.first;
        const AmortSchedule s = CalculateSchedule(in);
        ASSERT_TRUE(s.ok()) << MessageNumber(s.message);
        for (const auto& [row, date] : c.expected) {
            SCOPED_TRACE(row);
            ASSERT_NE(s.AmortRows[row].date(), nullptr);
            EXPECT_EQ(*s.AmortRows[row].date(), date);
            // A row that has a date does not have a year number as well, even on the first payment
            // of a year.
            EXPECT_FALSE(s.AmortRows[row].written(0));
        }
        // The expected list only samples the dates, so this makes sure that no row in between was
        // left without one.
        for (int r = 1; r <= s.LastRow; ++r)
            EXPECT_NE(s.AmortRows[r].date(), nullptr) << r;
    }
}

// Every compounding, frequency, basis and view, with and without an additional payment; the
// mortgage of the worked example and loans of month counts that are not whole years.
TEST(CalculateSchedule, InvariantsOverAllInputKinds)
{
    // Zero months stands for the mortgage from Example(); the other values are personal loans of
    // that many months. 1, 2, 5 and 11 end inside the first year, 23 and 50 end part-way through a
    // later one, and 479 is one month short of 40 years.
    for (const CompoundingEntry& comp : CompoundingTable)
        for (const FrequencyEntry& freq : FrequencyTable)
            for (const DayCountEntry& days : DayCountTable)
                for (int extra : {0, 1})
                    for (int months : {0, 1, 2, 5, 11, 23, 50, 479}) {
                        const int table = months == 0 ? 1 : 2;
                        SCOPED_TRACE(std::string(comp.text) + "|" + std::string(freq.text) + "|" + std::string(days.text) +
                                     "|extra " + std::to_string(extra) + "|months " + std::to_string(months));
                        LoanInputs in = Example();
                        in.Kind = table == 2 ? LoanKind::PersonalLoan : LoanKind::Mortgage;
                        if (table == 2) {
                            in.Principal = Money(20000);
                            in.Rate = Money(10.125);
                            in.Term = Money(months / 12.0);
                        }
                        in.Compounding = comp.value;
                        in.Frequency = freq.value;
                        in.DayCount = days.value;
                        if (extra) {
                            // The extra falls in year 2, so a loan that is over within its first
                            // year never reaches it. The checks below hold whether or not it is
                            // applied, and so they do not ask for the applied count.
                            in.ExtraPayments[2] = Money(table == 2 ? 1500 : 7000);
                            in.ExtraPaymentCount = 1;
                        }
                        const double P = in.Principal.toDouble();
                        const AmortSchedule all = CalculateSchedule(in);
                        ASSERT_TRUE(all.ok()) << MessageNumber(all.message);
                        // In the all-payments view row 0 counts as a graph point too. The annual
                        // view below expects exactly as many points as years.
                        EXPECT_EQ(all.GraphPoints, all.LastRow + 1);

                        double interest = 0, principal = 0;
                        double previousBalance = P;
                        for (int r = 1; r <= all.LastRow; ++r) {
                            const AmortRow& row = all.AmortRows[r];
                            interest += row.number(2);
                            principal += row.number(3);
                            // The balance may stay level but not rise, since a rise would mean
                            // that a payment did not cover its interest. The 1e-9 allows for
                            // rounding in the doubles.
                            EXPECT_LE(row.number(4), previousBalance + 1e-9) << "row " << r;
                            EXPECT_GE(row.number(2), 0.0) << "row " << r;
                            EXPECT_NEAR(row.number(5), interest, 1e-6) << "row " << r;
                            EXPECT_NEAR(row.number(6), principal, 1e-6) << "row " << r;
                            previousBalance = row.number(4);
                        }
                        // The principal parts, an extra payment included, must add up to the
                        // amount borrowed. The closing balance is compared with exactly zero, so a
                        // tiny remainder left by rounding fails.
                        EXPECT_NEAR(principal, P, 1e-6);
                        EXPECT_EQ(all.AmortRows[all.LastRow].number(4), 0.0);
                        EXPECT_NEAR(all.TotalPaid, interest + principal, 1e-6);
                        EXPECT_FLOAT_EQ(all.YearsToFinal, static_cast<float>(all.LastRow) / all.PaymentsPerYear);

                        in.PaymentView = ScheduleView::Annual;
                        const AmortSchedule annual = CalculateSchedule(in);
                        ASSERT_TRUE(annual.ok()) << MessageNumber(annual.message);
                        const int p = all.PaymentsPerYear;
                        // A started year counts as a whole one: 50 monthly payments give 50 / 12,
                        // rounded up to 5 annual rows.
                        const int years = static_cast<int>(std::ceil(static_cast<double>(all.LastRow) / p));
                        EXPECT_EQ(annual.LastRow, years);
                        EXPECT_EQ(annual.GraphPoints, years);
                        EXPECT_FLOAT_EQ(annual.YearsToFinal, all.YearsToFinal);
                        // Choosing the annual view only folds the rows together. The totals and
                        // the time to the final payment must come out as they do for single
                        // payments.
                        EXPECT_DOUBLE_EQ(annual.TotalPaid, all.TotalPaid);
                        EXPECT_DOUBLE_EQ(annual.InterestSavings, all.InterestSavings);
                        for (int y = 1; y <= years; ++y) {
                            SCOPED_TRACE(y);
                            double yi = 0, yp = 0;
                            // The last year may be short. With 50 monthly payments year 5 covers
                            // rows 49 and 50, and without the limit the sum would read past the
                            // end of the rows.
                            const int lastOfYear = std::min(y * p, all.LastRow);
                            for (int r = (y - 1) * p + 1; r <= lastOfYear; ++r) {
                                yi += all.AmortRows[r].number(2);
                                yp += all.AmortRows[r].number(3);
                            }
                            const AmortRow& row = annual.AmortRows[y];
                            EXPECT_EQ(row.number(1), y);
                            EXPECT_NEAR(row.number(2), yi, 1e-6);
                            EXPECT_NEAR(row.number(3), yp, 1e-6);
                            // Balance and running totals are states and not amounts per year, so
                            // the annual row takes them from the year's last payment. Only
                            // interest and principal are summed.
                            for (int col = 4; col <= 6; ++col)
                                EXPECT_DOUBLE_EQ(row.number(col), all.AmortRows[lastOfYear].number(col));
                        }
                    }
}

// The payment is the annuity of the whole months, and the last payment settles the debt.
TEST(CalculateSchedule, NoLoanLengthLeavesACentUnpaid)
{
    // Two compoundings, three rates and 480 terms make 2,880 loans. The assertions inside are
    // fatal, so the first bad loan ends the test instead of repeating one fault many times.
    for (const CompoundingEntry& comp : {CompoundingTable[0], CompoundingTable[3]})
        for (double rate : {0.5, 10.125, 24.0})
            for (int months = 1; months <= 480; ++months) {
                SCOPED_TRACE(std::string(comp.text) + "|" + std::to_string(rate) + "|" + std::to_string(months));
                LoanInputs in = DefaultLoanInputs();
                in.Principal = Money(1000000);
                in.Rate = Money(rate);
                in.Term = Money(months / 12.0);
                in.Compounding = comp.value;
                in.PaymentView = ScheduleView::AllPayments;
                const AmortSchedule s = CalculateSchedule(in);
                ASSERT_TRUE(s.ok()) << MessageNumber(s.message);
                // A term such as 7 / 12 has no exact decimal or binary form. The number of
                // payments must still come back as the month count it was made from, with none
                // missing or added.
                ASSERT_EQ(s.LastRow, months);
                const AmortRow& last = s.AmortRows[months];
                ASSERT_EQ(last.number(4), 0.0);
                // The running principal ends at 1,000,000.00, written here in cents. The total
                // paid is then that amount plus the running interest.
                ASSERT_EQ(Cents(last.number(6)), 100000000);
                ASSERT_EQ(Cents(s.TotalPaid), Cents(last.number(5) + 1000000));
                // Monthly compounding keeps the payment's rate, so the last payment is a regular one.
                if (comp.value == Compounding::Monthly) {
                    ASSERT_EQ(Cents(last.number(2) + last.number(3)), Cents(s.Payment));
                }
            }
}

TEST(CalculateSchedule, PaymentDatesPastTheLastCalendarDayFail)
{
    struct Case {
        std::string frequency;
        int view;
        CalendarDate first;
        bool ok;
    };
    // Dates end with the year 9999. From January 31, 9975 the 300th monthly payment comes 299
    // months later, on December 31, 9999; starting one day later puts it in January 10000 and the
    // schedule fails. The annual view needs only 25 yearly dates, so a start in 9975 ends in 9999
    // and one in 9976 does not fit.
    const std::vector<Case> cases = {
        {"      Monthly", 2, {9975, 1, 31}, true},    {"      Monthly", 2, {9975, 2, 1}, false},
        {"  Semimonthly", 2, {9975, 1, 1}, true},     {"  Semimonthly", 2, {9976, 1, 1}, false},
        {"   Weekly(Acc)", 2, {9990, 1, 1}, false},   {"      Monthly", 1, {9975, 1, 1}, true},
        {"      Monthly", 1, {9976, 1, 1}, false},    {"      2 Weeks", 1, {9976, 1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency + "|" + std::to_string(c.view) + "|" + c.first.toIso());
        LoanInputs in = Example();
        in.Compounding = Compounding::Monthly;
        in.Frequency = ChoiceOfText(FrequencyTable, c.frequency);
        in.PaymentView = *ValueOfFileNumber(ScheduleViewTable, c.view);
        in.ShowDates = true;
        in.FirstPaymentDate = c.first;
        const AmortSchedule s = CalculateSchedule(in);
        EXPECT_EQ(s.ok(), c.ok);
        if (c.ok) {
            for (int r = 1; r <= s.LastRow; ++r)
                ASSERT_TRUE(s.AmortRows[r].date() && s.AmortRows[r].date()->isValid()) << r;
        } else {
            EXPECT_EQ(MessageNumber(s.message), 3);
            // One date out of range empties the whole schedule, so the rows dated before it are
            // not returned either.
            EXPECT_TRUE(s.AmortRows.empty());
        }
    }
}

TEST(CalculateSchedule, BalancesForTheYearSeries)
{
    LoanInputs in = Example();
    const AmortSchedule s = CalculateSchedule(in);
    const std::vector<double> b = s.balances();
    ASSERT_EQ(static_cast<int>(b.size()), s.LastRow + 1);
    // Entry 0 is zero and not the amount borrowed. From entry 1 on, the index is the payment
    // number, so entry 12 is the balance after the twelfth payment.
    EXPECT_EQ(b[0], 0.0);
    EXPECT_EQ(b[12], s.AmortRows[12].number(4));
    EXPECT_EQ(b[s.LastRow], 0.0);
    EXPECT_EQ(s.GraphTitle, "Mortgage balance at start of each Year");
    in.Kind = LoanKind::PersonalLoan;
    EXPECT_EQ(CalculateSchedule(in).GraphTitle, "Personal Loan balance at start of each Year");
}

TEST(CalculateSchedule, OnePaymentLoanPaysTheWholePrincipal)
{
    LoanInputs in = DefaultLoanInputs();
    in.Term = Money(1 / 12.0);
    in.PaymentView = ScheduleView::AllPayments;
    const AmortSchedule s = CalculateSchedule(in);
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.LastRow, 1);
    EXPECT_DOUBLE_EQ(s.AmortRows[1].number(3), 20000.0);
    EXPECT_EQ(s.AmortRows[1].number(4), 0.0);
    // One month at 10.125% costs 0.84375% of 20,000, which is 168.75, so the total is 20,168.75.
    EXPECT_NEAR(s.TotalPaid, 20000.0 * (1 + 0.10125 / 12), 1e-6);
}

TEST(LoanInputs, Defaults)
{
    // A default-constructed LoanInputs is the mortgage in the annual view; DefaultLoanInputs()
    // gives the personal loan. The literal values make a changed default show up here.
    const LoanInputs mortgage;
    EXPECT_EQ(mortgage.Kind, LoanKind::Mortgage);
    EXPECT_EQ(mortgage.Principal, Money(100000));
    EXPECT_EQ(mortgage.Rate, Money(10.125));
    EXPECT_EQ(mortgage.Term, Money(25));
    EXPECT_EQ(mortgage.DayCount, DayCount::Days365);
    EXPECT_EQ(mortgage.PaymentView, ScheduleView::Annual);
    const LoanInputs loan = DefaultLoanInputs();
    EXPECT_EQ(loan.Kind, LoanKind::PersonalLoan);
    EXPECT_EQ(loan.Principal, Money(20000));
    EXPECT_EQ(loan.Term, Money(4));
    EXPECT_NE(loan, mortgage);
}

} // namespace
} // namespace kestrova
