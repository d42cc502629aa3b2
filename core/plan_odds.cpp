// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/plan_odds.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <thread>
#include <type_traits>

namespace kestrova {

namespace {

// Paths are advanced and counted in blocks of this many; the mean adds the blocks' sums in block
// order, so it does not depend on which thread ran which block.
constexpr int BlockPaths = 4096;

std::string Whole(long long value)
{
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::uint64_t SplitMix64(std::uint64_t bits)
{
    bits += 0x9e3779b97f4a7c15ULL;
    bits = (bits ^ (bits >> 30)) * 0xbf58476d1ce4e5b9ULL;
    bits = (bits ^ (bits >> 27)) * 0x94d049bb133111ebULL;
    return bits ^ (bits >> 31);
}

// A fixed set of threads, the caller's among them, that run numbered tasks phase after phase.
// Each task is told which member runs it (0 is the caller), so that it can add to that member's
// own tallies without sharing them.
class Team {
public:
    explicit Team(int threads)
    {
        for (int worker = 1; worker < threads; ++worker)
            workers_.emplace_back([this, worker] { serve(worker); });
    }
    ~Team()
    {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;

    using Job = std::function<void(int task, int member)>;

    int size() const { return static_cast<int>(workers_.size()) + 1; }

    // job(0, m) .. job(tasks - 1, m), spread over the team; returns when all are done. A task that
    // throws stops the tasks after it, and the lowest such task's exception is rethrown here.
    void run(int tasks, const Job& job)
    {
        failedTask_ = std::numeric_limits<int>::max();
        failure_ = nullptr;
        if (workers_.empty()) {
            work(tasks, job, 0);
        } else {
            {
                std::lock_guard lock(mutex_);
                job_ = &job;
                tasks_ = tasks;
                next_.store(0);
                busy_ = static_cast<int>(workers_.size());
                ++phase_;
            }
            wake_.notify_all();
            work(tasks, job, 0);
            std::unique_lock lock(mutex_);
            done_.wait(lock, [this] { return busy_ == 0; });
            job_ = nullptr;
        }
        if (failure_)
            std::rethrow_exception(failure_);
    }

private:
    void work(int tasks, const Job& job, int member)
    {
        if (workers_.empty()) {
            for (int task = 0; task < tasks && !failure_; ++task)
                attempt(task, job, member);
            return;
        }
        for (int task = next_.fetch_add(1); task < tasks; task = next_.fetch_add(1))
            attempt(task, job, member);
    }

    void attempt(int task, const Job& job, int member)
    {
        {
            std::lock_guard lock(failureMutex_);
            if (task > failedTask_)
                return;
        }
        try {
            job(task, member);
        } catch (...) {
            std::lock_guard lock(failureMutex_);
            if (task < failedTask_) {
                failedTask_ = task;
                failure_ = std::current_exception();
            }
        }
    }

    void serve(int member)
    {
        long long seen = 0;
        for (;;) {
            const Job* job = nullptr;
            int tasks = 0;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || phase_ != seen; });
                if (stopping_)
                    return;
                seen = phase_;
                job = job_;
                tasks = tasks_;
            }
            work(tasks, *job, member);
            {
                std::lock_guard lock(mutex_);
                --busy_;
            }
            done_.notify_one();
        }
    }

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const Job* job_ = nullptr;
    int tasks_ = 0;
    int busy_ = 0;
    long long phase_ = 0;
    bool stopping_ = false;
    std::atomic<int> next_{0};
    std::mutex failureMutex_;
    int failedTask_ = std::numeric_limits<int>::max();
    std::exception_ptr failure_;
};

constexpr std::size_t PercentileCount = OddsPercentiles.size();
using Percentiles = std::array<double, PercentileCount>;

// The nearest rank of each percentile among `count` values, counted from 0.
std::array<std::size_t, PercentileCount> NearestRanks(std::size_t count)
{
    std::array<std::size_t, PercentileCount> ranks{};
    for (std::size_t index = 0; index < PercentileCount; ++index)
        ranks[index] = (static_cast<std::size_t>(OddsPercentiles[index]) * count + 99) / 100 - 1;
    return ranks;
}

// The bits of a double as an unsigned number in the same order as the values, so that values are
// placed in buckets by their leading bits: about as many buckets in each octave, whatever the spread.
std::uint64_t OrderKey(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    return bits >> 63 ? ~bits : bits | (std::uint64_t{1} << 63);
}

constexpr int BucketBits = 11;
constexpr std::size_t Buckets = std::size_t{1} << BucketBits;

// The shift that puts keys from `low` to `high` into the buckets.
int BucketShift(std::uint64_t low, std::uint64_t high)
{
    return std::max(0, static_cast<int>(std::bit_width(high - low)) - BucketBits);
}

// A wanted rank within a set of values, and the percentile it answers.
struct Wanted {
    std::size_t rank;
    std::size_t percentile;
};

// Exact selection of several ranks at once: the values are counted into buckets by their keys'
// leading bits, only the buckets that hold a wanted rank are kept, and those are searched the same
// way until they are small or all one value. The answer depends on the values alone, not on
// their order.
void SelectRanks(std::span<const double> values, const std::vector<Wanted>& wanted, Percentiles& result)
{
    if (values.size() <= 64) {
        std::array<double, 64> small{};
        std::copy(values.begin(), values.end(), small.begin());
        const auto end = small.begin() + static_cast<std::ptrdiff_t>(values.size());
        std::sort(small.begin(), end,
                  [](double left, double right) { return OrderKey(left) < OrderKey(right); });
        for (const Wanted& want : wanted)
            result[want.percentile] = small[want.rank];
        return;
    }
    std::uint64_t low = ~std::uint64_t{0};
    std::uint64_t high = 0;
    for (double value : values) {
        const std::uint64_t key = OrderKey(value);
        low = std::min(low, key);
        high = std::max(high, key);
    }
    if (low == high) {
        for (const Wanted& want : wanted)
            result[want.percentile] = values.front();
        return;
    }
    const int shift = BucketShift(low, high);
    std::vector<std::size_t> counts(Buckets, 0);
    for (double value : values)
        ++counts[(OrderKey(value) - low) >> shift];

    // The buckets that hold a wanted rank, each with its ranks counted within it.
    constexpr std::uint8_t none = 0xff;
    std::vector<std::uint8_t> slotOf(Buckets, none);
    std::vector<std::vector<Wanted>> slotWanted;
    std::vector<std::vector<double>> kept;
    std::size_t below = 0;
    std::size_t next = 0;
    for (std::size_t bucket = 0; bucket < Buckets && next < wanted.size(); ++bucket) {
        for (; next < wanted.size() && wanted[next].rank < below + counts[bucket]; ++next) {
            if (slotOf[bucket] == none) {
                slotOf[bucket] = static_cast<std::uint8_t>(kept.size());
                kept.emplace_back().reserve(counts[bucket]);
                slotWanted.emplace_back();
            }
            slotWanted[slotOf[bucket]].push_back({wanted[next].rank - below, wanted[next].percentile});
        }
        below += counts[bucket];
    }
    for (double value : values) {
        const std::uint8_t slot = slotOf[(OrderKey(value) - low) >> shift];
        if (slot != none)
            kept[slot].push_back(value);
    }
    for (std::size_t slot = 0; slot < kept.size(); ++slot)
        SelectRanks(kept[slot], slotWanted[slot], result);
}

// How keys are put into buckets: from `low` up, 2^shift keys a bucket, keys outside the range
// into the first or the last. Any such mapping keeps the buckets in the order of the values.
struct BucketMap {
    std::uint64_t low = 0;
    int shift = 0;
    std::size_t of(std::uint64_t key) const
    {
        if (key < low)
            return 0;
        return static_cast<std::size_t>(std::min<std::uint64_t>(Buckets - 1, (key - low) >> shift));
    }
    static BucketMap Spanning(std::uint64_t low, std::uint64_t high) { return {low, BucketShift(low, high)}; }
};

// What one member of the team gathers in a phase: its values' count per bucket, and the values
// of the buckets that hold a wanted rank on their way to the arrays they are kept in, a few at a
// time. Aligned apart, so that members never share a line.
struct alignas(64) Tally {
    static constexpr std::size_t Held = 256;
    std::vector<std::uint32_t> counts = std::vector<std::uint32_t>(Buckets, 0);
    std::array<std::array<double, Held>, PercentileCount> held;
    std::array<std::size_t, PercentileCount> heldCount{};
};

// One year's percentiles, found over two phases of the team. After the year's values are counted
// into buckets (`choose`), the buckets that hold a wanted rank and how many values each holds are
// known; each member keeps the values that fall in them while it passes over the paths next
// (`keep`, then `flush` at the end of each task), and `finish` searches what was kept. Where in
// its array a value lands does not matter: the ranks depend on the values alone.
class PercentileFinder {
public:
    bool waiting() const { return waiting_; }

