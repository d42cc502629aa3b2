// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: CalculateSchedule never throws; a failed calculation returns a schedule whose
// `message` is WrongOrMissingEntry or FortyYearsLimit and which holds no rows; rate changes it
// cannot follow are a typed `RateRefusal` with its own text (no catalogue message says it),
// WrongOrMissingEntry too.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/calendar.h"
#include "core/list_choice.h"
#include "core/money.h"

namespace kestrova {

enum class Compounding { Monthly, Bimonthly, Quarterly, Semiannual, Annual };

struct CompoundingEntry {
    Compounding value;
    std::string_view text;       // as the compounding box shows it and the data files hold it
    std::string_view reportName; // the report tool's compounding=, in any case
    int periodsPerYear;
};
// In list order.
inline constexpr std::array<CompoundingEntry, 5> CompoundingTable = {{
    {Compounding::Monthly, "      Monthly", "Monthly", 12},
    {Compounding::Bimonthly, "    Bimonthly", "Bimonthly", 6},
    {Compounding::Quarterly, "    Quarterly", "Quarterly", 3},
    {Compounding::Semiannual, "   Semiannual", "Semiannual", 2},
    {Compounding::Annual, "       Annual", "Annual", 1},
}};

enum class PaymentFrequency { Monthly, Semimonthly, TwoWeeks, OneWeek, BiweeklyAccelerated, WeeklyAccelerated };

// How far apart payments fall, for the rate and the number of payments of a term.
enum class PaymentFamily { Monthly, TwoWeekly, Weekly }; // semimonthly is of the two-weekly family
enum class DateUnit { Month, Day };

struct FrequencyEntry {
    PaymentFrequency value;
    std::string_view text;       // as the frequency box shows it and the data files hold it
    std::string_view reportName; // the report tool's frequency=, in any case
    PaymentFamily family;
    int paymentsPerYear;
    int fixedRatePeriods;        // periods per year for the rate, 0 when the day count decides
    double paymentScale;         // the regular payment as a share of the monthly payment
    DateUnit dateUnit;           // payment dates step by dateStep of these
    int dateStep;
};
// In list order.
inline constexpr std::array<FrequencyEntry, 6> FrequencyTable = {{
    {PaymentFrequency::Monthly, "      Monthly", "Monthly", PaymentFamily::Monthly, 12, 12, 1.0, DateUnit::Month, 1},
    {PaymentFrequency::Semimonthly, "  Semimonthly", "Semimonthly", PaymentFamily::TwoWeekly, 24, 24, 0.5,
     DateUnit::Month, 1},
    {PaymentFrequency::TwoWeeks, "      2 Weeks", "2 Weeks", PaymentFamily::TwoWeekly, 26, 0, 12.0 / 26.0,
     DateUnit::Day, 14},
    {PaymentFrequency::OneWeek, "      1 Week", "1 Week", PaymentFamily::Weekly, 52, 0, 12.0 / 52.0, DateUnit::Day, 7},
    {PaymentFrequency::BiweeklyAccelerated, " Biweekly(Acc)", "Biweekly(Acc)", PaymentFamily::TwoWeekly, 26, 0, 0.5,
     DateUnit::Day, 14},
    {PaymentFrequency::WeeklyAccelerated, "   Weekly(Acc)", "Weekly(Acc)", PaymentFamily::Weekly, 52, 0, 0.25,
     DateUnit::Day, 7},
}};

// The days in the year that the rate of two-weekly and weekly payments is worked out with.
enum class DayCount { Days365_25, Days365, Days364, Days363 };

struct DayCountEntry {
    DayCount value;
    std::string_view text;       // as the day count window and the printouts show it
    std::string_view reportName; // the report tool's days=
    int fileNumber;              // in the data files
    float daysInYear;
    // The period counts are stored constants, not computed.
    double biweeklyPeriods;
    double weeklyPeriods;
};
inline constexpr std::array<DayCountEntry, 4> DayCountTable = {{
    {DayCount::Days365_25, "365.25", "365.25", 0, 365.25f, 26.08928571, 52.17857143},
    {DayCount::Days365, "365", "365", 1, 365.0f, 26.07142857, 52.14285714},
    {DayCount::Days364, "364", "364", 2, 364.0f, 26.0, 52.0},
    {DayCount::Days363, "363", "363", 3, 363.0f, 25.92857143, 51.85714286},
}};

// One row a year, or one a payment.
enum class ScheduleView { Annual, AllPayments };

struct ScheduleViewEntry {
    ScheduleView value;
    int fileNumber;              // in the data files
    std::string_view reportName; // the report tool's view=, in any case
};
inline constexpr std::array<ScheduleViewEntry, 2> ScheduleViewTable = {{
    {ScheduleView::Annual, 1, "annual"},
    {ScheduleView::AllPayments, 2, "all"},
}};

enum class LoanKind { Mortgage, PersonalLoan };

struct LoanKindEntry {
    LoanKind value;
    int fileNumber; // in the data files
};
inline constexpr std::array<LoanKindEntry, 2> LoanKindTable = {{{LoanKind::Mortgage, 1}, {LoanKind::PersonalLoan, 2}}};

static_assert(InEnumOrder(CompoundingTable) && InEnumOrder(FrequencyTable) && InEnumOrder(DayCountTable) &&
              InEnumOrder(ScheduleViewTable) && InEnumOrder(LoanKindTable));

inline const CompoundingEntry& EntryOf(Compounding value) { return CompoundingTable[static_cast<std::size_t>(value)]; }
inline const FrequencyEntry& EntryOf(PaymentFrequency value) { return FrequencyTable[static_cast<std::size_t>(value)]; }
inline const DayCountEntry& EntryOf(DayCount value) { return DayCountTable[static_cast<std::size_t>(value)]; }
inline const ScheduleViewEntry& EntryOf(ScheduleView value) { return ScheduleViewTable[static_cast<std::size_t>(value)]; }
inline const LoanKindEntry& EntryOf(LoanKind value) { return LoanKindTable[static_cast<std::size_t>(value)]; }

// The shown text of a choice without its leading blanks; an unlisted text as it stands, trimmed.
std::string TrimmedText(const FileChoice<Compounding>& choice);
std::string TrimmedText(const FileChoice<PaymentFrequency>& choice);

// The entry whose file number is `number`, or nullopt.
template <typename Table>
constexpr auto ValueOfFileNumber(const Table& table, int number) -> std::optional<std::decay_t<decltype(table[0].value)>>
{
    for (const auto& entry : table)
        if (entry.fileNumber == number)
            return entry.value;
    return std::nullopt;
}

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
    LoanKind Kind = LoanKind::Mortgage;
    Currency Principal = Currency::fromWhole(100000);
    Currency Rate = Currency::fromUnits(101250);   // percent: 10.125
    Currency Term = Currency::fromWhole(25); // years; loans: months / 12
    FileChoice<kestrova::Compounding> Compounding = kestrova::Compounding::Monthly;
    FileChoice<PaymentFrequency> Frequency = PaymentFrequency::Monthly;
    kestrova::DayCount DayCount = kestrova::DayCount::Days365;
    ScheduleView PaymentView = ScheduleView::Annual;
    bool ShowDates = false;              // rows carry payment dates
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

// One stretch of the schedule at one rate. Payments are counted PaymentsPerYear a year as the rows
// are, so a period of year y starts at payment (y - 1) x PaymentsPerYear + 1 for every frequency.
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
    Message message = Message::None;  // or WrongOrMissingEntry, FortyYearsLimit
    RateRefusal refusal = RateRefusal::None;
    std::string refusalText;          // what to show for a refusal
    std::vector<AmortRow> AmortRows;  // rows 0..LastRow; row 0 is never written

    double Payment = 0;               // the regular payment amount
    double PeriodicRate = 0;          // per period of the frequency: the "interest rate factor"
    double MonthlyRate = 0;           // per month
    int PaymentsPerYear = 0;
    int LastRow = 0;
    float YearsToFinal = 0;           // payments made / PaymentsPerYear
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

    ScheduleView PaymentView = ScheduleView::Annual; // the view the rows were built for
    bool ShowDates = false;
    float DaysInYear = 365.0f;        // the basis used

    bool operator==(const AmortSchedule&) const = default;
    bool ok() const { return message == Message::None && GraphPoints > 0; }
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
    Message message = Message::None; // or the message with which the schedule fails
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
