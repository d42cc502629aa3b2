// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/report_modules.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace kestrova::report {

namespace {

// Falls back to "." when the link cannot be read. readlink adds no closing zero, so the text is
// built from the returned length.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return ".";
    const std::string program(path, static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? "." : program.substr(0, slash);
}

} // namespace

// A copy that does not load or lacks the symbol does not end the search; the next folder is tried.
// `why` gets the last such error, or "not found" if no folder had the file.
void* LoadModuleFunction(const char* file, const char* symbol, std::string* why)
{
    const std::string folder = ProgramFolder();
    std::string failure;
    for (const std::string& place : {folder, folder + "/../lib/kestrova", folder + "/../bin"}) {
        const std::string path = place + "/" + file;
        if (::access(path.c_str(), F_OK) != 0)
            continue;
        // Never unloaded: Qt does not come apart again within one process.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            failure = ::dlerror();
            continue;
        }
        if (void* function = ::dlsym(module, symbol))
            return function;
        failure = ::dlerror();
    }
    if (why)
        *why = std::string(file) + " could not be loaded" + (failure.empty() ? ": not found" : ": " + failure);
    return nullptr;
}

const std::string& LocaleDatePattern()
{
    // Set on the first call and kept for the life of the process, the ISO fallback included, so a
    // failed load is not tried again.
    static const std::string pattern = [] {
        const auto read = reinterpret_cast<ShortDatePatternFunction>(
            LoadModuleFunction(LocaleModuleFile, ShortDatePatternSymbol, nullptr));
        char text[256];
        const std::size_t length = read ? read(text, sizeof text) : 0;
        // The module returns the full length even when the pattern does not fit, and then leaves
        // `text` unfilled. A length of 256 or more must therefore take the fallback.
        return length > 0 && length < sizeof text ? std::string(text, length) : std::string("yyyy-MM-dd");
    }();
    return pattern;
}

std::string LocalePaper()
{
    const auto read = reinterpret_cast<LocalePaperFunction>(LoadModuleFunction(LocaleModuleFile, LocalePaperSymbol, nullptr));
    const char* paper = read ? read() : nullptr;
    return paper ? std::string(paper) : std::string("a4");
}

} // namespace kestrova::report