    // Chooses the buckets from the members' counts, taken by `map`, of `count` values.
    void choose(const std::vector<Tally>& tallies, const BucketMap& map, std::size_t count)
    {
        totals_.assign(Buckets, 0);
        for (const Tally& tally : tallies)
            for (std::size_t bucket = 0; bucket < Buckets; ++bucket)
                totals_[bucket] += tally.counts[bucket];
        const auto ranks = NearestRanks(count);
        slotOf_.assign(Buckets, NoSlot);
        slotWanted_.clear();
        std::size_t below = 0;
        std::size_t next = 0;
        for (std::size_t bucket = 0; bucket < Buckets && next < PercentileCount; ++bucket) {
            for (; next < PercentileCount && ranks[next] < below + totals_[bucket]; ++next) {
                if (slotOf_[bucket] == NoSlot) {
                    slotOf_[bucket] = static_cast<std::uint8_t>(slotWanted_.size());
                    slotWanted_.emplace_back();
                    found_[slotOf_[bucket]].resize(totals_[bucket]);
                }
                slotWanted_[slotOf_[bucket]].push_back({ranks[next] - below, next});
            }
            below += totals_[bucket];
        }
        for (std::atomic<std::size_t>& filled : filled_)
            filled.store(0, std::memory_order_relaxed);
        map_ = map;
        waiting_ = true;
    }

