// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/amortisation.h"

#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace kestrova {

namespace {

// Turns a loan's inputs into a payment schedule, either whole for CalculateSchedule or as its
// opening payments for FirstPayments. Both first call Prepare, which checks the inputs and works
// out the rates, the payment and the payment limit in closed form, and then Pay, which walks the
// debt down one payment at a time and hands each result to the caller's callbacks. The callers
// settle the last payment themselves, because Pay lets it overshoot or fall short. Failures come
// back as a message, with a refusal and its text where a rate change is to blame, so a result is
// usable once its message has been checked.
constexpr int MaxRows = 2100;
// Applies where CalculateSchedule folds payments into years; a schedule that needs more years than
// this is turned down instead of being cut off.
constexpr int MaxFoldYears = 45;

// Fields other than the message keep their starting values, so a failed schedule carries no
// partial figures.
AmortSchedule Failed(Message message)
{
    AmortSchedule schedule;
    schedule.message = message;
    return schedule;
}

// The general message is set along with the refusal, so a caller that looks at the message alone
// still sees a failure.
AmortSchedule Refused(RateRefusal why, std::string text)
{
    AmortSchedule schedule = Failed(Message::WrongOrMissingEntry);
    schedule.refusal = why;
    schedule.refusalText = std::move(text);
    return schedule;
}

bool Finite(double value) { return std::isfinite(value); }

std::string Whole(long value)
{
    // The longest 64-bit value takes 20 characters with its sign, so to_chars always has room
    // here, and it writes no grouping marks whatever the locale.
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// A loan's term is a whole number of months, held in years to four decimals (4.1667).
double TermYears(const LoanInputs& inputs)
{
    // Rounding to whole months undoes the four-decimal storage: 4.1667 * 12 = 50.0004 becomes 50
    // months, or 50 / 12 years. Other kinds of loan keep the term as entered.
    return inputs.Kind == LoanKind::PersonalLoan ? std::round(inputs.Term.toDouble() * 12.0) / 12.0
                                                 : inputs.Term.toDouble();
}

// What one annual rate comes to with the loan's compounding and frequency.
struct RateFactors {
    // At 6 percent with 2 compoundings a year the base is 1.03 and the monthly rate is 1.03 ^ (2 /
    // 12) - 1, about 0.00494. With 12 compoundings they are 1.005 and 0.005.
    double base;           // 1 + annual rate / compoundings per year
    double monthlyRate;    // base ^ (compoundings / 12) - 1
    double periodicRate;   // base ^ (compoundings / rate periods) - 1: per period of the frequency
    double ratePerPayment; // the rate each row's interest runs at
};

double Power(RatePowers* powers, double base, double exponent)
{
    // The result is the same with or without `powers`; passing one saves repeated work when many
    // similar loans are compared.
    return powers ? powers->pow(base, exponent) : std::pow(base, exponent);
}

// `annualRate` is a fraction; `ratePeriodsPerYear` counts the periods of the frequency's rate.
RateFactors FactorsAt(double annualRate, int compoundingsPerYear, double ratePeriodsPerYear,
                      const FrequencyEntry& frequency, RatePowers* powers = nullptr)
{
    // The exponent compoundings / 12 is a single-precision quotient; it moves the savings by a cent.
    const float monthExponent = static_cast<float>(compoundingsPerYear) / 12.0f;
    RateFactors factors;
    factors.base = 1.0 + annualRate / compoundingsPerYear;
    factors.monthlyRate = Power(powers, factors.base, static_cast<double>(monthExponent)) - 1.0;
    factors.periodicRate = Power(powers, factors.base, compoundingsPerYear / ratePeriodsPerYear) - 1.0;
    // Interest in each row has to run at the rate of that row's own period, so the monthly family
    // takes the monthly rate and the other families take the one that depends on the frequency's
    // rate periods.
    factors.ratePerPayment =
        frequency.family == PaymentFamily::Monthly ? factors.monthlyRate : factors.periodicRate;
    return factors;
}

// The monthly annuity of `balance` over the term left, scaled for the frequency; `discount` is
// 1 / base ^ (compoundings left in the term).
double AnnuityPayment(double balance, double monthlyRate, double paymentScale, double discount)
{
    // For 20000 at a monthly rate of 0.005 over 48 months, the discount is 1 / 1.005 ^ 48 =
    // 0.7871, so the payment is 100 / 0.2129, about 469.70 at scale 1. A zero rate would make the
    // discount 1 and divide by zero, which is why rates must be above 0 before this is called.
    return balance * (monthlyRate * paymentScale) / (1.0 - discount);
}

// The changes in year order, less those to the rate already in force.
std::vector<RateChange> EffectiveChanges(const LoanInputs& inputs)
{
    std::vector<RateChange> sorted = inputs.RateChanges;
    // The input list may be in any order, while Pay and RenewedMonthlyTotal step through the
    // changes with a single index. Equal years have been rejected by CheckRateChanges, so their
    // relative order doesn't matter.
    std::sort(sorted.begin(), sorted.end(), [](const RateChange& first, const RateChange& second) {
        return first.FromYear < second.FromYear;
    });
    std::vector<RateChange> out;
    // Each change is compared with the last one kept, not with the starting rate. From 6 percent,
    // changes to 6, 5 and 5 leave just the first 5, while 5 followed by 6 keeps both.
    Currency inForce = inputs.Rate;
    for (const RateChange& change : sorted)
        if (change.Rate != inForce) {
            out.push_back(change);
            inForce = change.Rate;
        }
    return out;
}

// What plain monthly payments over the whole term pay when renewed at each change: each
// period's monthly annuity times its months, the balance carried to the next by the annuity's
// own closed form.
double RenewedMonthlyTotal(double principal, double termYears, int compoundingsPerYear,
                           double ratePeriodsPerYear, const FrequencyEntry& frequency, RateFactors factors,
                           const std::vector<RateChange>& changes)
{
    double balance = principal, total = 0;
    int fromYear = 1;
    for (std::size_t next = 0;; ++next) {
        const double yearsLeft = termYears - (fromYear - 1);
        // Scale 1.0 makes this a monthly payment whatever the loan's frequency, since the total
        // serves as the monthly yardstick for the interest savings.
        const double payment = AnnuityPayment(balance, factors.monthlyRate, 1.0,
                                              1.0 / std::pow(factors.base, yearsLeft * compoundingsPerYear));
        // After the last change the payment runs to the end of the term. A 4-year loan with one
        // change in year 3 adds 24 months at the first payment here, then returns with 12 * 2
        // months at the second. CheckRateChanges keeps every change within the term, so some time
        // is left.
        if (next == changes.size())
            return total + payment * 12.0 * yearsLeft;
        const int months = 12 * (changes[next].FromYear - fromYear);
        const double growth = std::pow(1.0 + factors.monthlyRate, months);
        total += payment * months;
        // The debt grows with interest while the payments made, with their own interest, come off
        // it. 20000 at 0.005 a month with payments of 469.70 leaves about 10598 after 24 months.
        balance = balance * growth - payment * (growth - 1.0) / factors.monthlyRate;
        fromYear = changes[next].FromYear;
        factors = FactorsAt(changes[next].Rate.toDouble() / 100.0, compoundingsPerYear, ratePeriodsPerYear,
                            frequency);
    }
}

std::string ChangeText(long year, std::string_view rule)
{
    return "Rate change in year " + Whole(year) + ": " + std::string(rule);
}

} // namespace

int LastRateChangeYear(const LoanInputs& inputs)
{
    // Rounding to months first keeps the four-decimal term from creating a year too many or too
    // few. A term of 50 months gives ceil(4.17) = 5, so a change may start in the part year at the
    // end.
    const double months = std::round(TermYears(inputs) * 12.0);
    if (!(months > 0))
        return 0;
    // The cap is applied while the value is still a double, so a huge term can't overflow the
    // conversion to int. It also bounds the table that CheckRateChanges allocates.
    return static_cast<int>(std::min(std::ceil(months / 12.0), 10000.0));
}

std::optional<RateChangeProblem> CheckRateChanges(const LoanInputs& inputs)
{
    const int last = LastRateChangeYear(inputs);
    // Indexed directly by year, with entries 0 and 1 unused by valid changes. With no usable term
    // `last` is 0, and every change then fails the range test below.
    std::vector<bool> taken(static_cast<std::size_t>(last) + 1, false);
    for (std::size_t index = 0; index < inputs.RateChanges.size(); ++index) {
        const RateChange& change = inputs.RateChanges[index];
        // This test must come before `taken` is indexed, since it is what keeps the year within
        // the table. Changes are checked in the order they were entered and the first problem is
        // returned with its index, so a caller can point to that entry.
        if (change.FromYear < 2 || change.FromYear > last) {
            const std::string rule = last < 2 ? "the term has no year after the first."
                                              : "the year must be from 2 to " + Whole(last) +
                                                    "; year 1 has the annual interest rate.";
            return RateChangeProblem{RateChangeRule::YearOutsideTerm, index,
                                     ChangeText(change.FromYear, rule)};
        }
        if (change.Rate <= Currency{})
            return RateChangeProblem{RateChangeRule::RateNotAboveZero, index,
                                     ChangeText(change.FromYear, "the rate must be above 0.")};
        // The later of two entries for the same year is the one reported: years 3 and 3 give index
        // 1.
        if (taken[static_cast<std::size_t>(change.FromYear)])
            return RateChangeProblem{RateChangeRule::DuplicateYear, index,
                                     ChangeText(change.FromYear, "one change a year at most.")};
        taken[static_cast<std::size_t>(change.FromYear)] = true;
    }
    return std::nullopt;
}

std::string TrimmedText(const FileChoice<Compounding>& choice)
{
    return Trim(ChoiceText(CompoundingTable, choice));
}

std::string TrimmedText(const FileChoice<PaymentFrequency>& choice)
{
    return Trim(ChoiceText(FrequencyTable, choice));
}

LoanInputs DefaultLoanInputs()
{
    // The rate and the remaining fields keep the values LoanInputs starts with.
    LoanInputs inputs;
    inputs.Kind = LoanKind::PersonalLoan;
    inputs.Principal = Currency::fromWhole(20000);
    inputs.Term = Currency::fromWhole(4);
    return inputs;
}

double AmortRow::number(int column) const
{
    // A cell that is blank or holds a date reads as 0, so sums and comparisons need no test of
    // their own. Use written() where a blank has to be told from a real zero. The column is not
    // range checked.
    const double* value = std::get_if<double>(&cells[column]);
    return value ? *value : 0.0;
}

std::vector<double> AmortSchedule::balances() const
{
    // One value for each row, row 0 included. In a payment schedule row 0 is blank, so its entry
    // is 0 and not the principal.
    std::vector<double> out(AmortRows.size(), 0.0);
    for (std::size_t row = 0; row < AmortRows.size(); ++row)
        out[row] = AmortRows[row].number(4);
    return out;
}

namespace {

// What every payment is worked out from: the checks and closed forms before the first row.
struct Plan {
    Message message = Message::None; // or that of a calculation that cannot start
    RateRefusal refusal = RateRefusal::None;
    std::string refusalText;
    const FrequencyEntry* frequency = nullptr;
    int paymentsPerYear = 0, compoundingsPerYear = 0;
    double principal = 0, termYears = 0, ratePeriodsPerYear = 0, monthlyRate = 0, periodicRate = 0,
           payment = 0, ratePerPayment = 0, normalTotal = 0;
    long paymentLimit = 0; // the payments the schedule may run to
    const DayCountEntry* basis = &EntryOf(DayCount::Days365);
    std::vector<RateChange> changes; // in year order, each to another rate
    bool keepPayment = false;
};

Plan Prepare(const LoanInputs& inputs, RatePowers* powers = nullptr)
{
    Plan plan;
    const double principal = inputs.Principal.toDouble();
    const double annualRate = inputs.Rate.toDouble() / 100.0;
    const double termYears = TermYears(inputs);

    // Tested before everything else, so an overlong mortgage gets its own message even when other
    // entries are missing. The test is against 41, so 40.5 years still passes.
    if (inputs.Kind == LoanKind::Mortgage && termYears >= 41.0) {
        plan.message = Message::FortyYearsLimit;
        return plan;
    }
    // A text of a hand-edited file that is none of the list's entries has no figures.
    const std::optional<kestrova::Compounding> listedCompounding = inputs.Compounding.listed();
    const std::optional<PaymentFrequency> listedFrequency = inputs.Frequency.listed();
    // Set as the standing answer until all checks have passed; each early return below relies on
    // it, and it is cleared to None just before the plan is filled in.
    plan.message = Message::WrongOrMissingEntry;
    // The comparisons are written as !(x > 0), which turns away a NaN as well as zero and negative
    // values.
    if (!listedCompounding || !listedFrequency || !(principal > 0) || !(annualRate > 0) || !(termYears > 0))
        return plan;
    if (!inputs.RateChanges.empty())
        if (const std::optional<RateChangeProblem> problem = CheckRateChanges(inputs)) {
            // The message stays WrongOrMissingEntry beside the refusal. CalculateSchedule
            // therefore looks at the refusal first, to keep the more precise text.
            plan.refusal = RateRefusal::BrokenRule;
            plan.refusalText = problem->text;
            return plan;
        }
    const int compoundingsPerYear = EntryOf(*listedCompounding).periodsPerYear;
    const FrequencyEntry* frequency = &EntryOf(*listedFrequency);
    // The date is needed just when dates are shown; a missing or invalid one is ignored otherwise.
    // CalculateSchedule dereferences FirstPaymentDate on the strength of this check.
    if (inputs.ShowDates && !(inputs.FirstPaymentDate && inputs.FirstPaymentDate->isValid()))
        return plan;

    const DayCountEntry& basis = EntryOf(inputs.DayCount);
    // A nonzero fixed count from the frequency table wins. With zero there, the day count basis
    // decides how many weekly or two-weekly rate periods a year has.
    const double ratePeriodsPerYear = frequency->fixedRatePeriods                 ? frequency->fixedRatePeriods
                                      : frequency->family == PaymentFamily::Weekly ? basis.weeklyPeriods
                                                                                   : basis.biweeklyPeriods;

    const RateFactors first =
        FactorsAt(annualRate, compoundingsPerYear, ratePeriodsPerYear, *frequency, powers);
    // Growth of a debt over the whole term without payments: 6 percent monthly over 4 years gives
    // 1.005 ^ 48, about 1.2705.
    const double growth = Power(powers, first.base, termYears * compoundingsPerYear);
    const double discount = 1.0 / growth;
    std::vector<RateChange> changes = EffectiveChanges(inputs);
    // The total a plain monthly schedule would cost, 469.70 * 48 or about 22546 for 20000 at 6
    // percent over 4 years. The schedule's actual total is later taken from it to get the savings.
    const double normalTotal = changes.empty()
                                   ? principal * first.monthlyRate / (1.0 - discount) * 12.0 * termYears
                                   : RenewedMonthlyTotal(principal, termYears, compoundingsPerYear,
                                                         ratePeriodsPerYear, *frequency, first, changes);
    const double payment = AnnuityPayment(principal, first.monthlyRate, frequency->paymentScale, discount);
    // Extreme rates or terms can overflow the powers or reduce the divisor to zero. Catching that
    // here keeps infinities and NaNs out of the rows.
    if (!Finite(growth) || !Finite(first.monthlyRate) || !Finite(first.periodicRate) ||
        !Finite(normalTotal) || !Finite(payment) || !Finite(first.ratePerPayment))
        return plan;

    // The monthly family gets exactly its term, while the others get 50 payments of room: 4 years
    // every two weeks may run to 4 * 26 + 50 = 154. Pay stops sooner once the debt is gone, so
    // this is an upper bound and not the expected length.
    const double nominal = frequency->family == PaymentFamily::Monthly     ? termYears * 12.0
                           : frequency->family == PaymentFamily::TwoWeekly ? termYears * 26.0 + 50.0
                                                                           : termYears * 52.0 + 50.0;
    plan.message = Message::None;
    plan.frequency = frequency;
    plan.paymentsPerYear = frequency->paymentsPerYear;
    plan.compoundingsPerYear = compoundingsPerYear;
    plan.principal = principal;
    plan.termYears = termYears;
    plan.ratePeriodsPerYear = ratePeriodsPerYear;
    plan.monthlyRate = first.monthlyRate;
    plan.periodicRate = first.periodicRate;
    plan.payment = payment;
    plan.ratePerPayment = first.ratePerPayment;
    plan.normalTotal = normalTotal;
    plan.paymentLimit = std::lround(nominal);
    plan.basis = &basis;
    plan.changes = std::move(changes);
    plan.keepPayment = inputs.OnRateChange == RateChangePayment::Keep;
    return plan;
}

// How a run of payments ended: the last payment made (0 for none), or -1 when the balance
// overflowed, the schedule ran past the rows it can have, or a rate change was refused.
struct Paid {
    long last = 0;
    RateRefusal refusal = RateRefusal::None;
    std::string refusalText;
    bool termMoved = false; // a kept payment decided the length
};

// The payments 1..stop, each given to paid(number, interest, principal, balance, rate) until the
// debt is paid or paid() says no; a rate change at the start of its year, given to changed(year,
// number, rate, payment), then that year's extra payment where the debt allows it, given to
// extra(year). A kept payment lets the whole schedule (stop at the nominal term) run on to the rows
// it can have.
template <class OnPaid, class OnChange, class OnExtra>
Paid Pay(const Plan& plan, const LoanInputs& inputs, long stop, OnPaid&& paid, OnChange&& changed,
         OnExtra&& extra)
{
    Paid out;
    double payment = plan.payment;
    double ratePerPayment = plan.ratePerPayment;
    double balance = plan.principal;
    // The interest and principal of the next payment.
    double nextInterest = ratePerPayment * plan.principal;
    double nextPrincipal = payment - nextInterest;
    double previousPrincipal = 0;
    std::size_t nextChange = 0;
    Currency rateInForce = inputs.Rate;
    // Kept apart from `stop` because a rate change with a kept payment can raise it during the
    // run.
    long limit = stop;
    int inYear = 0; // payments made in the year so far: (number - 1) % paymentsPerYear
    const auto refuse = [&out](RateRefusal why, std::string text) {
        out.last = -1;
        out.refusal = why;
        out.refusalText = std::move(text);
        return out;
    };
    for (long number = 1; number <= limit;
         ++number, inYear = inYear + 1 == plan.paymentsPerYear ? 0 : inYear + 1) {
        if (inYear == 0) {
            // Called at the first payment of a year, where the quotient lies just above a whole
            // number: monthly payment 13 gives 13 / 12 + 1 = 2.08, which rounds to year 2.
            const int year = static_cast<int>(
                std::nearbyint(static_cast<float>(number) / static_cast<float>(plan.paymentsPerYear) + 1.0f));
            // A change lands before the year's additional payment, which then shortens the term
            // as it always does. A schedule already paid off never reaches it.
            if (nextChange < plan.changes.size() && plan.changes[nextChange].FromYear == year &&
                !(balance < 0)) {
                // The index moves on as the change is taken, so each one applies once; the list's
                // year order makes this enough.
                const RateChange& change = plan.changes[nextChange++];
                const RateFactors factors =
                    FactorsAt(change.Rate.toDouble() / 100.0, plan.compoundingsPerYear,
                              plan.ratePeriodsPerYear, *plan.frequency);
                ratePerPayment = factors.ratePerPayment;
                // The interest prepared after the previous payment used the old rate, so it has to
                // be worked out again on the same balance. The principal follows from it further
                // down, once the payment is settled.
                nextInterest = ratePerPayment * balance;
                if (plan.keepPayment) {
                    // Interest equal to the payment is refused too, as the balance would then
                    // stand still: 15000 at 0.01 a period costs 150, which a payment of 150 can't
                    // reduce.
                    if (!(nextInterest < payment))
                        return refuse(RateRefusal::PaymentBelowInterest,
                                      "With the payment kept, from year " + Whole(year) +
                                          " the payment no longer covers the interest: choose a new payment "
                                          "at each change, or a lower rate.");
                    out.termMoved = true;
                    // A run over the whole schedule may now outlast the nominal term. The one
                    // payment beyond MaxRows lets the loop reach the TooLong refusal below instead
                    // of ending quietly with debt left. A caller that asked for a shorter run
                    // keeps its own stop.
                    if (stop == plan.paymentLimit)
                        limit = std::max<long>(limit, MaxRows + 1);
                } else {
                    // The debt still owed is spread over the years that remain: a change in year 3
                    // of a 4-year loan uses 4 - 2 = 2 years. The length of the loan therefore
                    // stays as planned.
                    payment = AnnuityPayment(balance, factors.monthlyRate, plan.frequency->paymentScale,
                                             1.0 / std::pow(factors.base, (plan.termYears - (year - 1)) *
                                                                              plan.compoundingsPerYear));
                }
                if (!Finite(ratePerPayment) || !Finite(nextInterest) || !Finite(payment)) {
                    out.last = -1;
                    return out;
                }
                nextPrincipal = payment - nextInterest;
                rateInForce = change.Rate;
                changed(year, number, change.Rate, payment);
            }
            // The year is tested first because ExtraPayments has no entry beyond MaxExtraYear.
            const double extraPayment = year <= MaxExtraYear ? inputs.ExtraPayments[year].toDouble() : 0.0;
            // An extra payment is taken in full or skipped, never reduced. With 1000 owed and 400
            // of principal in the previous payment the limit is 600, so 500 is applied and 700 is
            // not. It is added to this one payment's principal, since the next principal is worked
            // out afresh.
            if (extraPayment < balance - previousPrincipal) {
                nextPrincipal += extraPayment;
                if (extraPayment != 0)
                    extra(year);
            }
        }
        const double interest = nextInterest;
        const double principal = nextPrincipal;
        balance -= nextPrincipal;
        nextInterest = ratePerPayment * balance;
        nextPrincipal = payment - nextInterest;
        // Negative interest means the previous payment took the balance below zero, so that one
        // was the last and this one is not reported. The test comes before the row limit, so a
        // debt cleared by payment 2100 still counts as a complete schedule.
        if (interest < 0)
            break;
        if (number > MaxRows && out.termMoved)
            return refuse(RateRefusal::TooLong,
                          "With the payment kept, the loan runs past " + Whole(MaxRows) + " payments.");
        // The callback runs last in this test, so it is not given a row beyond the limit or a
        // balance that isn't finite. Returning false from it ends the run as a failure.
        if (number > MaxRows || !Finite(balance) ||
            !paid(number, interest, principal, balance, rateInForce)) {
            out.last = -1;
            return out;
        }
        previousPrincipal = principal;
        out.last = number;
    }
    return out;
}

} // namespace

AmortSchedule CalculateSchedule(const LoanInputs& inputs)
{
    const Plan plan = Prepare(inputs);
    // The refusal is tested before the message because a refused plan carries both.
    if (plan.refusal != RateRefusal::None)
        return Refused(plan.refusal, plan.refusalText);
    if (plan.message != Message::None)
        return Failed(plan.message);
    const FrequencyEntry* frequency = plan.frequency;
    const int paymentsPerYear = plan.paymentsPerYear;
    const long paymentLimit = plan.paymentLimit;
    const double loanPrincipal = plan.principal, normalTotal = plan.normalTotal;
    const bool dated = inputs.ShowDates;
    const bool annual = inputs.PaymentView == ScheduleView::Annual;

    AmortSchedule schedule;
    schedule.Payment = plan.payment;
    schedule.PeriodicRate = plan.periodicRate;
    schedule.MonthlyRate = plan.monthlyRate;
    schedule.PaymentsPerYear = paymentsPerYear;
    schedule.PaymentView = inputs.PaymentView;
    schedule.ShowDates = dated;
    schedule.DaysInYear = plan.basis->daysInYear;
    // The opening rate counts as a period of its own, from year 1 and payment 1; each rate change
    // adds another from the callback below.
    schedule.RatePeriods.push_back({1, 1, inputs.Rate, plan.payment});
    schedule.AmortRows.reserve(static_cast<std::size_t>(std::min<long>(paymentLimit, MaxRows)) + 1);
    // Row 0 stays blank so that a row's index equals its payment number.
    schedule.AmortRows.emplace_back();

    double cumInterest = 0;
    double cumPrincipal = 0;
    int semimonthlyCount = 0;
    // Starting one step back makes the first row's offset zero, which puts it on the first payment
    // date itself.
    long dateOffset = -frequency->dateStep;
    CalendarDate previousDate;
    const Paid paid = Pay(
        plan, inputs, paymentLimit,
        [&](long number, double interest, double principal, double balance, Currency rate) {
            cumInterest += interest;
            cumPrincipal += principal;
            AmortRow& row = schedule.AmortRows.emplace_back();
            row.Rate = rate;
            row.cells[1] = static_cast<double>(number);
            row.cells[2] = interest;
            row.cells[3] = principal;
            row.cells[4] = balance;
            row.cells[5] = cumInterest;
            row.cells[6] = cumPrincipal;
            if (!annual) {
                if (dated) {
                    // With 24 payments a year the rows go in pairs: the second falls 14 days after
                    // the first, as 15 March after 1 March, and leaves the offset alone. A pair
                    // thus uses up one date step.
                    if (paymentsPerYear == 24 && ++semimonthlyCount % 2 == 0) {
                        row.cells[7] = previousDate.addDays(14);
                    } else {
                        // Offsets are counted from the first payment date and not from the row
                        // before, so an adjusted date in one row has no effect on later ones.
                        const long units = frequency->dateStep + dateOffset;
                        previousDate = frequency->dateUnit == DateUnit::Month
                                           ? inputs.FirstPaymentDate->addMonths(static_cast<int>(units))
                                           : inputs.FirstPaymentDate->addDays(units);
                        row.cells[7] = previousDate;
                        dateOffset += frequency->dateStep;
                    }
                    // An invalid date stops Pay through its failure path, and the whole schedule
                    // is then turned down.
                    if (!row.date()->isValid())
                        return false;
                } else if ((number - 1) % paymentsPerYear == 0) {
                    // The first payment of each year is marked with its position in years, so
                    // monthly payment 13 gets about 2.08. Other rows leave the cell blank.
                    row.cells[0] = static_cast<double>(
                        static_cast<float>(number) / static_cast<float>(paymentsPerYear) + 1.0f);
                }
            }
            return true;
        },
        [&](int year, long number, Currency rate, double payment) {
            schedule.RatePeriods.push_back({year, static_cast<int>(number), rate, payment});
        },
        [&](int year) {
            ++schedule.AppliedExtraCount;
            schedule.AppliedExtraYears.push_back(year);
        });
    if (paid.refusal != RateRefusal::None)
        return Refused(paid.refusal, paid.refusalText);
    if (paid.last < 0)
        return Failed(Message::WrongOrMissingEntry);
    const int lastRow = static_cast<int>(paid.last);
    // Possible when the limit rounds to nothing: a mortgage of 0.04 years paid monthly comes to
    // 0.48 payments, so the loop isn't entered.
    if (lastRow == 0)
        return Failed(Message::WrongOrMissingEntry);

    // The last payment settles the remaining debt: the loop's overshoot is taken back, and what
    // the last scheduled payment leaves owing is added to it.
    {
        AmortRow& last = schedule.AmortRows[lastRow];
        // Before the first payment the debt is the principal (row 0 holds no balance).
        const double debtBefore = lastRow == 1 ? loanPrincipal : schedule.AmortRows[lastRow - 1].number(4);
        const double cumInterestBefore = lastRow == 1 ? 0.0 : schedule.AmortRows[lastRow - 1].number(5);
        last.cells[3] = debtBefore;
        last.cells[5] = last.number(2) + cumInterestBefore;
        // The balance must be added before it is cleared below. If 300 was owed and the scheduled
        // principal was 465, the balance is -165 and the running principal 20165 for a 20000 loan;
        // adding them gives back 20000. A positive remainder is added the same way.
        last.cells[6] = last.number(6) + last.number(4);
        last.cells[4] = 0.0;
    }

    schedule.YearsToFinal = static_cast<float>(lastRow) / static_cast<float>(paymentsPerYear);
    schedule.LastRow = lastRow;

    if (annual) {
        // Adding 0.49 before rounding acts as rounding up for part years: 48 monthly payments give
        // 4.49 and so 4, while 49 give 4.57 and so 5.
        const int yearCount =
            static_cast<int>(std::nearbyint(static_cast<double>(schedule.YearsToFinal) + 0.49));
        if (yearCount > MaxFoldYears && paid.termMoved)
            return Refused(RateRefusal::TooLong,
                           "With the payment kept, the loan runs past " + Whole(MaxFoldYears) + " years.");
        if (yearCount > MaxFoldYears)
            return Failed(Message::WrongOrMissingEntry);
        std::vector<AmortRow> years(static_cast<std::size_t>(yearCount) + 1);
        bool ended = false;
        for (int year = 1; year <= yearCount && !ended; ++year) {
            double sumInterest = 0, sumPrincipal = 0;
            AmortRow& yearRow = years[year];
            yearRow.cells[1] = static_cast<double>(year);
            // Year 2 of a monthly loan covers payments 13 to 24; the last year stops at the last
            // payment if that comes first.
            for (int number = (year - 1) * paymentsPerYear + 1;
                 number <= year * paymentsPerYear && number <= lastRow; ++number) {
                const AmortRow& row = schedule.AmortRows[number];
                yearRow.Rate = row.Rate;
                sumInterest += row.number(2);
                sumPrincipal += row.number(3);
                // Balance and running totals are overwritten by each payment, which leaves the
                // year's closing values, whereas interest and principal are summed over the year.
                // The rate, too, is that of the last payment folded in.
                yearRow.cells[4] = row.number(4);
                yearRow.cells[5] = row.number(5);
                yearRow.cells[6] = row.number(6);
                if (row.number(4) <= 0) {
                    ended = true;
                    break;
                }
            }
            yearRow.cells[2] = sumInterest;
            yearRow.cells[3] = sumPrincipal;
            if (dated) {
                // A year's row carries the anniversary of the first payment, with year 1 on that
                // date itself.
                yearRow.cells[7] = inputs.FirstPaymentDate->addMonths(12 * (year - 1));
                if (!yearRow.date()->isValid())
                    return Failed(Message::WrongOrMissingEntry);
            }
        }
        // Years after the debt reached zero were not visited by the fold. Zeros in columns 2 to 6
        // give them a written balance, and totals of 0.
        for (int year = 1; year <= yearCount; ++year)
            if (!years[year].written(4))
                for (int column = 2; column <= 6; ++column)
                    years[year].cells[column] = 0.0;
        schedule.AmortRows.assign(years.begin(), years.end());
        schedule.LastRow = yearCount;
        schedule.GraphPoints = yearCount;
    } else {
        // The count includes the blank row 0, unlike the annual count above.
        schedule.GraphPoints = lastRow + 1;
    }

    const AmortRow& end = schedule.AmortRows[schedule.LastRow];
    // Read from the final row's running totals, so this depends on the settlement above having
    // corrected them first.
    schedule.TotalPaid = end.number(5) + end.number(6);
    schedule.InterestSavings = normalTotal - schedule.TotalPaid;
    // Small or negative differences are shown as no savings: 22546 against 22540 paid leaves 6,
    // which becomes 0.
    if (schedule.InterestSavings < 10)
        schedule.InterestSavings = 0;
    if (!Finite(schedule.TotalPaid))
        return Failed(Message::WrongOrMissingEntry);
    schedule.GraphTitle = inputs.Kind == LoanKind::PersonalLoan
                              ? "Personal Loan balance at start of each Year"
                              : "Mortgage balance at start of each Year";
    if (schedule.GraphPoints <= 0)
        return Failed(Message::WrongOrMissingEntry);
    return schedule;
}

double RatePowers::pow(double base, double exponent)
{
    // Conventions of one compounding follow each other: the powers of one base are kept.
    if (base != base_) {
        // Stored powers belong to one base and must go when it changes, or an equal exponent would
        // return a value for the wrong base. Calls change this object, so threads can't share one
        // without locking.
        known_.clear();
        base_ = base;
    }
    for (const Power& known : known_)
        if (known.exponent == exponent)
            return known.value;
    const double value = std::pow(base, exponent);
    known_.push_back({exponent, value});
    return value;
}

SchedulePayments FirstPayments(const LoanInputs& inputs, int rows, RatePowers* powers)
{
    SchedulePayments out;
    // Only the opening powers go through `powers`; rates taken up at later changes are worked out
    // directly.
    const Plan plan = Prepare(inputs, powers);
    out.message = plan.message;
    // This covers broken rate change rules as well, since Prepare leaves the message set for them.
    if (plan.message != Message::None)
        return out;
    out.Payment = plan.payment;
    rows = std::clamp(rows, 0, MaxFirstPayments);
    // A schedule that may run past the rows it can have is worked out whole, to see it fail.
    if (plan.paymentLimit > MaxRows) {
        // For instance 40 years of weekly payments may run to 40 * 52 + 50 = 2130. Stopping after
        // a few rows would report success for a loan that the full calculation turns down.
        const AmortSchedule whole = CalculateSchedule(inputs);
        out.message = whole.ok() ? Message::None
                                : (whole.message != Message::None ? whole.message : Message::WrongOrMissingEntry);
        out.Rows = std::min(rows, whole.LastRow);
        for (int row = 1; row <= out.Rows; ++row) {
            out.Interest[row] = whole.AmortRows[row].number(2);
            out.Principal[row] = whole.AmortRows[row].number(3);
        }
        return out;
    }
    // One payment beyond the rows tells whether they end the schedule: its last one settles the debt.
    std::array<double, MaxFirstPayments + 2> balances;
    // For 3 rows of a 48-payment loan this is 4. If payment 4 is made, row 3 was an ordinary
    // payment; if the run ends at 3, row 3 was the last.
    const long stop = std::min<long>(plan.paymentLimit, rows + 1);
    const long last = Pay(
                          plan, inputs, stop,
                          [&](long number, double interest, double principal, double balance, Currency) {
                              out.Interest[number] = interest;
                              out.Principal[number] = principal;
                              balances[number] = balance;
                              return true;
                          },
                          [](int, long, Currency, double) {}, [](int) {})
                          .last;
    // Covers both a failed run (-1) and one without any payment (0).
    if (last <= 0) {
        out.message = Message::WrongOrMissingEntry;
        return out;
    }
    // Only the principal is replaced, by the debt before that payment; its interest stands. A
    // single payment settles the whole principal, because `balances` has no entry written for 0.
    if (last < stop || stop == plan.paymentLimit)
        out.Principal[last] = last == 1 ? plan.principal : balances[last - 1];
    // Leaves the extra payment made for the look-ahead out of the count.
    out.Rows = static_cast<int>(std::min<long>(last, rows));
    return out;
}

} // namespace kestrova
