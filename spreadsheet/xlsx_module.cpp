// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet module: a results table saved as .xlsx through the safe save.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "spreadsheet/xlsx_module.h"
#include "spreadsheet/xlsx_writer.h"

namespace {

// The spreadsheet library writes lines of its own on standard error when it fails; the caller says
// what failed in its own words instead.
class QuietStandardError {
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int none = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && none >= 0)
            ::dup2(none, STDERR_FILENO);
        if (none >= 0)
            ::close(none);
    }
    ~QuietStandardError()
    {
        std::fflush(stderr);
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

} // namespace

extern "C" __attribute__((visibility("default"))) void
kestrova_save_xlsx(const kestrova::ExportTable& table, const std::string& path, std::string& reason)
{
    const QuietStandardError quiet;
    reason = kestrova::SaveXlsxFile(table, path);
}