    void keep(double value, Tally& tally)
    {
        const std::uint8_t slot = slotOf_[map_.of(OrderKey(value))];
        if (slot == NoSlot)
            return;
        tally.held[slot][tally.heldCount[slot]++] = value;
        if (tally.heldCount[slot] == Tally::Held)
            flush(tally, slot);
    }

    void flush(Tally& tally)
    {
        for (std::size_t slot = 0; slot < slotWanted_.size(); ++slot)
            flush(tally, slot);
    }

    Percentiles finish()
    {
        Percentiles result{};
        for (std::size_t slot = 0; slot < slotWanted_.size(); ++slot)
            SelectRanks(found_[slot], slotWanted_[slot], result);
        waiting_ = false;
        return result;
    }

private:
    static constexpr std::uint8_t NoSlot = 0xff;
    std::vector<std::size_t> totals_;
    std::vector<std::uint8_t> slotOf_;
    std::vector<std::vector<Wanted>> slotWanted_;
    BucketMap map_;
    bool waiting_ = false;
    std::array<std::vector<double>, PercentileCount> found_;
    std::array<std::atomic<std::size_t>, PercentileCount> filled_{};

    void flush(Tally& tally, std::size_t slot)
    {
        const std::size_t count = tally.heldCount[slot];
        if (count == 0)
            return;
        const std::size_t at = filled_[slot].fetch_add(count, std::memory_order_relaxed);
        std::copy_n(tally.held[slot].begin(), count, found_[slot].begin() + static_cast<std::ptrdiff_t>(at));
        tally.heldCount[slot] = 0;
    }
};

int RunThreads(const OddsRun& run, int blocks)
{
    int threads = run.threads > 0 ? run.threads : static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(threads, 1, std::max(blocks, 1));
}

bool Cancelled(const OddsRun& run)
{
    return run.cancel && run.cancel->load(std::memory_order_relaxed);
}

// Every path's random stream, in storage that the team fills in parallel: a serial start would
// write all of it on one thread first.
class PathStreams {
public:
    explicit PathStreams(std::size_t count) : slots_(std::make_unique_for_overwrite<Slot[]>(count)) {}
    void start(std::size_t path, std::uint64_t seed) { new (&slots_[path]) pcg32(PathStream(seed, path)); }
    pcg32& operator[](std::size_t path) { return *std::launder(reinterpret_cast<pcg32*>(&slots_[path])); }

private:
    static_assert(std::is_trivially_destructible_v<pcg32>);
    struct Slot {
        alignas(pcg32) std::byte bytes[sizeof(pcg32)];
    };
    std::unique_ptr<Slot[]> slots_;
};

// Runs every path through `years` years of `plan`, a year at a time, and takes each year's
// percentiles and mean. Plan::step(path, year, rate) advances one path, keeps its value in
// Plan::value and returns it; Plan::startYear(year) sets up what all paths share in that year.
// A year's values are counted into buckets as the paths advance, by the buckets that spanned the
// year before (a year's values move little); the first year counts them once more. The values
// of a year's wanted buckets are kept as the next year reads them, and the last year's in a pass
// of their own, so each year costs the team one phase.
template <class Plan>
OddsTable Simulate(Plan& plan, int years, const YearlyReturns& returns, const OddsSettings& odds, const OddsRun& run)
{
    const std::size_t pathCount = static_cast<std::size_t>(odds.Paths);
    const int blocks = static_cast<int>((pathCount + BlockPaths - 1) / BlockPaths);
    const auto blockCount = static_cast<std::size_t>(blocks);
    Team team(RunThreads(run, blocks));
    std::vector<Tally> tallies(static_cast<std::size_t>(team.size()));
    PercentileFinder percentiles;

    OddsTable table;
    table.paths = odds.Paths;
    PathStreams streams(pathCount);
    // Per block: the sum of its values, the least and greatest of their keys.
    std::vector<double> blockSums(blockCount);
    std::vector<std::uint64_t> blockLows(blockCount);
    std::vector<std::uint64_t> blockHighs(blockCount);
    const auto forBlock = [pathCount](int block, auto&& each) {
        const std::size_t first = static_cast<std::size_t>(block) * BlockPaths;
        const std::size_t last = std::min(pathCount, first + BlockPaths);
        for (std::size_t path = first; path < last; ++path)
            each(path);
    };
    const auto clearCounts = [&] {
        for (Tally& tally : tallies)
            std::fill(tally.counts.begin(), tally.counts.end(), 0U);
    };
    team.run(blocks, [&](int block, int) {
        forBlock(block, [&](std::size_t path) { streams.start(path, odds.Seed); });
    });
    std::optional<BucketMap> map;
    const auto count = [&](int block, Tally& tally) {
        std::uint32_t* counts = tally.counts.data();
        forBlock(block, [&](std::size_t path) { ++counts[map->of(OrderKey(plan.value[path]))]; });
    };

    // The row of the year whose percentiles wait for its values to be kept.
    OddsYear waitingRow;
    const auto finishWaiting = [&] {
        waitingRow.percentile = percentiles.finish();
        table.rows.push_back(waitingRow);
        if (run.progress)
            run.progress(waitingRow.year, years);
    };
    for (int year = 1; year <= years; ++year) {
        plan.startYear(year);
        const bool keeping = percentiles.waiting();
        if (map)
            clearCounts();
        team.run(blocks, [&](int block, int member) {
            if (Cancelled(run))
                return;
            Tally& tally = tallies[static_cast<std::size_t>(member)];
            double sum = 0;
            std::uint64_t low = ~std::uint64_t{0};
            std::uint64_t high = 0;
            // Each in a loop of its own over the block, which stays in the cache: the step's loop
            // is the hot one, and runs fastest alone.
            if (keeping) {
                forBlock(block, [&](std::size_t path) { percentiles.keep(plan.value[path], tally); });
                percentiles.flush(tally);
            }
            forBlock(block, [&](std::size_t path) {
                const double value = plan.step(path, year, returns.draw(streams[path]));
                sum += value;
                const std::uint64_t key = OrderKey(value);
                low = std::min(low, key);
                high = std::max(high, key);
            });
            const auto at = static_cast<std::size_t>(block);
            blockSums[at] = sum;
            blockLows[at] = low;
            blockHighs[at] = high;
            if (map)
                count(block, tally);
        });
        if (Cancelled(run)) {
            table.rows.clear();
            table.cancelled = true;
            return table;
        }
        if (keeping)
            finishWaiting();
        OddsYear row;
        row.year = year;
        double sum = 0;
        for (double blockSum : blockSums)
            sum += blockSum;
        row.mean = sum / static_cast<double>(pathCount);
        const std::uint64_t low = *std::min_element(blockLows.begin(), blockLows.end());
        const std::uint64_t high = *std::max_element(blockHighs.begin(), blockHighs.end());
        if (low == high) {
            row.percentile.fill(plan.value.front());
            table.rows.push_back(row);
            if (run.progress)
                run.progress(year, years);
        } else {
            if (!map) {
                map = BucketMap::Spanning(low, high);
                team.run(blocks, [&](int block, int member) { count(block, tallies[static_cast<std::size_t>(member)]); });
            }
            percentiles.choose(tallies, *map, pathCount);
            waitingRow = row;
        }
        map = BucketMap::Spanning(low, high);
    }
    if (percentiles.waiting()) {
        team.run(blocks, [&](int block, int member) {
            Tally& tally = tallies[static_cast<std::size_t>(member)];
            forBlock(block, [&](std::size_t path) { percentiles.keep(plan.value[path], tally); });
            percentiles.flush(tally);
        });
        finishWaiting();
    }
    return table;
}

void CheckPaths(const OddsSettings& odds)
{
    if (odds.Paths < 1 || odds.Paths > MaxOddsPaths)
        throw OddsError("The number of paths must be from 1 to 1,000,000.");
}

// The term of the odds as the planners round their years.
int OddsTerm(Currency years)
{
    const double rounded = std::nearbyint(years.toDouble());
    if (rounded >= 51)
        throw CalcError(Message::FiftyYearsLimit, "more than 50 years");
    if (rounded < 1)
        throw CalcError(Message::WrongOrMissingEntry, "no year to simulate");
    return static_cast<int>(rounded);
}

// Investment growth and the 401(k): an amount paid in each year, raised year by year, and the
// value grown by the year's rate, which each planner holds in its own precision.
template <class Rate, auto FirstYear, auto LaterYear, auto Raised>
struct PaidInPaths {
    Currency start;       // the lump sum, the starting balance
    Currency firstAmount; // paid in in year 1
    double raise = 0;
    double inflation = 0;
    Currency amount;
    std::vector<double> value;

