// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan_odds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "core/trend_database.h"

using namespace kestrova;

namespace {

// Checks the odds of a plan, that is, many simulated paths of yearly returns summed up as
// percentiles, a mean and counts for each year. Small builders turn plain numbers into plans,
// settings and runs, which go through the growth, 401(k) and retirement calculations. The results
// are held against the fixed-rate planners where the return cannot vary, against paths replayed
// one by one from their own random streams, and against the formulas of the log-normal
// distribution. Further tests cover the numeric functions underneath, equal figures on any number
// of threads, refusals, progress and cancelling.
Currency C(double v) { return Currency::fromDouble(v); }

// Rates are given in percent, as the planner takes them: 7.25 means 7.25 %. The year functions
// called directly further down take fractions instead, 0.06 for 6 %.
GrowthInputs Growth(double lump, double annual, double increase, double rate, double inflation, double years)
{
    GrowthInputs in;
    in.LumpSum = C(lump);
    in.Annual = C(annual);
    in.Increase = C(increase);
    in.Rate = C(rate);
    in.Inflation = C(inflation);
    in.Years = C(years);
    return in;
}

Plan401kInputs Plan401k(double balance, double salary, double contribution, double company, double raise,
                        double ret, double inflation, double years)
{
    // Filled by position, so the order here must follow the order of the members in
    // Plan401kInputs. As they are built alike from C(), a swap would still compile.
    return {C(balance), C(salary), C(contribution), C(company), C(raise), C(ret), C(inflation), C(years)};
}

RetirementInputs Retirement(Withdrawal choice, double capital, double rate, double withdrawn, double years)
{
    return {choice, C(capital), C(rate), C(withdrawn), C(years)};
}

// Sets no history, which is what selects the log-normal model. The seed is fixed by default, so a
// failing test fails again with the same paths.
OddsSettings LogNormal(double volatility, int paths, std::uint64_t seed = 1)
{
    OddsSettings odds;
    odds.Volatility = C(volatility);
    odds.Paths = paths;
    odds.Seed = seed;
    return odds;
}

// Handing over a vector selects the history model even when it is empty: the refusal test expects
// a complaint about 0 weekly values, not a log-normal run. The seed keeps its default unless the
// caller sets it afterwards.
OddsSettings FromHistory(std::vector<double> history, int paths)
{
    OddsSettings odds;
    odds.History = std::move(history);
    odds.Paths = paths;
    return odds;
}

// Enough paths for several blocks of them, which the threads share out.
constexpr int ManyPaths = 20000;

// Leaves cancel and progress unset; the test of progress fills them in on its own copy.
OddsRun Threads(int threads)
{
    OddsRun run;
    run.threads = threads;
    return run;
}

// Every percentile of every year is the figure given for that year.
void ExpectEveryPercentile(const OddsTable& table, const std::vector<double>& figures)
{
    // The sizes must match before the loop, which uses the row's year as an index. A failure here
    // leaves this helper but not the test that called it.
    ASSERT_EQ(table.rows.size(), figures.size());
    for (const OddsYear& row : table.rows) {
        SCOPED_TRACE("year " + std::to_string(row.year));
        // Compared exactly, not nearly: a path without any spread has to take the same steps as
        // the planner and land on the same double.
        for (double p : row.percentile)
            EXPECT_EQ(p, figures[static_cast<std::size_t>(row.year - 1)]);
    }
}

// Works for the rows of the growth, 401(k) and retirement planners alike, since it asks for
// nothing but a value in each.
template <class Rows>
std::vector<double> Values(const Rows& rows)
{
    std::vector<double> values;
    for (const auto& row : rows)
        values.push_back(row.value);
    return values;
}

// Asks for equality to the last bit, the mean included. Adding doubles in another order can change
// the last digits, so the mean must not depend on how the paths were shared out.
void ExpectSameTables(const OddsTable& a, const OddsTable& b)
{
    ASSERT_EQ(a.rows.size(), b.rows.size());
    for (std::size_t y = 0; y < a.rows.size(); ++y) {
        SCOPED_TRACE("year " + std::to_string(y + 1));
        EXPECT_EQ(a.rows[y].year, b.rows[y].year);
        EXPECT_EQ(a.rows[y].percentile, b.rows[y].percentile);
        EXPECT_EQ(a.rows[y].mean, b.rows[y].mean);
    }
}

// A calculation that goes through yields a text no case expects, so a missing refusal shows up as
// a plain mismatch. Exceptions of another type pass through and fail the test.
template <class Calculate>
std::string OddsErrorText(Calculate&& calculate)
{
    try {
        calculate();
    } catch (const OddsError& e) {
        return e.what();
    }
    return "no error";
}

// 0 stands for no refusal. The cases expect numbers above 0, so a plan wrongly accepted is caught
// by the comparison.
template <class Calculate>
int CalcErrorMessage(Calculate&& calculate)
{
    try {
        calculate();
    } catch (const CalcError& e) {
        return MessageNumber(e.message);
    }
    return 0;
}

// A history, newest first, with `newer` 52 weeks after `older` in each pair given; the weeks in
// between hold values far from both, which a block must never mix in.
std::vector<double> Blocks(const std::vector<std::pair<double, double>>& newerOlder)
{
    const std::size_t blocks = newerOlder.size();
    // One pair gives 53 records, {125, 100} for example h[0] = 125 and h[52] = 100, and with them
    // a single possible return of 125 / 100 - 1 = 25 %. Each further pair adds one record and one
    // block. At most 52 pairs fit, as later ones would overwrite the older values of the first.
    std::vector<double> h(blocks + HistoryBlockWeeks, 1e6);
    for (std::size_t j = 0; j < blocks; ++j) {
        h[j] = newerOlder[j].first;
        h[j + HistoryBlockWeeks] = newerOlder[j].second;
    }
    return h;
}

} // namespace

