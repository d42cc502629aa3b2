#include "core/amortisation_printout.h"

#include <cmath>

#include "core/number_format.h"

namespace kestrova {

namespace {

constexpr std::string_view Amount = "####,,###.00";

bool IsLoan(const LoanInputs& in) { return in.TableMode == 2; }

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
    if (s.ShowDates == 1) {
        const CalendarDate* d = row.date();
        return d ? FormatDate(*d, datePattern) : std::string();
    }
    if (s.PaymentView == 1)
        return RightJustify(FormatNumber(row.number(1), "####"), annualWidth);
    const std::string year = row.written(0) ? FormatNumber(row.number(0), "###") : std::string();
    return RightJustify(FormatNumber(row.number(1), "####"), 4) + RightJustify(year, yearWidth);
}

} // namespace

AmortSummaryTexts FormatAmortSummary(const LoanInputs& in, const AmortSchedule& s, std::string_view currency)
{
    AmortSummaryTexts t;
    if (s.PaymentsPerYear == 12 || s.PaymentsPerYear == 24)
        t.InDays = "Normal";
    else
        t.InDays = FormatNumber(s.DaysInYear, s.DaysInYear == 365.25f ? "###.##" : "###");
    t.PeriodicR = FormatNumber(s.PeriodicRate, "0.########");
    t.NumPmtsYear = RightJustify(FormatNumber(s.PaymentsPerYear, "###"), 12);
    t.EndMortYear = RightJustify(FormatNumber(YearsOrMonthsToFinal(in, s), "###.00"), 12);
    t.InMonthPI = RightJustify(FormatMoney(currency, s.Payment, "###,,###.00"), 12);
    t.AllPayments = RightJustify(FormatMoney(currency, s.TotalPaid, "###,,###.00"), 12);
    t.TotSavd = RightJustify(FormatMoney(currency, s.InterestSavings, "###,,###.00"), 12);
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
    for (int year : s.AppliedExtraYears)
        lines.push_back(" Year   " + RightJustify(FormatNumber(year, "###"), 3) + std::string(10, ' ') +
                        RightJustify(FormatNumber(in.ExtraPayments[year].toDouble(), "###,,###.00"), 12));
    return lines;
}

AmortGrid FormatAmortGrid(const LoanInputs& in, const AmortSchedule& s, std::string_view currency,
                          std::string_view datePattern)
{
    AmortGrid g;
    const int extraRows = in.ExtraPaymentCount > 0 ? in.ExtraPaymentCount + 4 : 0;
    const int rows = std::max(23, s.LastRow + 4 + extraRows);
    g.cells.resize(static_cast<std::size_t>(rows));

    auto& head = g.cells[0];
    if (s.PaymentView == 1)
        head[0] = " Payment  Year";
    else if (s.ShowDates == 1)
        head[0] = " Payment  Date";
    else
        head[0] = "  Payment   No.  Year";
    head[1] = "Interest Payment";
    head[2] = "Principal Payment";
    head[3] = "Remaining Balance";
    head[4] = "Cumulative Interest";
    head[5] = "Cumulative Principal";

    if (!s.ok())
        return g;

    for (int r = 1; r <= s.LastRow; ++r) {
        const AmortRow& row = s.AmortRows[r];
        auto& out = g.cells[r];
        out[0] = RowLabel(s, row, datePattern, 4, 8);
        for (int c = 1; c <= 5; ++c)
            out[c] = FormatNumber(row.number(c + 1), Amount);
    }

    const AmortRow& last = s.AmortRows[s.LastRow];
    auto& totals = g.cells[s.LastRow + 2];
    totals[0] = "Total:";
    totals[3] = FormatMoney(currency, last.number(4), Amount);
    totals[4] = FormatMoney(currency, last.number(5), Amount);
    totals[5] = FormatMoney(currency, last.number(6), Amount);

    if (in.ExtraPaymentCount > 0) {
        auto& title = g.cells[s.LastRow + 4];
        title[0] = "Additional ";
        title[1] = "Payments  ";
        title[2] = "Applied  ";
        int r = s.LastRow + 6;
        for (int year : s.AppliedExtraYears) {
            if (r >= rows)
                break;
            g.cells[r][0] = "Year  " + RightJustify(FormatNumber(year, "###"), 3);
            g.cells[r][2] = FormatNumber(in.ExtraPayments[year].toDouble(), "###,,###.00");
            ++r;
        }
    }
    return g;
}

