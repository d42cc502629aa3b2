// SPDX-License-Identifier: GPL-3.0-or-later
// Matching a 30-year monthly mortgage against all 120 conventions, held to 1.5 times the 120
// bare schedule computations it is made of.

#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "core/amortisation.h"
#include "core/reconcile.h"

namespace {

using namespace kestrova;

LenderFigures ThirtyYearMortgage()
{
    LenderFigures lender;
    lender.Principal = Currency::fromWhole(250000);
    lender.Rate = Currency::fromDouble(6.5);
    lender.Term = Currency::fromWhole(30);
    lender.Payment = 1580.17;
    lender.Rows = {{1354.17, 226.00}, {1352.94, 227.23}, {1351.71, 228.46}};
    return lender;
}

void BM_ReconcileAll(benchmark::State& state)
{
    const LenderFigures lender = ThirtyYearMortgage();
    for (auto _ : state) {
        std::vector<ReconcileMatch> ranking = ReconcileWithLender(lender);
        benchmark::DoNotOptimize(ranking.data());
    }
}
BENCHMARK(BM_ReconcileAll)->Unit(benchmark::kMillisecond);

void BM_Bare120Schedules(benchmark::State& state)
{
    const LenderFigures lender = ThirtyYearMortgage();
    for (auto _ : state)
        for (int c = 0; c < 5; ++c)
            for (int f = 0; f < 6; ++f)
                for (int d = 0; d < 4; ++d) {
                    AmortSchedule s = CalculateSchedule(LenderConvention(lender, c, f, d));
                    benchmark::DoNotOptimize(s.AmortRows.data());
                }
}
BENCHMARK(BM_Bare120Schedules)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    const bool met = bench::PrintRatios(times, {{"BM_ReconcileAll", "BM_Bare120Schedules", 1.5}}, bench::Wording::MetOrMissed);
    return met ? 0 : 1;
}
