// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: a value outside the representable range (or NaN) throws CalcError carrying
// WrongOrMissingEntry;
// fromDecimalText returns nullopt instead.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/messages.h"

namespace kestrova {

// A calculation that cannot be completed; `message` is the one to show.
struct CalcError : std::runtime_error {
    explicit CalcError(Message shown = Message::WrongOrMissingEntry, const std::string& what = "calculation error")
        : std::runtime_error(what), message(shown) {}
    Message message;
};

// A working value carried as a double, returned as it is; NaN or an infinity (a division by
// zero, an overflow) throws CalcError carrying WrongOrMissingEntry.
double CheckedFinite(double value);

// Fixed-point currency: a signed 64-bit count of 1/10,000.
class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t units) { Currency c; c.units_ = units; return c; }
    // Whole amounts, for defaults and constants.
    static constexpr Currency fromWhole(std::int32_t whole) { return fromUnits(std::int64_t{whole} * Scale); }
    // Rounds to the nearest 1/10,000, ties to even. Throws CalcError when out of range.
    static Currency fromDouble(double value);
    // A plain decimal (an optional sign, digits, at most one point: "-12.5", "100000", ".0001")
    // read digit by digit, so every value of the range comes back to the unit; more than four
    // decimals round to the nearest unit, ties to even. Nullopt for any other text or out of range.
    static std::optional<Currency> fromDecimalText(std::string_view text);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / Scale; }

    // Exact on the fixed-point values; overflow throws CalcError.
    Currency operator+(Currency other) const;
    Currency operator-(Currency other) const;
    Currency operator-() const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }

    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t units_ = 0;
};

// Cuts (towards zero) to whole cents.
double truncateToCents(double value);

} // namespace kestrova
