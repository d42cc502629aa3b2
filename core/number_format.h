// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: none; every input gives a text (NaN and infinities give "").

#include <string>
#include <string_view>

namespace kestrova {

// Formats a value with a number pattern: "#" digit shown when significant, "0" digit always
// shown, "." decimal point, ",," between digit positions groups thousands with commas (no
// scaling), "%" multiplies by 100 and prints "%". Other characters are copied literally.
// The value is first written with 15 significant digits, then rounded half away from zero to
// the pattern's decimals: "####,,###.00" gives 1000 -> "1,000.00" and 0 -> ".00";
// "####,,##0.00" gives 0 -> "0.00"; "###.00%" gives 0.2 -> "20.00%"; "###" gives 25 -> "25".
// Negative values get a leading "-".
std::string FormatNumber(double value, std::string_view pattern);

// Money as shown everywhere: the currency symbol followed by the value in `pattern`; with a
// width above 0 the text is right-justified in that many characters, never cut
// (RightJustifyFigure).
std::string FormatMoney(std::string_view currency, double value, std::string_view pattern, int width = 0);

// A figure as shown in entry boxes and printouts: the value in `pattern`, right-justified in
// `width` characters and never cut (RightJustifyFigure); FormatMoney without a symbol.
std::string FormatFigure(double value, std::string_view pattern, int width);

// A number turned into text without a pattern: up to 15 significant digits, no trailing zeros,
// no leading zero before the point, and a leading blank in place of a plus sign:
// 25 -> " 25", -3.5 -> "-3.5", 0.5 -> " .5", 0 -> " 0".
std::string NumberToText(double value);

// Text typed into an entry box read as a number: blanks are skipped anywhere, reading stops
// at the first character that cannot continue a number, empty or non-numeric text gives 0.
// "$100.00" reads 0; " 1 2.5x" reads 12.5; "-3" reads -3; "1e3" reads 1000.
double TextToNumber(std::string_view text);

// The value as FormatNumber shows it with `decimals` decimals (15 digits, then half away from
// zero), as a double: 19.849999999999998 -> 19.85. Figures compared for a text beside them are
// compared so, and agree with what is shown. NaN and infinities come back as they are.
double RoundAsShown(double value, int decimals);

// The value rounded to seven significant digits, the digits a single-precision value holds:
// SevenDigits(12.1f) is 12.1, not 12.100000381...
double SevenDigits(double value);

// How many characters (and so printed columns) a UTF-8 text holds: a euro sign is one, not three.
int CharacterCount(std::string_view text);

// A text of exactly `width` characters (UTF-8, counted by character): right-aligned with
// leading blanks, or the first `width` characters of a longer text. For texts only: figures
// go through RightJustifyFigure or Report::figure, which never cut.
std::string RightJustify(std::string_view text, int width);

// A figure right-aligned in `width` characters with leading blanks, as RightJustify places it;
// a longer figure is kept whole (the padding goes, never a digit).
std::string RightJustifyFigure(std::string_view text, int width);

// Removes leading and trailing blanks.
std::string Trim(std::string_view text);

} // namespace kestrova