TEST(PlanOdds, NormalQuantileInvertsTheNormalDistribution)
{
    // The lower tail from its own probability; the upper one only while 1 - p keeps its digits.
    for (double x : {0.0, 0.3, 1.0, 1.5, 2.5, 3.0, 5.0, 6.5, 8.0}) {
        SCOPED_TRACE(x);
        // The probability of a value below -x, taken from erfc because it keeps its digits far out
        // in the tail, where 1 minus a number close to 1 would lose them.
        const double lower = 0.5 * std::erfc(x / std::sqrt(2.0));
        EXPECT_NEAR(NormalQuantile(lower), -x, 1e-13 * std::max(1.0, x));
        // Rounding 1 - lower by about 1e-16 shifts the quantile by that error divided by the
        // density: some 2e-14 at x = 3, within the tolerance, but some 7e-11 at x = 5.
        if (x <= 3) {
            EXPECT_NEAR(NormalQuantile(1 - lower), x, 1e-13);
        }
    }
}

TEST(PlanOdds, OwnExponentialAndLogarithmAgreeWithTheLibrarysToTheLastDigits)
{
    for (double x : {-45.0, -20.0, -3.7, -0.6931, -0.35, -1e-5, -1e-300, 0.0, 1e-12, 0.01, 0.3466, 0.5, 1.0, 2.5, 10.0, 300.0}) {
        SCOPED_TRACE(x);
        // The tolerance is relative, just under two machine epsilons, so tiny arguments count too:
        // for 1e-12 the result must be right in its own digits, which taking 1 from a rounded
        // exponential would not give.
        EXPECT_NEAR(ExpMinusOne(x), std::expm1(x), 4e-16 * std::fabs(std::expm1(x)));
    }
    EXPECT_EQ(ExpMinusOne(0), 0); // a deviation of 0 leaves the rate exactly as it is
    for (double x : {1e-300, 2.8e-17, 1e-9, 0.075, 0.5, 0.70710678, 0.9999999, 1.0, 1.0000001, 1.4142135, 2.0, 1e10, 1e300}) {
        SCOPED_TRACE(x);
        // Near x = 1 the logarithm goes to 0, so the tolerance is absolute there and becomes
        // relative once the logarithm exceeds 1 in size.
        EXPECT_NEAR(Logarithm(x), std::log(x), 4e-16 * std::max(1.0, std::fabs(std::log(x))));
    }
    for (double x : {-0.5, -0.28, -1e-9, 1e-16, 1e-8, 0.0225, 0.4, 0.42, 3.0, 1e6}) {
        SCOPED_TRACE(x);
        // Relative throughout, which is stricter than for Logarithm: at 1e-16 the sum 1 + x
        // already rounds to 1, and a plain logarithm of it would return 0.
        EXPECT_NEAR(LogarithmOfOnePlus(x), std::log1p(x), 4e-16 * std::fabs(std::log1p(x)));
    }
}

