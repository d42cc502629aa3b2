// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/dates.h"

#include <QDate>
#include <QLocale>

namespace kestrova {

// Writes calendar dates as text in the system locale with the shared short pattern; an invalid
// date gives an empty string.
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
