// SPDX-License-Identifier: GPL-3.0-or-later
// The limit of kestrova-report's start: a C++ program that only writes the text it is given (in
// KESTROVA_BARE_TEXT) to standard output.
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main()
{
    const char* text = std::getenv("KESTROVA_BARE_TEXT");
    if (!text)
        return 2;
    const std::size_t length = std::strlen(text);
    return std::fwrite(text, 1, length, stdout) == length && std::fflush(stdout) == 0 ? 0 : 1;
}