    void startYear(int year)
    {
        amount = year == 1 ? firstAmount : Raised(amount, raise);
    }
    double step(std::size_t path, int year, double rate)
    {
        const Rate typedRate = static_cast<Rate>(rate);
        const auto next = year == 1 ? FirstYear(start, amount, typedRate, inflation)
                                    : LaterYear(value[path], amount, typedRate, inflation);
        value[path] = next.value;
        return next.value;
    }
};

using GrowthPaths = PaidInPaths<double, GrowthFirstYear, GrowthLaterYear, RaisedAmount>;
using Plan401kPaths = PaidInPaths<float, Plan401kFirstYear, Plan401kLaterYear, RaisedContribution>;

// "Percentage": the value carried on as the planner carries it; an income that would exceed
// the value, or a value that a loss took below nothing, leaves the path with nothing.
struct PercentagePaths {
    Currency capital;
    double withdrawn = 0;
    double firstIncome = 0;
    std::vector<double> value; // at the end of the year
    std::vector<std::uint8_t> fell; // the income fell below the first year's

    void startYear(int) {}
    double step(std::size_t path, int year, double rate)
    {
        const Currency start = year == 1 ? capital : Currency::fromDouble(value[path]);
        const std::optional<RetirementRow> row = PercentageYear(start, withdrawn, static_cast<float>(rate));
        const bool lost = !row || row->value < 0;
        if (lost || row->income < firstIncome)
            fell[path] = 1;
        value[path] = lost ? 0 : row->value;
        return value[path];
    }
};

// "Fixed Amount": twelve payments a year while the year starts with more than a year's payments,
// as the planner goes on; a year that starts with less, or whose payments a loss took below
// nothing, is the one the money runs out in, and the path has nothing from then on.
struct FixedAmountPaths {
    Currency capital;
    double payment = 0;
    double annual = 0;
    std::vector<double> value; // at the end of the year
    std::vector<std::uint8_t> gone;

