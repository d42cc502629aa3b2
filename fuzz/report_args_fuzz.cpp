// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for kestrova-report's command line: the input's lines are its arguments. Any
// arguments end in output (exit 0), a failed calculation (1) or a bad argument (2), and a failure
// is one line on standard error, starting with the tool's name, that quotes no argument at length.
// The command only reads: its output files are written by the program's main.
// Seeds: tests/fixtures/*.args
// Options: -max_len=4096
#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/report_tools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kestrova::report;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = std::min(bytes.find('\n', start), bytes.size());
        args.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    const ReportCommand command = RunReportCommand(args);
    if (command.help || command.version)
        return 0;
    switch (command.exitCode) {
    case 0:
        if (!command.options.ksv.empty() ? command.result.ksv.empty()
            : command.options.csv       ? command.result.csv.empty()
                                        : command.result.report.toText().empty())
            std::abort();
        break;
    case 1:
    case 2:
        // One line: quoted arguments are cut to 60 characters, so a line stays short.
        if (command.error.size() < 2 || command.error.size() > 600 || command.error.back() != '\n' ||
            command.error.find('\n') != command.error.size() - 1 || command.error.rfind("kestrova-report: ", 0) != 0)
            std::abort();
        break;
    default:
        std::abort();
    }
    return 0;
}
