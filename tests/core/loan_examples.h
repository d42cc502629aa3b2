// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inputs shared by the schedule and printout tests.

#include <cmath>

#include "core/amortisation.h"

namespace kestrova::testing {

inline Currency Money(double v) { return Currency::fromUnits(std::llround(v * Currency::Scale)); }

// The worked example: 100,000 at 6.125 % for 25 years, semiannual compounding, monthly payments.
inline LoanInputs Example()
{
    LoanInputs in;
    in.Principal = Money(100000);
    in.Rate = Money(6.125);
    in.Term = Money(25);
    in.Compounding = Compounding::Semiannual;
    in.Frequency = PaymentFrequency::Monthly;
    in.PaymentView = ScheduleView::AllPayments;
    return in;
}

} // namespace kestrova::testing