    void startYear(int) {}
    double step(std::size_t path, int year, double rate)
    {
        if (gone[path] || (year > 1 && !(value[path] > annual))) {
            gone[path] = 1;
            value[path] = 0;
            return 0;
        }
        Currency carried = year == 1 ? capital : Currency::fromDouble(value[path]);
        const float monthly = MonthlyGrowthRate(static_cast<float>(rate));
        double end = 0;
        for (int month = 0; month < 12; ++month)
            FixedAmountMonth(carried, monthly, payment, end);
        if (end < 0) {
            gone[path] = 1;
            end = 0;
        }
        value[path] = end;
        return end;
    }
};

int CountAtLeast(const std::vector<double>& values, double target)
{
    return static_cast<int>(
        std::count_if(values.begin(), values.end(), [target](double value) { return value >= target; }));
}

int CountZero(const std::vector<std::uint8_t>& flags)
{
    return static_cast<int>(std::count(flags.begin(), flags.end(), std::uint8_t{0}));
}

} // namespace

namespace {

// ln 2 in two parts, the first with trailing zero bits so that k times it is exact.
constexpr double Ln2High = 6.93147180369123816490e-01;
constexpr double Ln2Low = 1.90821492927058770002e-10;

// 1/k! for k = 0..15 and 1/k for odd k = 1..23, worked out by the compiler once.
constexpr std::array<double, 16> InverseFactorials = [] {
    std::array<double, 16> inverses{};
    double factorial = 1;
    for (int k = 0; k < 16; ++k) {
        factorial *= k > 0 ? k : 1;
        inverses[static_cast<std::size_t>(k)] = 1 / factorial;
    }
    return inverses;
}();
constexpr std::array<double, 12> InverseOdds = [] {
    std::array<double, 12> inverses{};
    for (int index = 0; index < 12; ++index)
        inverses[static_cast<std::size_t>(index)] = 1.0 / (2 * index + 1);
    return inverses;
}();

// 2 atanh(ratio) = ln((1 + ratio) / (1 - ratio)) for |ratio| <= 0.1716, by its series to ratio^23.
double TwiceAtanh(double ratio)
{
    const double ratioSquared = ratio * ratio;
    double sum = InverseOdds[11];
    for (std::size_t power = 11; power-- > 1;)
        sum = InverseOdds[power] + ratioSquared * sum;
    return 2 * ratio + 2 * ratio * (ratioSquared * sum);
}

} // namespace

