// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: invalid dates are represented by an invalid CalendarDate (isValid() false); parsing
// returns std::nullopt.

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// A proleptic Gregorian calendar date of the years 1..9999; arithmetic that leaves that
// range gives an invalid date.
struct CalendarDate {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;   // 1..31

    static constexpr int FirstYear = 1;
    static constexpr int LastYear = 9999;

    // Inline, as readers test every date they read: days 1..28 are in every month, and only the
    // month ends ask the calendar.
    bool isValid() const
    {
        return year >= FirstYear && year <= LastYear && month >= 1 && month <= 12 && day >= 1 &&
               (day <= 28 || MonthEndIsValid(year, month, day));
    }
    CalendarDate addDays(long days) const;
    // Month arithmetic clamped to the last day of the target month (31 Jan + 1 month = 28/29 Feb).
    CalendarDate addMonths(int months) const;
    long toDayNumber() const; // days since 0001-01-01 = 0; 0 for an invalid date
    static CalendarDate fromDayNumber(long dayNumber); // invalid outside 0001-01-01..9999-12-31
    static CalendarDate today(); // from the system clock, local time

    std::string toIso() const; // YYYY-MM-DD
    static std::optional<CalendarDate> fromIso(std::string_view text);
    // The same reading into `date`, left as it was on false: for readers of many dates, as an
    // optional comes back through memory.
    static bool readIso(std::string_view text, CalendarDate& date);

    auto operator<=>(const CalendarDate&) const = default;

private:
    // By value, so that a date being read need not be put in memory for the test.
    static bool MonthEndIsValid(int year, int month, int day);
};

// Formats with a pattern of d, dd, M, MM, yy, yyyy and literal separators ("d-m-yy" style
// patterns use m for month as well when no M is present).
std::string FormatDate(const CalendarDate& date, std::string_view pattern);

// Reads a date typed by the user in the order of fields of the given short date pattern
// (e.g. "M/d/yyyy" or "dd.MM.yyyy"). Any non-digit separates fields; a two-digit year is taken
// in 1930..2029. Returns nullopt for anything that is not a real date.
std::optional<CalendarDate> ParseDate(std::string_view text, std::string_view pattern);

} // namespace kestrova
