// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the tests of the sanitizer build only. The system's libraries (the GL driver above
// all) are never unloaded, so LeakSanitizer still sees what their own globals hold at exit and can
// name the library of a leak; an unloaded driver's memory would show as leaks of no module.
#include <dlfcn.h>

extern "C" int dlclose(void*) noexcept
{
    return 0;
}
