#include "core/amortisation_printout.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loan_examples.h"

namespace kestrova {
namespace {

using testing::Example;
using testing::Money;

// The printed mortgage: 30 years, annual view, 5,000 extra in year 3 and 200,000 (ignored) in year 10.
LoanInputs FixtureMortgage()
{
    LoanInputs in = Example();
    in.Term = Money(30);
    in.PaymentView = 1;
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
    in.Term = Money(3);
    in.PaymentView = 2;
    in.ShowDates = 1;
    in.FirstPaymentDate = CalendarDate{2024, 1, 31};
    return in;
}

std::string RightTrim(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// Pages of lines, trailing blanks and trailing empty lines of each page dropped.
std::vector<std::vector<std::string>> Pages(const std::string& text)
{
    std::vector<std::vector<std::string>> pages(1);
    std::string line;
    for (char c : text + "\n") {
        if (c == '\f' || c == '\n') {
            pages.back().push_back(RightTrim(line));
            line.clear();
            if (c == '\f')
                pages.emplace_back();
        } else {
            line += c;
        }
    }
    for (auto& page : pages)
        while (!page.empty() && page.back().empty())
            page.pop_back();
    while (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

std::string ReadFixture(const std::string& name)
{
    std::ifstream file(std::string(KESTROVA_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << file.rdbuf();
    return ss.str();
}

void ExpectSameReport(const std::string& actual, const std::string& expected)
{
    const auto a = Pages(actual);
    const auto e = Pages(expected);
    ASSERT_FALSE(e.empty());
    ASSERT_EQ(a.size(), e.size()) << actual;
    for (std::size_t p = 0; p < e.size(); ++p) {
        SCOPED_TRACE("page " + std::to_string(p + 1));
        EXPECT_EQ(a[p].size(), e[p].size());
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
    const std::vector<Case> cases = {
        {"monthly payments", [](LoanInputs&) {},
         {"Normal", "0.00504023", "          12", "       25.00", "     $647.26", " $194,176.66", "        $.00"}},
        {"biweekly accelerated, 365 days", [](LoanInputs& in) { in.Frequency = " Biweekly(Acc)"; },
         {"365", "0.00231674", "          26", "       20.92", "     $323.63", " $175,977.83", "  $18,198.83"}},
        {"365.25 days shows its decimals", [](LoanInputs& in) { in.Frequency = "      1 Week"; in.DaysIndex = 0; },
         {"365.25", "", "          52", "", "", "", ""}},
        {"semimonthly is normal whatever the basis", [](LoanInputs& in) { in.Frequency = "  Semimonthly"; in.DaysIndex = 3; },
         {"Normal", "", "          24", "", "", "", ""}},
        {"loan counts months",
         [](LoanInputs& in) {
             in = DefaultLoanInputs();
             in.Principal = Money(10000);
             in.Rate = Money(6.125);
             in.Term = Money(5);
         },
         {"Normal", "0.00510417", "          12", "       60.00", "     $193.91", "  $11,634.59", "        $.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoanInputs in = Example();
        c.change(in);
        const AmortSchedule s = CalculateSchedule(in);
        ASSERT_TRUE(s.ok());
        const AmortSummaryTexts t = FormatAmortSummary(in, s, "$");
        EXPECT_EQ(t.InDays, c.expected.InDays);
        EXPECT_EQ(t.NumPmtsYear, c.expected.NumPmtsYear);
        if (!c.expected.PeriodicR.empty()) {
            EXPECT_EQ(t.PeriodicR, c.expected.PeriodicR);
            EXPECT_EQ(t.EndMortYear, c.expected.EndMortYear);
            EXPECT_EQ(t.InMonthPI, c.expected.InMonthPI);
            EXPECT_EQ(t.AllPayments, c.expected.AllPayments);
            EXPECT_EQ(t.TotSavd, c.expected.TotSavd);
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
    const std::vector<Case> cases = {
        {"all payments, 300 rows", [](LoanInputs&) {}, 304, "  Payment   No.  Year", "   1       1"},
        {"annual view", [](LoanInputs& in) { in.PaymentView = 1; }, 29, " Payment  Year", "   1"},
        {"short annual loan: at least 23 rows", [](LoanInputs& in) {
             in.TableMode = 2;
             in.Term = Money(5);
             in.PaymentView = 1;
         }, 23, " Payment  Year", "   1"},
        {"dated", [](LoanInputs& in) { in.ShowDates = 1; in.FirstPaymentDate = CalendarDate{2024, 3, 1}; }, 304,
         " Payment  Date", "3/1/2024"},
        {"annual view keeps its heading when dated",
         [](LoanInputs& in) { in.PaymentView = 1; in.ShowDates = 1; in.FirstPaymentDate = CalendarDate{2024, 3, 1}; },
         29, " Payment  Year", "3/1/2024"},
        {"additional payments add their block", [](LoanInputs& in) {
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
    EXPECT_EQ(g.cells[13][0], "  13       2");
    EXPECT_EQ(g.cells[14][0], "  14        ");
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
    struct Case { int font; std::string lastRowOnPage1; };
    for (Case c : {Case{0, " 2026-05-31"}, Case{1, " 2026-10-31"}}) {
        SCOPED_TRACE(c.font);
        Report report;
        AmortPrintOptions options;
        options.printerFontChoice = c.font;
        PrintAmortSchedule(report, in, s, options);
        const auto pages = Pages(report.toText());
        ASSERT_EQ(pages.size(), 2u);
        std::string last;
        for (const std::string& line : pages[0])
            if (line.rfind(" 20", 0) == 0)
                last = line.substr(0, 11);
        EXPECT_EQ(last, c.lastRowOnPage1);
    }
}

TEST(PrintAmortSchedule, RefusesWithoutResults)
{
    LoanInputs in = Example();
    in.Rate = Money(0);
    Report report;
    EXPECT_EQ(PrintAmortSchedule(report, in, CalculateSchedule(in), AmortPrintOptions{}), 1);
    EXPECT_TRUE(report.pages().empty());
}

} // namespace
} // namespace kestrova
