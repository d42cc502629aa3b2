// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/key_filter.h"

namespace kestrova {

namespace {
// Judges what may be typed or pasted into a number box one character at a time, each filter
// returning the code to use or 0.
constexpr int Backspace = 8;
constexpr int Delete = 127;
constexpr int Point = 46;
bool IsDigit(int key) { return key >= '0' && key <= '9'; }
} // namespace

int DecimalKeyFilter(int key, std::string_view editText, int& extraDecimals, int localePoint, std::string_view afterCaret)
{
    // Mapped before the tests below, so a typed comma in a comma locale passes as a point.
    if (key == localePoint)
        key = Point;
    if (key == Backspace || key == Delete || key == Point)
        return key;
    if (!IsDigit(key))
        return 0;
    // A digit before the first point adds no decimals.
    const size_t point = editText.find('.');
    if (point == std::string_view::npos)
        return key;
    // The characters after that point in the text the key would make.
    const size_t decimals = editText.size() - point - 1 + 1 + afterCaret.size();
    int allowed = 2;
    // The larger allowance serves one digit: it is cleared even when that digit is then refused,
    // while the earlier returns leave it standing.
    if (extraDecimals > 2) {
        allowed = extraDecimals;
        extraDecimals = 0;
    }
    // With "12.3" before the caret and "4" after it, a digit would make 3 decimals, so it is
    // refused at 2 allowed.
    return decimals > static_cast<size_t>(allowed) ? 0 : key;
}

int DigitKeyFilter(int key)
{
    if (key == Backspace || key == Delete || IsDigit(key))
        return key;
    return 0;
}

std::u32string PastedKeys(std::u32string_view text, char32_t localePoint, char32_t localeGroup)
{
    // Without the search for the decimal separator, "1.50" pasted under a comma locale would lose
    // its point and type 150.
    const bool dropGroups = localePoint != U'.' && localeGroup != localePoint &&
                            text.find(localePoint) != std::u32string_view::npos;
    std::u32string keys;
    keys.reserve(text.size());
    for (char32_t c : text) {
        if (dropGroups && c == localeGroup)
            continue;
        keys.push_back(c);
    }
    return keys;
}

} // namespace kestrova
