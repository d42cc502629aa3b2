// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files for the core tests: the fixtures' bytes, and temporary files of a test's own.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace kestrova::testing {

// The bytes of a file of the fixtures folder; empty when it is missing.
inline std::string ReadFixture(const std::string& name)
{
    std::ifstream file(std::string(KESTROVA_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A file in the system's temporary folder, removed at the end; named for the running test, since
// the tests run side by side.
class TempFile {
public:
    TempFile(const std::string& name, const std::string& bytes) : path_(std::filesystem::temp_directory_path() / Unique(name))
    {
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TempFile() { std::filesystem::remove_all(path_); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    std::string path() const { return path_.string(); }

private:
    static std::string Unique(const std::string& name)
    {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string("kestrova-") + test->test_suite_name() + "." + test->name() + "-" + name;
    }
    std::filesystem::path path_;
};

} // namespace kestrova::testing