TEST(PlanOdds, WithoutVolatilityEveryPercentileIsThePlannersFigure)
{
    // One path and ten run on a single thread; the large number runs on seven, so the sharing out
    // of blocks is held to the same figures.
    for (int paths : {1, 10, ManyPaths}) {
        SCOPED_TRACE("paths " + std::to_string(paths));
        const OddsSettings odds = LogNormal(0, paths);
        const OddsRun run = Threads(paths > 10 ? 7 : 1);
        for (const GrowthInputs& in : {Growth(5000, 1200, 3, 7.25, 2.5, 30), Growth(0, 1000, 0, 20, 0, 50),
                                       Growth(100, 0.03, 1.5, 33.33, 0, 12), Growth(1000, 100, 0, 10, 0, 0)}) {
            const GrowthResult fixed = CalculateGrowth(in);
            // Cutting to cents gives the highest target in whole cents that the plan still
            // reaches. A final value of 123.456 reaches 123.45 on every path and 123.46 on none,
            // which pins the comparison to the cent.
            const double cents = truncateToCents(fixed.finalValue());
            const TargetOdds odds1 = CalculateGrowthOdds(in, C(cents), odds, run);
            ExpectEveryPercentile(odds1.table, Values(fixed.rows));
            EXPECT_EQ(odds1.reachedTarget, paths);
            EXPECT_EQ(CalculateGrowthOdds(in, C(cents + 0.01), odds, run).reachedTarget, 0);
        }
        for (const Plan401kInputs& in : {Plan401k(0, 50000, 5, 4, 4, 10, 0, 25), Plan401k(12000, 61000.5, 6, 3, 2.5, 7.3, 2.1, 40)}) {
            const Plan401kResult fixed = Calculate401k(in);
            // A target 1 below the planner's total, so that every path must count as having
            // reached it.
            const TargetOdds odds1 = Calculate401kOdds(in, C(fixed.totals.value - 1), odds, run);
            ExpectEveryPercentile(odds1.table, Values(fixed.rows));
            EXPECT_EQ(odds1.reachedTarget, paths);
        }
        // The two plans lie on either side of the income rule: 10 % earned against 8 % withdrawn
        // holds the income, 4.5 % against 6 % does not.
        for (const RetirementInputs& in : {Retirement(Withdrawal::Percentage, 500000, 10, 8, 20),
                                           Retirement(Withdrawal::Percentage, 250000, 4.5, 6, 50)}) {
            const RetirementResult fixed = CalculateRetirement(in);
            const RetirementOdds odds1 = CalculateRetirementOdds(in, odds, run);
            ExpectEveryPercentile(odds1.table, Values(fixed.rows));
            // The income grows when the rate beats the withdrawal and falls in year 2 when not.
            EXPECT_EQ(odds1.incomeHeld, in.Rate > in.Withdrawn ? paths : 0);
            // Whether the money lasts is a question for fixed withdrawals; for a percentage both
            // answers stay empty, which is different from 0 paths.
            EXPECT_FALSE(odds1.lastedTerm);
            EXPECT_FALSE(odds1.tenthRunsOut);
        }
    }
}

TEST(PlanOdds, FixedWithdrawalWithoutVolatilityRunsOutWhenThePlannerSays)
{
    struct Case {
        RetirementInputs in;
        bool lasts;
    };
    // 100,000 at 10 % paying 1,000 a month runs out in year 17; at 13 % it lasts the 50 years.
    const Case cases[] = {
        {Retirement(Withdrawal::FixedAmount, 100000, 10, 1000, 25), false},
        {Retirement(Withdrawal::FixedAmount, 100000, 10, 1000, 14), true},
        {Retirement(Withdrawal::FixedAmount, 100000, 13, 1000, 50), true},
        {Retirement(Withdrawal::FixedAmount, 20000, 0, 1500, 3), false},
    };
    for (int paths : {25, ManyPaths}) {
        for (const Case& c : cases) {
            SCOPED_TRACE("paths " + std::to_string(paths) + ", rate " + std::to_string(c.in.Rate.toDouble()) +
                         ", years " + std::to_string(c.in.Years.toDouble()));
            const RetirementResult fixed = CalculateRetirement(c.in);
            const RetirementOdds odds = CalculateRetirementOdds(c.in, LogNormal(0, paths), Threads(paths > 25 ? 7 : 1));
            const int term = static_cast<int>(c.in.Years.toDouble());
            ASSERT_EQ(static_cast<int>(odds.table.rows.size()), term);
            std::vector<double> figures = Values(fixed.rows);
            // Brings the planner's list to the length of the term, cutting what goes beyond it and
            // adding zeros where it ends early, because the odds table has a row for each year of
            // the term.
            figures.resize(static_cast<std::size_t>(term), 0); // nothing once the money is gone
            ExpectEveryPercentile(odds.table, figures);
            EXPECT_EQ(odds.lastedTerm, c.lasts ? paths : 0);
            // Without volatility the paths run out together, so the year the low percentile
            // reaches 0 is the planner's own last year.
            EXPECT_EQ(odds.tenthRunsOut, c.lasts ? std::nullopt : std::optional<int>(fixed.years()));
            // The counterpart of the percentage plans: a fixed withdrawal leaves the question of a
            // held income unanswered.
            EXPECT_FALSE(odds.incomeHeld);
        }
    }
}

