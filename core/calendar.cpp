// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calendar.h"

#include <charconv>
#include <chrono>
#include <ctime>
#include <vector>

namespace kestrova {

namespace {

namespace chr = std::chrono;

// Does the date arithmetic and text conversion behind CalendarDate by way of the std::chrono
// calendar types. A date goes through ToCalendar to a day count or a year and month, is shifted
// there, and comes back through FromCalendar, which turns whatever is not a real date in range
// into the empty, invalid date. Day counts run from FirstDay as 0 to DaySpan. The readers collect
// digits first and let isValid judge the result, so text that only looks like a date is refused at
// the end.
constexpr int FirstYear = CalendarDate::FirstYear;
constexpr int LastYear = CalendarDate::LastYear;

// Only years 1..9999 are handed to the calendar types (their year holds a short).
bool YearInRange(long year) { return year >= FirstYear && year <= LastYear; }

// A non-negative number with leading zeros to at least `width` digits (1 leaves it as it is).
std::string Digits(int value, int width)
{
    // Sixteen characters hold the longest 32-bit int with its sign, so the conversion cannot run
    // out of room.
    char buffer[16];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string digits(buffer, written.ptr);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return digits;
}

// Checks nothing itself: callers either test isValid first or, as MonthEndIsValid does, test the
// result with ok().
chr::year_month_day ToCalendar(const CalendarDate& d)
{
    return chr::year{d.year} / chr::month{static_cast<unsigned>(d.month)} / chr::day{static_cast<unsigned>(d.day)};
}

CalendarDate FromCalendar(const chr::year_month_day& ymd)
{
    // The empty date has year, month and day 0, so isValid is false for it. That is how a failed
    // calculation reaches the caller.
    if (!ymd.ok() || !YearInRange(static_cast<int>(ymd.year())))
        return {};
    return CalendarDate{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                        static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

const chr::sys_days FirstDay{chr::year{FirstYear} / chr::January / 1};
const chr::sys_days LastDay{chr::year{LastYear} / chr::December / 31};
const long DaySpan = (LastDay - FirstDay).count();

} // namespace

// isValid calls this only for days above 28, once year and month are known to be in range. The
// test against 31 comes before the conversion because chr::day does not reliably hold values above
// 255.
bool CalendarDate::MonthEndIsValid(int year, int month, int day)
{
    return day <= 31 && ToCalendar(CalendarDate{year, month, day}).ok();
}

long CalendarDate::toDayNumber() const
{
    // 0 is also the number of 0001-01-01, so a caller that must tell the two apart tests isValid
    // first, as addDays does.
    if (!isValid())
        return 0;
    return (chr::sys_days{ToCalendar(*this)} - FirstDay).count();
}

CalendarDate CalendarDate::fromDayNumber(long dayNumber)
{
    if (dayNumber < 0 || dayNumber > DaySpan)
        return {};
    return FromCalendar(chr::year_month_day{FirstDay + chr::days{dayNumber}});
}

CalendarDate CalendarDate::addDays(long days) const
{
    // Limiting the shift to the whole span keeps the sum below from overflowing; fromDayNumber
    // then refuses a result outside the calendar.
    if (!isValid() || days < -DaySpan || days > DaySpan)
        return {};
    return fromDayNumber(toDayNumber() + days);
}

CalendarDate CalendarDate::addMonths(int months) const
{
    // 119988 months. The limit keeps the shifted year between -9998 and 19998, which chr::year can
    // hold, so the range test below sees a true year.
    constexpr int MonthSpan = (LastYear - FirstYear + 1) * 12;
    if (!isValid() || months < -MonthSpan || months > MonthSpan)
        return {};
    const chr::year_month_day start = ToCalendar(*this);
    const chr::year_month shifted = chr::year_month{start.year(), start.month()} + chr::months{months};
    if (!YearInRange(static_cast<int>(shifted.year())))
        return {};
    // The start day is tried first and replaced by the month's last day only if it does not exist:
    // 31 Jan 2023 plus 1 month tries 31 Feb and gives 28 Feb, while 15 Jan gives 15 Feb.
    const chr::year_month_day exact = shifted / start.day();
    return FromCalendar(exact.ok() ? exact : chr::year_month_day{shifted / chr::last});
}

CalendarDate CalendarDate::today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // std::tm counts years from 1900 and months from 0.
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string CalendarDate::toIso() const
{
    if (!isValid())
        return {};
    return Digits(year, 4) + "-" + Digits(month, 2) + "-" + Digits(day, 2);
}

bool CalendarDate::readIso(std::string_view text, CalendarDate& date)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    // One test a place, with no list of the places built on the stack (several times the cost).
    const auto isDigit = [text](size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (!(isDigit(0) && isDigit(1) && isDigit(2) && isDigit(3) && isDigit(5) && isDigit(6) && isDigit(8) && isDigit(9)))
        return false;
    const auto digit = [text](size_t i) { return text[i] - '0'; };
    const CalendarDate read{((digit(0) * 10 + digit(1)) * 10 + digit(2)) * 10 + digit(3), digit(5) * 10 + digit(6),
                            digit(8) * 10 + digit(9)};
    // The digit tests let 2024-02-30 through; this refuses it. `date` is written only after this
    // point, so a failed read leaves it untouched.
    if (!read.isValid())
        return false;
    date = read;
    return true;
}

std::optional<CalendarDate> CalendarDate::fromIso(std::string_view text)
{
    CalendarDate date;
    if (!readIso(text, date))
        return std::nullopt;
    return date;
}

std::string FormatDate(const CalendarDate& date, std::string_view pattern)
{
    if (!date.isValid())
        return {};
    // "m" means minutes in some pattern languages; here it is the month when no "M" is used.
    const bool lowerMonth = pattern.find('M') == std::string_view::npos;
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // A run of the same letter is one field and its length is the minimum digit count: for 5
        // March 2024, "M/d/yyyy" gives 3/5/2024 and "dd.MM.yy" gives 05.03.24.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        if (c == 'd' && run <= 2) {
            out += Digits(date.day, static_cast<int>(run));
        } else if ((c == 'M' || (c == 'm' && lowerMonth)) && run <= 2) {
            out += Digits(date.month, static_cast<int>(run));
        } else if (c == 'y' && (run == 2 || run == 4)) {
            out += Digits(run == 2 ? date.year % 100 : date.year, static_cast<int>(run));
        } else {
            // Separators land here, and so do runs of an unsupported length such as "ddd", which
            // are copied as they stand.
            out.append(pattern.substr(i, run));
        }
        i += run;
    }
    return out;
}

std::optional<CalendarDate> ParseDate(std::string_view text, std::string_view pattern)
{
    // Field order from the pattern: d, M (or m) and y, each counted once.
    std::string order;
    for (char c : pattern) {
        char field = 0;
        if (c == 'd')
            field = 'd';
        else if (c == 'M' || c == 'm')
            field = 'M';
        else if (c == 'y')
            field = 'y';
        if (field && order.find(field) == std::string::npos)
            order += field;
    }
    // A pattern without all three fields gives no order to read the groups in.
    if (order.size() != 3)
        return std::nullopt;

    std::vector<std::string> groups;
    std::string current;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            current += c;
        } else if (!current.empty()) {
            groups.push_back(current);
            current.clear();
        }
    }
    if (!current.empty())
        groups.push_back(current);
    if (groups.size() != 3)
        return std::nullopt;

    CalendarDate date;
    for (size_t f = 0; f < 3; ++f) {
        const std::string& g = groups[f];
        // Four digits at most also means the number fits an int, so the result of from_chars needs
        // no check.
        if (g.size() > 4)
            return std::nullopt;
        int value = 0;
        std::from_chars(g.data(), g.data() + g.size(), value);
        if (order[f] == 'd') {
            date.day = value;
        } else if (order[f] == 'M') {
            date.month = value;
        } else {
            date.year = value;
            // Only one or two typed digits get a century: 29 becomes 2029 and 30 becomes 1930,
            // while three digits are taken as the year itself.
            if (g.size() <= 2)
                date.year = value < 30 ? 2000 + value : 1900 + value;
        }
    }
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace kestrova
