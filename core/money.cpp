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
        throw CalcError(3, "not a number");
    return value;
}

Currency Currency::fromDouble(double value)
{
    const double scaled = value * static_cast<double>(Scale);
    if (!std::isfinite(scaled) || std::fabs(scaled) >= MaxUnits)
        throw CalcError(3, "currency out of range");
    // nearbyint uses the default rounding mode: to nearest, ties to even.
    return fromUnits(static_cast<std::int64_t>(std::nearbyint(scaled)));
}

Currency Currency::operator+(Currency other) const
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(units_, other.units_, &sum))
        throw CalcError(3, "currency overflow");
    return fromUnits(sum);
}

Currency Currency::operator-(Currency other) const
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(units_, other.units_, &difference))
        throw CalcError(3, "currency overflow");
    return fromUnits(difference);
}

Currency Currency::operator-() const
{
    return Currency() - *this;
}

double truncateToCents(double value)
{
    return std::trunc(value * 100.0) / 100.0;
}

} // namespace kestrova
