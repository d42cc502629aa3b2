// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/paper.h"

#include <QLocale>

#include <cstdint>
#include <langinfo.h>
#include <locale.h>

namespace kestrova {

Paper PaperOfLocale(const QString& name)
{
    // A locale of its own, so that nothing else of the program's locale changes.
    const QByteArray locale = name.toLocal8Bit();
    if (locale_t paper = ::newlocale(LC_PAPER_MASK, locale.constData(), static_cast<locale_t>(nullptr))) {
        const auto width =
            static_cast<int>(reinterpret_cast<std::intptr_t>(::nl_langinfo_l(_NL_PAPER_WIDTH, paper)));
        ::freelocale(paper);
        // In millimetres: Letter and Legal are 216 wide, A4 210.
        if (width > 0)
            return width == 216 ? Paper::Letter : Paper::A4;
    }
    // Qt reads the language and country; the code set and modifier are the C library's.
    const QLocale qt = name.isEmpty()
                           ? QLocale::system()
                           : QLocale(name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0));
    return qt.measurementSystem() == QLocale::ImperialUSSystem ? Paper::Letter : Paper::A4;
}

} // namespace kestrova