double ExpMinusOne(double x)
{
    if (x > 709.5)
        return std::numeric_limits<double>::infinity();
    if (x < -40)
        return -1;
    // x = twos ln 2 + rest: e^x - 1 = 2^twos (1 + (e^rest - 1)) - 1.
    const double twos = std::nearbyint(x / (Ln2High + Ln2Low));
    const double rest = (x - twos * Ln2High) - twos * Ln2Low;
    // e^rest - 1 for |rest| <= 0.35 by its series to rest^15, Horner's way.
    double sum = InverseFactorials[15];
    for (std::size_t power = 15; power-- > 1;)
        sum = InverseFactorials[power] + rest * sum;
    const double restMinusOne = rest * sum;
    if (twos == 0)
        return restMinusOne;
    return std::ldexp(1 + restMinusOne, static_cast<int>(twos)) - 1;
}

double Logarithm(double x)
{
    int exponent = 0;
    double mantissa = std::frexp(x, &exponent);
    if (mantissa < 0.70710678118654752440) {
        mantissa *= 2;
        --exponent;
    }
    // The mantissa from 1/sqrt(2) to sqrt(2): ln mantissa = 2 atanh(fraction / (2 + fraction)),
    // fraction = mantissa - 1 exact.
    const double fraction = mantissa - 1;
    const double twos = exponent;
    return twos * Ln2High + (TwiceAtanh(fraction / (2 + fraction)) + twos * Ln2Low);
}

double LogarithmOfOnePlus(double x)
{
    if (x > -0.29 && x < 0.41)
        return TwiceAtanh(x / (2 + x));
    return Logarithm(1 + x);
}

pcg32 PathStream(std::uint64_t seed, std::uint64_t path)
{
    return pcg32(SplitMix64(seed ^ SplitMix64(path)), path);
}

double OpenUniform(pcg32& stream)
{
    const std::uint64_t high = stream();
    const std::uint64_t low = stream();
    const std::uint64_t bits = ((high << 32) | low) >> 11;
    return (static_cast<double>(bits) + 0.5) * 0x1p-53;
}

