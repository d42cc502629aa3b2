// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/amortisation.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {

constexpr int MaxRows = 2100;
constexpr int MaxFoldYears = 45;

enum class DateUnit { Month, Day };

struct Frequency {
    std::string_view text;
    int kind;     // 0 monthly, 2 two-weekly family (incl. semimonthly), 4 weekly family
    int p;        // payments per year
    int qFixed;   // periods per year for the rate, 0 when the day basis decides
    bool weekly;  // q from the weekly (else two-weekly) period count when qFixed is 0
    double rateScale; // payment rate = monthly rate x rateScale
    DateUnit unit;
    int step;
};

const Frequency Frequencies[] = {
    {FrequencyTexts[0], 0, 12, 12, false, 1.0, DateUnit::Month, 1},
    {FrequencyTexts[1], 2, 24, 24, false, 0.5, DateUnit::Month, 1},
    {FrequencyTexts[2], 2, 26, 0, false, 12.0 / 26.0, DateUnit::Day, 14},
    {FrequencyTexts[3], 4, 52, 0, true, 12.0 / 52.0, DateUnit::Day, 7},
    {FrequencyTexts[4], 2, 26, 0, false, 0.5, DateUnit::Day, 14},
    {FrequencyTexts[5], 4, 52, 0, true, 0.25, DateUnit::Day, 7},
};

const Frequency* FindFrequency(std::string_view text)
{
    for (const Frequency& f : Frequencies)
        if (f.text == text)
            return &f;
    return nullptr;
}

AmortSchedule Failed(int message)
{
    AmortSchedule s;
    s.message = message;
    return s;
}

bool Finite(double v) { return std::isfinite(v); }

} // namespace

DayBasis DayBasisFor(int daysIndex)
{
    switch (daysIndex) {
    case 1: return {365.0f, 26.07142857, 52.14285714};
    case 2: return {364.0f, 26.0, 52.0};
    case 3: return {363.0f, 25.92857143, 51.85714286};
    default: return {365.25f, 26.08928571, 52.17857143};
    }
}

int CompoundingPeriods(std::string_view text)
{
    constexpr int periods[] = {12, 6, 3, 2, 1};
    for (std::size_t i = 0; i < CompoundingTexts.size(); ++i)
        if (CompoundingTexts[i] == text)
            return periods[i];
    return 0;
}

int PaymentsPerYear(std::string_view text)
{
    const Frequency* f = FindFrequency(text);
    return f ? f->p : 0;
}

double PaymentScale(std::string_view text)
{
    const Frequency* f = FindFrequency(text);
    return f ? f->rateScale : 0.0;
}

LoanInputs DefaultLoanInputs()
{
    LoanInputs in;
    in.TableMode = 2;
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
    int message = 0; // 0, else the catalogue message of a calculation that cannot start
    const Frequency* f = nullptr;
    int p = 0;
    double P = 0, iM = 0, iQ = 0, A = 0, i = 0, normalTotal = 0;
    long N = 0; // the payments the schedule may run to
    DayBasis basis;
};

Plan Prepare(const LoanInputs& in, RatePowers* powers = nullptr)
{
    const auto power = [powers](double base, double exponent) {
        return powers ? powers->pow(base, exponent) : std::pow(base, exponent);
    };
    Plan plan;
    const double P = in.Principal.toDouble();
    const double R = in.Rate.toDouble() / 100.0;
    // A loan's term is a whole number of months, held in years to four decimals (4.1667).
    const double T = in.TableMode == 2 ? std::round(in.Term.toDouble() * 12.0) / 12.0 : in.Term.toDouble();

    if (in.TableMode == 1 && T >= 41.0) {
        plan.message = 5;
        return plan;
    }
    const int m = CompoundingPeriods(in.Compounding);
    const Frequency* f = FindFrequency(in.Frequency);
    plan.message = 3;
    if (m == 0 || f == nullptr || !(P > 0) || !(R > 0) || !(T > 0))
        return plan;
    if (in.ShowDates == 1 && !(in.FirstPaymentDate && in.FirstPaymentDate->isValid()))
        return plan;

    const DayBasis basis = DayBasisFor(in.DaysIndex);
    const double q = f->qFixed ? f->qFixed : (f->weekly ? basis.WeeklyPeriods : basis.BiweeklyPeriods);

    // The exponent m/12 is a single-precision quotient; it moves the savings by a cent.
    const float mOver12 = static_cast<float>(m) / 12.0f;
    const double base = 1.0 + R / m;
    const double iM = power(base, static_cast<double>(mOver12)) - 1.0;
    const double iQ = power(base, m / q) - 1.0;
    const double growth = power(base, T * m);
    const double V = 1.0 / growth;
    const double normalTotal = P * iM / (1.0 - V) * 12.0 * T;
    const double iP = iM * f->rateScale;
    const double A = P * iP / (1.0 - V);
    const double i = f->kind == 0 ? iM : iQ;
    if (!Finite(growth) || !Finite(iM) || !Finite(iQ) || !Finite(normalTotal) || !Finite(A) || !Finite(i))
        return plan;

    const double nominal = f->kind == 0 ? T * 12.0 : (f->kind == 2 ? T * 26.0 + 50.0 : T * 52.0 + 50.0);
    plan = {0, f, f->p, P, iM, iQ, A, i, normalTotal, std::lround(nominal), basis};
    return plan;
}

