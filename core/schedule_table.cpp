// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/schedule_table.h"

#include <cmath>

#include "core/amortisation_printout.h"
#include "core/number_format.h"

namespace kestrova {

namespace {

constexpr const char* Amount = "####,,###.00";

enum ScheduleColumn { Row, Year, Number, Interest, Principal, Balance, CumulativeInterest, CumulativePrincipal, Date };

ResultColumn AmountColumn(std::string name, std::string heading)
{
    return {.name = std::move(name), .heading = std::move(heading), .kind = ColumnKind::Money, .pattern = Amount,
            .totalPattern = Amount};
}

ResultValue CellValue(const AmortCell& cell)
{
    if (const double* number = std::get_if<double>(&cell))
        return *number;
    if (const CalendarDate* date = std::get_if<CalendarDate>(&cell))
        return *date;
    return {};
}

// The inputs sheet: row i is input i - 1, label in A, value in B, formula in C.
std::vector<SheetInput> InputsSheet(const LoanInputs& in, const AmortSchedule& s)
{
    const double years = in.Kind == LoanKind::PersonalLoan ? std::round(in.Term.toDouble() * 12.0) / 12.0 : in.Term.toDouble();
    const std::string frequency = TrimmedText(in.Frequency);
    std::vector<SheetInput> sheet;
    const auto add = [&sheet](std::string label, ColumnKind kind, ResultValue value, std::string formula = {},
                              ColumnKind formulaKind = ColumnKind::Money, int decimals = 2) {
        sheet.push_back({std::move(label), kind, std::move(value), std::move(formula), formulaKind, decimals});
    };
    add("Principal", ColumnKind::Money, in.Principal.toDouble());
    add("Annual interest rate", ColumnKind::Percent, in.Rate.toDouble(), {}, ColumnKind::Money, 3);
    add("Compounding periods per year", ColumnKind::Whole, double(in.Compounding.listed() ? EntryOf(*in.Compounding.listed()).periodsPerYear : 0));
    add("Term in years", ColumnKind::Decimal, years);
    add("Payment frequency", ColumnKind::Text, frequency);
    add("Monthly payments in the term", ColumnKind::Whole, std::round(years * 12.0), "=ROUND(B4*12,0)", ColumnKind::Whole);
    add("Monthly interest rate", ColumnKind::Decimal, s.MonthlyRate, "=(1+B2/B3)^(B3/12)-1", ColumnKind::Decimal);
    add("Payment as a share of the monthly payment", ColumnKind::Decimal, in.Frequency.listed() ? EntryOf(*in.Frequency.listed()).paymentScale : 0.0);
    add("Payment", ColumnKind::Money, s.Payment, "=PMT(C7,C6,-B1)*B8", ColumnKind::Money);
    return sheet;
}

ResultTable ExtraPaymentsApplied(const LoanInputs& in, const AmortSchedule& s)
{
    ResultTable appendix;
    appendix.title = "Additional Payments Applied";
    appendix.columns = {
        {.name = "year", .heading = "Year", .kind = ColumnKind::Whole, .pattern = "###", .width = 3, .prefix = "Year  "},
        {.name = "amount", .heading = "Additional Payment", .kind = ColumnKind::Money, .pattern = "###,,###.00"},
    };
    appendix.gridColumns = {{0}, {}, {1}};
    appendix.titleCells = {"Additional ", "Payments  ", "Applied  "};
    for (int year : s.AppliedExtraYears)
        if (year >= 0 && year <= MaxExtraYear)
            appendix.addRow({double(year), in.ExtraPayments[static_cast<std::size_t>(year)].toDouble()});
    return appendix;
}

// The payment of each rate period, when the rate changes.
ResultTable RatePeriodsTable(const LoanInputs& in, const AmortSchedule& s)
{
    ResultTable appendix;
    appendix.title = "Rate Periods";
    appendix.columns = {
        {.name = "from_year", .heading = "From Year", .kind = ColumnKind::Whole, .pattern = "###", .width = 3,
         .prefix = "Year  "},
        {.name = "rate", .heading = "Annual Rate", .kind = ColumnKind::Percent, .pattern = "###.000", .suffix = "%"},
        {.name = "payment", .heading = "Payment", .kind = ColumnKind::Money, .pattern = Amount},
    };
    appendix.gridColumns = {{0}, {1}, {2}};
    appendix.titleCells = {"Rate from ", "Annual Rate  ", "Payment  "};
    for (const RatePeriodPayment& period : RatePeriodPayments(in, s)) {
        const int at = appendix.addEmptyRow();
        appendix.set(at, 0, double(period.FromYear));
        appendix.set(at, 1, period.Rate.toDouble());
        // A change the schedule does not reach has no payment.
        if (period.Reached)
            appendix.set(at, 2, period.Payment);
    }
    return appendix;
}

} // namespace

ResultTable ScheduleTable(const LoanInputs& in, const AmortSchedule& s)
{
    const bool annual = s.PaymentView == ScheduleView::Annual;
    const bool dated = s.ShowDates;
    ResultTable table;
    table.title = in.Kind == LoanKind::PersonalLoan ? "Personal Loan Tables" : "Mortgage Tables";
    table.columns = {
        {.name = "row", .heading = "Row", .kind = ColumnKind::Whole},
        {.name = "year", .heading = "Year", .kind = ColumnKind::Whole, .pattern = "###", .width = 8},
        {.name = "number", .heading = annual ? " Payment  Year" : "Payment No.",
         .gridHeading = annual ? "" : "  Payment   No.  Year", .kind = ColumnKind::Whole, .pattern = "####",
         .width = 4, .centred = true},
        AmountColumn("interest", "Interest Payment"),
        AmountColumn("principal", "Principal Payment"),
        AmountColumn("balance", "Remaining Balance"),
        AmountColumn("cumulative_interest", "Cumulative Interest"),
        AmountColumn("cumulative_principal", "Cumulative Principal"),
        {.name = "date", .heading = " Payment  Date", .gridHeading = annual ? " Payment  Year" : "",
         .kind = ColumnKind::Date, .centred = true},
    };
    // The rate of each row, where the rate changes; no grid shows it yet.
    const bool rates = s.RatePeriods.size() > 1;
    if (rates)
        table.columns.push_back({.name = "rate", .heading = "Annual Rate", .kind = ColumnKind::Percent,
                                 .pattern = "###.000", .suffix = "%"});
    const std::vector<int> first = dated ? std::vector<int>{Date} : annual ? std::vector<int>{Number}
                                                                            : std::vector<int>{Number, Year};
    table.gridColumns = {first, {Interest}, {Principal}, {Balance}, {CumulativeInterest}, {CumulativePrincipal}};
    table.inputs = InputsSheet(in, s);
    if (!s.ok() || s.LastRow >= static_cast<int>(s.AmortRows.size()))
        return table;

    table.reserveRows(s.LastRow);
    for (int r = 1; r <= s.LastRow; ++r) {
        const AmortRow& row = s.AmortRows[static_cast<std::size_t>(r)];
        const int at = table.addEmptyRow();
        table.set(at, Row, double(r));
        for (int c = 0; c <= 7; ++c)
            if (row.written(c))
                table.set(at, Year + c, CellValue(row.cells[static_cast<std::size_t>(c)]));
        if (rates)
            table.set(at, Date + 1, row.Rate.toDouble());
    }
    const AmortRow& last = s.AmortRows[static_cast<std::size_t>(s.LastRow)];
    ResultTotals totals;
    totals.cells.resize(table.columns.size());
    totals.cells[Interest] = {.rule = TotalRule::Sum, .value = last.number(5), .shown = false};
    totals.cells[Principal] = {.rule = TotalRule::Sum, .value = last.number(6), .shown = false};
    totals.cells[Balance] = OwnTotal(last.number(4));
    totals.cells[CumulativeInterest] = OwnTotal(last.number(5));
    totals.cells[CumulativePrincipal] = OwnTotal(last.number(6));
    totals.inReportCsv = false;
    table.totals = std::move(totals);
    if (in.ExtraPaymentCount > 0)
        table.appendices.push_back(ExtraPaymentsApplied(in, s));
    if (!in.RateChanges.empty())
        table.appendices.push_back(RatePeriodsTable(in, s));
    return table;
}

} // namespace kestrova