int PrintAmortSchedule(Report& report, const LoanInputs& in, const AmortSchedule& s, const AmortPrintOptions& o)
{
    if (!s.ok())
        return 1;
    const std::string& cur = o.currencySymbol;
    const bool loan = IsLoan(in);
    const std::string separator(75, '_');
    const std::string heading1 = " Payment    Interest   Principal     Remaining    Cumulative     Cumulative";
    const std::string heading2 = s.PaymentView == 1
        ? "  Year       Payment     Payment       Balance      Interest      Principal"
        : (s.ShowDates == 1 ? "   Date      Payment     Payment       Balance      Interest      Principal"
                            : "No. Year     Payment     Payment       Balance      Interest      Principal");
    auto line = [&report](int column, std::string_view text) {
        report.at(column, text);
        report.endLine();
    };
    auto empty = [&report] { report.endLine(); };

    const int linesPerPage = StartPrintout(report, o.header, o.printerFontChoice);
    int counter = 3;
    counter += 21;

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

    report.at(2, RightJustify(FormatMoney(cur, in.Principal.toDouble(), "###,,###.00"), 11));
    report.at(15, RightJustify(FormatNumber(in.Rate.toDouble(), "###.000"), 8) + "%");
    report.at(29, RightJustify(FormatNumber(TermBoxNumber(in), "###"), 4));
    report.at(40, RightJustify(Trim(in.Compounding), 16));
    report.at(61, RightJustify(Trim(in.Frequency), 16));
    report.endLine();
    line(2, separator);
    empty();

    line(2, std::string("Days   Interest    No. of     ") + (loan ? "No. months" : "No. years ") +
                " Principal   Total paid    Total of");
    line(2, "in     rate        payments   to final   + Interest  over life     interest");
    line(2, std::string("year   factor      each year  payment    payment     ") +
                (loan ? "of the loan" : "of mortgage") + "   savings");
    empty();

    const AmortSummaryTexts summary = FormatAmortSummary(in, s, cur);
    report.at(2, summary.InDays);
    report.at(9, RightJustify(FormatNumber(s.PeriodicRate, "0.########"), 10));
    report.at(19, RightJustify(FormatNumber(s.PaymentsPerYear, "###.00"), 7));
    report.at(31, RightJustify(FormatNumber(YearsOrMonthsToFinal(in, s), "###.00"), 6));
    report.at(40, RightJustify(FormatMoney(cur, s.Payment, "##,,###.00"), 10));
    report.at(53, RightJustify(FormatMoney(cur, s.TotalPaid, "###,,###.00"), 12));
    report.at(65, RightJustify(FormatMoney(cur, s.InterestSavings, "####,,###.00"), 12));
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
        report.at(13, RightJustify(FormatNumber(row.number(2), Amount), 9));
        report.at(25, RightJustify(FormatNumber(row.number(3), Amount), 9));
        report.at(36, RightJustify(FormatNumber(row.number(4), Amount), 12));
        report.at(50, RightJustify(FormatNumber(row.number(5), Amount), 12));
        report.at(65, RightJustify(FormatNumber(row.number(6), Amount), 12));
        report.endLine();
        PageBreakIfDue(report, counter, linesPerPage, o.printerFontChoice, pageHeadings, 7);
    }

    const AmortRow& last = s.AmortRows[n];
    line(2, separator);
    empty();
    report.at(2, "Total:");
    report.at(36, RightJustify(FormatMoney(cur, last.number(4), Amount), 12));
    report.at(50, RightJustify(FormatMoney(cur, last.number(5), Amount), 12));
    report.at(65, RightJustify(FormatMoney(cur, last.number(6), Amount), 12));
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
