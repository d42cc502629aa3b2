// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: CalculateSchedule never throws; a failed calculation returns a schedule whose
// `message` is the catalogue number (3 or 5) and which holds no rows; rate changes it cannot
// follow are a typed `RateRefusal` with its own text (no catalogue message says it), message 3 too.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/calendar.h"
#include "core/money.h"

namespace kestrova {

// Compounding texts, in list order, exactly as the compounding box shows them.
inline constexpr std::array<std::string_view, 5> CompoundingTexts = {
    "      Monthly", "    Bimonthly", "    Quarterly", "   Semiannual", "       Annual"};
// Payment frequency texts, in list order, exactly as the frequency box shows them.
inline constexpr std::array<std::string_view, 6> FrequencyTexts = {
    "      Monthly", "  Semimonthly", "      2 Weeks", "      1 Week", " Biweekly(Acc)", "   Weekly(Acc)"};
// Days in the year of each day-count basis, in `DaysIndex` order.
inline constexpr std::array<std::string_view, 4> DayBasisTexts = {"365.25", "365", "364", "363"};

// One day-count basis: the period counts are stored constants, not computed.
struct DayBasis {
    float DaysInYear = 365.0f;
    double BiweeklyPeriods = 26.07142857;
    double WeeklyPeriods = 52.14285714;
};
// The basis of `daysIndex` 0..3; 4 (older files) and anything else outside 0..3 read as 0.
DayBasis DayBasisFor(int daysIndex);

// Compounding periods per year for a compounding text (exact match), or 0 when unknown.
int CompoundingPeriods(std::string_view text);
// Payments per year for a frequency text (exact match), or 0 when unknown.
int PaymentsPerYear(std::string_view text);
// The regular payment of a frequency as a share of the monthly payment (0.5 for semimonthly), or
// 0 when unknown.
double PaymentScale(std::string_view text);

inline constexpr int MaxExtraYear = 45;

// From the first payment of `FromYear` the loan runs at `Rate` (annual percent). Year 1 is
// refused: its rate is the loan's own `Rate`, and one figure has one place.
struct RateChange {
    int FromYear = 2;
    Currency Rate;

    bool operator==(const RateChange&) const = default;
};

// What a rate change does to the regular payment. Either way the change comes before its year's
// additional payment, which then shortens the term as it always does.
enum class RateChangePayment {
    // A new payment for the balance left over the years left of the term, found by the same rule
    // as the first payment (the monthly annuity, scaled for the frequency), as a renewal does.
    Recompute,
    // The payment stays and the term moves; refused when it is no more than the interest of the
    // change's first payment.
    Keep,
};

// The inputs of one schedule; the defaults are the mortgage screen's defaults.
struct LoanInputs {
    int TableMode = 1;                   // 1 mortgage, 2 personal loan
    Currency Principal = Currency::fromWhole(100000);
    Currency Rate = Currency::fromUnits(101250);   // percent: 10.125
    Currency Term = Currency::fromWhole(25); // years; loans: months / 12
    std::string Compounding = "      Monthly";
    std::string Frequency = "      Monthly";
    int DaysIndex = 1;                   // 365 days
    int PaymentView = 1;                 // 1 one row per year, 2 one row per payment
    int ShowDates = 0;                   // 1: rows carry payment dates
    std::optional<CalendarDate> FirstPaymentDate;
    // ExtraPayments[y]: additional payment at the start of year y (index 0 unused).
    std::array<Currency, MaxExtraYear + 1> ExtraPayments{};
    int ExtraPaymentCount = 0;           // years with a non-zero amount, as the editor counted them
    // In any order; CheckRateChanges states the rules. A change to the rate already in force at
    // its year is no change at all.
    std::vector<RateChange> RateChanges;
    RateChangePayment OnRateChange = RateChangePayment::Recompute;

    bool operator==(const LoanInputs&) const = default;
};

// The rule a list of rate changes breaks.
enum class RateChangeRule {
    YearOutsideTerm, // from year 2 to the last year that has a payment within the term
    RateNotAboveZero,
    DuplicateYear,   // at most one change a year
};

struct RateChangeProblem {
    RateChangeRule rule = RateChangeRule::YearOutsideTerm;
    std::size_t index = 0; // the first entry of `RateChanges` that breaks a rule
    std::string text;      // what to show, naming the year and the rule
};

// The last year in which a rate change can start: the year of the term's last payment.
int LastRateChangeYear(const LoanInputs& inputs);
// The first broken rule, in list order, or nullopt when the changes can be used. Never throws.
std::optional<RateChangeProblem> CheckRateChanges(const LoanInputs& inputs);

// The personal loan screen's defaults: 20,000 at 10.125 % over 48 months.
LoanInputs DefaultLoanInputs();

// A cell of the schedule: not written, a number, or a date.
using AmortCell = std::variant<std::monostate, double, CalendarDate>;

struct AmortRow {
    // 0 year number (numbered per-payment view), 1 payment or year number, 2 interest,
    // 3 principal, 4 balance, 5 cumulative interest, 6 cumulative principal, 7 date.
    std::array<AmortCell, 8> cells;
    // The annual rate in percent this row's interest ran at; a rate changes only at a year's
    // start, so an annual row has one. 0 in row 0.
    Currency Rate;

