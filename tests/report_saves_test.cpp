// SPDX-License-Identifier: GPL-3.0-or-later
// kestrova-report's output files under faults, through the real program: runs killed with SIGKILL
// at random moments leave the old file or the new one and, after the next save of the same
// target, nothing else beside it or in TMPDIR; two imports saving one .ksv at once leave one
// whole file, and the one whose file was replaced says so. Each runs with the file system's
// unnamed temporary files and, through a preloaded library that refuses them, with named ones.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

// Runs kestrova-report as a child process and judges it by its exit code, its standard error and
// the names and bytes it leaves on disk. SetUp builds a folder per test with two CSV inputs and an
// empty folder for TMPDIR; Start spawns the program there, Wait reaps it, and Run does one after
// the other. The tests call Start directly where a run is to be killed or raced against another.
// The bool parameter reaches the child through the environment that Start puts together from
// environ.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a target that vanished fails the
// comparisons below.
std::string Read(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes are in the file before a
// program is started on it.
void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sorted because a directory iterator promises no order, while the tests compare with lists
// written in name order.
std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Output {
    const char* name;
    std::vector<std::string> args; // after the program, run in the work folder
    const char* target;
};

class ReportSavesTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("kestrova-") + test->test_suite_name() + "." + test->name();
        // Parameterized suites and tests have slashes in their names; replaced, the name is one
        // folder, and the two parameter values get a folder each.
        std::replace(name.begin(), name.end(), '/', '-');
        root_ = fs::temp_directory_path() / name;
        fs::remove_all(root_);
        fs::create_directories(work() / "temp");
        Write(work() / "a.csv", "Date,Close\n2024-01-02,10\n2024-01-09,11\n2024-01-16,12\n");
        // 28 days by 12 months give 336 rows, far more than a.csv, with no date twice. The first
        // is 2011-01-01 with 1 + 1 = 2; day 14 falls back to 2010, so the rows are not in date
        // order.
        std::string many = "Date,Close\n";
        for (int day = 1; day <= 28; ++day)
            for (int month = 1; month <= 12; ++month)
                many += "20" + std::to_string(10 + day % 14) + "-" + (month < 10 ? "0" : "") + std::to_string(month) +
                        "-" + (day < 10 ? "0" : "") + std::to_string(day) + "," + std::to_string(day + month) + "\n";
        Write(work() / "b.csv", many);
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path work() const { return root_ / "work"; }

    // Starts the program with `args` in the work folder, standard error into `errors`.
    pid_t Start(const std::vector<std::string>& args, const fs::path& errors) const
    {
        std::vector<std::string> environment = {"TMPDIR=" + (work() / "temp").string(), "LC_ALL=C"};
        if (GetParam()) {
            environment.push_back("LD_PRELOAD=" KESTROVA_NO_TMPFILE);
            // AddressSanitizer refuses to start when another library is loaded ahead of its
            // runtime, as the preloaded one is, unless this check is off.
            environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0");
        }
        // The inherited variables follow, without the four that are set here or must stay unset.
        // An LD_PRELOAD of the caller would otherwise reach the run meant to go without one.
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("LD_PRELOAD=", 0) != 0 &&
                entry.rfind("ASAN_OPTIONS=", 0) != 0 && entry.rfind("LC_ALL=", 0) != 0)
                environment.push_back(entry);
        }
        std::vector<char*> env;
        // Pointers are taken only once the vector is complete, since a later push_back could move
        // the strings they point into.
        for (std::string& e : environment)
            env.push_back(e.data());
        env.push_back(nullptr);
        std::vector<std::string> all = {KESTROVA_REPORT};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, work().c_str());
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // The error files are kept in root_, outside the work folder, so they do not show up in
        // the listings of it. O_TRUNC drops the text of the run before.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = -1;
        const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
        posix_spawn_file_actions_destroy(&actions);
        // posix_spawn returns an error number, not -1, hence the translation.
        return failed ? -1 : pid;
    }

    static int Wait(pid_t pid)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A run ended by a signal has no exit code and gives -1, which no expected code matches.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    int Run(const std::vector<std::string>& args) const
    {
        const pid_t pid = Start(args, root_ / "errors");
        return pid < 0 ? -1 : Wait(pid);
    }

    fs::path root_;
};

