// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reconcile.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/report_tools.h"
#include "core/plan_printouts.h"

namespace kestrova {
namespace {

// Checks the search that ranks combinations of compounding, payment frequency and day count by how
// closely each reproduces a lender's figures. Several tests make a round trip: a schedule is
// calculated under a known convention, its figures are rounded to cents, and the ranking must lead
// back to that convention. Others feed in fixed figures and work out the expected match
// independently, or go through the printed report and the argument-driven tool. Rounding takes
// halves away from zero, since a statement shows nothing finer than a cent.
double ToCents(double v) { return static_cast<double>(std::llround(v * 100.0)) / 100.0; }

// The lender's statement as a convention prints it: payment and the first `rows` rows in cents.
// The convention is given by its places in the lists.
LenderFigures StatementOf(const LenderFigures& loan, int c, int f, int d, int rows)
{
    // The indexes are positions in the convention tables, not enum values, so reordering a table
    // changes which convention a test's numbers select.
    const AmortSchedule s = CalculateSchedule(
        LenderConvention(loan, CompoundingTable[c].value, FrequencyTable[f].value, DayCountTable[d].value));
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed schedule is
    // recorded here and execution continues.
    EXPECT_TRUE(s.ok());
    // The copy keeps the loan's terms. Rows are appended to it below, so the loan passed in must
    // carry none of its own.
    LenderFigures out = loan;
    out.Payment = ToCents(s.Payment);
    // Schedule rows count from 1 and the statement's from 0, so schedule row 1 becomes Rows[0].
    // LastRow stops a short loan early, which then yields fewer rows than asked for. Columns 2 and
    // 3 hold interest and principal.
    for (int r = 1; r <= rows && r <= s.LastRow; ++r)
        out.Rows.push_back({ToCents(s.AmortRows[r].number(2)), ToCents(s.AmortRows[r].number(3))});
    return out;
}

// Makes one statement from each of the 5 x 6 x 4 = 120 conventions. Different conventions can give
// identical cents, so the source need only be among the exact matches, not first.
TEST(ReconcileWithLender, FindsEveryConventionThatMadeTheStatement)
{
    int sample = 0;
    for (int c = 0; c < 5; ++c)
        for (int f = 0; f < 6; ++f)
            for (int d = 0; d < 4; ++d, ++sample) {
                // A different loan for each sample: mortgages and personal loans, several rates.
                LenderFigures loan;
                loan.Kind = sample % 3 == 0 ? LoanKind::PersonalLoan : LoanKind::Mortgage;
                // With sample running from 0 to 119, principals span 15,000 to 312,500 and rates
                // cycle from 3 % to 7.875 %. Sample 1, for instance, is a mortgage of 17,500 at
                // 3.125 % over 6 years.
                loan.Principal = Currency::fromWhole(15000 + 2500 * sample);
                loan.Rate = Currency::fromDouble(3.0 + 0.125 * (sample % 40));
                // Personal loans last 24 to 60 months, given as a fraction of years. Mortgages
                // never have a sample divisible by 3, so the remainder by 6 is 1, 2, 4 or 5 and
                // the term 6, 7, 9 or 10 whole years.
                loan.Term = loan.Kind == LoanKind::PersonalLoan ? Currency::fromDouble((24 + sample % 37) / 12.0)
                                                : Currency::fromWhole(5 + sample % 6);
                const LenderFigures lender = StatementOf(loan, c, f, d, 3);
                const std::vector<ReconcileMatch> ranking = ReconcileWithLender(lender);
                SCOPED_TRACE("compounding " + std::to_string(c) + ", frequency " + std::to_string(f) + ", days " +
                             std::to_string(d));
                // Fatal, because calling front() on an empty ranking would be undefined.
                ASSERT_EQ(ranking.size(), 120u);
                ASSERT_TRUE(ranking.front().exact());
                // The exact matches come first, and the one that made the statement is among them.
                bool found = false, pastExact = false;
                // After the first inexact entry, a later exact one fails the test. This demands
                // one unbroken block of exact matches at the front without fixing its length.
                for (const ReconcileMatch& m : ranking) {
                    if (!m.exact())
                        pastExact = true;
                    else
                        EXPECT_FALSE(pastExact);
                    if (m.Compounding == CompoundingTable[c].value && m.Frequency == FrequencyTable[f].value &&
                        m.DayCount == DayCountTable[d].value) {
                        EXPECT_TRUE(m.exact());
                        // The payment plus interest and principal for three rows: 1 + 2 x 3 = 7.
                        // Every sample's schedule must therefore reach at least three rows.
                        EXPECT_EQ(m.MatchedFigures, 7);
                        found = true;
                    }
                }
                EXPECT_TRUE(found);
                // Packs the three enum values into one number, which keeps them distinct while
                // frequency and day count stay below 10. With 120 entries, 120 different keys mean
                // that no combination is listed twice.
                std::set<int> combinations;
                for (const ReconcileMatch& m : ranking)
                    combinations.insert(static_cast<int>(m.Compounding) * 100 + static_cast<int>(m.Frequency) * 10 +
                                        static_cast<int>(m.DayCount));
                EXPECT_EQ(combinations.size(), 120u);
            }
}

// Alters a single figure of a known statement, so the ranking must both keep the source convention
// in front and locate the altered figure.
TEST(ReconcileWithLender, NamesTheFirstFigureThatDiffers)
{
    LenderFigures loan;
    loan.Principal = Currency::fromWhole(200000);
    loan.Rate = Currency::fromDouble(6.5);
    loan.Term = Currency::fromWhole(30);
    // Quarterly compounding, monthly payments, 365 days.
    const LenderFigures statement = StatementOf(loan, 2, 0, 1, 4);

    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing. Each one edits a
        // fresh copy of the statement, so changes do not accumulate between cases.
        void (*change)(LenderFigures&);
        ReconcileColumn column;
        // Counted from 1, with 0 for the payment, which belongs to no row. A change to Rows[2] is
        // therefore reported as row 3.
        int row;
        double difference; // the convention's figure less the lender's
    };
    const Case cases[] = {
        {"payment a cent high", [](LenderFigures& l) { l.Payment += 0.01; }, ReconcileColumn::Payment, 0, -0.01},
        {"row 3 interest low", [](LenderFigures& l) { l.Rows[2].Interest -= 0.05; }, ReconcileColumn::Interest, 3,
         0.05},
        {"row 2 principal high", [](LenderFigures& l) { l.Rows[1].Principal += 1.25; }, ReconcileColumn::Principal,
         2, -1.25},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        LenderFigures lender = statement;
        t.change(lender);
        const std::vector<ReconcileMatch> ranking = ReconcileWithLender(lender);
        // The statement's own convention still ranks first, one figure off.
        const ReconcileMatch& best = ranking.front();
        EXPECT_EQ(best.Compounding, Compounding::Quarterly);
        EXPECT_EQ(best.Frequency, PaymentFrequency::Monthly);
        EXPECT_FALSE(best.exact());
        EXPECT_EQ(best.FirstColumn, t.column);
        EXPECT_EQ(best.FirstRow, t.row);
        EXPECT_NEAR(best.FirstDifference, t.difference, 1e-9);
        EXPECT_NEAR(best.TotalDifference, std::fabs(t.difference), 1e-9);
        // The statement holds 1 + 2 x 4 = 9 figures, and one altered figure leaves 8.
        EXPECT_EQ(best.MatchedFigures, 8);
    }
}

TEST(ReconcileWithLender, PaymentOnlyRanksByTheNearestPayment)
{
    LenderFigures lender;
    lender.Principal = Currency::fromWhole(100000);
    lender.Rate = Currency::fromDouble(6.0);
    lender.Term = Currency::fromWhole(25);
    lender.Payment = 640.00; // no convention gives exactly this
    const std::vector<ReconcileMatch> ranking = ReconcileWithLender(lender);
    // Checking neighbours is enough to prove the order of the whole list. The small slack absorbs
    // floating-point noise between equal differences.
    for (std::size_t k = 1; k < ranking.size(); ++k)
        EXPECT_LE(ranking[k - 1].TotalDifference, ranking[k].TotalDifference + 1e-9);
    EXPECT_FALSE(ranking.front().exact());
    EXPECT_EQ(ranking.front().FirstColumn, ReconcileColumn::Payment);
    // Without rows the payment is the sole figure compared, so the total is just its difference
    // without the sign.
    EXPECT_NEAR(std::fabs(ranking.front().FirstDifference), ranking.front().TotalDifference, 1e-9);
}

TEST(ReconcileWithLender, EachConventionMatchesAsItsOwnScheduleDoes)
{
    // Each convention's match worked out again from its whole schedule: a day count that plays no
    // part in a frequency's rate must still leave its convention the figures of its own schedule.
    struct Case {
        const char* name;
        LoanKind kind;
        double principal, rate, term, payment;
        std::vector<LenderRow> rows;
    };
    const Case cases[] = {
        {"30-year mortgage, a weekly statement", LoanKind::Mortgage, 250000, 6.5, 30, 365.12,
         {{312.40, 52.72}, {312.08, 53.04}, {311.76, 53.36}}},
        {"mortgage, a monthly statement a cent out", LoanKind::Mortgage, 100000, 6, 25, 644.31,
         {{500.00, 144.30}, {499.28, 145.02}}},
        {"two-month loan, a row past its end", LoanKind::PersonalLoan, 1200, 9, 2.0 / 12.0, 602.26,
         {{9.00, 593.26}, {4.47, 597.79}, {0, 0}}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        LenderFigures lender;
        lender.Kind = t.kind;
        lender.Principal = Currency::fromDouble(t.principal);
        lender.Rate = Currency::fromDouble(t.rate);
        lender.Term = Currency::fromDouble(t.term);
        lender.Payment = t.payment;
        lender.Rows = t.rows;
        const std::vector<ReconcileMatch> ranking = ReconcileWithLender(lender);
        ASSERT_EQ(ranking.size(), 120u);
        for (const ReconcileMatch& m : ranking) {
            SCOPED_TRACE(TrimmedText(m.Compounding) + ", " + TrimmedText(m.Frequency) + ", " +
                         std::string(EntryOf(m.DayCount).text));
            // Recalculates under the convention named in the match itself, so the check does not
            // depend on where the ranking placed it.
            const AmortSchedule s = CalculateSchedule(LenderConvention(lender, m.Compounding, m.Frequency, m.DayCount));
            ASSERT_TRUE(s.ok());
            ASSERT_EQ(m.message, Message::None);
            // The payment, then each row's interest and principal; a row past the schedule's end owes 0.
            std::vector<std::pair<double, double>> figures{{s.Payment, lender.Payment}};
            for (std::size_t k = 0; k < lender.Rows.size(); ++k) {
                const int r = static_cast<int>(k) + 1;
                // Also keeps the lines below from reading schedule rows beyond LastRow.
                const bool have = r <= s.LastRow;
                figures.push_back({have ? s.AmortRows[r].number(2) : 0.0, lender.Rows[k].Interest});
                figures.push_back({have ? s.AmortRows[r].number(3) : 0.0, lender.Rows[k].Principal});
            }
            int matched = 0, first = -1;
            double total = 0, firstDifference = 0;
            for (std::size_t k = 0; k < figures.size(); ++k) {
                // Both sides are rounded before subtracting, yet binary fractions can leave a tiny
                // remainder. Agreement is therefore decided on whole cents, and the totals are
                // compared with a tolerance.
                const double difference = ToCents(figures[k].first) - ToCents(figures[k].second);
                total += std::fabs(difference);
                if (std::llround(difference * 100.0) == 0) {
                    ++matched;
                } else if (first < 0) {
                    first = static_cast<int>(k);
                    firstDifference = difference;
                }
            }
            // Strict equality of doubles: the match must hold its payment already rounded to cents
            // in the same way.
            EXPECT_EQ(m.Payment, ToCents(s.Payment));
            EXPECT_EQ(m.MatchedFigures, matched);
            EXPECT_NEAR(m.TotalDifference, total, 1e-6);
            // Index 0 is the payment, odd indexes are interest and even ones principal. Index 3 is
            // the interest of row (3 + 1) / 2 = 2, and index 4 the principal of row 5 / 2 = 2 in
            // integer division.
            const ReconcileColumn column = first < 0    ? ReconcileColumn::None
                                           : first == 0 ? ReconcileColumn::Payment
                                           : first % 2  ? ReconcileColumn::Interest
                                                        : ReconcileColumn::Principal;
            EXPECT_EQ(m.FirstColumn, column);
            EXPECT_EQ(m.FirstRow, first < 0 ? 0 : (first + 1) / 2);
            EXPECT_NEAR(m.FirstDifference, firstDifference, 1e-6);
        }
    }
}

TEST(ReconcileWithLender, ConventionsThatCannotBeCalculatedRankLast)
{
    LenderFigures lender;
    lender.Principal = Currency::fromWhole(100000);
    lender.Rate = Currency::fromDouble(6.0);
    lender.Term = Currency::fromWhole(45); // beyond the mortgage's 40 years
    lender.Payment = 500;
    // The term is too long under whichever convention is tried, so each entry must carry the
    // message and none may pass as exact.
    for (const ReconcileMatch& m : ReconcileWithLender(lender)) {
        EXPECT_EQ(MessageNumber(m.message), 5);
        EXPECT_FALSE(m.exact());
    }
}

} // namespace

TEST(PrintLenderMatch, EveryExactMatchIsShownAndRanksStartWhereItSays)
{
    // A monthly statement: the day basis plays no part, so four conventions reproduce it exactly.
    LenderFigures loan;
    loan.Principal = Currency::fromWhole(100000);
    loan.Rate = Currency::fromWhole(6);
    loan.Term = Currency::fromWhole(25);
    const LenderFigures lender = StatementOf(loan, 0, 0, 1, 2);
    const std::vector<ReconcileMatch> ranking = ReconcileWithLender(lender);
    // The count asked for is raised to cover all four exact matches, taken as it is at 10, and
    // capped at the 120 conventions available.
    EXPECT_EQ(LenderMatchesShown(ranking, 1), 4);
    EXPECT_EQ(LenderMatchesShown(ranking, 10), 10);
    EXPECT_EQ(LenderMatchesShown(ranking, 500), 120);

    Report out;
    // The returned value is the index of rank 1's line within the page. The pages are read only
    // after finish().
    const int first = PrintLenderMatch(out, lender, ranking, 6, "$", "");
    out.finish();
    const Report::Page& lines = out.pages().front();
    // Ranks are right-aligned in the first five characters. The expected text, four spaces and a
    // digit, fits single-digit ranks only.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(lines[first + r].substr(0, 5), "    " + std::to_string(r + 1)) << lines[first + r];
    EXPECT_NE(lines[first].find("every figure agrees"), std::string::npos);
    // 120 conventions less the 6 shown leave 114.
    EXPECT_EQ(lines.back(), " 114 further conventions differ more");
}

namespace report {
namespace {

using Args = std::vector<std::string>;

TEST(ReportReconcile, RanksTheLendersConventionFirst)
{
    // 100,000 at 6 % over 25 years, monthly compounding and payments: 644.30.
    ToolResult r = RunReconcile({"principal=100000", "rate=6", "term=25", "payment=644.30",
                                 "rows=500.00:144.30,499.28:145.02"},
                                {});
    ASSERT_EQ(r.exitCode, 0) << r.error;
    const std::string text = r.report.toText();
    EXPECT_NE(text.find("Matching the lender's figures"), std::string::npos);
    // The day bases tie on a monthly statement, so expecting 365.25 here also fixes the order
    // among equal matches.
    EXPECT_NE(text.find("   1  Monthly      Monthly        365.25"), std::string::npos) << text;
    EXPECT_NE(text.find("every figure agrees"), std::string::npos);
    EXPECT_NE(text.find("further conventions differ more"), std::string::npos);

    CommonOptions csv;
    csv.csv = true;
    r = RunReconcile({"principal=100000", "rate=6", "term=25", "payment=644.31", "best=1"}, csv);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    // Drops the header by starting after the first newline. Comparing all the rest shows that
    // best=1 leaves one data row. The calculated 644.30 less the lender's 644.31 gives -0.01, and
    // the total carries 0.01 without the sign.
    EXPECT_EQ(r.csv.substr(r.csv.find('\n') + 1), "1,Monthly,Monthly,365.25,644.30,0.01,0,0,payment,-0.01\n");
}

TEST(ReportReconcile, BadArgumentsNameTheRule)
{
    struct Case {
        Args args;
        int exitCode;
        std::string error;
    };
    // Exit code 2 is expected for arguments that break a rule, and 1 for well-formed ones whose
    // loan is refused, such as 481 months, one past 40 years. Giving neither term nor months must
    // fail like giving both. In the rows case, 1:2 is a full pair but 3 lacks its principal.
    const Case cases[] = {
        {{"rate=6", "term=25", "payment=600"}, 2, "principal: required"},
        {{"principal=1000", "rate=6", "payment=600"}, 2, "exactly one of them"},
        {{"principal=1000", "rate=6", "term=5", "months=60", "payment=600"}, 2, "exactly one of them"},
        {{"principal=1000", "rate=6", "term=5.5", "payment=600"}, 2, "term: a whole number of years"},
        {{"principal=1000", "rate=6", "term=5", "payment=-1"}, 2, "payment: a plain decimal"},
        {{"principal=1000", "rate=6", "term=5", "payment=20", "rows=1:2,3"}, 2,
         "rows: a comma-separated list of INTEREST:PRINCIPAL"},
        {{"principal=1000", "rate=6", "term=5", "payment=20", "best=0"}, 2, "best: a whole number"},
        {{"principal=1000", "rate=6", "term=5", "payment=20", "colour=red"}, 2, "colour"},
        {{"principal=1000", "rate=6", "months=481", "payment=20"}, 1, ""},
        {{"principal=1000", "rate=0", "term=5", "payment=20"}, 1, ""},
    };
    for (const Case& t : cases) {
        const ToolResult r = RunReconcile(t.args, {});
        EXPECT_EQ(r.exitCode, t.exitCode) << t.error;
        // A substring search, so the cases state just the telling part of each message and the
        // wording around it may change.
        EXPECT_NE(r.error.find(t.error), std::string::npos) << r.error;
        EXPECT_FALSE(r.error.empty());
    }
}

} // namespace
} // namespace report
} // namespace kestrova
