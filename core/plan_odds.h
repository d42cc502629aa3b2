// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: the odds throw the planner's own CalcError for a plan its planner refuses, CalcError 3
// for a term under one year or a path whose value cannot be held as money, and OddsError, with
// its text, for settings they cannot use (paths, standard deviation, mean, or a history too short
// for one block or holding a value not above 0).

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include <pcg_random.hpp>

#include "core/growth.h"
#include "core/money.h"
#include "core/plan_401k.h"
#include "core/retirement_income.h"
#include "core/trend_database.h"

namespace kestrova {

// Odds settings that cannot be used; what() is the text to show.
struct OddsError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr int DefaultOddsPaths = 10000;
inline constexpr int MaxOddsPaths = 1000000;
// One block of the history: 52 weekly steps, 53 values, make one year's return.
inline constexpr int HistoryBlockWeeks = 52;
// The percentiles of each year, in the order OddsYear holds them.
inline constexpr std::array<int, 5> OddsPercentiles{10, 25, 50, 75, 90};

// How the yearly returns are drawn, and how many paths.
struct OddsSettings {
    // The log-normal model: the standard deviation of the yearly return, in percent; its mean is
    // the plan's own rate.
    Currency Volatility = Currency::fromWhole(15);
    // Weekly values, newest first as the trend database holds them; when given, the returns come
    // from here instead and the plan's rate is not used.
    std::optional<std::vector<double>> History;
    int Paths = DefaultOddsPaths;
    std::uint64_t Seed = 1;

    bool operator==(const OddsSettings&) const = default;
};

// How a run is carried out; nothing here changes a figure.
struct OddsRun {
    int threads = 0; // 0: one per core
    // After each year, on the calling thread: the years done and the years of the run.
    std::function<void(int done, int years)> progress;
    // Set from any thread to stop the run: the blocks of paths not yet begun are left.
    const std::atomic<bool>* cancel = nullptr;
};

// One year: the nearest-rank percentiles of the paths' values at its end (the smallest value that
// at least p % of the paths do not exceed) and their mean.
struct OddsYear {
    int year = 0;
    std::array<double, OddsPercentiles.size()> percentile{};
    double mean = 0;
};

struct OddsTable {
    std::vector<OddsYear> rows; // years 1..N; none when cancelled
    int paths = 0;
    bool cancelled = false;
};

// `count` of `paths` as a fraction.
inline double OddsChance(int count, int paths) { return paths > 0 ? static_cast<double>(count) / paths : 0; }

// Investment growth and 401(k): the paths whose last value is at least the target.
struct TargetOdds {
    OddsTable table;
    int reachedTarget = 0;
};

TargetOdds CalculateGrowthOdds(const GrowthInputs& plan, Currency target, const OddsSettings& odds,
                               const OddsRun& run = {});
TargetOdds Calculate401kOdds(const Plan401kInputs& plan, Currency target, const OddsSettings& odds,
                             const OddsRun& run = {});

struct RetirementOdds {
    OddsTable table;
    // "Fixed Amount": the paths whose money paid every month of the term, and the first year
    // whose 10th percentile is nothing.
    std::optional<int> lastedTerm;
    std::optional<int> tenthRunsOut;
    // "Percentage", whose money cannot run out: the paths whose yearly income never fell below
    // the first year's.
    std::optional<int> incomeHeld;
};

// The term is plan.Years for both choices; "Fixed Amount" has no term of its own, so there it is
// the years the money must last.
RetirementOdds CalculateRetirementOdds(const RetirementInputs& plan, const OddsSettings& odds,
                                       const OddsRun& run = {});

// The values of rows 1..RecordCount, newest first.
std::vector<double> WeeklyHistory(const TrendDatabase& database);

// The draws, shared with the benchmark's bare loop. Path p has a stream of its own: PCG32 with
// stream number p, started from SplitMix64(seed ^ SplitMix64(p)), so its draws depend on the seed
// and p alone, whatever thread runs it.
pcg32 PathStream(std::uint64_t seed, std::uint64_t path);
// 53 random bits as a number strictly between 0 and 1.
double OpenUniform(pcg32& stream);
// The standard normal quantile (the rational approximation AS 241, about 16 digits).
double NormalQuantile(double probability);
// e^x - 1, ln x (x above 0) and ln(1 + x), to a unit or two of the last digit, written with the
// four operations alone: the C library picks a variant of its own for each processor, and a
// draw must come out the same on every machine.
double ExpMinusOne(double x);
double Logarithm(double x);
double LogarithmOfOnePlus(double x);

// Where each path's yearly return comes from.
class YearlyReturns {
public:
    // The log-normal model with mean `rate` (a fraction), or the history when the settings hold
    // one. Throws OddsError for settings it cannot use.
    YearlyReturns(double rate, const OddsSettings& odds);
    // One year's return as a fraction: the log-normal takes one uniform draw, the history one
    // block start.
    double draw(pcg32& stream) const;

private:
    double rate_ = 0;
    double sigma_ = 0;      // of the return's logarithm
    double shift_ = 0;      // -sigma^2 / 2, so that the mean stays `rate`
    std::vector<double> blocks_; // the return of each block of the history, by its start
};

} // namespace kestrova