TEST_P(ReportSavesTest, KilledRunsLeaveNothingBehindAfterTheNextSaveOfTheTarget)
{
    const Output outputs[] = {
        {"CSV", {"growth", "annual=1000", "rate=7", "years=50", "--csv", "out.csv"}, "out.csv"},
        {"PDF", {"mortgage", "view=all", "--pdf", "out.pdf"}, "out.pdf"},
        {"spreadsheet", {"mortgage", "view=all", "--xlsx", "out.xlsx"}, "out.xlsx"},
        {"trend file", {"import", "b.csv", "--ksv", "out.ksv"}, "out.ksv"},
    };
    std::mt19937 random(std::random_device{}());
    for (const Output& output : outputs) {
        SCOPED_TRACE(output.name);
        // Two versions of the file: an old one of other bytes, and what a run writes.
        Write(work() / output.target, "old bytes");
        // One undisturbed run supplies both the bytes to expect and the length of the pauses. A
        // run of 200 ms gives pauses of 0 to 250 ms, so some kills come after the file is in
        // place.
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(Run(output.args), 0) << Read(root_ / "errors");
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        const std::string written = Read(work() / output.target);
        // A PDF and a spreadsheet hold the time they were made, so only their start is compared.
        const std::string target = output.target;
        // An empty opening asks for the exact bytes of `written`. The spreadsheet is a ZIP
        // archive, which starts with PK.
        const std::string opening = target == "out.pdf" ? "%PDF" : target == "out.xlsx" ? "PK" : "";
        Write(work() / output.target, "old bytes");
        // Kills land anywhere from the start to the end of a run.
        std::uniform_int_distribution<long> pause(0, took.count() * 5 / 4);
        int kills = 0;
        for (; kills < 40; ++kills) {
            const pid_t pid = Start(output.args, root_ / "errors");
            // Must hold before the kill: a pid of -1 would send SIGKILL to every process the user
            // may signal.
            ASSERT_GT(pid, 0);
            ::usleep(static_cast<useconds_t>(pause(random)));
            ::kill(pid, SIGKILL);
            // Until this reaps it, a run that ended before its kill still holds its pid, so the
            // signal cannot hit a stranger. It also makes sure that nothing writes while the
            // target is read.
            Wait(pid);
            const std::string now = Read(work() / output.target);
            // The target is not reset between kills, so once a run got through, the file it left
            // is the old one for the next.
            const bool whole = now == "old bytes" || (opening.empty() ? now == written
                                                                      : now.rfind(opening, 0) == 0 && now.size() > 1000);
            ASSERT_TRUE(whole) << "after " << kills << " kills the target holds " << now.size() << " bytes";
        }
        // Four names belong here: the two inputs, the target and temp. What exceeds them was left
        // by killed runs.
        std::vector<std::string> left = Entries(work());
        std::cout << output.name << ": " << kills << " runs killed, " << left.size() - 4
                  << " temporary files beside the target\n";
        // This save has to clear away what up to 40 killed runs left, not just its own temporary
        // file.
        ASSERT_EQ(Run(output.args), 0) << Read(root_ / "errors");
        const std::vector<std::string> expected = {"a.csv", "b.csv", output.target, "temp"};
        EXPECT_EQ(Entries(work()), expected);
        std::vector<std::string> temp = Entries(work() / "temp");
        // Qt's own runtime folder (no private one is given) is the only thing TMPDIR may hold.
        temp.erase(std::remove_if(temp.begin(), temp.end(), [](const std::string& n) { return n.rfind("runtime-", 0) == 0; }),
                   temp.end());
        EXPECT_EQ(temp, std::vector<std::string>());
        // The next output expects the same four names, with its own target in place of this one.
        fs::remove(work() / output.target);
    }
}

TEST_P(ReportSavesTest, TwoImportsSavingOneFileLeaveOneWholeFileAndTheLoserSaysWhy)
{
    ASSERT_EQ(Run({"import", "a.csv", "--ksv", "a.ksv"}), 0);
    ASSERT_EQ(Run({"import", "b.csv", "--ksv", "b.ksv"}), 0);
    const std::string a = Read(work() / "a.ksv");
    const std::string b = Read(work() / "b.ksv");
    const std::string replaced = "kestrova-report: cannot write \"out.ksv\": the file was replaced by another "
                                 "program while it was being written\n";
    int losers = 0;
    for (int round = 0; round < 40; ++round) {
        const pid_t first = Start({"import", "a.csv", "--ksv", "out.ksv"}, root_ / "first");
        const pid_t second = Start({"import", "b.csv", "--ksv", "out.ksv"}, root_ / "second");
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        // Both runs have ended before anything is read, so the target and the two error files are
        // final.
        const int codes[] = {Wait(first), Wait(second)};
        const std::string errors[] = {Read(root_ / "first"), Read(root_ / "second")};
        const std::string now = Read(work() / "out.ksv");
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes of neither";
        // Exit code and standard error must agree: 0 with silence, or 1 with exactly this message.
        for (int i = 0; i < 2; ++i) {
            if (codes[i] == 0) {
                EXPECT_EQ(errors[i], "");
            } else {
                EXPECT_EQ(codes[i], 1);
                EXPECT_EQ(errors[i], replaced);
                ++losers;
            }
        }
    }
    // Printed, not checked: when one import starts its save after the other is done, neither
    // loses, so the number depends on timing.
    std::cout << losers << " saves found their file replaced\n";
    EXPECT_EQ(Entries(work()), (std::vector<std::string>{"a.csv", "a.ksv", "b.csv", "b.ksv", "out.ksv", "temp"}));
}

INSTANTIATE_TEST_SUITE_P(Temporaries, ReportSavesTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Named" : "Unnamed"; });

} // namespace