// Each year's percentiles are the nearest ranks of `byYear`'s values, its mean theirs.
void ExpectNearestRanks(const OddsTable& table, std::vector<std::vector<double>> byYear)
{
    ASSERT_EQ(table.rows.size(), byYear.size());
    for (std::size_t k = 0; k < byYear.size(); ++k) {
        std::vector<double>& values = byYear[k];
        // The ranks below count from the smallest value. byYear came in by value, so sorting
        // leaves the caller's lists in path order.
        std::sort(values.begin(), values.end());
        const OddsYear& row = table.rows[k];
        const auto paths = static_cast<int>(values.size());
        for (std::size_t i = 0; i < OddsPercentiles.size(); ++i) {
            // Adding 99 before the whole-number division rounds up. For p = 10, 10 paths give 199
            // / 100 = 1, the smallest value, and 11 paths give 209 / 100 = 2, the second smallest.
            // Ranks start at 1, hence the rank - 1 below.
            const auto rank = (OddsPercentiles[i] * paths + 99) / 100; // the smallest covering p %
            EXPECT_EQ(row.percentile[i], values[rank - 1]) << "year " << k + 1 << ", percentile " << OddsPercentiles[i];
        }
        double sum = 0;
        for (double v : values)
            sum += v;
        // The sum here runs in sorted order, so its last digits may differ from the table's. The
        // absolute part of the tolerance covers years in which the mean is 0.
        EXPECT_NEAR(row.mean, sum / paths, 1e-9 * std::fabs(row.mean) + 1e-9);
    }
}

