#include "core/calendar.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace kestrova {

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Days since 1970-01-01 of a civil date (valid for any year).
long DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDate CivilFromDays(long z)
{
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long y = yoe + era * 400;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return CalendarDate{static_cast<int>(y + (m <= 2)), m, d};
}

const long DayNumberOfEpoch = DaysFromCivil(1, 1, 1);

} // namespace

bool CalendarDate::isValid() const
{
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month);
}

long CalendarDate::toDayNumber() const
{
    return DaysFromCivil(year, month, day) - DayNumberOfEpoch;
}

CalendarDate CalendarDate::fromDayNumber(long dayNumber)
{
    return CivilFromDays(dayNumber + DayNumberOfEpoch);
}

CalendarDate CalendarDate::addDays(long days) const
{
    if (!isValid())
        return {};
    const CalendarDate result = fromDayNumber(toDayNumber() + days);
    return result.isValid() ? result : CalendarDate{};
}

CalendarDate CalendarDate::addMonths(int months) const
{
    if (!isValid())
        return {};
    const long total = static_cast<long>(year) * 12 + (month - 1) + months;
    CalendarDate result;
    result.year = static_cast<int>(total / 12);
    result.month = static_cast<int>(total % 12) + 1;
    if (result.year < 1 || result.year > 9999)
        return {};
    const int last = DaysInMonth(result.year, result.month);
    result.day = day > last ? last : day;
    return result;
}

CalendarDate CalendarDate::today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string CalendarDate::toIso() const
{
    if (!isValid())
        return {};
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

std::optional<CalendarDate> CalendarDate::fromIso(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int values[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8};
    const size_t lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            values[f] = values[f] * 10 + (text[i] - '0');
        }
    }
    const CalendarDate date{values[0], values[1], values[2]};
    if (!date.isValid())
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
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        char buffer[16];
        if (c == 'd' && run <= 2) {
            std::snprintf(buffer, sizeof buffer, run == 2 ? "%02d" : "%d", date.day);
            out += buffer;
        } else if ((c == 'M' || (c == 'm' && lowerMonth)) && run <= 2) {
            std::snprintf(buffer, sizeof buffer, run == 2 ? "%02d" : "%d", date.month);
            out += buffer;
        } else if (c == 'y' && (run == 2 || run == 4)) {
            if (run == 2)
                std::snprintf(buffer, sizeof buffer, "%02d", date.year % 100);
            else
                std::snprintf(buffer, sizeof buffer, "%04d", date.year);
            out += buffer;
        } else {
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
        if (g.size() > 4)
            return std::nullopt;
        const int value = std::stoi(g);
        if (order[f] == 'd') {
            date.day = value;
        } else if (order[f] == 'M') {
            date.month = value;
        } else {
            date.year = value;
            if (g.size() <= 2)
                date.year = value < 30 ? 2000 + value : 1900 + value;
        }
    }
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace kestrova
