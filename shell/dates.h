// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The short date format every screen and printout uses: the system locale's short date pattern
// with the year widened to four digits.

#include <QString>

#include "core/calendar.h"

namespace kestrova {

// The pattern in Qt date-format letters (e.g. "M/d/yyyy" or "dd/MM/yyyy").
QString ShortDatePattern();
QString FormatShortDate(const CalendarDate& date);
// Today in the short date format.
QString TodayShort();

} // namespace kestrova
