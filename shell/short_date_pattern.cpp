// SPDX-License-Identifier: GPL-3.0-or-later
// The short date format on its own, on Qt Core alone: kestrova-report's locale module is built from it.
#include "shell/dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace kestrova {

QString ShortDatePattern()
{
    QString pattern = QLocale::system().dateFormat(QLocale::ShortFormat);
    // Month or day names cannot be typed back into a date box: such locales (the C locale among
    // them) get the numeric year-month-day order instead.
    if (pattern.contains("MMM") || pattern.contains("ddd"))
        return QStringLiteral("yyyy-MM-dd");
    // Any run of y letters becomes yyyy; a locale pattern without a year keeps none.
    pattern.replace(QRegularExpression("y+"), "yyyy");
    return pattern;
}

} // namespace kestrova
