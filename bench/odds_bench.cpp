// SPDX-License-Identifier: GPL-3.0-or-later
// The odds of a plan. Each planner's 10,000 paths of 50 years on one thread are held to 1.5 times
// a bare loop that draws the same numbers and does the same yearly arithmetic, path after path,
// keeping nothing; 1,000,000 paths on every core must run at least 0.7 times the core count
// faster than on one thread (the bare loop's own speed-up on every core is shown beside it, as
// what the machine allows at that moment); and the peak memory of a run of 1,000,000 paths of 50 years, all
// cores, measured in a child process of its own, must stay under 100 MB.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "core/plan_odds.h"

using namespace kestrova;

namespace {

// Both the term put into every plan and the bound of the bare loops, which do not read the plan's
// own Years. A plan with another term would make the two sides do different amounts of work.
constexpr int Years = 50;

GrowthInputs GrowthPlan()
{
    GrowthInputs in;
    in.LumpSum = Currency::fromWhole(10000);
    in.Annual = Currency::fromWhole(1000);
    in.Increase = Currency::fromWhole(3);
    in.Rate = Currency::fromWhole(7);
    in.Inflation = Currency::fromWhole(2);
    in.Years = Currency::fromWhole(Years);
    return in;
}

// Fields not set here keep their defaults, and Bare401k reads its return, raise and inflation from
// this same struct, so both sides follow a change of default.
Plan401kInputs Plan401kPlan()
{
    Plan401kInputs in;
    in.Balance = Currency::fromWhole(20000);
    in.Years = Currency::fromWhole(Years);
    return in;
}

RetirementInputs PercentagePlan()
{
    // Filled by position: capital, rate, withdrawn, years. Here the amount withdrawn is a
    // percentage of the fund, so 5 becomes 0.05 in BarePercentage; in FixedPlan the same field is
    // an amount of money a month.
    return {Withdrawal::Percentage, Currency::fromWhole(500000), Currency::fromWhole(7), Currency::fromWhole(5),
            Currency::fromWhole(Years)};
}

// Runs out within the 50 years on most paths, so the bare loop and the engine both skip the gone.
RetirementInputs FixedPlan()
{
    // 2,000 a month is 24,000 a year, more than the 21,000 that 7 percent of 300,000 brings in, so
    // the fund shrinks even at the mean return.
    return {Withdrawal::FixedAmount, Currency::fromWhole(300000), Currency::fromWhole(7), Currency::fromWhole(2000),
            Currency::fromWhole(Years)};
}

OddsSettings Paths(int paths)
{
    OddsSettings odds;
    odds.Paths = paths;
    // The seed is fixed so that the runs repeat, and so that path p of a bare loop gets its stream
    // from the same seed as the engine is given.
    odds.Seed = 2024;
    return odds;
}

OddsRun OnThreads(int threads)
{
    OddsRun run;
    // The runs on every core pass 0 here, not a count of their own.
    run.threads = threads;
    return run;
}

// Paths first..last - 1 of the growth plan.
double BareGrowth(const GrowthInputs& in, const OddsSettings& odds, int first, int last)
{
    const YearlyReturns returns(in.Rate.toDouble() / 100, odds);
    const double increase = in.Increase.toDouble() / 100;
    const double inflation = in.Inflation.toDouble() / 100;
    // The yearly amounts do not depend on the returns drawn, so they are worked out once for all
    // the paths. The index is the year, counted from 1, and element 0 is never read.
    std::vector<Currency> amounts(Years + 1, in.Annual);
    for (int y = 2; y <= Years; ++y)
        amounts[y] = RaisedAmount(amounts[y - 1], increase);
    double sum = 0;
    for (int p = first; p < last; ++p) {
        // The stream comes from the seed and the path's number alone, so a path draws the same
        // numbers whichever thread runs it and wherever its range starts. BareGrowthOnAllCores
        // relies on this to share out the paths.
        pcg32 stream = PathStream(odds.Seed, static_cast<std::uint64_t>(p));
        // The first year starts from the lump sum; each later year starts from the value the year
        // before ended with. Every year takes exactly one draw, in the order of the years.
        GrowthYear year = GrowthFirstYear(in.LumpSum, in.Annual, returns.draw(stream), inflation);
        for (int y = 2; y <= Years; ++y)
            year = GrowthLaterYear(year.value, amounts[y], returns.draw(stream), inflation);
        sum += year.value;
    }
    return sum;
}

double Bare401k(const Plan401kInputs& in, const OddsSettings& odds)
{
    const YearlyReturns returns(in.Return.toDouble() / 100, odds);
    const double raise = in.Raise.toDouble() / 100;
    const double inflation = in.Inflation.toDouble() / 100;
    std::vector<Currency> contributions(Years + 1, FirstContribution(in));
    for (int y = 2; y <= Years; ++y)
        contributions[y] = RaisedContribution(contributions[y - 1], raise);
    double sum = 0;
    for (int p = 0; p < odds.Paths; ++p) {
        pcg32 stream = PathStream(odds.Seed, static_cast<std::uint64_t>(p));
        // The draw is narrowed to float before it is used, in this year and the later ones, unlike
        // in the growth loop.
        Plan401kYear year =
            Plan401kFirstYear(in.Balance, contributions[1], static_cast<float>(returns.draw(stream)), inflation);
        for (int y = 2; y <= Years; ++y)
            year = Plan401kLaterYear(year.value, contributions[y], static_cast<float>(returns.draw(stream)), inflation);
        sum += year.value;
    }
    return sum;
}

double BarePercentage(const RetirementInputs& in, const OddsSettings& odds)
{
    const YearlyReturns returns(in.Rate.toDouble() / 100, odds);
    const double withdrawn = in.Withdrawn.toDouble() / 100;
    // The first year's income of the plan calculated without drawn returns. It is the level that a
    // path's income must not fall below in any year to count as held.
    const double first = CalculateRetirement(in).rows.front().income;
    double sum = 0;
    int held = 0;
    for (int p = 0; p < odds.Paths; ++p) {
        pcg32 stream = PathStream(odds.Seed, static_cast<std::uint64_t>(p));
        Currency value = in.Capital;
        double end = 0;
        bool fell = false;
        for (int y = 1; y <= Years; ++y) {
            const auto year = PercentageYear(value, withdrawn, static_cast<float>(returns.draw(stream)));
            // Cleared before the result is looked at, so a year that gives no result or a negative
            // value leaves the path at 0.
            end = 0;
            if (!year || year->value < 0) {
                fell = true;
            } else {
                end = year->value;
                // Once set, the mark stays: a path whose income dips below the first year's in
                // year 10 and recovers in year 11 is still not held.
                fell = fell || year->income < first;
            }
            value = Currency::fromDouble(end);
        }
        sum += end;
        held += !fell;
    }
    // The total has no meaning as a figure. It makes both the end values and the count part of the
    // result, so that neither can be dropped as unused work.
    return sum + held;
}

double BareFixed(const RetirementInputs& in, const OddsSettings& odds)
{
    const YearlyReturns returns(in.Rate.toDouble() / 100, odds);
    // For the 2,000 of FixedPlan this is 2000 / 100 * 100 = 2,000 a month, and annual below is
    // 24,000.
    const double payment = in.Withdrawn.toDouble() / 100 * 100;
    const double annual = 12 * payment;
    double sum = 0;
    for (int p = 0; p < odds.Paths; ++p) {
        pcg32 stream = PathStream(odds.Seed, static_cast<std::uint64_t>(p));
        double end = 0;
        bool gone = false;
        for (int y = 1; y <= Years; ++y) {
            // Drawn before the test for a spent fund, so a path that is gone still takes one draw
            // for every remaining year.
            const double rate = returns.draw(stream);
            // From the second year on, a fund that does not exceed a full year's payments is gone
            // before the year begins: 24,000 left against 24,000 due ends it, 24,001 does not. The
            // first year is exempt because end is still 0 then and the capital has not been used.
            if (gone || (y > 1 && !(end > annual))) {
                gone = true;
                end = 0;
                continue;
            }
            Currency value = y == 1 ? in.Capital : Currency::fromDouble(end);
            // One drawn yearly rate becomes one monthly rate, shared by the twelve months of that
            // year.
            const float monthly = MonthlyGrowthRate(static_cast<float>(rate));
            for (int month = 0; month < 12; ++month)
                FixedAmountMonth(value, monthly, payment, end);
            // Looked at only after the twelfth month. The shortfall is set to 0 so that it does
            // not lower the sum of the paths.
            if (end < 0) {
                gone = true;
                end = 0;
            }
        }
        sum += end;
    }
    return sum;
}

// The work has to return something that depends on its whole calculation: DoNotOptimize keeps that
// value alive, and with it the loops that lead to it.
template <class Work>
void Run(benchmark::State& state, Work&& work)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(work());
}

