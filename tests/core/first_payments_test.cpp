// SPDX-License-Identifier: GPL-3.0-or-later
// The first payments of a schedule are the whole schedule's: payment, rows and failure alike,
// over every convention, for loans long and short.

#include <gtest/gtest.h>

#include "core/amortisation.h"
#include "core/reconcile.h"

namespace kestrova {
namespace {

// Runs seven loans through each combination of the compounding, frequency and day count tables and
// holds FirstPayments against CalculateSchedule. The full schedule is the reference, so no
// expected amounts are written down. Both functions get the same LoanInputs, built by
// LenderConvention from the lender's figures, with the extra payment added afterwards.
TEST(FirstPayments, AreTheWholeSchedulesForEveryConvention)
{
    struct Loan {
        const char* name;
        int tableMode;
        double principal, rate, term;
        int rows;
        double extra = 0; // at the start of year 1
    };
    const Loan loans[] = {
        {"30-year mortgage, 3 rows", 1, 250000, 6.5, 30, 3},
        {"1-month loan, rows past its end", 2, 1000, 12, 1.0 / 12, 5},
        {"3-month loan, its last row among them", 2, 1000, 12, 0.25, 3},
        {"40-year mortgage, past the rows a schedule can have", 1, 100000, 10.125, 40, 2},
        {"the most rows, with an extra payment", 1, 50000, 7, 10, MaxFirstPayments, 5000},
        {"an extra payment that pays it off", 2, 3000, 9, 1, 4, 2990},
        {"payment only", 1, 100000, 5, 25, 1},
    };
    for (const Loan& loan : loans) {
        LenderFigures lender;
        // Table mode 2 makes a personal loan, any other number a mortgage.
        lender.Kind = loan.tableMode == 2 ? LoanKind::PersonalLoan : LoanKind::Mortgage;
        lender.Principal = Currency::fromDouble(loan.principal);
        lender.Rate = Currency::fromDouble(loan.rate);
        lender.Term = Currency::fromDouble(loan.term);
        for (const CompoundingEntry& c : CompoundingTable)
            for (const FrequencyEntry& f : FrequencyTable)
                for (const DayCountEntry& d : DayCountTable) {
                    SCOPED_TRACE(std::string(loan.name) + " " + std::string(c.text) + "/" + std::string(f.text) + "/" +
                                 std::string(d.text));
                    LoanInputs in = LenderConvention(lender, c.value, f.value, d.value);
                    in.ExtraPayments[1] = Currency::fromDouble(loan.extra);
                    const AmortSchedule whole = CalculateSchedule(in);
                    const SchedulePayments start = FirstPayments(in, loan.rows);
                    // Three outcomes of the full schedule are told apart: success counts as 0, a
                    // failure with a message as that message's number, and a failure without one
                    // as 3.
                    ASSERT_EQ(MessageNumber(start.message), whole.ok() ? 0 : (whole.message != Message::None ? MessageNumber(whole.message) : 3));
                    if (!whole.ok())
                        continue;
                    EXPECT_EQ(start.Payment, whole.Payment);
                    // Asking for more rows than the schedule has is allowed: 5 rows wanted of a
                    // schedule that ends at row 1 give 1.
                    EXPECT_EQ(start.Rows, std::min(loan.rows, whole.LastRow));
                    for (int r = 1; r <= start.Rows; ++r) {
                        // Rows count from 1, and columns 2 and 3 of a schedule row are interest
                        // and principal. The comparison is exact, without a tolerance.
                        ASSERT_EQ(start.Interest[r], whole.AmortRows[r].number(2)) << "row " << r;
                        ASSERT_EQ(start.Principal[r], whole.AmortRows[r].number(3)) << "row " << r;
                    }
                }
    }
}

} // namespace
} // namespace kestrova