double NormalQuantile(double probability)
{
    const double offset = probability - 0.5;
    if (std::fabs(offset) <= 0.425) {
        const double square = 0.180625 - offset * offset;
        return offset *
               (((((((2.5090809287301226727e3 * square + 3.3430575583588128105e4) * square + 6.7265770927008700853e4) * square +
                    4.5921953931549871457e4) * square + 1.3731693765509461125e4) * square + 1.9715909503065514427e3) * square +
                 1.3314166789178437745e2) * square + 3.3871328727963666080e0) /
               (((((((5.2264952788528545610e3 * square + 2.8729085735721942674e4) * square + 3.9307895800092710610e4) * square +
                    2.1213794301586595867e4) * square + 5.3941960214247511077e3) * square + 6.8718700749205790830e2) * square +
                 4.2313330701600911252e1) * square + 1.0);
    }
    double tail = offset < 0 ? probability : 1 - probability;
    if (!(tail > 0))
        return offset < 0 ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    tail = std::sqrt(-Logarithm(tail));
    double quantile;
    if (tail <= 5) {
        tail -= 1.6;
        quantile = (((((((7.74545014278341407640e-4 * tail + 2.27238449892691845833e-2) * tail + 2.41780725177450611770e-1) * tail +
                 1.27045825245236838258e0) * tail + 3.64784832476320460504e0) * tail + 5.76949722146069140550e0) * tail +
              4.63033784615654529590e0) * tail + 1.42343711074968357734e0) /
            (((((((1.05075007164441684324e-9 * tail + 5.47593808499534494600e-4) * tail + 1.51986665636164571966e-2) * tail +
                 1.48103976427480074590e-1) * tail + 6.89767334985100004550e-1) * tail + 1.67638483018380384940e0) * tail +
              2.05319162663775882187e0) * tail + 1.0);
    } else {
        tail -= 5;
        quantile = (((((((2.01033439929228813265e-7 * tail + 2.71155556874348757815e-5) * tail + 1.24266094738807843860e-3) * tail +
                 2.65321895265761230930e-2) * tail + 2.96560571828504891230e-1) * tail + 1.78482653991729133580e0) * tail +
              5.46378491116411436990e0) * tail + 6.65790464350110377720e0) /
            (((((((2.04426310338993978564e-15 * tail + 1.42151175831644588870e-7) * tail + 1.84631831751005468180e-5) * tail +
                 7.86869131145613259100e-4) * tail + 1.48753612908506148525e-2) * tail + 1.36929880922735805310e-1) * tail +
              5.99832206555887937690e-1) * tail + 1.0);
    }
    return offset < 0 ? -quantile : quantile;
}

YearlyReturns::YearlyReturns(double rate, const OddsSettings& odds) : rate_(rate)
{
    if (!odds.History) {
        if (!(rate > -1))
            throw OddsError("The log-normal model needs a rate of return above -100 %.");
        const double deviation = odds.Volatility.toDouble() / 100;
        if (deviation < 0)
            throw OddsError("The standard deviation of the yearly return cannot be below 0 %.");
        // 1 + the return is log-normal with mean 1 + rate and standard deviation `deviation`.
        const double ratio = deviation / (1 + rate);
        const double variance = LogarithmOfOnePlus(ratio * ratio);
        sigma_ = std::sqrt(variance);
        shift_ = -variance / 2;
        return;
    }
    const std::vector<double>& history = *odds.History;
    const std::size_t count = history.size();
    if (count < HistoryBlockWeeks + 1)
        throw OddsError("The history is too short: it holds " + Whole(static_cast<long long>(count)) +
                        " weekly values, and a year's return takes " + Whole(HistoryBlockWeeks + 1) +
                        " (52 weeks).");
    for (std::size_t index = 0; index < count; ++index)
        if (!(std::isfinite(history[index]) && history[index] > 0))
            throw OddsError("Record " + Whole(static_cast<long long>(index + 1)) +
                            " of the history is not above 0, so it gives no return.");
    // Block `block` runs from record block + 52 (the older) to record block, newest first.
    blocks_.resize(count - HistoryBlockWeeks);
    for (std::size_t block = 0; block < blocks_.size(); ++block)
        blocks_[block] = history[block] / history[block + HistoryBlockWeeks] - 1;
}

double YearlyReturns::draw(pcg32& stream) const
{
    if (!blocks_.empty())
        return blocks_[stream(static_cast<std::uint32_t>(blocks_.size()))];
    // rate + (1 + rate)(e^(sigma z - sigma^2/2) - 1): exactly `rate` when sigma is 0.
    return rate_ + (1 + rate_) * ExpMinusOne(sigma_ * NormalQuantile(OpenUniform(stream)) + shift_);
}

