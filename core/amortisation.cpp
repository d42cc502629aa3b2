// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/amortisation.h"

#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace kestrova {

namespace {

constexpr int MaxRows = 2100;
constexpr int MaxFoldYears = 45;

AmortSchedule Failed(Message message)
{
    AmortSchedule s;
    s.message = message;
    return s;
}

AmortSchedule Refused(RateRefusal why, std::string text)
{
    AmortSchedule s = Failed(Message::WrongOrMissingEntry);
    s.refusal = why;
    s.refusalText = std::move(text);
    return s;
}

bool Finite(double v) { return std::isfinite(v); }

std::string Whole(long v)
{
    char buffer[24];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
}

// A loan's term is a whole number of months, held in years to four decimals (4.1667).
double TermYears(const LoanInputs& in)
{
    return in.Kind == LoanKind::PersonalLoan ? std::round(in.Term.toDouble() * 12.0) / 12.0 : in.Term.toDouble();
}

// What one annual rate comes to with the loan's compounding and frequency.
struct RateFactors {
    double base; // 1 + R/m
    double iM;   // monthly
    double iQ;   // per period of the frequency
    double i;    // the rate each row's interest runs at
};

double Power(RatePowers* powers, double base, double exponent)
{
    return powers ? powers->pow(base, exponent) : std::pow(base, exponent);
}

RateFactors FactorsAt(double R, int m, double q, const FrequencyEntry& f, RatePowers* powers = nullptr)
{
    // The exponent m/12 is a single-precision quotient; it moves the savings by a cent.
    const float mOver12 = static_cast<float>(m) / 12.0f;
    RateFactors k;
    k.base = 1.0 + R / m;
    k.iM = Power(powers, k.base, static_cast<double>(mOver12)) - 1.0;
    k.iQ = Power(powers, k.base, m / q) - 1.0;
    k.i = f.family == PaymentFamily::Monthly ? k.iM : k.iQ;
    return k;
}

// The monthly annuity of `balance` discounted by `V` over the term left, scaled for the frequency.
double AnnuityPayment(double balance, double iM, double rateScale, double V)
{
    return balance * (iM * rateScale) / (1.0 - V);
}

// The changes in year order, less those to the rate already in force.
std::vector<RateChange> EffectiveChanges(const LoanInputs& in)
{
    std::vector<RateChange> sorted = in.RateChanges;
    std::sort(sorted.begin(), sorted.end(),
              [](const RateChange& a, const RateChange& b) { return a.FromYear < b.FromYear; });
    std::vector<RateChange> out;
    Currency inForce = in.Rate;
    for (const RateChange& c : sorted)
        if (c.Rate != inForce) {
            out.push_back(c);
            inForce = c.Rate;
        }
    return out;
}

// What plain monthly payments over the whole term pay when renewed at each change: each
// period's monthly annuity times its months, the balance carried to the next by the annuity's
// own closed form.
double RenewedMonthlyTotal(double P, double T, int m, double q, const FrequencyEntry& f, RateFactors k,
                           const std::vector<RateChange>& changes)
{
    double balance = P, total = 0;
    int fromYear = 1;
    for (std::size_t c = 0;; ++c) {
        const double yearsLeft = T - (fromYear - 1);
        const double payment = AnnuityPayment(balance, k.iM, 1.0, 1.0 / std::pow(k.base, yearsLeft * m));
        if (c == changes.size())
            return total + payment * 12.0 * yearsLeft;
        const int months = 12 * (changes[c].FromYear - fromYear);
        const double growth = std::pow(1.0 + k.iM, months);
        total += payment * months;
        balance = balance * growth - payment * (growth - 1.0) / k.iM;
        fromYear = changes[c].FromYear;
        k = FactorsAt(changes[c].Rate.toDouble() / 100.0, m, q, f);
    }
}

std::string ChangeText(long year, std::string_view rule)
{
    return "Rate change in year " + Whole(year) + ": " + std::string(rule);
}

} // namespace

int LastRateChangeYear(const LoanInputs& in)
{
    const double months = std::round(TermYears(in) * 12.0);
    if (!(months > 0))
        return 0;
    return static_cast<int>(std::min(std::ceil(months / 12.0), 10000.0));
}

