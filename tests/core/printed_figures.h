// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the figures back out of printed lines, for the tests that every figure keeps its digits.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace kestrova::printed {

// A blank-separated token as a number, once a leading currency symbol, the thousands commas and
// a trailing "%" are taken off; nullopt for a word, a date, or figures run together.
inline std::optional<double> ReadFigure(std::string_view token, std::string_view currency)
{
    if (!currency.empty() && token.substr(0, currency.size()) == currency)
        token.remove_prefix(currency.size());
    if (!token.empty() && token.back() == '%')
        token.remove_suffix(1);
    std::string plain;
    bool digits = false;
    bool point = false;
    for (size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            plain += c;
        } else if (c == '.' && !point) {
            point = true;
            plain += c;
        } else if (c == ',' && digits && !point) {
            continue;
        } else if (c == '-' && i == 0) {
            plain += c;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    return std::stod(plain);
}

// The figures of a line, left to right. Tokens that are not figures are skipped.
inline std::vector<double> PrintedFigures(std::string_view line, std::string_view currency)
{
    std::vector<double> figures;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ')
            ++i;
        if (i > start)
            if (const auto figure = ReadFigure(line.substr(start, i - start), currency))
                figures.push_back(*figure);
    }
    return figures;
}

// True when `printed` is `value` as the formatter rounds it (to 15 significant digits, then to
// `decimals`): no digit lost, none added.
inline bool ReadsBackAs(double printed, double value, int decimals = 2)
{
    const double step = std::pow(10.0, -decimals);
    const double fifteenth = value == 0 ? 0 : std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 14);
    return std::fabs(printed - value) <= (step + fifteenth) / 2 * (1 + 1e-9);
}

inline void ExpectFigures(const std::string& line, std::string_view currency, const std::vector<double>& expected,
                          int decimals = 2)
{
    SCOPED_TRACE("line \"" + line + "\"");
    const std::vector<double> printed = PrintedFigures(line, currency);
    ASSERT_EQ(printed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(ReadsBackAs(printed[i], expected[i], decimals))
            << "figure " << i + 1 << " printed " << printed[i] << " for " << expected[i];
}

// The boundaries where a figure gains a digit, up to the largest amount an entry box holds.
inline const std::vector<double>& BoundaryAmounts()
{
    static const std::vector<double> amounts = {99999.99,    100000.00,    9999999.99,        10000000.00,
                                                99999999.99, 100000000.00, 919999999999999.0};
    return amounts;
}

inline const std::vector<std::string>& TestCurrencies()
{
    static const std::vector<std::string> symbols = {"$", "kr", "EUR", "\xe2\x82\xac"};
    return symbols;
}

} // namespace kestrova::printed
