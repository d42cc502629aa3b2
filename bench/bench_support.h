// What the benchmarks share: running them, their times by name and the ratio lines against the
// targets.
#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrova::bench {

// Seconds per iteration by run name; runs timed by hand end in "/manual_time".
using Times = std::map<std::string, double>;

class TimesReporter : public benchmark::ConsoleReporter {
public:
    Times seconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
};

// Runs the registered benchmarks the command line selects, printing them as usual.
inline Times RunBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return std::move(reporter.seconds);
}

// A measured run, the bare limit it is held to, and the largest ratio allowed.
struct Target {
    std::string measured;
    std::string limit;
    double atMost;
};

// "(target at most 1.50)" with "  OVER" past it, or "(target 1.5)" followed by "met" or "MISSED".
enum class Wording { AtMost, MetOrMissed };

// One line per target whose two runs ran; true when all of them are met.
inline bool PrintRatios(const Times& times, const std::vector<Target>& targets, Wording wording)
{
    bool allMet = true;
    for (const Target& t : targets) {
        const auto m = times.find(t.measured);
        const auto b = times.find(t.limit);
        if (m == times.end() || b == times.end() || b->second <= 0)
            continue;
        const double ratio = m->second / b->second;
        const bool met = ratio <= t.atMost;
        const char* a = t.measured.c_str();
        const char* l = t.limit.c_str();
        if (wording == Wording::AtMost)
            std::printf("%s / %s = %.2f (target at most %.2f)%s\n", a, l, ratio, t.atMost, met ? "" : "  OVER");
        else
            std::printf("%s / %s = %.2f (target %.1f) %s\n", a, l, ratio, t.atMost, met ? "met" : "MISSED");
        allMet = allMet && met;
    }
    return allMet;
}

// Offscreen unless a display was given, so a screen benchmark also runs without X.
inline void OffscreenWithoutDisplay()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace kestrova::bench
