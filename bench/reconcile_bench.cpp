// SPDX-License-Identifier: GPL-3.0-or-later
// Matching a 30-year monthly mortgage and three statement rows against all 120 conventions, held
// to 1.5 times the least any match must work out: per convention the closed-form payment and the
// interest and principal of the statement's rows, each compared in cents with the lender's.

#include <cmath>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "core/amortisation.h"
#include "core/reconcile.h"

namespace {

using namespace kestrova;

// Each row adds up to the payment: 1354.17 + 226.00 = 1580.17. The first interest is one month's:
// 250000 * 0.065 / 12 = 1354.17.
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
        // The ranking is built anew in each iteration, so its allocation is part of the time.
        std::vector<ReconcileMatch> ranking = ReconcileWithLender(lender);
        benchmark::DoNotOptimize(ranking.data());
    }
}
BENCHMARK(BM_ReconcileAll)->Unit(benchmark::kMicrosecond);

void BM_BarePaymentsAndRows(benchmark::State& state)
{
    const LenderFigures lender = ThirtyYearMortgage();
    const double P = lender.Principal.toDouble(), R = lender.Rate.toDouble() / 100, T = lender.Term.toDouble();
    const int rows = static_cast<int>(lender.Rows.size());
    // Rounds to whole cents, so 1354.1667 becomes 135417 and the comparisons are made in integers.
    const auto cents = [](double v) { return std::llround(v * 100.0); };
    // The lender's figures in cents, once.
    const long long payment = cents(lender.Payment);
    std::vector<std::pair<long long, long long>> statement;
    for (const LenderRow& row : lender.Rows)
        statement.emplace_back(cents(row.Interest), cents(row.Principal));
    for (auto _ : state)
        for (const CompoundingEntry& compounding : CompoundingTable)
            for (const FrequencyEntry& frequency : FrequencyTable)
                for (const DayCountEntry& days : DayCountTable) {
                    const int m = compounding.periodsPerYear;
                    const int p = frequency.paymentsPerYear;
                    // A nonzero fixedRatePeriods wins. Zero means that the number of periods
                    // depends on the day count, weekly or biweekly by family.
                    const double periods = frequency.fixedRatePeriods ? frequency.fixedRatePeriods
                                         : frequency.family == PaymentFamily::Weekly ? days.weeklyPeriods
                                                                                     : days.biweeklyPeriods;
                    const double base = 1 + R / m;
                    // Turns the compounding rate into an equivalent monthly one. With m = 12 the
                    // exponent is 1 and the result 0.065 / 12 = 0.0054167; with m = 2 it is
                    // 1.0325^(1/6) - 1, about 0.0053448.
                    const double monthly = std::pow(base, m / 12.0) - 1;
                    const double rate = std::pow(base, m / periods) - 1;
                    // Closed-form payment: for m = 12 and a scale of 1, 1354.17 / (1 - 1 /
                    // 1.0054167^360) gives 1580.17. The rate must not be zero, which would make
                    // this 0 / 0.
                    const double A = P * monthly * frequency.paymentScale / (1 - 1 / std::pow(base, T * m));
                    long long differences = std::llabs(cents(A) - payment);
                    double balance = P;
                    for (int r = 1; r <= rows; ++r) {
                        const double interest = balance * rate;
                        // Interest is taken from the balance before it falls: 1354.17 of the first
                        // payment leaves 226.00 of principal and a balance of 249774.00. The
                        // balance carries on unrounded; only the compared figures are in cents.
                        balance -= A - interest;
                        differences += std::llabs(cents(interest) - statement[r - 1].first) +
                                       std::llabs(cents(A - interest) - statement[r - 1].second);
                    }
                    // Keeps the compiler from dropping the calculation, since nothing else reads
                    // the sum.
                    benchmark::DoNotOptimize(differences);
                }
}
BENCHMARK(BM_BarePaymentsAndRows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    const bench::Times times = bench::RunBenchmarks(argc, argv);
    // The keys are the function names the BENCHMARK macro registered, so renaming a function means
    // changing them here as well.
    const bool met = bench::PrintRatios(times, {{"BM_ReconcileAll", "BM_BarePaymentsAndRows", 1.5}}, bench::Wording::MetOrMissed);
    return met ? 0 : 1;
}
