// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/amortisation_printout.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"

namespace kestrova {

namespace {

constexpr std::string_view Amount = "####,,###.00";

bool IsLoan(const LoanInputs& in) { return in.Kind == LoanKind::PersonalLoan; }

double YearsOrMonthsToFinal(const LoanInputs& in, const AmortSchedule& s)
{
    return IsLoan(in) ? static_cast<double>(s.YearsToFinal) * 12.0 : static_cast<double>(s.YearsToFinal);
}

// The number the term box shows: years for a mortgage, months for a loan.
double TermBoxNumber(const LoanInputs& in)
{
    return IsLoan(in) ? in.Term.toDouble() * 12.0 : in.Term.toDouble();
}

// Column 0 of a row as the grid (width 4 + 8) or the printout (4 + 3, annual 5) shows it.
std::string RowLabel(const AmortSchedule& s, const AmortRow& row, std::string_view datePattern,
                     int annualWidth, int yearWidth)
{
    if (s.ShowDates) {
        const CalendarDate* d = row.date();
        return d ? FormatDate(*d, datePattern) : std::string();
    }
    ReportLine label;
    if (s.PaymentView == ScheduleView::Annual) {
        label.figure(1, annualWidth, FormatNumber(row.number(1), "####"));
    } else {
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

std::vector<RatePeriodPayment> RatePeriodPayments(const LoanInputs& in, const AmortSchedule& s)
{
    std::vector<RatePeriodPayment> out;
    if (!s.ok() || s.RatePeriods.empty())
        return out;
    std::vector<RateChange> changes = in.RateChanges;
    std::stable_sort(changes.begin(), changes.end(),
                     [](const RateChange& a, const RateChange& b) { return a.FromYear < b.FromYear; });
    const int p = std::max(1, s.PaymentsPerYear);
    const long made = std::lround(static_cast<double>(s.YearsToFinal) * p);
    const long lastYear = (made + p - 1) / p;
    out.push_back({1, in.Rate, s.RatePeriods.front().Payment, true});
    for (const RateChange& c : changes) {
        // A change to the rate in force starts no period: the payment in force goes on.
        const RatePeriod* inForce = &s.RatePeriods.front();
        for (const RatePeriod& period : s.RatePeriods)
            if (period.FromYear <= c.FromYear)
                inForce = &period;
        out.push_back({c.FromYear, c.Rate, inForce->Payment, c.FromYear <= lastYear});
    }
    return out;
}

std::vector<std::string> RateChangesBlock(const LoanInputs& in, const AmortSchedule& s, std::string_view currency)
{
    std::vector<std::string> lines;
    lines.push_back(in.OnRateChange == RateChangePayment::Keep
                        ? "Rate changes: the payment is kept and the term moves."
                        : "Rate changes: the payment is recomputed for the balance and the years left.");
    lines.push_back("From year     Annual rate(%)        Payment");
    for (const RatePeriodPayment& period : RatePeriodPayments(in, s)) {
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

AmortSummaryTexts FormatAmortSummary(const LoanInputs& in, const AmortSchedule& s, std::string_view currency)
{
    AmortSummaryTexts t;
    if (s.PaymentsPerYear == 12 || s.PaymentsPerYear == 24)
        t.InDays = "Normal";
    else
        t.InDays = FormatNumber(s.DaysInYear, s.DaysInYear == 365.25f ? "###.##" : "###");
    t.PeriodicR = FormatNumber(s.PeriodicRate, "0.########");
    t.NumPmtsYear = RightJustifyFigure(FormatNumber(s.PaymentsPerYear, "###"), 12);
    t.EndMortYear = RightJustifyFigure(FormatNumber(YearsOrMonthsToFinal(in, s), "###.00"), 12);
    t.InMonthPI = FormatMoney(currency, s.Payment, "###,,###.00", 12);
    t.AllPayments = FormatMoney(currency, s.TotalPaid, "###,,###.00", 12);
    t.TotSavd = FormatMoney(currency, s.InterestSavings, "###,,###.00", 12);
    return t;
}

std::vector<std::string> AmortExtraBlock(const LoanInputs& in, const AmortSchedule& s)
{
    std::vector<std::string> lines;
    if (in.ExtraPaymentCount <= 0)
        return lines;
    lines.push_back("Additional  Payments     Applied");
    lines.push_back("");
    // Only the payments the schedule really applied are listed; an ignored one is not.
    for (int year : s.AppliedExtraYears) {
        ReportLine line;
        line.at(1, " Year   ");
        line.figure(9, 3, FormatNumber(year, "###"));
        line.figure(22, 12, FormatNumber(in.ExtraPayments[year].toDouble(), "###,,###.00"));
        lines.push_back(line.text());
    }
    return lines;
}

int AmortGridRows(const LoanInputs& in, const AmortSchedule& s)
{
    const int extraRows = in.ExtraPaymentCount > 0 ? in.ExtraPaymentCount + 4 : 0;
    const int rateRows = in.RateChanges.empty() ? 0 : static_cast<int>(in.RateChanges.size()) + 4;
    return std::max(23, s.LastRow + 4 + extraRows + rateRows);
}

std::string AmortGridHeading(const AmortSchedule& s, int column)
{
    switch (column) {
    case 0:
        if (s.PaymentView == ScheduleView::Annual)
            return " Payment  Year";
        return s.ShowDates ? " Payment  Date" : "  Payment   No.  Year";
    case 1: return "Interest Payment";
    case 2: return "Principal Payment";
    case 3: return "Remaining Balance";
    case 4: return "Cumulative Interest";
    case 5: return "Cumulative Principal";
    default: return {};
    }
}

std::string AmortGridCell(const LoanInputs& in, const AmortSchedule& s, int r, int c, std::string_view currency,
                          std::string_view datePattern)
{
    if (!s.ok() || r < 1 || c < 0 || c > 5 || s.LastRow >= static_cast<int>(s.AmortRows.size()))
        return {};
    if (r <= s.LastRow) {
        const AmortRow& row = s.AmortRows[r];
        return c == 0 ? RowLabel(s, row, datePattern, 4, 8) : FormatNumber(row.number(c + 1), Amount);
    }
    if (r == s.LastRow + 2) {
        const AmortRow& last = s.AmortRows[s.LastRow];
        if (c == 0)
            return "Total:";
        return c >= 3 ? FormatMoney(currency, last.number(c + 1), Amount) : std::string();
    }
    if (in.ExtraPaymentCount <= 0)
        return {};
    if (r == s.LastRow + 4) {
        constexpr const char* titles[] = {"Additional ", "Payments  ", "Applied  "};
        return c <= 2 ? titles[c] : std::string();
    }
    const int listed = r - (s.LastRow + 6);
    if (listed < 0 || listed >= static_cast<int>(s.AppliedExtraYears.size()) || r >= AmortGridRows(in, s))
        return {};
    const int year = s.AppliedExtraYears[static_cast<std::size_t>(listed)];
    if (c == 0)
        return "Year  " + RightJustifyFigure(FormatNumber(year, "###"), 3);
    if (c == 2 && year >= 0 && year <= MaxExtraYear)
        return FormatNumber(in.ExtraPayments[static_cast<std::size_t>(year)].toDouble(), "###,,###.00");
    return {};
}

AmortGrid FormatAmortGrid(const LoanInputs& in, const AmortSchedule& s, std::string_view currency,
                          std::string_view datePattern)
{
    AmortGrid g;
    const int rows = AmortGridRows(in, s);
    g.cells.resize(static_cast<std::size_t>(rows));
    for (int c = 0; c < 6; ++c)
        g.cells[0][static_cast<std::size_t>(c)] = AmortGridHeading(s, c);
    if (!s.ok())
        return g;
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < 6; ++c)
            g.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                AmortGridCell(in, s, r, c, currency, datePattern);
    return g;
}

int PrintAmortInputs(Report& report, const LoanInputs& in, const AmortSchedule& s, const std::string& cur)
{
    const bool loan = IsLoan(in);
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

    report.figure(2, 11, FormatMoney(cur, in.Principal.toDouble(), "###,,###.00"));
    report.figure(15, 8, FormatNumber(in.Rate.toDouble(), "###.000"));
    report.put("%");
    report.figure(29, 4, FormatNumber(TermBoxNumber(in), "###"));
    report.at(40, RightJustify(TrimmedText(in.Compounding), 16));
    report.at(61, RightJustify(TrimmedText(in.Frequency), 16));
    report.endLine();
    int added = 0;
    if (!in.RateChanges.empty()) {
        const std::vector<std::string> block = RateChangesBlock(in, s, cur);
        empty();
        for (const std::string& text : block)
            line(2, text);
        added = 1 + static_cast<int>(block.size());
    }
    line(2, separator);
    return added;
}

int PrintAmortSchedule(Report& report, const LoanInputs& in, const AmortSchedule& s, const AmortPrintOptions& o)
{
    if (!s.ok())
        return 1;
    const std::string& cur = o.currencySymbol;
    const bool loan = IsLoan(in);
    const std::string separator(75, '_');
    const std::string heading1 = " Payment    Interest   Principal     Remaining    Cumulative     Cumulative";
    const std::string heading2 = s.PaymentView == ScheduleView::Annual
        ? "  Year       Payment     Payment       Balance      Interest      Principal"
        : (s.ShowDates ? "   Date      Payment     Payment       Balance      Interest      Principal"
                            : "No. Year     Payment     Payment       Balance      Interest      Principal");
    auto line = [&report](int column, std::string_view text) {
        report.at(column, text);
        report.endLine();
    };
    auto empty = [&report] { report.endLine(); };

    const int linesPerPage = StartPrintout(report, o.header, o.printerFontChoice);
    int counter = 3;
    counter += 21;
    counter += PrintAmortInputs(report, in, s, cur);
    empty();

    line(2, std::string("Days   Interest    No. of     ") + (loan ? "No. months" : "No. years ") +
                " Principal   Total paid    Total of");
    line(2, "in     rate        payments   to final   + Interest  over life     interest");
    line(2, std::string("year   factor      each year  payment    payment     ") +
                (loan ? "of the loan" : "of mortgage") + "   savings");
    empty();

    const AmortSummaryTexts summary = FormatAmortSummary(in, s, cur);
    report.at(2, summary.InDays);
    report.figure(9, 10, FormatNumber(s.PeriodicRate, "0.########"));
    report.figure(19, 7, FormatNumber(s.PaymentsPerYear, "###.00"));
    report.figure(31, 6, FormatNumber(YearsOrMonthsToFinal(in, s), "###.00"));
    report.figure(40, 10, FormatMoney(cur, s.Payment, "##,,###.00"));
    report.figure(53, 12, FormatMoney(cur, s.TotalPaid, "###,,###.00"));
    report.figure(65, 12, FormatMoney(cur, s.InterestSavings, "####,,###.00"));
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

    auto pageHeadings = [&] {
        empty();
        tableHeadings();
    };

    const int n = s.LastRow;
    for (int r = 1; r <= n; ++r) {
        const AmortRow& row = s.AmortRows[r];
        ++counter;
        report.at(2, RowLabel(s, row, o.datePattern, 5, 3));
        report.figure(13, 9, FormatNumber(row.number(2), Amount));
        report.figure(25, 9, FormatNumber(row.number(3), Amount));
        report.figure(36, 12, FormatNumber(row.number(4), Amount));
        report.figure(50, 12, FormatNumber(row.number(5), Amount));
        report.figure(65, 12, FormatNumber(row.number(6), Amount));
        report.endLine();
        PageBreakIfDue(report, counter, linesPerPage, o.printerFontChoice, pageHeadings, 7);
    }

    const AmortRow& last = s.AmortRows[n];
    line(2, separator);
    empty();
    report.at(2, "Total:");
    report.figure(36, 12, FormatMoney(cur, last.number(4), Amount));
    report.figure(50, 12, FormatMoney(cur, last.number(5), Amount));
    report.figure(65, 12, FormatMoney(cur, last.number(6), Amount));
    report.endLine();

    const std::vector<std::string> block = AmortExtraBlock(in, s);
    if (!block.empty()) {
        if (static_cast<int>(block.size()) + 4 + counter > 57) {
            // A forced break: the counter is made a multiple of the page length.
            int due = linesPerPage;
            PageBreakIfDue(report, due, linesPerPage, o.printerFontChoice, pageHeadings, 7);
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
