// Matching a 30-year monthly mortgage against all 120 conventions, held to 1.5 times the 120
// bare schedule computations it is made of.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto m = reporter.seconds.find("BM_ReconcileAll");
    const auto b = reporter.seconds.find("BM_Bare120Schedules");
    if (m == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0)
        return 0;
    const double ratio = m->second / b->second;
    std::printf("BM_ReconcileAll / BM_Bare120Schedules = %.2f (target 1.5) %s\n", ratio, ratio <= 1.5 ? "met" : "MISSED");
    return ratio <= 1.5 ? 0 : 1;
}
