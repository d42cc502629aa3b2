// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: none; a refused key is returned as 0.

#include <string>
#include <string_view>

namespace kestrova {

// Key filter of amount, value and rate boxes. `key` is the character code; returns the code to
// use or 0 when refused. The key is judged by the text it would make: `editText` before the
// caret and `afterCaret` after it, a selection the key replaces left out of both (typing at the
// end: the whole text, and nothing after). A digit is refused when that text would hold more
// decimals after its first point than allowed: 2, or `extraDecimals` when that is above 2 (it
// is then reset to 0). `localePoint` is the decimal separator of the user's locale: typed, it is
// used as ".".
int DecimalKeyFilter(int key, std::string_view editText, int& extraDecimals, int localePoint = '.',
                     std::string_view afterCaret = {});

// Key filter of year, count and record-number boxes: backspace, delete and digits pass.
int DigitKeyFilter(int key);

// The keys that a pasted text types into a number box, one per character. Where the locale's
// decimal separator is not "." and the text holds it, the locale's group separators are left out,
// so "1.500,75" pasted with a comma locale types 1500,75 rather than 1.50.
std::u32string PastedKeys(std::u32string_view text, char32_t localePoint, char32_t localeGroup);

} // namespace kestrova
