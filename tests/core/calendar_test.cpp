// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/calendar.h"

namespace kestrova {
namespace {

// Checks the calendar behind the payment dates: which dates are valid, day numbers, adding days
// and months, and reading and writing dates as text. A CalendarDate can hold an impossible date,
// and arithmetic that starts from one or leaves the years 1 to 9999 gives an invalid date instead
// of failing. Iso turns such a result into the word "invalid", so the tables can state good and
// bad outcomes alike as text.
std::string Iso(const CalendarDate& d) { return d.isValid() ? d.toIso() : "invalid"; }

TEST(CalendarDate, ValidityFollowsTheGregorianCalendar)
{
    // A century year is a leap year only when 400 divides it, so February 29 exists in 2000 but
    // not in 1900. A default-constructed date is invalid, which lets it stand for no date.
    const std::pair<CalendarDate, bool> cases[] = {
        {{2024, 2, 29}, true},  {{2023, 2, 29}, false}, {{1900, 2, 29}, false}, {{2000, 2, 29}, true},
        {{2024, 4, 31}, false}, {{2024, 12, 31}, true}, {{2024, 13, 1}, false}, {{2024, 0, 1}, false},
        {{2024, 1, 0}, false},  {{0, 1, 1}, false},     {{1, 1, 1}, true},      {{9999, 12, 31}, true},
        {{10000, 1, 1}, false}, {{}, false},            {{2023, 2, 28}, true},  {{2024, 1, 32}, false},
        {{2024, -1, 5}, false}, {{2024, 5, -3}, false},
    };
    for (const auto& [date, valid] : cases) {
        SCOPED_TRACE(std::to_string(date.year) + "-" + std::to_string(date.month) + "-" + std::to_string(date.day));
        EXPECT_EQ(date.isValid(), valid);
    }
}

TEST(CalendarDate, DayNumbersRoundTrip)
{
    // Day 0 is January 1 of year 1, and the last day of 9999 has number 3652058.
    EXPECT_EQ((CalendarDate{1, 1, 1}).toDayNumber(), 0);
    EXPECT_EQ((CalendarDate{1970, 1, 1}).toDayNumber(), 719162);
    // The step of 997 samples the range without walking through each day. The bound lies above the
    // last valid number, 3652058, but the last step taken is 3663 * 997 = 3652011, so no invalid
    // number is reached. Another step could land in the gap and fail.
    for (long n = 0; n < 3652425; n += 997) {
        const CalendarDate d = CalendarDate::fromDayNumber(n);
        ASSERT_TRUE(d.isValid()) << n;
        ASSERT_EQ(d.toDayNumber(), n);
    }
    EXPECT_EQ(Iso(CalendarDate::fromDayNumber(3652058)), "9999-12-31");
    // The first two values lie just outside the range on either side. The extremes of long would
    // overflow if the arithmetic came before the range check.
    for (long outside : {-1L, 3652059L, LONG_MIN, LONG_MAX})
        EXPECT_EQ(Iso(CalendarDate::fromDayNumber(outside)), "invalid") << outside;
}

TEST(CalendarDate, AddDaysAcrossMonthsYearsAndLeapDays)
{
    const CalendarDate start{2024, 2, 28};
    EXPECT_EQ(Iso(start.addDays(1)), "2024-02-29");
    EXPECT_EQ(Iso(start.addDays(2)), "2024-03-01");
    // February 28 is the 59th day of the year, so going back 59 days lands on the last day of the
    // year before.
    EXPECT_EQ(Iso(start.addDays(-59)), "2023-12-31");
    EXPECT_EQ(Iso(start.addDays(366)), "2025-02-28");
    EXPECT_EQ(Iso(start.addDays(7 * 52)), "2025-02-26");
    EXPECT_EQ(Iso((CalendarDate{9999, 12, 31}).addDays(1)), "invalid");
    EXPECT_EQ(Iso((CalendarDate{2023, 2, 30}).addDays(1)), "invalid");
    EXPECT_EQ(Iso((CalendarDate{1, 1, 1}).addDays(3652058)), "9999-12-31");
    EXPECT_EQ(Iso((CalendarDate{9999, 12, 31}).addDays(-3652058)), "0001-01-01");
    EXPECT_EQ(Iso(start.addDays(LONG_MAX)), "invalid");
    EXPECT_EQ(Iso(start.addDays(LONG_MIN)), "invalid");
}

TEST(CalendarDate, AddMonthsClampsToTheMonthEnd)
{
    // A day that the target month lacks becomes that month's last day. From January of year 1,
    // 119,987 months are 9,998 years and 11 months, which reaches December 9999, the last month
    // allowed. INT_MAX and INT_MIN must end as invalid and not wrap round to a real date.
    const std::tuple<CalendarDate, int, const char*> cases[] = {
        {{2024, 1, 31}, 1, "2024-02-29"}, {{2023, 1, 31}, 1, "2023-02-28"}, {{2024, 3, 31}, 1, "2024-04-30"},
        {{2024, 1, 15}, 12, "2025-01-15"}, {{2024, 11, 30}, 3, "2025-02-28"}, {{2024, 3, 31}, -1, "2024-02-29"},
        {{2024, 1, 10}, -13, "2022-12-10"}, {{2024, 2, 29}, 480, "2064-02-29"}, {{1, 1, 1}, -1, "invalid"},
        {{9999, 12, 1}, 1, "invalid"}, {{9999, 11, 30}, 1, "9999-12-30"}, {{1, 1, 31}, 119987, "9999-12-31"},
        {{2024, 5, 1}, INT_MAX, "invalid"}, {{2024, 5, 1}, INT_MIN, "invalid"},
    };
    for (const auto& [date, months, expected] : cases) {
        SCOPED_TRACE(Iso(date) + " + " + std::to_string(months));
        EXPECT_EQ(Iso(date.addMonths(months)), expected);
    }
}

TEST(CalendarDate, IsoTextBothWays)
{
    EXPECT_EQ((CalendarDate{2025, 3, 7}).toIso(), "2025-03-07");
    EXPECT_EQ((CalendarDate{2025, 2, 30}).toIso(), "");
    EXPECT_EQ(CalendarDate::fromIso("2025-03-07"), (CalendarDate{2025, 3, 7}));
    EXPECT_EQ(CalendarDate::fromIso("2024-02-29"), (CalendarDate{2024, 2, 29}));
    // readIso reports failure through its return value and must leave its target alone, so the
    // caller keeps the earlier date.
    CalendarDate kept{1999, 9, 9};
    EXPECT_FALSE(CalendarDate::readIso("2023-02-29", kept));
    EXPECT_EQ(kept, (CalendarDate{1999, 9, 9})) << "a date that does not read leaves the one it was to replace";
    // The shape is fixed at four, two and two digits with hyphens. The last text has the right
    // length of ten, so a length check alone would accept it. The byte \xe9 is negative where char
    // is signed, which matters to a digit test.
    for (const char* bad : {"", "2025-3-07", "2025/03/07", "2025-02-30", "20a5-03-07", "2025-03-07x", "0000-01-01",
                            "2025-04-31", "2025-13-01", "2025-00-10", "2025-01-00", "2025-0\xe9-01", " 2025-03-0"})
        EXPECT_FALSE(CalendarDate::fromIso(bad)) << bad;
}

TEST(CalendarDate, TodayIsAValidDate)
{
    EXPECT_TRUE(CalendarDate::today().isValid());
}

TEST(FormatDate, Patterns)
{
    const CalendarDate d{2024, 3, 5};
    // One letter writes the number without padding and two letters pad it to two digits. The month
    // is taken from m as well as M, and a run of three M is copied as it stands.
    const std::pair<const char*, const char*> cases[] = {
        {"d-m-yy", "5-3-24"},         {"M/d/yyyy", "3/5/2024"},   {"dd.MM.yyyy", "05.03.2024"},
        {"yyyy-MM-dd", "2024-03-05"}, {"dd/MM/yy", "05/03/24"},   {"d MMM yyyy", "5 MMM 2024"},
    };
    for (const auto& [pattern, expected] : cases) {
        SCOPED_TRACE(pattern);
        EXPECT_EQ(FormatDate(d, pattern), expected);
    }
    EXPECT_EQ(FormatDate(CalendarDate{2024, 2, 30}, "M/d/yyyy"), "");
}

TEST(ParseDate, ReadsFieldsInThePatternsOrder)
{
    // The pattern gives only the order of the fields: hyphens are accepted where it has slashes,
    // and blanks around the text are ignored. Two-digit years up to 29 belong to the 2000s and
    // from 30 to the 1900s. A month of 13 is refused and not tried as a day, and a number too
    // large for an int must fail cleanly.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"3/15/2025", "M/d/yyyy", "2025-03-15"},
        {"15.03.2025", "dd.MM.yyyy", "2025-03-15"},
        {"2025-03-15", "yyyy-MM-dd", "2025-03-15"},
        {" 3-15-25 ", "M/d/yyyy", "2025-03-15"},
        {"1/2/29", "M/d/yyyy", "2029-01-02"},
        {"1/2/30", "M/d/yyyy", "1930-01-02"},
        {"2/29/2024", "M/d/yyyy", "2024-02-29"},
        {"2/29/2023", "M/d/yyyy", "invalid"},
        {"13/1/2025", "M/d/yyyy", "invalid"},
        {"3/15", "M/d/yyyy", "invalid"},
        {"3/15/2025/1", "M/d/yyyy", "invalid"},
        {"", "M/d/yyyy", "invalid"},
        {"abc", "M/d/yyyy", "invalid"},
        {"3/15/20255", "M/d/yyyy", "invalid"},
        {"99999999999/1/2025", "M/d/yyyy", "invalid"},
        {"3/15/2025", "no fields", "invalid"},
    };
    for (const auto& [text, pattern, expected] : cases) {
        SCOPED_TRACE(std::string(text) + " as " + pattern);
        const auto date = ParseDate(text, pattern);
        EXPECT_EQ(date ? Iso(*date) : "invalid", expected);
    }
}

} // namespace
} // namespace kestrova
