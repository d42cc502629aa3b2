// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/money.h"

#include <cmath>

namespace kestrova {

namespace {
// Beyond this the product with Scale no longer fits an int64.
constexpr double MaxUnits = 9.2e18;
} // namespace

double CheckedFinite(double value)
{
    if (!std::isfinite(value))
        throw CalcError(Message::WrongOrMissingEntry, "not a number");
    return value;
}

Currency Currency::fromDouble(double value)
{
    const double scaled = value * static_cast<double>(Scale);
    // The range test stands before the cast because converting a double outside the int64 range is
    // undefined. NaN needs the isfinite test: it compares false with MaxUnits and would pass the
    // second one.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= MaxUnits)
        throw CalcError(Message::WrongOrMissingEntry, "currency out of range");
    // nearbyint uses the default rounding mode: to nearest, ties to even.
    return fromUnits(static_cast<std::int64_t>(std::nearbyint(scaled)));
}

std::optional<Currency> Currency::fromDecimalText(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
        ++i;
    // The magnitude in units; one past INT64_MAX is the most negative value.
    constexpr std::uint64_t Limit = std::uint64_t{1} << 63;
    std::uint64_t whole = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        digits = true;
        whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
        // Testing after each digit holds whole at or below 922337203685477, so neither the next
        // multiplication by 10 nor the later one by Scale can wrap. The exact limit, decimals
        // included, is tested on the magnitude.
        if (whole > Limit / Scale)
            return std::nullopt;
    }
    std::uint64_t fraction = 0;
    int decimals = 0;
    int roundDigit = 0;
    bool beyond = false; // a non-zero digit after the rounding digit
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            digits = true;
            const int d = text[i] - '0';
            if (decimals < 4)
                fraction = fraction * 10 + static_cast<std::uint64_t>(d);
            else if (decimals == 4)
                roundDigit = d;
            else if (d != 0)
                beyond = true;
            ++decimals;
        }
    }
    // The scan must have ended at the end of the text: "1.2.3", "12 " and "." give nullopt, while
    // "5." reads as 5.
    if (!digits || i != text.size())
        return std::nullopt;
    // Pads the fraction to four decimals: ".5" goes from 5 to 5000 units.
    for (int k = decimals; k < 4; ++k)
        fraction *= 10;
    std::uint64_t magnitude = whole * static_cast<std::uint64_t>(Scale) + fraction;
    // "0.00005" is a tie and stays at 0 units, "0.00015" goes from 1 to 2, and "0.000051" goes to
    // 1 because a digit follows the 5.
    if (roundDigit > 5 || (roundDigit == 5 && (beyond || magnitude % 2 == 1)))
        ++magnitude;
    if (magnitude > (negative ? Limit : Limit - 1))
        return std::nullopt;
    // A magnitude of 2^63 has no positive int64 to negate, so "-922337203685477.5808" maps
    // straight to INT64_MIN.
    const std::int64_t units =
        negative ? (magnitude == Limit ? INT64_MIN : -static_cast<std::int64_t>(magnitude)) : static_cast<std::int64_t>(magnitude);
    return fromUnits(units);
}

Currency Currency::operator+(Currency other) const
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(units_, other.units_, &sum))
        throw CalcError(Message::WrongOrMissingEntry, "currency overflow");
    return fromUnits(sum);
}

Currency Currency::operator-(Currency other) const
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(units_, other.units_, &difference))
        throw CalcError(Message::WrongOrMissingEntry, "currency overflow");
    return fromUnits(difference);
}

Currency Currency::operator-() const
{
    // Subtracting from zero brings the overflow check along: INT64_MIN has no positive counterpart
    // and throws.
    return Currency() - *this;
}

double truncateToCents(double value)
{
    // -2.999 becomes -299.9, then -299, then -2.99.
    return std::trunc(value * 100.0) / 100.0;
}

} // namespace kestrova