std::optional<RateChangeProblem> CheckRateChanges(const LoanInputs& in)
{
    const int last = LastRateChangeYear(in);
    std::vector<bool> taken(static_cast<std::size_t>(last) + 1, false);
    for (std::size_t k = 0; k < in.RateChanges.size(); ++k) {
        const RateChange& c = in.RateChanges[k];
        if (c.FromYear < 2 || c.FromYear > last) {
            const std::string rule = last < 2 ? "the term has no year after the first."
                                              : "the year must be from 2 to " + Whole(last) +
                                                    "; year 1 has the annual interest rate.";
            return RateChangeProblem{RateChangeRule::YearOutsideTerm, k, ChangeText(c.FromYear, rule)};
        }
        if (c.Rate <= Currency{})
            return RateChangeProblem{RateChangeRule::RateNotAboveZero, k,
                                     ChangeText(c.FromYear, "the rate must be above 0.")};
        if (taken[static_cast<std::size_t>(c.FromYear)])
            return RateChangeProblem{RateChangeRule::DuplicateYear, k,
                                     ChangeText(c.FromYear, "one change a year at most.")};
        taken[static_cast<std::size_t>(c.FromYear)] = true;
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
    LoanInputs in;
    in.Kind = LoanKind::PersonalLoan;
    in.Principal = Currency::fromWhole(20000);
    in.Term = Currency::fromWhole(4);
    return in;
}

double AmortRow::number(int column) const
{
    const double* v = std::get_if<double>(&cells[column]);
    return v ? *v : 0.0;
}

std::vector<double> AmortSchedule::balances() const
{
    std::vector<double> out(AmortRows.size(), 0.0);
    for (std::size_t r = 0; r < AmortRows.size(); ++r)
        out[r] = AmortRows[r].number(4);
    return out;
}

namespace {

// What every payment is worked out from: the checks and closed forms before the first row.
struct Plan {
    Message message = Message::None; // or that of a calculation that cannot start
    RateRefusal refusal = RateRefusal::None;
    std::string refusalText;
    const FrequencyEntry* f = nullptr;
    int p = 0, m = 0;
    double P = 0, T = 0, q = 0, iM = 0, iQ = 0, A = 0, i = 0, normalTotal = 0;
    long N = 0; // the payments the schedule may run to
    const DayCountEntry* basis = &EntryOf(DayCount::Days365);
    std::vector<RateChange> changes; // in year order, each to another rate
    bool keepPayment = false;
};

Plan Prepare(const LoanInputs& in, RatePowers* powers = nullptr)
{
    Plan plan;
    const double P = in.Principal.toDouble();
    const double R = in.Rate.toDouble() / 100.0;
    const double T = TermYears(in);

    if (in.Kind == LoanKind::Mortgage && T >= 41.0) {
        plan.message = Message::FortyYearsLimit;
        return plan;
    }
    // A text of a hand-edited file that is none of the list's entries has no figures.
    const std::optional<kestrova::Compounding> compounding = in.Compounding.listed();
    const std::optional<PaymentFrequency> frequency = in.Frequency.listed();
    plan.message = Message::WrongOrMissingEntry;
    if (!compounding || !frequency || !(P > 0) || !(R > 0) || !(T > 0))
        return plan;
    if (!in.RateChanges.empty())
        if (const std::optional<RateChangeProblem> problem = CheckRateChanges(in)) {
            plan.refusal = RateRefusal::BrokenRule;
            plan.refusalText = problem->text;
            return plan;
        }
    const int m = EntryOf(*compounding).periodsPerYear;
    const FrequencyEntry* f = &EntryOf(*frequency);
    if (in.ShowDates && !(in.FirstPaymentDate && in.FirstPaymentDate->isValid()))
        return plan;

    const DayCountEntry& basis = EntryOf(in.DayCount);
    const double q = f->fixedRatePeriods    ? f->fixedRatePeriods
                     : f->family == PaymentFamily::Weekly ? basis.weeklyPeriods
                                                          : basis.biweeklyPeriods;

    const RateFactors first = FactorsAt(R, m, q, *f, powers);
    const double growth = Power(powers, first.base, T * m);
    const double V = 1.0 / growth;
    std::vector<RateChange> changes = EffectiveChanges(in);
    const double normalTotal = changes.empty() ? P * first.iM / (1.0 - V) * 12.0 * T
                                               : RenewedMonthlyTotal(P, T, m, q, *f, first, changes);
    const double A = AnnuityPayment(P, first.iM, f->paymentScale, V);
    if (!Finite(growth) || !Finite(first.iM) || !Finite(first.iQ) || !Finite(normalTotal) || !Finite(A) ||
        !Finite(first.i))
        return plan;

    const double nominal = f->family == PaymentFamily::Monthly     ? T * 12.0
                           : f->family == PaymentFamily::TwoWeekly ? T * 26.0 + 50.0
                                                                   : T * 52.0 + 50.0;
    plan.message = Message::None;
    plan.f = f;
    plan.p = f->paymentsPerYear;
    plan.m = m;
    plan.P = P;
    plan.T = T;
    plan.q = q;
    plan.iM = first.iM;
    plan.iQ = first.iQ;
    plan.A = A;
    plan.i = first.i;
    plan.normalTotal = normalTotal;
    plan.N = std::lround(nominal);
    plan.basis = &basis;
    plan.changes = std::move(changes);
    plan.keepPayment = in.OnRateChange == RateChangePayment::Keep;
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

// The payments 1..stop, each given to paid(r, interest, principal, balance, rate) until the debt
// is paid or paid() says no; a rate change at the start of its year, given to changed(year, r,
// rate, payment), then that year's extra payment where the debt allows it, given to extra(year).
// A kept payment lets the whole schedule (stop at the nominal term) run on to the rows it can have.
template <class OnPaid, class OnChange, class OnExtra>
Paid Pay(const Plan& plan, const LoanInputs& in, long stop, OnPaid&& paid, OnChange&& changed, OnExtra&& extra)
{
    Paid out;
    double A = plan.A;
    double i = plan.i;
    double B = plan.P;
    double I = i * plan.P;
    double C = A - I;
    double previousPrincipal = 0;
    std::size_t nextChange = 0;
    Currency rateInForce = in.Rate;
    long limit = stop;
    int inYear = 0; // payments made in the year so far: (r - 1) % p
    const auto refuse = [&out](RateRefusal why, std::string text) {
        out.last = -1;
        out.refusal = why;
        out.refusalText = std::move(text);
        return out;
    };
    for (long r = 1; r <= limit; ++r, inYear = inYear + 1 == plan.p ? 0 : inYear + 1) {
        if (inYear == 0) {
            const int year = static_cast<int>(std::nearbyint(static_cast<float>(r) / static_cast<float>(plan.p) + 1.0f));
            // A change lands before the year's additional payment, which then shortens the term
            // as it always does. A schedule already paid off never reaches it.
            if (nextChange < plan.changes.size() && plan.changes[nextChange].FromYear == year && !(B < 0)) {
                const RateChange& change = plan.changes[nextChange++];
                const RateFactors k = FactorsAt(change.Rate.toDouble() / 100.0, plan.m, plan.q, *plan.f);
                i = k.i;
                I = i * B;
                if (plan.keepPayment) {
                    if (!(I < A))
                        return refuse(RateRefusal::PaymentBelowInterest,
                                      "With the payment kept, from year " + Whole(year) +
                                          " the payment no longer covers the interest: choose a new payment "
                                          "at each change, or a lower rate.");
                    out.termMoved = true;
                    if (stop == plan.N)
                        limit = std::max<long>(limit, MaxRows + 1);
                } else {
                    A = AnnuityPayment(B, k.iM, plan.f->paymentScale, 1.0 / std::pow(k.base, (plan.T - (year - 1)) * plan.m));
                }
                if (!Finite(i) || !Finite(I) || !Finite(A)) {
                    out.last = -1;
                    return out;
                }
                C = A - I;
                rateInForce = change.Rate;
                changed(year, r, change.Rate, A);
            }
            const double X = year <= MaxExtraYear ? in.ExtraPayments[year].toDouble() : 0.0;
            if (X < B - previousPrincipal) {
                C += X;
                if (X != 0)
                    extra(year);
            }
        }
        const double interest = I;
        const double principal = C;
        B -= C;
        I = i * B;
        C = A - I;
        if (interest < 0)
            break;
        if (r > MaxRows && out.termMoved)
            return refuse(RateRefusal::TooLong,
                          "With the payment kept, the loan runs past " + Whole(MaxRows) + " payments.");
        if (r > MaxRows || !Finite(B) || !paid(r, interest, principal, B, rateInForce)) {
            out.last = -1;
            return out;
        }
        previousPrincipal = principal;
        out.last = r;
    }
    return out;
}

} // namespace

AmortSchedule CalculateSchedule(const LoanInputs& in)
{
    const Plan plan = Prepare(in);
    if (plan.refusal != RateRefusal::None)
        return Refused(plan.refusal, plan.refusalText);
    if (plan.message != Message::None)
        return Failed(plan.message);
    const FrequencyEntry* f = plan.f;
    const int p = plan.p;
    const long N = plan.N;
    const double P = plan.P, normalTotal = plan.normalTotal;
    const bool dated = in.ShowDates;
    const bool annual = in.PaymentView == ScheduleView::Annual;

    AmortSchedule s;
    s.Payment = plan.A;
    s.PeriodicRate = plan.iQ;
    s.MonthlyRate = plan.iM;
    s.PaymentsPerYear = p;
    s.PaymentView = in.PaymentView;
    s.ShowDates = dated;
    s.DaysInYear = plan.basis->daysInYear;
    s.RatePeriods.push_back({1, 1, in.Rate, plan.A});
    s.AmortRows.reserve(static_cast<std::size_t>(std::min<long>(N, MaxRows)) + 1);
    s.AmortRows.emplace_back();

    double cumInterest = 0;
    double cumPrincipal = 0;
    int semimonthlyCount = 0;
    long dateOffset = -f->dateStep;
    CalendarDate previousDate;
    const Paid paid = Pay(
        plan, in, N,
        [&](long r, double interest, double principal, double B, Currency rate) {
            cumInterest += interest;
            cumPrincipal += principal;
            AmortRow& row = s.AmortRows.emplace_back();
            row.Rate = rate;
            row.cells[1] = static_cast<double>(r);
            row.cells[2] = interest;
            row.cells[3] = principal;
            row.cells[4] = B;
            row.cells[5] = cumInterest;
            row.cells[6] = cumPrincipal;
            if (!annual) {
                if (dated) {
                    if (p == 24 && ++semimonthlyCount % 2 == 0) {
                        row.cells[7] = previousDate.addDays(14);
                    } else {
                        const long units = f->dateStep + dateOffset;
                        previousDate = f->dateUnit == DateUnit::Month
                            ? in.FirstPaymentDate->addMonths(static_cast<int>(units))
                            : in.FirstPaymentDate->addDays(units);
                        row.cells[7] = previousDate;
                        dateOffset += f->dateStep;
                    }
                    if (!row.date()->isValid())
                        return false;
                } else if ((r - 1) % p == 0) {
                    row.cells[0] = static_cast<double>(static_cast<float>(r) / static_cast<float>(p) + 1.0f);
                }
            }
            return true;
        },
        [&](int year, long r, Currency rate, double payment) {
            s.RatePeriods.push_back({year, static_cast<int>(r), rate, payment});
        },
        [&](int year) {
            ++s.AppliedExtraCount;
            s.AppliedExtraYears.push_back(year);
        });
    if (paid.refusal != RateRefusal::None)
        return Refused(paid.refusal, paid.refusalText);
    if (paid.last < 0)
        return Failed(Message::WrongOrMissingEntry);
    const int lastRow = static_cast<int>(paid.last);
    if (lastRow == 0)
        return Failed(Message::WrongOrMissingEntry);

    // The last payment settles the remaining debt: the loop's overshoot is taken back, and what
    // the last scheduled payment leaves owing is added to it.
    {
        AmortRow& last = s.AmortRows[lastRow];
        // Before the first payment the debt is the principal (row 0 holds no balance).
        const double debtBefore = lastRow == 1 ? P : s.AmortRows[lastRow - 1].number(4);
        const double cumInterestBefore = lastRow == 1 ? 0.0 : s.AmortRows[lastRow - 1].number(5);
        last.cells[3] = debtBefore;
        last.cells[5] = last.number(2) + cumInterestBefore;
        last.cells[6] = last.number(6) + last.number(4);
        last.cells[4] = 0.0;
    }

    s.YearsToFinal = static_cast<float>(lastRow) / static_cast<float>(p);
    s.LastRow = lastRow;

    if (annual) {
        const int Y = static_cast<int>(std::nearbyint(static_cast<double>(s.YearsToFinal) + 0.49));
        if (Y > MaxFoldYears && paid.termMoved)
            return Refused(RateRefusal::TooLong,
                           "With the payment kept, the loan runs past " + Whole(MaxFoldYears) + " years.");
        if (Y > MaxFoldYears)
            return Failed(Message::WrongOrMissingEntry);
        std::vector<AmortRow> years(static_cast<std::size_t>(Y) + 1);
        bool ended = false;
        for (int y = 1; y <= Y && !ended; ++y) {
            double sumInterest = 0, sumPrincipal = 0;
            AmortRow& out = years[y];
            out.cells[1] = static_cast<double>(y);
            for (int r = (y - 1) * p + 1; r <= y * p && r <= lastRow; ++r) {
                const AmortRow& row = s.AmortRows[r];
                out.Rate = row.Rate;
                sumInterest += row.number(2);
                sumPrincipal += row.number(3);
                out.cells[4] = row.number(4);
                out.cells[5] = row.number(5);
                out.cells[6] = row.number(6);
                if (row.number(4) <= 0) {
                    ended = true;
                    break;
                }
            }
            out.cells[2] = sumInterest;
            out.cells[3] = sumPrincipal;
            if (dated) {
                out.cells[7] = in.FirstPaymentDate->addMonths(12 * (y - 1));
                if (!out.date()->isValid())
                    return Failed(Message::WrongOrMissingEntry);
            }
        }
        for (int y = 1; y <= Y; ++y)
            if (!years[y].written(4))
                for (int c = 2; c <= 6; ++c)
                    years[y].cells[c] = 0.0;
        s.AmortRows.assign(years.begin(), years.end());
        s.LastRow = Y;
        s.GraphPoints = Y;
    } else {
        s.GraphPoints = lastRow + 1;
    }

    const AmortRow& end = s.AmortRows[s.LastRow];
    s.TotalPaid = end.number(5) + end.number(6);
    s.InterestSavings = normalTotal - s.TotalPaid;
    if (s.InterestSavings < 10)
        s.InterestSavings = 0;
    if (!Finite(s.TotalPaid))
        return Failed(Message::WrongOrMissingEntry);
    s.GraphTitle = in.Kind == LoanKind::PersonalLoan ? "Personal Loan balance at start of each Year"
                                     : "Mortgage balance at start of each Year";
    if (s.GraphPoints <= 0)
        return Failed(Message::WrongOrMissingEntry);
    return s;
}

double RatePowers::pow(double base, double exponent)
{
    // Conventions of one compounding follow each other: the powers of one base are kept.
    if (base != base_) {
        known_.clear();
        base_ = base;
    }
    for (const Power& p : known_)
        if (p.exponent == exponent)
            return p.value;
    const double value = std::pow(base, exponent);
    known_.push_back({exponent, value});
    return value;
}

SchedulePayments FirstPayments(const LoanInputs& in, int rows, RatePowers* powers)
{
    SchedulePayments out;
    const Plan plan = Prepare(in, powers);
    out.message = plan.message;
    if (plan.message != Message::None)
        return out;
    out.Payment = plan.A;
    rows = std::clamp(rows, 0, MaxFirstPayments);
    // A schedule that may run past the rows it can have is worked out whole, to see it fail.
    if (plan.N > MaxRows) {
        const AmortSchedule whole = CalculateSchedule(in);
        out.message = whole.ok() ? Message::None
                                : (whole.message != Message::None ? whole.message : Message::WrongOrMissingEntry);
        out.Rows = std::min(rows, whole.LastRow);
        for (int r = 1; r <= out.Rows; ++r) {
            out.Interest[r] = whole.AmortRows[r].number(2);
            out.Principal[r] = whole.AmortRows[r].number(3);
        }
        return out;
    }
    // One payment beyond the rows tells whether they end the schedule: its last one settles the debt.
    std::array<double, MaxFirstPayments + 2> balance;
    const long stop = std::min<long>(plan.N, rows + 1);
    const long last = Pay(
        plan, in, stop,
        [&](long r, double interest, double principal, double B, Currency) {
            out.Interest[r] = interest;
            out.Principal[r] = principal;
            balance[r] = B;
            return true;
        },
        [](int, long, Currency, double) {}, [](int) {}).last;
    if (last <= 0) {
        out.message = Message::WrongOrMissingEntry;
        return out;
    }
    if (last < stop || stop == plan.N)
        out.Principal[last] = last == 1 ? plan.P : balance[last - 1];
    out.Rows = static_cast<int>(std::min<long>(last, rows));
    return out;
}

} // namespace kestrova
