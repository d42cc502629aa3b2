// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/amortisation_printout.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"

namespace kestrova {

namespace {

// Turns a calculated schedule and the loan inputs it came from into text, either a grid of cells
// for the screen or a paged printout sent to a Report. FormatAmortGrid sizes the grid first, then
// fills it cell by cell, while PrintAmortSchedule checks the schedule, prints the inputs and
// summary, and then walks the rows with a running line counter that decides page breaks. Both take
// their first column from the same row label code. Rates, terms and additional amounts are read
// from the inputs and results from the schedule, so the two arguments must belong together.
// Neither is changed here.
constexpr std::string_view Amount = "####,,###.00";

bool IsLoan(const LoanInputs& inputs) { return inputs.Kind == LoanKind::PersonalLoan; }

// YearsToFinal is in years for both kinds of loan, so a personal loan paid off after 48 monthly
// payments holds 4.0 and gives 48 here.
double YearsOrMonthsToFinal(const LoanInputs& inputs, const AmortSchedule& schedule)
{
    return IsLoan(inputs) ? static_cast<double>(schedule.YearsToFinal) * 12.0
                          : static_cast<double>(schedule.YearsToFinal);
}

// The number the term box shows: years for a mortgage, months for a loan.
double TermBoxNumber(const LoanInputs& inputs)
{
    // Term is held in years with four decimals, so a loan term kept as 4.1667 comes out as 50.0004
    // months. The result needs a mask without decimals, as PrintAmortInputs uses.
    return IsLoan(inputs) ? inputs.Term.toDouble() * 12.0 : inputs.Term.toDouble();
}

// Column 0 of a row as the grid (width 4 + 8) or the printout (4 + 3, annual 5) shows it.
std::string RowLabel(const AmortSchedule& schedule, const AmortRow& row, std::string_view datePattern,
                     int annualWidth, int yearWidth)
{
    // Dates replace the numbers altogether, so the two widths matter only without them. A row
    // whose date cell was not written gives an empty label.
    if (schedule.ShowDates) {
        const CalendarDate* date = row.date();
        return date ? FormatDate(*date, datePattern) : std::string();
    }
    ReportLine label;
    if (schedule.PaymentView == ScheduleView::Annual) {
        label.figure(1, annualWidth, FormatNumber(row.number(1), "####"));
    } else {
        // The payment number fills columns 1 to 4 and the year starts at column 5, so the label is
        // 4 + yearWidth wide: 12 in the grid, 7 in the printout.
        label.figure(1, 4, FormatNumber(row.number(1), "####"));
        // A row without its year keeps the year's blanks: the grid right-aligns the whole cell.
        if (row.written(0))
            label.figure(5, yearWidth, FormatNumber(row.number(0), "###"));
        else
            label.put(std::string(static_cast<size_t>(yearWidth), ' '));
    }
    return label.text();
}

} // namespace

// Gives one entry for the initial rate and one for each change entered, rather than one per period
// of the schedule. A change that started no period, or that the loan never reached, is therefore
// still listed. A failed schedule gives an empty list.
std::vector<RatePeriodPayment> RatePeriodPayments(const LoanInputs& inputs, const AmortSchedule& schedule)
{
    std::vector<RatePeriodPayment> out;
    if (!schedule.ok() || schedule.RatePeriods.empty())
        return out;
    // The inputs may hold the changes in any order, so a copy is sorted by year and the caller's
    // list stays as entered.
    std::vector<RateChange> changes = inputs.RateChanges;
    std::stable_sort(changes.begin(), changes.end(), [](const RateChange& first, const RateChange& second) {
        return first.FromYear < second.FromYear;
    });
    // The floor of 1 keeps the division below from dividing by zero.
    const int paymentsPerYear = std::max(1, schedule.PaymentsPerYear);
    // YearsToFinal is a float, so 295 monthly payments are stored as roughly 24.5833 and
    // multiplying by 12 may land just off 295. Rounding restores the whole count, where a plain
    // cast could lose a payment.
    const long made = std::lround(static_cast<double>(schedule.YearsToFinal) * paymentsPerYear);
    // Rounds up to the year that holds the last payment: 300 monthly payments give 311 / 12 = 25,
    // and 301 give 312 / 12 = 26.
    const long lastYear = (made + paymentsPerYear - 1) / paymentsPerYear;
    out.push_back({1, inputs.Rate, schedule.RatePeriods.front().Payment, true});
    for (const RateChange& change : changes) {
        // A change to the rate in force starts no period: the payment in force goes on.
        const RatePeriod* inForce = &schedule.RatePeriods.front();
        // Periods are in ascending order, so the last match is the one in force. With a period
        // from year 3 and a change in year 5 to the same rate, the year 5 entry takes the payment
        // of year 3.
        for (const RatePeriod& period : schedule.RatePeriods)
            if (period.FromYear <= change.FromYear)
                inForce = &period;
        // A change after the last year still carries the last period's payment, so callers must
        // test Reached before showing it, as RateChangesBlock does.
        out.push_back({change.FromYear, change.Rate, inForce->Payment, change.FromYear <= lastYear});
    }
    return out;
}

// The first two lines are there whatever the schedule holds; a failed schedule adds no rows below
// them. Two changes on a good schedule give 2 + 3 = 5 lines, because the initial rate has its own
// row.
std::vector<std::string> RateChangesBlock(const LoanInputs& inputs, const AmortSchedule& schedule,
                                          std::string_view currency)
{
    std::vector<std::string> lines;
    lines.push_back(inputs.OnRateChange == RateChangePayment::Keep
                        ? "Rate changes: the payment is kept and the term moves."
                        : "Rate changes: the payment is recomputed for the balance and the years left.");
    lines.push_back("From year     Annual rate(%)        Payment");
    for (const RatePeriodPayment& period : RatePeriodPayments(inputs, schedule)) {
        ReportLine row;
        row.figure(1, 9, FormatNumber(period.FromYear, "###"));
        row.figure(15, 14, FormatNumber(period.Rate.toDouble(), "###.000") + "%");
        if (period.Reached)
            row.figure(32, 12, FormatMoney(std::string(currency), period.Payment, "##,,###.00"));
        else
            row.at(32, "  not reached: the debt is paid before");
        lines.push_back(row.text());
    }
    return lines;
}

AmortSummaryTexts FormatAmortSummary(const LoanInputs& inputs, const AmortSchedule& schedule,
                                     std::string_view currency)
{
    AmortSummaryTexts texts;
    // With 12 or 24 payments a year the rate uses a fixed number of periods, so no day count
    // applies. The two-weekly and weekly frequencies show the basis used.
    if (schedule.PaymentsPerYear == 12 || schedule.PaymentsPerYear == 24)
        texts.dayCount = "Normal";
    else
        texts.dayCount = FormatNumber(schedule.DaysInYear, schedule.DaysInYear == 365.25f ? "###.##" : "###");
    texts.rateFactor = FormatNumber(schedule.PeriodicRate, "0.########");
    texts.paymentsPerYear = RightJustifyFigure(FormatNumber(schedule.PaymentsPerYear, "###"), 12);
    texts.yearsToFinalPayment =
        RightJustifyFigure(FormatNumber(YearsOrMonthsToFinal(inputs, schedule), "###.00"), 12);
    texts.regularPayment = FormatMoney(currency, schedule.Payment, "###,,###.00", 12);
    texts.totalPaid = FormatMoney(currency, schedule.TotalPaid, "###,,###.00", 12);
    texts.interestSaved = FormatMoney(currency, schedule.InterestSavings, "###,,###.00", 12);
    return texts;
}

// An empty result tells PrintAmortSchedule to leave the section out. When amounts were entered but
// none was applied, the title and its blank line still come back.
std::vector<std::string> AmortExtraBlock(const LoanInputs& inputs, const AmortSchedule& schedule)
{
    std::vector<std::string> lines;
    if (inputs.ExtraPaymentCount <= 0)
        return lines;
    lines.push_back("Additional  Payments     Applied");
    lines.push_back("");
    // Only the payments the schedule really applied are listed; an ignored one is not.
    for (int year : schedule.AppliedExtraYears) {
        ReportLine line;
        line.at(1, " Year   ");
        line.figure(9, 3, FormatNumber(year, "###"));
        // The schedule records only the years, so the amount is looked up in the inputs, where the
        // year itself is the index.
        line.figure(22, 12, FormatNumber(inputs.ExtraPayments[year].toDouble(), "###,,###.00"));
        lines.push_back(line.text());
    }
    return lines;
}

// Counts the heading row, the schedule rows and the total with a blank row on either side, then
// room for the additional payments and rate changes. A 25-year annual schedule with neither needs
// 25 + 4 = 29 rows; shorter ones are filled up to 23.
int AmortGridRows(const LoanInputs& inputs, const AmortSchedule& schedule)
{
    const int extraRows = inputs.ExtraPaymentCount > 0 ? inputs.ExtraPaymentCount + 4 : 0;
    const int rateRows = inputs.RateChanges.empty() ? 0 : static_cast<int>(inputs.RateChanges.size()) + 4;
    return std::max(23, schedule.LastRow + 4 + extraRows + rateRows);
}

std::string AmortGridHeading(const AmortSchedule& schedule, int column)
{
    switch (column) {
    case 0:
        if (schedule.PaymentView == ScheduleView::Annual)
            return " Payment  Year";
        return schedule.ShowDates ? " Payment  Date" : "  Payment   No.  Year";
    case 1: return "Interest Payment";
    case 2: return "Principal Payment";
    case 3: return "Remaining Balance";
    case 4: return "Cumulative Interest";
    case 5: return "Cumulative Principal";
    default: return {};
    }
}

// Positions are relative to LastRow: the total is at +2, the additional payment titles at +4 and
// the applied years from +6. With LastRow 25 these are rows 27, 29 and 31. Rows between them come
// back empty.
std::string AmortGridCell(const LoanInputs& inputs, const AmortSchedule& schedule, int row, int column,
                          std::string_view currency, std::string_view datePattern)
{
    // Rows 0 to LastRow must all exist, because LastRow is used as an index below. Row 0 is
    // refused since its text comes from AmortGridHeading.
    if (!schedule.ok() || row < 1 || column < 0 || column > 5 ||
        schedule.LastRow >= static_cast<int>(schedule.AmortRows.size()))
        return {};
    if (row <= schedule.LastRow) {
        const AmortRow& shown = schedule.AmortRows[row];
        // Grid columns from 1 up sit one below the schedule's cells, which keep year and payment
        // number in two separate cells.
        return column == 0 ? RowLabel(schedule, shown, datePattern, 4, 8)
                           : FormatNumber(shown.number(column + 1), Amount);
    }
    // Nothing is summed here: the last row already holds the final balance and both cumulative
    // amounts, in cells 4 to 6.
    if (row == schedule.LastRow + 2) {
        const AmortRow& last = schedule.AmortRows[schedule.LastRow];
        if (column == 0)
            return "Total:";
        return column >= 3 ? FormatMoney(currency, last.number(column + 1), Amount) : std::string();
    }
    if (inputs.ExtraPaymentCount <= 0)
        return {};
    if (row == schedule.LastRow + 4) {
        constexpr const char* titles[] = {"Additional ", "Payments  ", "Applied  "};
        return column <= 2 ? titles[column] : std::string();
    }
    const int listed = row - (schedule.LastRow + 6);
    // The blank rows at +1, +3 and +5 also get this far and give a negative position, which must
    // be rejected before it becomes an index.
    if (listed < 0 || listed >= static_cast<int>(schedule.AppliedExtraYears.size()) ||
        row >= AmortGridRows(inputs, schedule))
        return {};
    const int year = schedule.AppliedExtraYears[static_cast<std::size_t>(listed)];
    if (column == 0)
        return "Year  " + RightJustifyFigure(FormatNumber(year, "###"), 3);
    if (column == 2 && year >= 0 && year <= MaxExtraYear)
        return FormatNumber(inputs.ExtraPayments[static_cast<std::size_t>(year)].toDouble(), "###,,###.00");
    return {};
}

AmortGrid FormatAmortGrid(const LoanInputs& inputs, const AmortSchedule& schedule, std::string_view currency,
                          std::string_view datePattern)
{
    AmortGrid grid;
    const int rows = AmortGridRows(inputs, schedule);
    grid.cells.resize(static_cast<std::size_t>(rows));
    for (int column = 0; column < 6; ++column)
        grid.cells[0][static_cast<std::size_t>(column)] = AmortGridHeading(schedule, column);
    // A failed schedule still gets its headings and its full number of rows, with the cells below
    // left at their defaults.
    if (!schedule.ok())
        return grid;
    for (int row = 1; row < rows; ++row)
        for (int column = 0; column < 6; ++column)
            grid.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                AmortGridCell(inputs, schedule, row, column, currency, datePattern);
    return grid;
}

// Returns only the lines added by the rate changes, one blank plus the block, or 0 without
// changes. The caller needs this for its page counter; the fixed lines are already in its own
// allowance.
int PrintAmortInputs(Report& report, const LoanInputs& inputs, const AmortSchedule& schedule,
                     const std::string& currency)
{
    const bool loan = IsLoan(inputs);
    const std::string separator(75, '_');
    auto line = [&report](int column, std::string_view text) {
        report.at(column, text);
        report.endLine();
    };
    auto empty = [&report] { report.endLine(); };

    line(32, loan ? " Personal Loan Table" : " Mortgage Table");
    line(2, separator);
    empty();

    if (loan) {
        line(2, "Principal      Annual        Length of      Interest           Frequency");
        line(2, "amount of      interest      the loan       compounding        and type of");
        line(2, "the loan.      rate(%).      in months.     periods in year.   each payment");
    } else {
        line(2, "Principal      Annual        Amortization   Interest           Frequency");
        line(2, "amount of      interest      period in      compounding        and type of");
        line(2, "mortgage.      rate(%).      years.         periods in year.   each payment");
    }
    empty();

    report.figure(2, 11, FormatMoney(currency, inputs.Principal.toDouble(), "###,,###.00"));
    report.figure(15, 8, FormatNumber(inputs.Rate.toDouble(), "###.000"));
    report.put("%");
    report.figure(29, 4, FormatNumber(TermBoxNumber(inputs), "###"));
    // The table texts carry leading blanks of differing length, so they are trimmed first and then
    // aligned to one width.
    report.at(40, RightJustify(TrimmedText(inputs.Compounding), 16));
    report.at(61, RightJustify(TrimmedText(inputs.Frequency), 16));
    report.endLine();
    int added = 0;
    if (!inputs.RateChanges.empty()) {
        const std::vector<std::string> block = RateChangesBlock(inputs, schedule, currency);
        empty();
        for (const std::string& text : block)
            line(2, text);
        added = 1 + static_cast<int>(block.size());
    }
    line(2, separator);
    return added;
}

// Returns 1 for a schedule that is not ok, before anything has been sent to the report, and 0 once
// the printout has been ended.
int PrintAmortSchedule(Report& report, const LoanInputs& inputs, const AmortSchedule& schedule,
                       const AmortPrintOptions& options)
{
    if (!schedule.ok())
        return 1;
    const std::string& currency = options.currencySymbol;
    const bool loan = IsLoan(inputs);
    const std::string separator(75, '_');
    const std::string heading1 = " Payment    Interest   Principal     Remaining    Cumulative     Cumulative";
    const std::string heading2 =
        schedule.PaymentView == ScheduleView::Annual
            ? "  Year       Payment     Payment       Balance      Interest      Principal"
            : (schedule.ShowDates
                   ? "   Date      Payment     Payment       Balance      Interest      Principal"
                   : "No. Year     Payment     Payment       Balance      Interest      Principal");
    auto line = [&report](int column, std::string_view text) {
        report.at(column, text);
        report.endLine();
    };
    auto empty = [&report] { report.endLine(); };

    const int linesPerPage = StartPrintout(report, options.header, options.printerFont);
    int counter = 3;
    // Equals the lines printed before the first row: 9 by PrintAmortInputs without rate changes
    // and 12 here, from the blank line through the table headings. Adding or removing a line in
    // either place means changing this number, or page breaks shift.
    counter += 21;
    counter += PrintAmortInputs(report, inputs, schedule, currency);
    empty();

    line(2, std::string("Days   Interest    No. of     ") + (loan ? "No. months" : "No. years ") +
                " Principal   Total paid    Total of");
    line(2, "in     rate        payments   to final   + Interest  over life     interest");
    line(2, std::string("year   factor      each year  payment    payment     ") +
                (loan ? "of the loan" : "of mortgage") + "   savings");
    empty();

    // Only the day count text is taken from the summary. The other figures are formatted again
    // because the columns here have their own widths and masks.
    const AmortSummaryTexts summary = FormatAmortSummary(inputs, schedule, currency);
    report.at(2, summary.dayCount);
    report.figure(9, 10, FormatNumber(schedule.PeriodicRate, "0.########"));
    report.figure(19, 7, FormatNumber(schedule.PaymentsPerYear, "###.00"));
    report.figure(31, 6, FormatNumber(YearsOrMonthsToFinal(inputs, schedule), "###.00"));
    report.figure(40, 10, FormatMoney(currency, schedule.Payment, "##,,###.00"));
    report.figure(53, 12, FormatMoney(currency, schedule.TotalPaid, "###,,###.00"));
    report.figure(65, 12, FormatMoney(currency, schedule.InterestSavings, "####,,###.00"));
    report.endLine();

    auto tableHeadings = [&] {
        line(2, heading1);
        line(2, heading2);
        line(2, separator);
        empty();
    };
    line(2, separator);
    empty();
    tableHeadings();

    // Repeats the table headings on a new page, so the rows there can be read without the first
    // page.
    auto pageHeadings = [&] {
        empty();
        tableHeadings();
    };

    const int lastRow = schedule.LastRow;
    for (int number = 1; number <= lastRow; ++number) {
        const AmortRow& row = schedule.AmortRows[number];
        // Counted before the break test, so the test includes the row just printed.
        ++counter;
        report.at(2, RowLabel(schedule, row, options.datePattern, 5, 3));
        report.figure(13, 9, FormatNumber(row.number(2), Amount));
        report.figure(25, 9, FormatNumber(row.number(3), Amount));
        report.figure(36, 12, FormatNumber(row.number(4), Amount));
        report.figure(50, 12, FormatNumber(row.number(5), Amount));
        report.figure(65, 12, FormatNumber(row.number(6), Amount));
        report.endLine();
        PageBreakIfDue(report, counter, linesPerPage, options.printerFont, pageHeadings, 7);
    }

    const AmortRow& last = schedule.AmortRows[lastRow];
    line(2, separator);
    empty();
    report.at(2, "Total:");
    report.figure(36, 12, FormatMoney(currency, last.number(4), Amount));
    report.figure(50, 12, FormatMoney(currency, last.number(5), Amount));
    report.figure(65, 12, FormatMoney(currency, last.number(6), Amount));
    report.endLine();

    const std::vector<std::string> block = AmortExtraBlock(inputs, schedule);
    if (!block.empty()) {
        // The 4 matches the separator, blank, total and blank lines around the total, which the
        // counter does not include. Three applied years make a block of 5 lines, so the break
        // comes once the counter passes 48.
        if (static_cast<int>(block.size()) + 4 + counter > 57) {
            // A forced break: the counter is made a multiple of the page length.
            int due = linesPerPage;
            PageBreakIfDue(report, due, linesPerPage, options.printerFont, pageHeadings, 7);
            counter = due;
        }
        empty();
        for (const std::string& text : block)
            line(2, text);
    }

    PrinterEnd(report);
    return 0;
}

} // namespace kestrova
