// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: wall time from process start to the first painted main menu, and peak memory,
// against a bare Qt window started the same way. Runs are interleaved so that both programs
// see the same machine state. Needs an X display (run under xvfb-run).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Run {
    double seconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

Run Launch(const std::string& program)
{
    Run run;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = usage.ru_maxrss;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

template <class T>
T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 11;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "startup_bench needs an X display (run it under xvfb-run)\n");
        return 2;
    }
    // A home of its own, so the first start's folder creation is measured once and no user
    // settings are touched.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrova-bench-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        return 2;
    const std::string home(buffer.data());
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("KESTROVA_EXIT_AFTER_PAINT", "1", 1);

    const std::string kestrova = std::string(KESTROVA_BIN_DIR) + "/kestrova";
    const std::string bare = std::string(KESTROVA_BENCH_DIR) + "/bare_window";

    // Warm the caches and create the working folder before measuring.
    Launch(kestrova);
    Launch(bare);

    std::vector<double> kTime, bTime;
    std::vector<long> kMem, bMem;
    for (int i = 0; i < runs; ++i) {
        const Run k = Launch(kestrova);
        const Run b = Launch(bare);
        if (!k.ok || !b.ok) {
            std::fprintf(stderr, "a run failed (kestrova %s, bare window %s)\n", k.ok ? "ok" : "failed",
                         b.ok ? "ok" : "failed");
            return 1;
        }
        kTime.push_back(k.seconds);
        bTime.push_back(b.seconds);
        kMem.push_back(k.peakKiB);
        bMem.push_back(b.peakKiB);
    }
    const double kt = Median(kTime), bt = Median(bTime);
    const long km = Median(kMem), bm = Median(bMem);
    const double timeRatio = kt / bt;
    const double memRatio = double(km) / double(bm);
    std::printf("runs: %d each, interleaved, medians\n", runs);
    std::printf("bare window : %8.1f ms  %8ld KiB peak\n", bt * 1000, bm);
    std::printf("kestrova    : %8.1f ms  %8ld KiB peak\n", kt * 1000, km);
    std::printf("time ratio  : %8.2f  (target at most 1.50)\n", timeRatio);
    std::printf("memory ratio: %8.2f  (target at most 1.15)\n", memRatio);
    const bool met = timeRatio <= 1.5 && memRatio <= 1.15;
    std::printf("%s\n", met ? "targets met" : "TARGETS MISSED");
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return met ? 0 : 1;
}
