// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/money.h"

namespace kestrova {
namespace {

TEST(Currency, FromDoubleRoundsToNearestTiesToEven)
{
    const std::pair<double, std::int64_t> cases[] = {
        {0, 0},
        {1, 10000},
        {1.23456, 12346},
        {-1.23456, -12346},
        // These products with 10000 are exact halves: ties go to the even unit.
        {0.00005, 0},
        {0.00025, 2},
        {-0.00025, -2},
        {0.00035, 4},
        {0.12345, 1234},
        {2.00015, 20002},
        {0.00015, 1}, // just below a half in binary
        {100000.12345, 1000001234},
    };
    for (const auto& [value, units] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Currency::fromDouble(value).units(), units);
    }
}

// Values too large, infinities and NaN must all be refused with the same CalcError rather than
// converted to a meaningless integer.
TEST(Currency, OutOfRangeIsMessageThree)
{
    // 9.3e14 is the first round value whose count of 1/10,000 no longer fits 64 bits.
    const double bad[] = {1e15, -1e15, 9.3e14, -9.3e14, 1e300, -std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::infinity(),
                          std::numeric_limits<double>::quiet_NaN()};
    for (double value : bad) {
        SCOPED_TRACE(value);
        try {
            Currency::fromDouble(value);
            // Reached when the conversion returns normally. ADD_FAILURE records the failure
            // without throwing, so the handler below does not see it.
            ADD_FAILURE() << "no error";
        } catch (const CalcError& e) {
            EXPECT_EQ(MessageNumber(e.message), 3);
        }
    }
    // 9e14 is 9e18 units, still under the 64-bit maximum of about 9.22e18, so the limit is
    // bracketed from below too.
    EXPECT_NO_THROW(Currency::fromDouble(900000000000000.0));
}

// Sums are made on whole units: 1000 + 2000 is exactly 3000, where the doubles 0.1 + 0.2 do not
// give exactly 0.3.
TEST(Currency, ArithmeticIsExactAndOverflowIsAnError)
{
    const Currency a = Currency::fromDouble(0.1);
    const Currency b = Currency::fromDouble(0.2);
    EXPECT_EQ((a + b).units(), 3000);
    EXPECT_EQ((a - b).units(), -1000);
    EXPECT_EQ((-a).units(), -1000);
    // A default Currency is zero, so the result is 0 + 1000 - 2000 = -1000 units.
    Currency sum;
    sum += a;
    sum -= b;
    EXPECT_EQ(sum, Currency::fromUnits(-1000));

    const Currency top = Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    const Currency bottom = Currency::fromUnits(std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(top + Currency::fromUnits(1), CalcError);
    EXPECT_THROW(bottom - Currency::fromUnits(1), CalcError);
    // The 64-bit minimum has no positive counterpart, so even a plain negation can overflow and
    // must throw.
    EXPECT_THROW(-bottom, CalcError);
}

// The text is rounded as written, not by way of a double. "0.00015" is exactly 1.5 units and goes
// to the even 2, whereas the double 0.00015 in the table for fromDouble gives 1.
TEST(Currency, DecimalTextIsReadToTheUnit)
{
    constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    // The range is checked after rounding: "922337203685477.58069" rounds down to Max and passes,
    // but a final 75 is a tie whose even neighbour is Max + 1, so it is refused. Malformed text
    // gives nullopt as well, with no partial reading.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"0", 0},
        {"100000", 1000000000},
        {"10.125", 101250},
        {"-0.5", -5000},
        {"+4.1667", 41667},
        {".0001", 1},
        {"7.", 70000},
        {"000000000000000000000012", 120000},
        // Past 2^53 units a double no longer holds every unit; the text still does.
        {"900719925474.0993", 9007199254740993},
        {"999999999999.9999", 9999999999999999},
        {"922337203685477.5807", Max},
        {"-922337203685477.5808", Min},
        // More than four decimals: to the nearest unit, ties to even.
        {"0.00005", 0},
        {"0.00015", 2},
        {"0.000050000000000000001", 1},
        {"-0.00025", -2},
        {"1.23456", 12346},
        {"922337203685477.58069", Max},
        {"922337203685477.5808", std::nullopt},
        {"922337203685477.58075", std::nullopt},
        {"-922337203685477.5809", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e3", std::nullopt},
        {" 1", std::nullopt},
        {"1,000", std::nullopt},
        {"--1", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, units] : cases) {
        SCOPED_TRACE(text);
        const std::optional<Currency> read = Currency::fromDecimalText(text);
        // Must be an ASSERT: if a value were expected but none read, the dereference below would
        // be undefined.
        ASSERT_EQ(read.has_value(), units.has_value());
        if (units) {
            EXPECT_EQ(read->units(), *units);
        }
    }
}

// The negative case tells truncation from flooring: -12.349 gives -12.34, where rounding down
// would give -12.35.
TEST(TruncateToCents, CutsTowardsZero)
{
    EXPECT_DOUBLE_EQ(truncateToCents(12.349), 12.34);
    EXPECT_DOUBLE_EQ(truncateToCents(-12.349), -12.34);
    EXPECT_DOUBLE_EQ(truncateToCents(5), 5);
}

} // namespace
} // namespace kestrova
