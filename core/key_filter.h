// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: none; a refused key is returned as 0.

#include <string>
#include <string_view>

namespace kestrova {

// Key filter of amount, value and rate boxes. `key` is the character code; returns the code to
// use or 0 when refused. `editText` is the box text before the key. When `extraDecimals` is above
// 2 it is the number of decimals allowed for this key, and it is reset to 0 once used.
// `localePoint` is the decimal separator of the user's locale: typed, it is used as ".".
int DecimalKeyFilter(int key, std::string_view editText, int& extraDecimals, int localePoint = '.');

// Key filter of year, count and record-number boxes: backspace, delete and digits pass.
int DigitKeyFilter(int key);

// The keys that a pasted text types into a number box, one per character. Where the locale's
// decimal separator is not "." and the text holds it, the locale's group separators are left out,
// so "1.500,75" pasted with a comma locale types 1500,75 rather than 1.50.
std::u32string PastedKeys(std::u32string_view text, char32_t localePoint, char32_t localeGroup);

} // namespace kestrova