int Cores()
{
    // hardware_concurrency() may return 0 when the count is not known. At least 1 keeps the
    // division in BareGrowthOnAllCores valid and gives it a thread to run.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

double BareGrowth(const GrowthInputs& in, const OddsSettings& odds)
{
    return BareGrowth(in, odds, 0, odds.Paths);
}

// The bare loop with its paths shared out in equal runs, one thread a core.
double BareGrowthOnAllCores(const GrowthInputs& in, const OddsSettings& odds)
{
    const int threads = Cores();
    // Each thread writes only its own element, so no lock is needed; the elements are read after
    // the thread that wrote them has been joined.
    std::vector<double> sums(static_cast<std::size_t>(threads));
    std::vector<std::thread> team;
    for (int t = 0; t < threads; ++t)
        team.emplace_back([&, t] {
            // Thread t takes the paths from part(t) up to, not including, part(t + 1), so the
            // ranges meet without gap or overlap. With 1,000,000 paths on 3 threads the bounds are
            // 0, 333,333, 666,666 and 1,000,000. The product is made in long long because it can
            // pass the range of int when there are many threads. t is captured by value, as the
            // loop changes it while the threads run.
            const auto part = [&](int k) { return static_cast<int>(static_cast<long long>(odds.Paths) * k / threads); };
            sums[static_cast<std::size_t>(t)] = BareGrowth(in, odds, part(t), part(t + 1));
        });
    double sum = 0;
    for (int t = 0; t < threads; ++t) {
        team[static_cast<std::size_t>(t)].join();
        sum += sums[static_cast<std::size_t>(t)];
    }
    return sum;
}

// The names given here are looked up again in main, so a benchmark renamed here has to be renamed
// there as well.
void Register()
{
    const int small = DefaultOddsPaths;
    // The outer lambda copies what it captures because it runs after Register has returned. The
    // inner one may use references, since Run calls it before the outer one ends.
    benchmark::RegisterBenchmark("growth/engine", [=](benchmark::State& s) {
        Run(s, [&] { return CalculateGrowthOdds(GrowthPlan(), Currency(), Paths(small), OnThreads(1)).reachedTarget; });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("growth/bare", [=](benchmark::State& s) {
        Run(s, [&] { return BareGrowth(GrowthPlan(), Paths(small)); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("401k/engine", [=](benchmark::State& s) {
        Run(s, [&] { return Calculate401kOdds(Plan401kPlan(), Currency(), Paths(small), OnThreads(1)).reachedTarget; });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("401k/bare", [=](benchmark::State& s) {
        Run(s, [&] { return Bare401k(Plan401kPlan(), Paths(small)); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("percentage/engine", [=](benchmark::State& s) {
        // The result is read through a dereference, so it must be present for this kind of plan:
        // incomeHeld goes with the percentage plan, and lastedTerm with the fixed amount.
        Run(s, [&] { return *CalculateRetirementOdds(PercentagePlan(), Paths(small), OnThreads(1)).incomeHeld; });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("percentage/bare", [=](benchmark::State& s) {
        Run(s, [&] { return BarePercentage(PercentagePlan(), Paths(small)); });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fixed/engine", [=](benchmark::State& s) {
        Run(s, [&] { return *CalculateRetirementOdds(FixedPlan(), Paths(small), OnThreads(1)).lastedTerm; });
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("fixed/bare", [=](benchmark::State& s) {
        Run(s, [&] { return BareFixed(FixedPlan(), Paths(small)); });
    })->Unit(benchmark::kMillisecond);

    // A fixed count of one iteration adds "/iterations:1" to the reported name, which is why main
    // looks these benchmarks up with that ending.
    benchmark::RegisterBenchmark("million/one thread", [](benchmark::State& s) {
        Run(s, [] { return CalculateGrowthOdds(GrowthPlan(), Currency(), Paths(MaxOddsPaths), OnThreads(1)).reachedTarget; });
    })->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("million/all cores", [](benchmark::State& s) {
        Run(s, [] { return CalculateGrowthOdds(GrowthPlan(), Currency(), Paths(MaxOddsPaths), OnThreads(0)).reachedTarget; });
    })->Unit(benchmark::kMillisecond)->Iterations(1);
    // Not held to targets: on a shared machine they tell the engine's scaling from the machine's.
    benchmark::RegisterBenchmark("million bare/one thread", [](benchmark::State& s) {
        Run(s, [] { return BareGrowth(GrowthPlan(), Paths(MaxOddsPaths)); });
    })->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("million bare/all cores", [](benchmark::State& s) {
        Run(s, [] { return BareGrowthOnAllCores(GrowthPlan(), Paths(MaxOddsPaths)); });
    })->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("million/half the cores", [](benchmark::State& s) {
        Run(s, [] {
            // On a single core, 1 / 2 gives 0, which is the value that the run on all cores
            // passes; the lower bound of 1 keeps this a run on one thread.
            return CalculateGrowthOdds(GrowthPlan(), Currency(), Paths(MaxOddsPaths), OnThreads(std::max(1, Cores() / 2)))
                .reachedTarget;
        });
    })->Unit(benchmark::kMillisecond)->Iterations(1);
}

// The largest resident size of a child process that runs `work` alone, in megabytes (10^6 bytes).
double PeakMegabytes(const std::function<void()>& work)
{
    // Output still buffered here would be copied into the child by fork, and could then be written
    // twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        work();
        // _exit skips the exit handlers, static destructors and buffered output that the child
        // inherited from its parent.
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, so an earlier, larger child does not count. The
    // status is examined only once the wait has succeeded. A failed fork, a signal or a non-zero
    // exit gives -1.
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    // Linux reports ru_maxrss in units of 1,024 bytes: 50,000 of them are 51.2 MB.
    return static_cast<double>(usage.ru_maxrss) * 1024 / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    // Measured first, in children forked while this process has no other thread.
    const double idle = PeakMegabytes([] {});
    const double growth = PeakMegabytes([] {
        CalculateGrowthOdds(GrowthPlan(), Currency(), Paths(MaxOddsPaths), OnThreads(0));
    });
    const double fixed = PeakMegabytes([] { CalculateRetirementOdds(FixedPlan(), Paths(MaxOddsPaths), OnThreads(0)); });

    // Registered only after the children have been measured, and before RunBenchmarks, which runs
    // what is registered by then.
    Register();
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    bool met = bench::PrintRatios(times,
                                  {{"growth/engine", "growth/bare", 1.5},
                                   {"401k/engine", "401k/bare", 1.5},
                                   {"percentage/engine", "percentage/bare", 1.5},
                                   {"fixed/engine", "fixed/bare", 1.5}},
                                  bench::Wording::MetOrMissed);

    const auto one = times.find("million/one thread/iterations:1");
    const auto all = times.find("million/all cores/iterations:1");
    // Without both times there is no speed-up to judge, and met stays as the ratios left it. The
    // test for a time above 0 guards the division.
    if (one != times.end() && all != times.end() && all->second > 0) {
        const double speedup = one->second / all->second;
        // On 8 cores the target is 5.6: 8,000 ms on one thread and 1,250 ms on all cores give 6.4,
        // which meets it.
        const double target = 0.7 * Cores();
        const bool fast = speedup >= target;
        std::printf("million/one thread / million/all cores = %.2f on %d cores (target at least %.1f) %s\n", speedup,
                    Cores(), target, fast ? "met" : "MISSED");
        met = met && fast;
        const auto half = times.find("million/half the cores/iterations:1");
        if (half != times.end() && half->second > 0)
            std::printf("million/one thread / million/half the cores = %.2f on %d threads (no target)\n",
                        one->second / half->second, std::max(1, Cores() / 2));
        const auto bareOne = times.find("million bare/one thread/iterations:1");
        const auto bareAll = times.find("million bare/all cores/iterations:1");
        if (bareOne != times.end() && bareAll != times.end() && bareAll->second > 0)
            std::printf("million bare/one thread / million bare/all cores = %.2f, what this machine gives a loop "
                        "that shares nothing (no target)\n",
                        bareOne->second / bareAll->second);
    }

    for (const auto& [name, megabytes] : {std::pair{"growth", growth}, std::pair{"fixed amount", fixed}}) {
        // A failed measurement arrives as -1 and counts as missed. The limit applies to the whole
        // peak: the idle process's share is printed beside it, not subtracted.
        const bool small = megabytes >= 0 && megabytes < 100;
        std::printf("peak memory of 1,000,000 paths of 50 years, %s: %.1f MB, %.1f MB of it the idle process "
                    "(target under 100) %s\n",
                    name, megabytes, idle, small ? "met" : "MISSED");
        // A miss in any earlier check stays a miss, so the exit code is 0 only when met was never
        // cleared.
        met = met && small;
    }
    return met ? 0 : 1;
}
