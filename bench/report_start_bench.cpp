// SPDX-License-Identifier: GPL-3.0-or-later
// kestrova-report's whole process, start to exit: a growth printout against a bare C++ program
// that writes the same text (target at most 3 times), and the same printout as a PDF against a
// bare QPdfWriter program that writes the same text into a PDF file (target at most 1.2 times).
// Each of three runs launches the programs in turn, in random order, and takes their median; the
// fastest run counts. Exits 1 when a target is missed.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs `argv` with standard output into `output` (or nowhere) and standard error nowhere (Qt's
// warnings of a missing runtime folder); its wall time, or a negative one when it failed.
double Launch(const std::vector<std::string>& argv, const std::string& output = "/dev/null")
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, STDOUT_FILENO);
        const int none = ::open("/dev/null", O_WRONLY);
        ::dup2(none, STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Pair {
    const char* name;
    std::vector<std::string> measured;
    std::vector<std::string> limit;
    const char* limitName;
    double atMost;
    int launches; // per run
};

} // namespace

int main()
{
    const std::string report = std::string(KESTROVA_BIN_DIR) + "/kestrova-report";
    const std::string bench = KESTROVA_BENCH_DIR;
    const fs::path scratch = fs::temp_directory_path() / ("kestrova-report-bench-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    const std::string text = (scratch / "growth.txt").string();
    // The text both programs print: the growth printout as the tool writes it.
    if (Launch({report, "growth"}, text) < 0) {
        std::fprintf(stderr, "kestrova-report growth failed\n");
        return 2;
    }
    std::FILE* file = std::fopen(text.c_str(), "rb");
    std::string printout;
    for (int c; file && (c = std::fgetc(file)) != EOF;)
        printout += static_cast<char>(c);
    if (file)
        std::fclose(file);
    ::setenv("KESTROVA_BARE_TEXT", printout.c_str(), 1);
    const std::string pdfA = (scratch / "report.pdf").string();
    const std::string pdfB = (scratch / "bare.pdf").string();

    const Pair pairs[] = {
        {"growth printout", {report, "growth"}, {bench + "/bare_print"}, "bare C++ program", 3.0, 41},
        {"growth printout as PDF", {report, "growth", "--pdf", pdfA, "--paper", "letter"}, {bench + "/bare_pdf_writer", pdfB},
         "bare QPdfWriter program", 1.2, 25},
    };
    std::mt19937 random(std::random_device{}());
    bool met = true;
    for (const Pair& pair : pairs) {
        // Warm the caches.
        if (Launch(pair.measured) < 0 || Launch(pair.limit) < 0) {
            std::fprintf(stderr, "%s: a program failed\n", pair.name);
            return 2;
        }
        std::array<double, 2> best = {1e9, 1e9};
        for (int run = 0; run < 3; ++run) {
            std::array<std::vector<double>, 2> times;
            for (int i = 0; i < pair.launches; ++i) {
                const bool measuredFirst = random() % 2 == 0;
                for (int k = 0; k < 2; ++k) {
                    const bool measured = (k == 0) == measuredFirst;
                    const double seconds = Launch(measured ? pair.measured : pair.limit);
                    if (seconds < 0) {
                        std::fprintf(stderr, "%s: a run failed\n", pair.name);
                        return 2;
                    }
                    times[measured ? 0 : 1].push_back(seconds);
                }
            }
            for (int k = 0; k < 2; ++k)
                best[k] = std::min(best[k], Median(times[k]));
        }
        const double ratio = best[0] / best[1];
        const bool ok = ratio <= pair.atMost;
        std::printf("%s: kestrova-report %.2f ms, %s %.2f ms: %.2f (target at most %.2f)%s\n", pair.name,
                    best[0] * 1000, pair.limitName, best[1] * 1000, ratio, pair.atMost, ok ? "" : "  OVER");
        met = met && ok;
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    return met ? 0 : 1;
}