TEST(PlanOdds, PercentilesAreTheNearestRanksOfThePaths)
{
    // Every path again, drawn and run one after the other from its own stream.
    const GrowthInputs growth = Growth(10000, 500, 2, 6, 1, 15);
    // Most paths of these withdrawals run dry, so many values are nothing.
    const RetirementInputs fixed = Retirement(Withdrawal::FixedAmount, 100000, 7, 800, 30);
    // Small numbers of paths put the ranks at their edges: with 1 every percentile is that path,
    // and from 10 to 11 the rank for 10 % moves from 1 to 2.
    for (int paths : {1, 2, 10, 11, 99, ManyPaths}) {
        for (int threads : {1, 7}) {
            SCOPED_TRACE("paths " + std::to_string(paths) + ", threads " + std::to_string(threads));
            {
                const OddsSettings odds = LogNormal(18, paths, 42);
                const TargetOdds result = CalculateGrowthOdds(growth, C(20000), odds, Threads(threads));
                const YearlyReturns returns(0.06, odds);
                std::vector<std::vector<double>> byYear(15);
                for (int p = 0; p < paths; ++p) {
                    // A stream follows from the seed and the path's number alone. That is why this
                    // plain loop can replay what several threads drew, in whatever order they ran.
                    pcg32 stream = PathStream(42, static_cast<std::uint64_t>(p));
                    // One draw a year, in the order of the years. A draw left out or added would
                    // shift the rest of the path and break the exact comparison.
                    GrowthYear y = GrowthFirstYear(growth.LumpSum, growth.Annual, returns.draw(stream), 0.01);
                    byYear[0].push_back(y.value);
                    Currency amount = growth.Annual;
                    for (int k = 2; k <= 15; ++k) {
                        // The raise comes before the deposit of each later year and builds on the
                        // last amount: 500 in year 1, 510 in year 2 at 2 %.
                        amount = RaisedAmount(amount, 0.02);
                        y = GrowthLaterYear(y.value, amount, returns.draw(stream), 0.01);
                        byYear[k - 1].push_back(y.value);
                    }
                }
                // A path that ends exactly on the target counts as having reached it.
                EXPECT_EQ(result.reachedTarget, std::count_if(byYear.back().begin(), byYear.back().end(),
                                                              [](double v) { return v >= 20000; }));
                ExpectNearestRanks(result.table, byYear);
            }
            {
                const OddsSettings odds = LogNormal(20, paths, 3);
                const RetirementOdds result = CalculateRetirementOdds(fixed, odds, Threads(threads));
                const YearlyReturns returns(0.07, odds);
                const double payment = 800, annual = 12 * payment;
                std::vector<std::vector<double>> byYear(30);
                int lasted = 0;
                for (int p = 0; p < paths; ++p) {
                    pcg32 stream = PathStream(3, static_cast<std::uint64_t>(p));
                    double end = 0;
                    bool gone = false;
                    for (int y = 1; y <= 30; ++y) {
                        // Drawn before the check below, so a path that is gone still draws. The
                        // stream belongs to this path alone, so that changes no other path.
                        const double rate = returns.draw(stream);
                        // A year that starts with less than its payments is the one the money runs out in.
                        if (gone || (y > 1 && !(end > annual))) {
                            gone = true;
                            end = 0;
                        } else {
                            // Later years start from the last balance turned back into money, and
                            // the rate is narrowed to float below. Both conversions affect the
                            // digits, and the ranks are compared exactly, so they have to be
                            // repeated here.
                            Currency value = y == 1 ? fixed.Capital : C(end);
                            const float monthly = MonthlyGrowthRate(static_cast<float>(rate));
                            for (int month = 0; month < 12; ++month)
                                FixedAmountMonth(value, monthly, payment, end);
                            // The money can also give out during a year that started with enough,
                            // when the return is poor. The year then counts as 0, not as a debt.
                            if (end < 0) {
                                gone = true;
                                end = 0;
                            }
                        }
                        byYear[y - 1].push_back(end);
                    }
                    lasted += !gone;
                }
                EXPECT_EQ(result.lastedTerm, lasted);
                ExpectNearestRanks(result.table, byYear);
                // The first year in which the lowest percentile of the table is 0; it stays empty
                // when that percentile keeps above 0 through the whole term.
                std::optional<int> tenth;
                for (const OddsYear& row : result.table.rows)
                    if (!tenth && row.percentile[0] == 0)
                        tenth = row.year;
                EXPECT_EQ(result.tenthRunsOut, tenth);
            }
        }
    }
}

