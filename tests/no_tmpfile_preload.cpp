// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a program by the tests: every open with O_TMPFILE fails as on a file system that
// refuses unnamed files, so the save routine's named temporary files are what runs.
#include <dlfcn.h>
#include <fcntl.h>

#include <cerrno>
#include <cstdarg>

namespace {

mode_t ModeOf(int flags, va_list& args)
{
    return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

// The system's open of that name, unless an unnamed file is asked for.
int OpenNamed(const char* function, const char* path, int flags, mode_t mode)
{
    if ((flags & __O_TMPFILE) == __O_TMPFILE) {
        errno = EOPNOTSUPP;
        return -1;
    }
    using Open = int (*)(const char*, int, ...);
    return reinterpret_cast<Open>(::dlsym(RTLD_NEXT, function))(path, flags, mode);
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenNamed("open", path, flags, mode);
}

int open64(const char* path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = ModeOf(flags, args);
    va_end(args);
    return OpenNamed("open64", path, flags, mode);
}

} // extern "C"
