// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/dates.h"

#include <QDate>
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

QString FormatShortDate(const CalendarDate& date)
{
    if (!date.isValid())
        return {};
    const QDate qdate(date.year, date.month, date.day);
    return QLocale::system().toString(qdate, ShortDatePattern());
}

QString TodayShort()
{
    return FormatShortDate(CalendarDate::today());
}

} // namespace kestrova