TEST(PlanOdds, SameSeedSameFiguresOnAnyNumberOfThreads)
{
    const int paths = ManyPaths;
    // The table and the counts of a run.
    using Figures = std::pair<OddsTable, std::vector<int>>;
    struct Case {
        const char* name;
        std::function<Figures(const OddsRun&)> run;
    };
    // Five blocks with returns of 25 %, -20 %, 0 %, 60 % and -50 %, so the draws differ enough for
    // a mixed-up path to change the figures.
    OddsSettings history = FromHistory(Blocks({{125, 100}, {80, 100}, {100, 100}, {160, 100}, {50, 100}}), paths);
    history.Seed = 7;
    const Case cases[] = {
        {"growth", [&](const OddsRun& r) {
             const TargetOdds o = CalculateGrowthOdds(Growth(5000, 1200, 3, 7.25, 2.5, 30), C(150000), LogNormal(15, paths, 9), r);
             return Figures{o.table, {o.reachedTarget}};
         }},
        {"401(k) from a history", [&](const OddsRun& r) {
             const TargetOdds o = Calculate401kOdds(Plan401k(0, 50000, 5, 4, 4, 10, 0, 25), C(400000), history, r);
             return Figures{o.table, {o.reachedTarget}};
         }},
        {"fixed withdrawals, many paths at nothing", [&](const OddsRun& r) {
             const RetirementOdds o = CalculateRetirementOdds(Retirement(Withdrawal::FixedAmount, 100000, 7, 800, 30),
                                                              LogNormal(20, paths, 3), r);
             // Taking the values throws if either is empty, so the case also demands that some
             // paths run dry within the term.
             return Figures{o.table, {o.lastedTerm.value(), o.tenthRunsOut.value()}};
         }},
        {"percentage withdrawals", [&](const OddsRun& r) {
             const RetirementOdds o = CalculateRetirementOdds(Retirement(Withdrawal::Percentage, 500000, 6, 5, 20),
                                                              LogNormal(12, paths, 5), r);
             return Figures{o.table, {o.incomeHeld.value()}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Figures first = c.run(Threads(1));
        ASSERT_FALSE(first.first.rows.empty());
        // Not a run of identical paths.
        EXPECT_LT(first.first.rows.back().percentile.front(), first.first.rows.back().percentile.back());
        // One thread is run again as well: it must repeat itself before a difference on 2 or 7
        // threads can be put down to the sharing.
        for (int threads : {1, 2, 7}) {
            SCOPED_TRACE("threads " + std::to_string(threads));
            const Figures again = c.run(Threads(threads));
            ExpectSameTables(first.first, again.first);
            EXPECT_EQ(first.second, again.second);
        }
    }
    // Another seed, other figures.
    const auto a = CalculateGrowthOdds(Growth(5000, 1200, 3, 7.25, 2.5, 30), C(0), LogNormal(15, 1000, 9));
    // Everything but the seed is equal to the run above, so a difference in the last year's
    // percentiles can come from the seed alone.
    const auto b = CalculateGrowthOdds(Growth(5000, 1200, 3, 7.25, 2.5, 30), C(0), LogNormal(15, 1000, 10));
    EXPECT_NE(a.table.rows.back().percentile, b.table.rows.back().percentile);
}

TEST(PlanOdds, LogNormalReturnsHaveTheRateAsMeanAndTheGivenDeviation)
{
    struct Case {
        double rate, volatility;
        int years;
    };
    // With 100,000 paths the mean's standard error stays below 0.15 % in each case.
    const Case cases[] = {{7, 15, 10}, {0, 20, 5}, {-5, 10, 10}, {12, 30, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rate " + std::to_string(c.rate) + ", sd " + std::to_string(c.volatility));
        const GrowthInputs in = Growth(10000, 0, 0, c.rate, 0, c.years);
        const TargetOdds odds = CalculateGrowthOdds(in, C(0), LogNormal(c.volatility, 100000, 11));
        const double expected = 10000 * std::pow(1 + c.rate / 100, c.years);
        // Half a percent is more than three of the standard errors named above, and the seed is
        // fixed, so the outcome does not change from run to run.
        EXPECT_NEAR(odds.table.rows.back().mean, expected, 0.005 * expected);

        // Year 1's percentiles are those of 10,000 (1 + R), R log-normal with that mean and deviation.
        const double ratio = (c.volatility / 100) / (1 + c.rate / 100);
        const double s2 = std::log1p(ratio * ratio);
        for (std::size_t i = 0; i < OddsPercentiles.size(); ++i) {
            const double z = NormalQuantile(OddsPercentiles[i] / 100.0);
            // Subtracting s2 / 2 keeps the mean at 1 + rate, as a log-normal mean lies above its
            // median. At 7 % and 15 % the median is about 10,596 while the mean is 10,700.
            const double quantile = 10000 * (1 + c.rate / 100) * std::exp(std::sqrt(s2) * z - s2 / 2);
            EXPECT_NEAR(odds.table.rows.front().percentile[i], quantile, 0.005 * quantile) << OddsPercentiles[i];
        }
    }
}

TEST(PlanOdds, HistoryReturnsComeFromWholeBlocksInsideTheSeries)
{
    // One block: every year gains the 25 % from record 53 to record 1, whatever rate the plan names.
    const TargetOdds one = CalculateGrowthOdds(Growth(10000, 1000, 0, 7, 0, 20), C(0), FromHistory(Blocks({{125, 100}}), 500));
    ExpectEveryPercentile(one.table, Values(CalculateGrowth(Growth(10000, 1000, 0, 25, 0, 20)).rows));

    // Two blocks, the last one ending on the oldest record: each year's value is one the planner
    // gives at +25 % or -20 %, both occur, and no third value (a block mixing in the weeks between,
    // or one reaching past the series) ever does.
    const auto up = CalculateGrowth(Growth(10000, 0, 0, 25, 0, 1)).finalValue();
    const auto down = CalculateGrowth(Growth(10000, 0, 0, -20, 0, 1)).finalValue();
    for (int threads : {1, 7}) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        const TargetOdds two =
            CalculateGrowthOdds(Growth(10000, 0, 0, 7, 0, 1), C(10000), FromHistory(Blocks({{125, 100}, {80, 100}}), 70000),
                                Threads(threads));
        const OddsYear& year = two.table.rows.at(0);
        EXPECT_EQ(year.percentile.front(), down);
        EXPECT_EQ(year.percentile.back(), up);
        for (double p : year.percentile)
            EXPECT_TRUE(p == up || p == down) << p;
        // Half the paths draw each block.
        EXPECT_NEAR(OddsChance(two.reachedTarget, 70000), 0.5, 0.01);
        EXPECT_NEAR(year.mean, (up + down) / 2, 0.01 * up);
    }
}

TEST(PlanOdds, TheSampleDatabaseGivesItsOwnYearlyReturns)
{
    // Opened as binary so that no byte of the file is translated as a line ending on the way in.
    std::ifstream file(KESTROVA_SOURCE_DATA "/Sample.ksv", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    TrendDatabase db;
    ASSERT_EQ(MessageNumber(ReadTrendFile(bytes, db)), 0);
    const std::vector<double> history = WeeklyHistory(db);
    ASSERT_EQ(static_cast<int>(history.size()), db.RecordCount);
    // The database counts its records from 1 and the history from 0; the newest record comes first
    // in both.
    EXPECT_EQ(history.front(), db.TrendRecords[1].value);

    // Each year-one value is 10,000 grown by the return of one 52-week stretch, newer over older.
    std::vector<double> possible;
    // Written as a sum because the sizes are unsigned: size minus 52 would wrap round to a huge
    // number for a shorter history.
    for (std::size_t j = 0; j + HistoryBlockWeeks < history.size(); ++j) {
        const double rate = history[j] / history[j + HistoryBlockWeeks] - 1;
        // Built with the same first-year function as the paths, so a percentile must match one of
        // these values exactly.
        possible.push_back(GrowthFirstYear(C(10000), Currency(), rate, 0).value);
    }
    const TargetOdds odds = CalculateGrowthOdds(Growth(10000, 0, 0, 7, 0, 1), C(0), FromHistory(history, 2000));
    for (double p : odds.table.rows.at(0).percentile)
        EXPECT_NE(std::find(possible.begin(), possible.end(), p), possible.end()) << p;
}

TEST(PlanOdds, SettingsThatCannotBeUsedAreRefusedWithTheirReason)
{
    const GrowthInputs plan = Growth(10000, 1000, 0, 7, 0, 20);
    struct Case {
        const char* name;
        OddsSettings odds;
        double rate;
        std::string text;
    };
    std::vector<double> zero = Blocks({{125, 100}, {80, 100}});
    // Index 17 is record 18 in the message. It lies between the ends of both blocks, which use
    // records 1, 2, 53 and 54, so a zero is refused even where no return would be taken from it.
    zero[17] = 0;
    const Case cases[] = {
        {"no paths", LogNormal(15, 0), 7, "The number of paths must be from 1 to 1,000,000."},
        {"too many paths", LogNormal(15, MaxOddsPaths + 1), 7, "The number of paths must be from 1 to 1,000,000."},
        {"a negative deviation", LogNormal(-0.01, 100), 7, "The standard deviation of the yearly return cannot be below 0 %."},
        {"a mean that loses everything", LogNormal(15, 100), -100, "The log-normal model needs a rate of return above -100 %."},
        {"a history a week short of a block", FromHistory(std::vector<double>(52, 100), 100), 7,
         "The history is too short: it holds 52 weekly values, and a year's return takes 53 (52 weeks)."},
        {"an empty database's history", FromHistory({}, 100), 7,
         "The history is too short: it holds 0 weekly values, and a year's return takes 53 (52 weeks)."},
        {"a value of nothing", FromHistory(zero, 100), 7, "Record 18 of the history is not above 0, so it gives no return."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrowthInputs in = plan;
        in.Rate = C(c.rate);
        // The whole text is compared, because it is the reason the user is given.
        EXPECT_EQ(OddsErrorText([&] { CalculateGrowthOdds(in, C(0), c.odds); }), c.text);
    }
    // One block exactly is enough, and the largest number of paths is taken.
    EXPECT_NO_THROW(CalculateGrowthOdds(plan, C(0), FromHistory(std::vector<double>(53, 100), 100)));
    // A plan of one year keeps the run at the upper limit short, since the work grows with paths
    // times years.
    EXPECT_NO_THROW(CalculateGrowthOdds(Growth(1, 0, 0, 7, 0, 1), C(0), LogNormal(15, MaxOddsPaths)));
}

TEST(PlanOdds, PlansThePlannersRefuseAreRefusedWithTheirMessage)
{
    const OddsSettings odds = LogNormal(15, 100);
    struct Case {
        const char* name;
        std::function<void()> calculate;
        int message;
    };
    // The limits belong to the planners: over 50 years gives message 4 and no whole year message
    // 3, with 0.4 years counting as none. Payments of 12 x 1,000 exceed a capital of 10,000 in the
    // first year and give message 7.
    const Case cases[] = {
        {"growth over 50 years", [&] { CalculateGrowthOdds(Growth(0, 1000, 0, 7, 0, 51), C(0), odds); }, 4},
        {"401(k) over 50 years", [&] { Calculate401kOdds(Plan401k(0, 50000, 5, 4, 4, 10, 0, 51), C(0), odds); }, 4},
        {"401(k) of no year", [&] { Calculate401kOdds(Plan401k(0, 50000, 5, 4, 4, 10, 0, 0), C(0), odds); }, 3},
        {"percentage over 50 years", [&] { CalculateRetirementOdds(Retirement(Withdrawal::Percentage, 1000, 5, 5, 51), odds); }, 4},
        {"percentage of no year", [&] { CalculateRetirementOdds(Retirement(Withdrawal::Percentage, 1000, 5, 5, 0.4), odds); }, 3},
        {"fixed amount to last 51 years", [&] { CalculateRetirementOdds(Retirement(Withdrawal::FixedAmount, 100000, 5, 500, 51), odds); }, 4},
        {"fixed amount to last no year", [&] { CalculateRetirementOdds(Retirement(Withdrawal::FixedAmount, 100000, 5, 500, 0), odds); }, 3},
        {"a year's withdrawals above the capital", [&] { CalculateRetirementOdds(Retirement(Withdrawal::FixedAmount, 10000, 5, 1000, 5), odds); }, 7},
        // Some path grows past what money can hold: the whole run says so, from whichever thread.
        {"a path beyond money", [&] { CalculateGrowthOdds(Growth(1e14, 0, 0, 0, 0, 10), C(0), LogNormal(100, 5000), Threads(7)); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CalcErrorMessage(c.calculate), c.message);
    }
}

TEST(PlanOdds, ProgressComesYearByYearOnTheCallersThreadAndCancelStops)
{
    const GrowthInputs plan = Growth(10000, 1000, 0, 7, 0, 10);
    const OddsSettings odds = LogNormal(15, ManyPaths);
    std::vector<int> done;
    // Atomic because it can be read by the run's threads while the callback sets it. The run holds
    // just its address, so the flag must outlive the runs below.
    std::atomic<bool> cancel{false};
    OddsRun run = Threads(4);
    run.cancel = &cancel;
    const std::thread::id caller = std::this_thread::get_id();
    run.progress = [&](int d, int years) {
        // Callers may touch their own state from progress without a lock, as done.push_back does
        // here, because the call comes on the thread that started the run.
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(years, 10);
        done.push_back(d);
    };
    const TargetOdds whole = CalculateGrowthOdds(plan, C(0), odds, run);
    EXPECT_FALSE(whole.table.cancelled);
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));

    done.clear();
    run.progress = [&](int d, int) {
        // Recorded before the flag is set, so year 3 is still in the list; a year 4 would mean the
        // run went on after being cancelled.
        done.push_back(d);
        if (d == 3)
            cancel = true;
    };
    const TargetOdds stopped = CalculateGrowthOdds(plan, C(0), odds, run);
    EXPECT_TRUE(stopped.table.cancelled);
    // A cancelled run hands back no rows at all, not the three years it had finished, so partial
    // figures cannot be taken for a result.
    EXPECT_TRUE(stopped.table.rows.empty());
    EXPECT_EQ(done, (std::vector<int>{1, 2, 3}));

    // Cancelled before it starts: no year is run.
    done.clear();
    // The flag is still true from the run before and is deliberately not reset. Even for a fixed
    // withdrawal, lastedTerm then stays empty instead of reporting 0 paths.
    const RetirementOdds none = CalculateRetirementOdds(Retirement(Withdrawal::FixedAmount, 100000, 7, 800, 30), odds, run);
    EXPECT_TRUE(none.table.cancelled);
    EXPECT_FALSE(none.lastedTerm);
    EXPECT_TRUE(done.empty());
}