// The payments 1..stop, each given to paid(r, interest, principal, balance) until the debt is
// paid or paid() says no; extra payments at the start of each year where the debt allows them,
// each year applied given to extra(year). Returns the last payment made (0 for none), or -1
// when the balance overflowed or the schedule ran past the rows it can have.
template <class Paid, class Extra>
long Pay(const Plan& plan, const LoanInputs& in, long stop, Paid&& paid, Extra&& extra)
{
    double B = plan.P;
    double I = plan.i * plan.P;
    double C = plan.A - I;
    double previousPrincipal = 0;
    long last = 0;
    int inYear = 0; // payments made in the year so far: (r - 1) % p
    for (long r = 1; r <= stop; ++r, inYear = inYear + 1 == plan.p ? 0 : inYear + 1) {
        if (inYear == 0) {
            const int year = static_cast<int>(std::nearbyint(static_cast<float>(r) / static_cast<float>(plan.p) + 1.0f));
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
        I = plan.i * B;
        C = plan.A - I;
        if (interest < 0)
            break;
        if (r > MaxRows || !Finite(B))
            return -1;
        if (!paid(r, interest, principal, B))
            return -1;
        previousPrincipal = principal;
        last = r;
    }
    return last;
}

} // namespace

AmortSchedule CalculateSchedule(const LoanInputs& in)
{
    const Plan plan = Prepare(in);
    if (plan.message != 0)
        return Failed(plan.message);
    const Frequency* f = plan.f;
    const int p = plan.p;
    const long N = plan.N;
    const double P = plan.P, normalTotal = plan.normalTotal;
    const bool dated = in.ShowDates == 1;
    const bool annual = in.PaymentView == 1;

    AmortSchedule s;
    s.Payment = plan.A;
    s.PeriodicRate = plan.iQ;
    s.MonthlyRate = plan.iM;
    s.PaymentsPerYear = p;
    s.PaymentView = annual ? 1 : 2;
    s.ShowDates = dated ? 1 : 0;
    s.DaysInYear = plan.basis.DaysInYear;
    s.AmortRows.reserve(static_cast<std::size_t>(std::min<long>(N, MaxRows)) + 1);
    s.AmortRows.emplace_back();

    double cumInterest = 0;
    double cumPrincipal = 0;
    int semimonthlyCount = 0;
    long dateOffset = -f->step;
    CalendarDate previousDate;
    const long paidTo = Pay(
        plan, in, N,
        [&](long r, double interest, double principal, double B) {
            cumInterest += interest;
            cumPrincipal += principal;
            AmortRow& row = s.AmortRows.emplace_back();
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
                        const long units = f->step + dateOffset;
                        previousDate = f->unit == DateUnit::Month
                            ? in.FirstPaymentDate->addMonths(static_cast<int>(units))
                            : in.FirstPaymentDate->addDays(units);
                        row.cells[7] = previousDate;
                        dateOffset += f->step;
                    }
                    if (!row.date()->isValid())
                        return false;
                } else if ((r - 1) % p == 0) {
                    row.cells[0] = static_cast<double>(static_cast<float>(r) / static_cast<float>(p) + 1.0f);
                }
            }
            return true;
        },
        [&](int year) {
            ++s.AppliedExtraCount;
            s.AppliedExtraYears.push_back(year);
        });
    if (paidTo < 0)
        return Failed(3);
    const int lastRow = static_cast<int>(paidTo);
    if (lastRow == 0)
        return Failed(3);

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
        if (Y > MaxFoldYears)
            return Failed(3);
        std::vector<AmortRow> years(static_cast<std::size_t>(Y) + 1);
        bool ended = false;
        for (int y = 1; y <= Y && !ended; ++y) {
            double sumInterest = 0, sumPrincipal = 0;
            AmortRow& out = years[y];
            out.cells[1] = static_cast<double>(y);
            for (int r = (y - 1) * p + 1; r <= y * p && r <= lastRow; ++r) {
                const AmortRow& row = s.AmortRows[r];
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
                    return Failed(3);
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
        return Failed(3);
    s.GraphTitle = in.TableMode == 2 ? "Personal Loan balance at start of each Year"
                                     : "Mortgage balance at start of each Year";
    if (s.GraphPoints <= 0)
        return Failed(3);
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
    if (plan.message != 0)
        return out;
    out.Payment = plan.A;
    rows = std::clamp(rows, 0, MaxFirstPayments);
    // A schedule that may run past the rows it can have is worked out whole, to see it fail.
    if (plan.N > MaxRows) {
        const AmortSchedule whole = CalculateSchedule(in);
        out.message = whole.ok() ? 0 : (whole.message != 0 ? whole.message : 3);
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
        [&](long r, double interest, double principal, double B) {
            out.Interest[r] = interest;
            out.Principal[r] = principal;
            balance[r] = B;
            return true;
        },
        [](int) {});
    if (last <= 0) {
        out.message = 3;
        return out;
    }
    if (last < stop || stop == plan.N)
        out.Principal[last] = last == 1 ? plan.P : balance[last - 1];
    out.Rows = static_cast<int>(std::min<long>(last, rows));
    return out;
}

} // namespace kestrova
