#pragma once
// Errors: none; a refused key is returned as 0.

#include <string_view>

namespace kestrova {

// Key filter of amount, value and rate boxes. `key` is the character code; returns the code to
// use or 0 when refused. `editText` is the box text before the key. When `extraDecimals` is above
// 2 it is the number of decimals allowed for this key, and it is reset to 0 once used.
int DecimalKeyFilter(int key, std::string_view editText, int& extraDecimals);

// Key filter of year, count and record-number boxes: backspace, delete and digits pass.
int DigitKeyFilter(int key);

} // namespace kestrova
