// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/schedule_table.h"

#include <cmath>

#include "core/amortisation_printout.h"
#include "core/number_format.h"

namespace kestrova {

namespace {

constexpr const char* Amount = "####,,###.00";

// Column indexes of the schedule's table, so the order must match the `columns` list in
// ScheduleTable. Year to Date also follow cells 0 to 7 of an AmortRow: cell 4, the balance, lands
// in column 5.
enum ScheduleColumn { Row, Year, Number, Interest, Principal, Balance, CumulativeInterest, CumulativePrincipal, Date };

ResultColumn AmountColumn(std::string name, std::string heading)
{
    return {.name = std::move(name), .heading = std::move(heading), .kind = ColumnKind::Money, .pattern = Amount,
            .totalPattern = Amount};
}

ResultValue CellValue(const AmortCell& cell)
{
    // get_if gives null unless the cell holds that type, so a cell with neither a number nor a
    // date comes out as the empty value.
    if (const double* number = std::get_if<double>(&cell))
        return *number;
    if (const CalendarDate* date = std::get_if<CalendarDate>(&cell))
        return *date;
    return {};
}

// The inputs sheet: row i is input i - 1, label in A, value in B, formula in C.
std::vector<SheetInput> InputsSheet(const LoanInputs& inputs, const AmortSchedule& schedule)
{
    // A personal loan's term is moved to whole months: 2.46 years is 29.52 months, which becomes
    // 30 months or 2.5 years. Other loans keep the term as it is.
    const double years = inputs.Kind == LoanKind::PersonalLoan
                             ? std::round(inputs.Term.toDouble() * 12.0) / 12.0
                             : inputs.Term.toDouble();
    const std::string frequency = TrimmedText(inputs.Frequency);
    std::vector<SheetInput> sheet;
    // The order of the calls below fixes the sheet's rows, and the formulas name cells by it: B4
    // is the term, C6 and C7 the results of the sixth and seventh lines. Adding or moving a line
    // means rewriting the formulas.
    const auto add = [&sheet](std::string label, ColumnKind kind, ResultValue value, std::string formula = {},
                              ColumnKind formulaKind = ColumnKind::Money, int decimals = 2) {
        sheet.push_back({std::move(label), kind, std::move(value), std::move(formula), formulaKind, decimals});
    };
    add("Principal", ColumnKind::Money, inputs.Principal.toDouble());
    add("Annual interest rate", ColumnKind::Percent, inputs.Rate.toDouble(), {}, ColumnKind::Money, 3);
    // A choice outside the list has no entry to read, so 0 is written.
    add("Compounding periods per year", ColumnKind::Whole,
        double(inputs.Compounding.listed() ? EntryOf(*inputs.Compounding.listed()).periodsPerYear : 0));
    add("Term in years", ColumnKind::Decimal, years);
    add("Payment frequency", ColumnKind::Text, frequency);
    add("Monthly payments in the term", ColumnKind::Whole, std::round(years * 12.0), "=ROUND(B4*12,0)", ColumnKind::Whole);
    // For 6 % compounded twice a year this is 1.03 to the power 2/12, less 1: about 0.00494 a
    // month.
    add("Monthly interest rate", ColumnKind::Decimal, schedule.MonthlyRate, "=(1+B2/B3)^(B3/12)-1",
        ColumnKind::Decimal);
    add("Payment as a share of the monthly payment", ColumnKind::Decimal,
        inputs.Frequency.listed() ? EntryOf(*inputs.Frequency.listed()).paymentScale : 0.0);
    // PMT returns the opposite sign of the amount lent, hence -B1 for a positive payment. It reads
    // C6 and C7, not B6 and B7, so an edit to the term or rate in the sheet reaches the payment.
    add("Payment", ColumnKind::Money, schedule.Payment, "=PMT(C7,C6,-B1)*B8", ColumnKind::Money);
    return sheet;
}

ResultTable ExtraPaymentsApplied(const LoanInputs& inputs, const AmortSchedule& schedule)
{
    ResultTable appendix;
    appendix.title = "Additional Payments Applied";
    appendix.columns = {
        {.name = "year", .heading = "Year", .kind = ColumnKind::Whole, .pattern = "###", .width = 3, .prefix = "Year  "},
        {.name = "amount", .heading = "Additional Payment", .kind = ColumnKind::Money, .pattern = "###,,###.00"},
    };
    // These are the schedule's own grid columns: the year goes under the first, the second stays
    // blank and the amount falls under the principal. The title cells fill all three.
    appendix.gridColumns = {{0}, {}, {1}};
    appendix.titleCells = {"Additional ", "Payments  ", "Applied  "};
    // The year is itself the index into ExtraPayments, so one outside 0 to MaxExtraYear is dropped
    // before the lookup.
    for (int year : schedule.AppliedExtraYears)
        if (year >= 0 && year <= MaxExtraYear)
            appendix.addRow({double(year), inputs.ExtraPayments[static_cast<std::size_t>(year)].toDouble()});
    return appendix;
}

// The payment of each rate period, when the rate changes.
ResultTable RatePeriodsTable(const LoanInputs& inputs, const AmortSchedule& schedule)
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
    for (const RatePeriodPayment& period : RatePeriodPayments(inputs, schedule)) {
        // The row starts empty and is filled cell by cell, so a payment that is not set stays
        // blank instead of reading as zero.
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

// The annual and dated settings change only some headings and the first grid column; the table
// columns stay the same, so the fixed indexes hold in every view.
ResultTable ScheduleTable(const LoanInputs& inputs, const AmortSchedule& schedule)
{
    const bool annual = schedule.PaymentView == ScheduleView::Annual;
    const bool dated = schedule.ShowDates;
    ResultTable table;
    table.title = inputs.Kind == LoanKind::PersonalLoan ? "Personal Loan Tables" : "Mortgage Tables";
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
    const bool rates = schedule.RatePeriods.size() > 1;
    // This column must come right after Date, because the row loop writes the rate at Date + 1,
    // and before the totals are sized from the number of columns.
    if (rates)
        table.columns.push_back({.name = "rate", .heading = "Annual Rate", .kind = ColumnKind::Percent,
                                 .pattern = "###.000", .suffix = "%"});
    // Dates take precedence over the annual view; without either, the payment number and the year
    // share one grid cell.
    const std::vector<int> first = dated ? std::vector<int>{Date} : annual ? std::vector<int>{Number}
                                                                            : std::vector<int>{Number, Year};
    table.gridColumns = {first, {Interest}, {Principal}, {Balance}, {CumulativeInterest}, {CumulativePrincipal}};
    table.inputs = InputsSheet(inputs, schedule);
    // A failed schedule still returns its headings and inputs, without rows or totals. Payments
    // are numbered from 1, so 360 of them need 361 elements for the reads of AmortRows[LastRow] to
    // stay in range.
    if (!schedule.ok() || schedule.LastRow >= static_cast<int>(schedule.AmortRows.size()))
        return table;

    table.reserveRows(schedule.LastRow);
    for (int number = 1; number <= schedule.LastRow; ++number) {
        const AmortRow& row = schedule.AmortRows[static_cast<std::size_t>(number)];
        const int at = table.addEmptyRow();
        table.set(at, Row, double(number));
        // Cells never written are skipped and so stay empty instead of turning into zeros.
        for (int cell = 0; cell <= 7; ++cell)
            if (row.written(cell))
                table.set(at, Year + cell, CellValue(row.cells[static_cast<std::size_t>(cell)]));
        if (rates)
            table.set(at, Date + 1, row.Rate.toDouble());
    }
    // The last row's running totals serve as the column totals, so nothing is added up again: cell
    // 5 gives both the hidden interest sum and the shown cumulative interest.
    const AmortRow& last = schedule.AmortRows[static_cast<std::size_t>(schedule.LastRow)];
    ResultTotals totals;
    totals.cells.resize(table.columns.size());
    totals.cells[Interest] = {.rule = TotalRule::Sum, .value = last.number(5), .shown = false};
    totals.cells[Principal] = {.rule = TotalRule::Sum, .value = last.number(6), .shown = false};
    totals.cells[Balance] = OwnTotal(last.number(4));
    totals.cells[CumulativeInterest] = OwnTotal(last.number(5));
    totals.cells[CumulativePrincipal] = OwnTotal(last.number(6));
    totals.inReportCsv = false;
    table.totals = std::move(totals);
    // The test is on the inputs, not on what was applied, so this appendix can be a title without
    // rows. The grid places appendices in the order they are pushed.
    if (inputs.ExtraPaymentCount > 0)
        table.appendices.push_back(ExtraPaymentsApplied(inputs, schedule));
    if (!inputs.RateChanges.empty())
        table.appendices.push_back(RatePeriodsTable(inputs, schedule));
    return table;
}

} // namespace kestrova