std::vector<double> WeeklyHistory(const TrendDatabase& database)
{
    std::vector<double> values;
    const int count = std::clamp(database.RecordCount, 0, database.capacity());
    values.reserve(static_cast<std::size_t>(count));
    for (int row = 1; row <= count; ++row)
        values.push_back(database.TrendRecords[static_cast<std::size_t>(row)].value);
    return values;
}

TargetOdds CalculateGrowthOdds(const GrowthInputs& plan, Currency target, const OddsSettings& odds, const OddsRun& run)
{
    const GrowthResult fixed = CalculateGrowth(plan);
    CheckPaths(odds);
    const YearlyReturns returns(plan.Rate.toDouble() / 100, odds);
    GrowthPaths paths;
    paths.start = plan.LumpSum;
    paths.firstAmount = plan.Annual;
    paths.raise = plan.Increase.toDouble() / 100;
    paths.inflation = plan.Inflation.toDouble() / 100;
    paths.value.assign(static_cast<std::size_t>(odds.Paths), 0);
    TargetOdds result;
    // As many years as the planner's table shows.
    result.table = Simulate(paths, static_cast<int>(fixed.rows.size()), returns, odds, run);
    if (!result.table.cancelled)
        result.reachedTarget = CountAtLeast(paths.value, target.toDouble());
    return result;
}

TargetOdds Calculate401kOdds(const Plan401kInputs& plan, Currency target, const OddsSettings& odds, const OddsRun& run)
{
    const Plan401kResult fixed = Calculate401k(plan);
    CheckPaths(odds);
    if (fixed.years < 1)
        throw CalcError(Message::WrongOrMissingEntry, "no year to simulate");
    const YearlyReturns returns(plan.Return.toDouble() / 100, odds);
    Plan401kPaths paths;
    paths.start = plan.Balance;
    paths.firstAmount = FirstContribution(plan);
    paths.raise = plan.Raise.toDouble() / 100;
    paths.inflation = plan.Inflation.toDouble() / 100;
    paths.value.assign(static_cast<std::size_t>(odds.Paths), 0);
    TargetOdds result;
    result.table = Simulate(paths, fixed.years, returns, odds, run);
    if (!result.table.cancelled)
        result.reachedTarget = CountAtLeast(paths.value, target.toDouble());
    return result;
}

RetirementOdds CalculateRetirementOdds(const RetirementInputs& plan, const OddsSettings& odds, const OddsRun& run)
{
    const RetirementResult fixed = CalculateRetirement(plan);
    const int years = OddsTerm(plan.Years);
    CheckPaths(odds);
    const YearlyReturns returns(plan.Rate.toDouble() / 100, odds);
    const auto pathCount = static_cast<std::size_t>(odds.Paths);
    RetirementOdds result;
    if (plan.Choice == Withdrawal::Percentage) {
        PercentagePaths paths;
        paths.capital = plan.Capital;
        paths.withdrawn = plan.Withdrawn.toDouble() / 100;
        // The first income comes from the capital alone, whatever the year's return.
        paths.firstIncome = fixed.rows.front().income;
        paths.value.assign(pathCount, 0);
        paths.fell.assign(pathCount, 0);
        result.table = Simulate(paths, years, returns, odds, run);
        if (!result.table.cancelled)
            result.incomeHeld = CountZero(paths.fell);
    } else {
        FixedAmountPaths paths;
        paths.capital = plan.Capital;
        // As the planner has it: the amount as a fraction of a hundred, then a hundred times that.
        paths.payment = plan.Withdrawn.toDouble() / 100 * 100;
        paths.annual = 12 * paths.payment;
        paths.value.assign(pathCount, 0);
        paths.gone.assign(pathCount, 0);
        result.table = Simulate(paths, years, returns, odds, run);
        if (!result.table.cancelled) {
            result.lastedTerm = CountZero(paths.gone);
            for (const OddsYear& row : result.table.rows)
                if (row.percentile[0] <= 0) {
                    result.tenthRunsOut = row.year;
                    break;
                }
        }
    }
    return result;
}

} // namespace kestrova
