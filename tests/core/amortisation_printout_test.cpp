// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/amortisation_printout.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loan_examples.h"
#include "printed_figures.h"
#include "test_files.h"

namespace kestrova {
namespace {

using testing::Example;
using testing::Money;
using testing::ReadFixture;

// The printed mortgage: 30 years, annual view, 5,000 extra in year 3 and 200,000 (ignored) in year 10.
LoanInputs FixtureMortgage()
{
    LoanInputs in = Example();
    in.Term = Money(30);
    in.PaymentView = ScheduleView::Annual;
    // ExtraPayments is indexed by loan year, so slot 3 is year 3. ExtraPaymentCount is set by hand
    // beside it and counts both entries, including the one the schedule ignores.
    in.ExtraPayments[3] = Money(5000);
    in.ExtraPayments[10] = Money(200000);
    in.ExtraPaymentCount = 2;
    return in;
}

// The printed loan: 10,000 over 36 months, all payments dated from 31 January 2024.
LoanInputs FixtureLoan()
{
    LoanInputs in = DefaultLoanInputs();
    in.Principal = Money(10000);
    in.Rate = Money(6.125);
    // Term is in years even for a loan: 3 gives the 36 monthly payments, and the printout states
    // it in months.
    in.Term = Money(3);
    in.PaymentView = ScheduleView::AllPayments;
    in.ShowDates = true;
    // The 31st does not exist in every month, so the dates have to fall back in short months and
    // return to the 31st afterwards, as 2026-05-31 does after April's 30 days.
    in.FirstPaymentDate = CalendarDate{2024, 1, 31};
    return in;
}

std::string RightTrim(std::string s)
{
    // Dropping the carriage return as well lets a fixture saved with CRLF line ends compare equal
    // to report text that uses plain newlines.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// Pages of lines, trailing blanks and trailing empty lines of each page dropped.
std::vector<std::vector<std::string>> Pages(const std::string& text)
{
    // One page is open from the start, so text without a form feed still gives a page.
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    // The added newline flushes a last line that has none of its own. For example "a \n\nb\fc"
    // becomes two pages: "a", "", "b" and then "c".
    for (char c : text + "\n") {
        if (c == '\f' || c == '\n') {
            pages.back().push_back(RightTrim(line));
            line.clear();
            // A form feed ends the current line on the old page before it opens the next one.
            if (c == '\f')
                pages.emplace_back();
        } else {
            line += c;
        }
    }
    // Only the ends are trimmed: empty lines inside a page count as layout and stay, and so do
    // empty pages between filled ones. A form feed at the very end of the text therefore adds no
    // page, and blank text gives no pages at all.
    for (auto& page : pages)
        while (!page.empty() && page.back().empty())
            page.pop_back();
    while (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

void ExpectSameReport(const std::string& actual, const std::string& expected)
{
    const auto a = Pages(actual);
    const auto e = Pages(expected);
    // An empty fixture would otherwise match an empty report without comparing anything.
    ASSERT_FALSE(e.empty());
    // The loop below indexes both sides by page, so it must not run when the page counts differ.
    // The whole report is shown then, as there is no single line to blame.
    ASSERT_EQ(a.size(), e.size()) << actual;
    for (std::size_t p = 0; p < e.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(a[p].size(), e[p].size());
        // A page with a different number of lines has already failed above; comparing the lines
        // both sides have still shows where they start to differ.
        for (std::size_t l = 0; l < std::min(a[p].size(), e[p].size()); ++l)
            EXPECT_EQ(a[p][l], e[p][l]) << "line " << l + 1;
    }
}

TEST(FormatAmortSummary, LabelsAsShown)
{
    struct Case {
        std::string name;
        std::function<void(LoanInputs&)> change;
        AmortSummaryTexts expected;
    };
    // The expected texts stand in the order day count, rate factor, payments per year, time to the
    // final payment, regular payment, total paid, interest saved, with their padding. The savings
    // are measured against the monthly plan: 194,176.66 - 175,977.83 = 18,198.83. The accelerated
    // biweekly payment is half the monthly one: 647.26 / 2 = 323.63.
    const std::vector<Case> cases = {
        {"monthly payments", [](LoanInputs&) {},
         {"Normal", "0.00504023", "          12", "       25.00", "     $647.26", " $194,176.66", "        $.00"}},
        {"biweekly accelerated, 365 days", [](LoanInputs& in) { in.Frequency = PaymentFrequency::BiweeklyAccelerated; },
         {"365", "0.00231674", "          26", "       20.92", "     $323.63", " $175,977.83", "  $18,198.83"}},
        {"365.25 days shows its decimals", [](LoanInputs& in) { in.Frequency = PaymentFrequency::OneWeek; in.DayCount = DayCount::Days365_25; },
         {"365.25", "", "          52", "", "", "", ""}},
        {"semimonthly is normal whatever the basis", [](LoanInputs& in) { in.Frequency = PaymentFrequency::Semimonthly; in.DayCount = DayCount::Days363; },
         {"Normal", "", "          24", "", "", "", ""}},
        {"loan counts months",
         [](LoanInputs& in) {
             in = DefaultLoanInputs();
             in.Principal = Money(10000);
             // A loan's factor is the yearly rate divided by twelve: 0.06125 / 12 = 0.00510417.
             // The time to the final payment is shown in months, so 5 years read 60.00.
             in.Rate = Money(6.125);
             in.Term = Money(5);
         },
         {"Normal", "0.00510417", "          12", "       60.00", "     $193.91", "  $11,634.59", "        $.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh example, so a change made by one cannot reach the next.
        LoanInputs in = Example();
        c.change(in);
        const AmortSchedule s = CalculateSchedule(in);
        ASSERT_TRUE(s.ok());
        const AmortSummaryTexts t = FormatAmortSummary(in, s, "$");
        EXPECT_EQ(t.dayCount, c.expected.dayCount);
        EXPECT_EQ(t.paymentsPerYear, c.expected.paymentsPerYear);
        // An empty rate factor marks a case that is only about the day count label and the
        // payments per year; the other texts are then not compared.
        if (!c.expected.rateFactor.empty()) {
            EXPECT_EQ(t.rateFactor, c.expected.rateFactor);
            EXPECT_EQ(t.yearsToFinalPayment, c.expected.yearsToFinalPayment);
            EXPECT_EQ(t.regularPayment, c.expected.regularPayment);
            EXPECT_EQ(t.totalPaid, c.expected.totalPaid);
            EXPECT_EQ(t.interestSaved, c.expected.interestSaved);
        }
    }
}

TEST(FormatAmortGrid, RowsTotalsAndAdditionalBlock)
{
    struct Case {
        std::string name;
        std::function<void(LoanInputs&)> change;
        int rows;
        std::string heading0;
        std::string row1col0;
    };
    // A grid has four rows beyond the schedule's own: 300 payments give 304 and 25 years give 29.
    // Five years would give 9, so that case meets the minimum of 23.
    const std::vector<Case> cases = {
        {"all payments, 300 rows", [](LoanInputs&) {}, 304, "  Payment   No.  Year", "   1       1"},
        {"annual view", [](LoanInputs& in) { in.PaymentView = ScheduleView::Annual; }, 29, " Payment  Year", "   1"},
        {"short annual loan: at least 23 rows", [](LoanInputs& in) {
             in.Kind = LoanKind::PersonalLoan;
             in.Term = Money(5);
             in.PaymentView = ScheduleView::Annual;
         }, 23, " Payment  Year", "   1"},
        {"dated", [](LoanInputs& in) { in.ShowDates = true; in.FirstPaymentDate = CalendarDate{2024, 3, 1}; }, 304,
         " Payment  Date", "3/1/2024"},
        {"annual view keeps its heading when dated",
         [](LoanInputs& in) { in.PaymentView = ScheduleView::Annual; in.ShowDates = true; in.FirstPaymentDate = CalendarDate{2024, 3, 1}; },
         29, " Payment  Year", "3/1/2024"},
        {"additional payments add their block", [](LoanInputs& in) {
             // The block of additional payments takes six more rows: 272 payments + 4 + 6 = 282.
             // The early end at 272 instead of 300 comes from the 5,000 alone, as the year-1
             // amount is ignored.
             in.ExtraPayments[3] = Money(5000);
             in.ExtraPayments[1] = Money(200000);
             in.ExtraPaymentCount = 2;
         }, 272 + 4 + 6, "  Payment   No.  Year", "   1       1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanInputs in = Example();
        c.change(in);
        const AmortSchedule s = CalculateSchedule(in);
        ASSERT_TRUE(s.ok());
        const AmortGrid g = FormatAmortGrid(in, s, "$", "M/d/yyyy");
        ASSERT_EQ(static_cast<int>(g.cells.size()), c.rows);
        EXPECT_EQ(g.cells[0][0], c.heading0);
        EXPECT_EQ(g.cells[0][3], "Remaining Balance");
        EXPECT_EQ(g.cells[1][0], c.row1col0);
        // Row 0 holds the headings, so grid row n is schedule row n and the last payment stands at
        // L. The totals follow at L + 2, after a gap, and the additional payments start at L + 4.
        const int L = s.LastRow;
        EXPECT_EQ(g.cells[L][3], ".00");
        EXPECT_EQ(g.cells[L + 2][0], "Total:");
        EXPECT_EQ(g.cells[L + 2][3], "$.00");
        EXPECT_EQ(g.cells[L + 2][5], "$100,000.00");
        if (in.ExtraPaymentCount > 0) {
            EXPECT_EQ(g.cells[L + 4][0], "Additional ");
            EXPECT_EQ(g.cells[L + 6][0], "Year    3");
            EXPECT_EQ(g.cells[L + 6][2], "5,000.00");
            EXPECT_EQ(g.cells[L + 7][0], "") << "the ignored year-1 payment is not listed";
        }
    }
    LoanInputs in = Example();
    const AmortGrid g = FormatAmortGrid(in, CalculateSchedule(in), "$", "M/d/yyyy");
    // The year is written only on the first payment of that year: payment 13 opens year 2, and
    // payment 14 leaves the column blank.
    EXPECT_EQ(g.cells[13][0], "  13       2");
    EXPECT_EQ(g.cells[14][0], "  14        ");
    // The first interest is 100,000 x 0.00504023 = 504.02. The balance comes from the unrounded
    // payment: 194,176.66 / 300 = 647.2555, less 504.023 leaves 143.2325 of principal, hence
    // 99,856.77. The rounded payment of 647.26 would give 99,856.76.
    EXPECT_EQ(g.cells[1][1], "504.02");
    EXPECT_EQ(g.cells[1][3], "99,856.77");
}

TEST(PrintAmortSchedule, MatchesTheHandWrittenPrintouts)
{
    struct Case { std::string fixture; LoanInputs inputs; };
    for (const Case& c : {Case{"mortgage_annual.txt", FixtureMortgage()}, Case{"loan_dated.txt", FixtureLoan()}}) {
        SCOPED_TRACE(c.fixture);
        const AmortSchedule s = CalculateSchedule(c.inputs);
        ASSERT_TRUE(s.ok());
        Report report;
        AmortPrintOptions options;
        options.header = "Kestrova test printout";
        EXPECT_EQ(PrintAmortSchedule(report, c.inputs, s, options), 0);
        ExpectSameReport(report.toText(), ReadFixture(c.fixture));
    }
}

TEST(PrintAmortSchedule, PageLengthFollowsTheFont)
{
    const LoanInputs in = FixtureLoan();
    const AmortSchedule s = CalculateSchedule(in);
    struct Case { PrinterFont font; std::string lastRowOnPage1; };
    // Counting from January 2024, May 2026 is payment 29 and October 2026 is payment 34. Courier
    // thus fits five more rows on the first page, and the 36 payments need two pages with either
    // font.
    for (Case c : {Case{PrinterFont::Standard, " 2026-05-31"}, Case{PrinterFont::Courier, " 2026-10-31"}}) {
        SCOPED_TRACE(c.lastRowOnPage1);
        Report report;
        AmortPrintOptions options;
        options.printerFont = c.font;
        PrintAmortSchedule(report, in, s, options);
        const auto pages = Pages(report.toText());
        ASSERT_EQ(pages.size(), 2u);
        std::string last;
        // Dated rows start with a space and the year; the 11 characters kept are that space and
        // the ten of the date. The last match wins, and no match leaves the text empty, which
        // fails the check.
        for (const std::string& line : pages[0])
            if (line.rfind(" 20", 0) == 0)
                last = line.substr(0, 11);
        EXPECT_EQ(last, c.lastRowOnPage1);
    }
}

// One check per printed figure; dates and list texts are not figures.
void ExpectPrintedFigures(const std::string& line, std::string_view currency,
                          const std::vector<std::pair<double, int>>& expected)
{
    SCOPED_TRACE("line \"" + line + "\"");
    const std::vector<double> printed = printed::PrintedFigures(line, currency);
    // The count must agree before the figures are paired by position; it also catches a figure
    // that is missing or one too many.
    ASSERT_EQ(printed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(printed::ReadsBackAs(printed[i], expected[i].first, expected[i].second))
            << "figure " << i + 1 << " printed " << printed[i] << " for " << expected[i].first;
}

TEST(PrintAmortSchedule, EveryFigureReadsBackAtEveryWidth)
{
    std::vector<std::pair<std::string, LoanInputs>> cases;
    for (double principal : printed::BoundaryAmounts()) {
        LoanInputs annual = Example();
        annual.Principal = Money(principal);
        annual.Rate = Money(6);
        annual.PaymentView = ScheduleView::Annual;
        cases.emplace_back("annual", annual);
        // The copy keeps the principal, then switches to weekly payments at a rate that uses all
        // three printed decimals, over a short term that keeps the row count down.
        LoanInputs all = annual;
        all.PaymentView = ScheduleView::AllPayments;
        all.Frequency = PaymentFrequency::WeeklyAccelerated;
        all.Rate = Money(99.999);
        all.Term = Money(2);
        cases.emplace_back("all payments", all);
        LoanInputs loan = DefaultLoanInputs();
        loan.Principal = Money(principal);
        loan.PaymentView = ScheduleView::AllPayments;
        loan.ShowDates = true;
        loan.FirstPaymentDate = CalendarDate{2024, 1, 31};
        // A quarter of the principal scales with the amount under test, so the additional payment
        // is applied at every size and its own line is checked too.
        loan.ExtraPayments[2] = Money(principal / 4);
        loan.ExtraPaymentCount = 1;
        cases.emplace_back("dated loan with an additional payment", loan);
    }
    for (const auto& [name, in] : cases) {
        const AmortSchedule s = CalculateSchedule(in);
        ASSERT_TRUE(s.ok()) << name << " " << in.Principal.toDouble();
        const bool loan = in.Kind == LoanKind::PersonalLoan;
        for (const std::string& currency : printed::TestCurrencies()) {
            SCOPED_TRACE(name + " of " + std::to_string(in.Principal.toDouble()) + " in " + currency);
            Report report;
            AmortPrintOptions options;
            options.currencySymbol = currency;
            ASSERT_EQ(PrintAmortSchedule(report, in, s, options), 0);
            std::vector<std::string> lines;
            for (const auto& page : report.pages())
                lines.insert(lines.end(), page.begin(), page.end());

            // Finds the first line with the given start and returns the one `offset` lines below
            // it, or an empty string when there is none. The callers expect at least one figure,
            // so a heading that has gone missing shows up as a failed count.
            const auto follows = [&lines](std::string_view start, size_t offset) -> std::string {
                for (size_t i = 0; i + offset < lines.size(); ++i)
                    if (lines[i].rfind(start, 0) == 0)
                        return lines[i + offset];
                return "";
            };
            ExpectPrintedFigures(follows(loan ? " the loan." : " mortgage.", 2), currency,
                                 {{in.Principal.toDouble(), 2}, {in.Rate.toDouble(), 3},
                                  {loan ? in.Term.toDouble() * 12 : in.Term.toDouble(), 0}});
            std::vector<std::pair<double, int>> results;
            // With 12 or 24 payments a year the day count prints as the word "Normal", which is
            // not a figure; otherwise the number of days comes first in the line.
            if (s.PaymentsPerYear != 12 && s.PaymentsPerYear != 24)
                results.push_back({s.DaysInYear, 0});
            const double toFinal = loan ? s.YearsToFinal * 12.0 : s.YearsToFinal;
            results.insert(results.end(), {{s.PeriodicRate, 8}, {double(s.PaymentsPerYear), 2}, {toFinal, 2},
                                           {s.Payment, 2}, {s.TotalPaid, 2}, {s.InterestSavings, 2}});
            ExpectPrintedFigures(follows(" year   factor", 2), currency, results);

            // The rows: what stands between a heading's separator and the next separator or page end.
            std::vector<std::string> rows;
            // A separator turns collecting on only when the line above it is the schedule's
            // heading; any other separator, or a page line, turns it off. Rows on a later page are
            // therefore counted only if that page repeats the heading.
            bool inRows = false;
            for (size_t i = 0; i < lines.size(); ++i) {
                const std::string& line = lines[i];
                if (line.rfind(" ___", 0) == 0) {
                    inRows = i > 0 && lines[i - 1].find("Principal") != std::string::npos &&
                             lines[i - 1].find("Payment") != std::string::npos && lines[i - 1].rfind(" Payment", 0) != 0;
                } else if (inRows && !line.empty() && line.find("Page ") == std::string::npos) {
                    rows.push_back(line);
                } else if (line.find("Page ") != std::string::npos) {
                    inRows = false;
                }
            }
            // The rows are read by index below, and a row lost or doubled at a page break shows
            // here.
            ASSERT_EQ(static_cast<int>(rows.size()), s.LastRow);
            for (int r = 1; r <= s.LastRow; ++r) {
                const AmortRow& row = s.AmortRows[r];
                std::vector<std::pair<double, int>> figures;
                // Figures are listed in printed order: column 1 first, then the year from column 0
                // where the schedule wrote it. Dated rows start with a date instead, which is not
                // a figure.
                if (!s.ShowDates) {
                    figures.push_back({row.number(1), 0});
                    if (s.PaymentView == ScheduleView::AllPayments && row.written(0))
                        figures.push_back({row.number(0), 0});
                }
                for (int c = 2; c <= 6; ++c)
                    figures.push_back({row.number(c), 2});
                ExpectPrintedFigures(rows[r - 1], currency, figures);
            }
            // Columns 4 to 6 are running totals, so the last row already holds what the total line
            // must print.
            const AmortRow& last = s.AmortRows[s.LastRow];
            ExpectPrintedFigures(follows(" Total:", 0), currency,
                                 {{last.number(4), 2}, {last.number(5), 2}, {last.number(6), 2}});
            if (in.ExtraPaymentCount > 0) {
                ASSERT_EQ(s.AppliedExtraYears.size(), 1u);
                ExpectPrintedFigures(follows(" Additional  Payments", 2), currency,
                                     {{2, 0}, {in.ExtraPayments[2].toDouble(), 2}});
            }

            // The summary texts for the screen are held to the same values. The spaces keep
            // neighbouring figures apart, and payments per year has no decimals here, unlike in
            // the printout.
            const AmortSummaryTexts t = FormatAmortSummary(in, s, currency);
            ExpectPrintedFigures(t.paymentsPerYear + " " + t.yearsToFinalPayment + " " + t.regularPayment + " " +
                                     t.totalPaid + " " + t.interestSaved,
                                 currency,
                                 {{double(s.PaymentsPerYear), 0}, {toFinal, 2}, {s.Payment, 2}, {s.TotalPaid, 2},
                                  {s.InterestSavings, 2}});
        }
    }
}

TEST(PrintAmortSchedule, RefusesWithoutResults)
{
    LoanInputs in = Example();
    // A rate of zero gives a schedule without results; printing must then return 1 and leave the
    // report without a single page.
    in.Rate = Money(0);
    Report report;
    EXPECT_EQ(PrintAmortSchedule(report, in, CalculateSchedule(in), AmortPrintOptions{}), 1);
    EXPECT_TRUE(report.pages().empty());
}

} // namespace
} // namespace kestrova
