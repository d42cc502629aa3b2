// SPDX-License-Identifier: GPL-3.0-or-later
// The locale module of kestrova-report: the short date format the screens use and the paper the
// programs print on, from Qt Core and the C library's locale.

#include <cstring>
#include <string>

#include "app/report_modules.h"
#include "shell/dates.h"
#include "shell/paper.h"

extern "C" __attribute__((visibility("default"))) std::size_t kestrova_short_date_pattern(char* out, std::size_t room)
{
    const std::string pattern = kestrova::ShortDatePattern().toStdString();
    if (pattern.size() < room)
        std::memcpy(out, pattern.c_str(), pattern.size() + 1);
    return pattern.size();
}

extern "C" __attribute__((visibility("default"))) const char* kestrova_locale_paper()
{
    return kestrova::PaperName(kestrova::PaperOfLocale());
}