    bool operator==(const AmortRow&) const = default;
    bool written(int column) const { return !std::holds_alternative<std::monostate>(cells[column]); }
    // The number in `column`, 0 when the cell holds none.
    double number(int column) const;
    // The date in column 7, or nullptr.
    const CalendarDate* date() const { return std::get_if<CalendarDate>(&cells[7]); }
};

// One stretch of the schedule at one rate. Payments are counted p a year as the rows are, so a
// period of year y starts at payment (y - 1) x p + 1 for every frequency.
struct RatePeriod {
    int FromYear = 1;
    int FromPayment = 1;   // the per-payment row of its first payment, in either view
    Currency Rate;         // annual percent
    double Payment = 0;    // the regular payment, unrounded like the first one

    bool operator==(const RatePeriod&) const = default;
};

// Why rate changes were refused.
enum class RateRefusal {
    None,
    BrokenRule,           // CheckRateChanges found a problem
    PaymentBelowInterest, // a kept payment no more than the first interest at the new rate
    TooLong,              // a kept payment runs the loan past the limits every schedule has:
                          // 2,100 payments, and 45 years in the annual view
};

struct AmortSchedule {
    int message = 0;                  // 0 success, else the catalogue message (3 or 5)
    RateRefusal refusal = RateRefusal::None;
    std::string refusalText;          // what to show for a refusal
    std::vector<AmortRow> AmortRows;  // rows 0..LastRow; row 0 is never written

    double Payment = 0;               // the regular payment amount
    double PeriodicRate = 0;          // iQ, the "interest rate factor"
    double MonthlyRate = 0;           // iM
    int PaymentsPerYear = 0;          // p
    int LastRow = 0;
    float YearsToFinal = 0;           // payments made / p
    double TotalPaid = 0;
    // Against plain monthly payments over the whole term, renewed at each rate change.
    double InterestSavings = 0;
    int AppliedExtraCount = 0;
    // The initial rate, then each change the schedule reached, in order. Payment, PeriodicRate and
    // MonthlyRate above are the first period's.
    std::vector<RatePeriod> RatePeriods;
    std::vector<int> AppliedExtraYears; // the years whose additional payment was applied, in order
    std::string GraphTitle;
    int GraphPoints = 0;              // 0 means no results

    int PaymentView = 1;              // the view the rows were built for
    int ShowDates = 0;
    float DaysInYear = 365.0f;        // the basis used

    bool operator==(const AmortSchedule&) const = default;
    bool ok() const { return message == 0 && GraphPoints > 0; }
    // Column 4 of rows 0..LastRow (row 0, never written, reads 0), for BuildYearSeries.
    std::vector<double> balances() const;
    // Rows shown and printed: LastRow (equal to the year count in the annual view).
    int rowCount() const { return LastRow; }
};

AmortSchedule CalculateSchedule(const LoanInputs& inputs);

inline constexpr int MaxFirstPayments = 12;

// The regular payment and the first payments of a schedule, as CalculateSchedule's per-payment
// rows give them, without working out the rest.
struct SchedulePayments {
    int message = 0; // 0, else the catalogue message with which the schedule fails
    double Payment = 0;
    int Rows = 0;    // the payments below: those asked for, fewer when the debt is paid sooner
    std::array<double, MaxFirstPayments + 2> Interest{};  // [1..Rows]
    std::array<double, MaxFirstPayments + 2> Principal{}; // [1..Rows]
};
// The powers a schedule's rates are worked out with, kept for the schedules of one loan under
// other conventions, which share most of them.
class RatePowers {
public:
    double pow(double base, double exponent);

private:
    struct Power {
        double exponent, value;
    };
    double base_ = 0;
    std::vector<Power> known_;
};

// The first `rows` (at most MaxFirstPayments) payments of the schedule of `inputs`; `powers`,
// when given, keeps the powers for the next call.
SchedulePayments FirstPayments(const LoanInputs& inputs, int rows, RatePowers* powers = nullptr);

} // namespace kestrova
