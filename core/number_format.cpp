// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/number_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kestrova {

namespace {

// The exponent after the "e" of a to_chars scientific form: a sign, then digits.
int ExponentOf(const char* text)
{
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int exponent = 0;
    std::from_chars(text, text + std::strlen(text), exponent);
    return negative ? -exponent : exponent;
}

// Digits with the point after `exponent` of them: value = 0.digits x 10^exponent.
struct Decimal {
    std::string digits; // no leading zeros, at least one digit
    int exponent = 0;   // position of the decimal point after `exponent` digits
};

// Rounds half away from zero to `decimals` places; returns integer and fraction digit strings.
void RoundDecimal(const Decimal& d, int decimals, std::string& integerPart, std::string& fraction)
{
    // Digits as one string with the point after `point` characters.
    std::string all = d.digits;
    int point = d.exponent;
    if (point <= 0) {
        all.insert(0, static_cast<size_t>(-point), '0');
        point = 0;
    }
    if (static_cast<int>(all.size()) < point)
        all.append(static_cast<size_t>(point - static_cast<int>(all.size())), '0');
    const int keep = point + decimals;
    if (static_cast<int>(all.size()) < keep)
        all.append(static_cast<size_t>(keep - static_cast<int>(all.size())), '0');
    const bool roundUp = static_cast<int>(all.size()) > keep && all[static_cast<size_t>(keep)] >= '5';
    all.resize(static_cast<size_t>(keep));
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (all[static_cast<size_t>(i)] == '9') {
                all[static_cast<size_t>(i)] = '0';
            } else {
                ++all[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            all.insert(all.begin(), '1');
            ++point;
        }
    }
    integerPart = all.substr(0, static_cast<size_t>(point));
    fraction = all.substr(static_cast<size_t>(point));
    const size_t first = integerPart.find_first_not_of('0');
    integerPart = first == std::string::npos ? std::string() : integerPart.substr(first);
}

// The digits of |value| written with 15 significant digits (the same exactly rounded digits as
// printf's "%.14e", trailing zeros left out where the shortest form has them), in place:
// |value| = 0.digits x 10^exponent, count >= 1.
struct Digits15 {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

Digits15 ToDigits15(double value)
{
    Digits15 d;
    const double size = std::fabs(value);
    if (size == 0) {
        d.digits[0] = '0';
        d.count = 1;
        d.exponent = 1;
        return d;
    }
    char buffer[64];
    // A normal value whose shortest form needs at most 15 digits has those as its 15-digit
    // rounding: the grid of 15-digit decimals is over four times as coarse as the doubles, so
    // no other point of it lies within half a unit of the value. Only longer ones need "%.14e".
    auto written = std::to_chars(buffer, buffer + sizeof buffer - 1, size, std::chars_format::scientific);
    int digits = 0;
    for (const char* p = buffer; p < written.ptr && *p != 'e'; ++p)
        digits += *p != '.';
    if (!std::isnormal(size) || digits > 15)
        written = std::to_chars(buffer, buffer + sizeof buffer - 1, size, std::chars_format::scientific, 14);
    *written.ptr = '\0';
    const char* p = buffer;
    bool allZero = true;
    for (; *p && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        allZero = allZero && *p == '0';
        d.digits[d.count++] = *p;
    }
    d.exponent = (*p == 'e' ? ExponentOf(p + 1) : 0) + 1;
    if (allZero) {
        d.count = 1;
        d.exponent = 1;
    }
    return d;
}

bool IsPlaceholder(char c) { return c == '#' || c == '0'; }

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

} // namespace

std::string FormatNumber(double value, std::string_view pattern)
{
    if (!std::isfinite(value))
        return {};

    // The numeric section runs from the first to the last placeholder or point.
    const size_t begin = pattern.find_first_of("#0.");
    if (begin == std::string_view::npos)
        return std::string(pattern);
    size_t end = pattern.find_last_of("#0.") + 1;
    const std::string_view prefix = pattern.substr(0, begin);
    const std::string_view body = pattern.substr(begin, end - begin);
    const std::string_view suffix = pattern.substr(end);

    const bool percent = pattern.find('%') != std::string_view::npos;
    const size_t pointAt = body.find('.');
    const std::string_view intPart = body.substr(0, pointAt);
    const std::string_view fracPart = pointAt == std::string_view::npos ? std::string_view() : body.substr(pointAt + 1);

    int minIntDigits = 0;
    bool grouped = false;
    for (size_t i = 0; i < intPart.size(); ++i) {
        if (intPart[i] == '0')
            ++minIntDigits;
        else if (intPart[i] == ',')
            grouped = true;
    }
    int decimals = 0;
    int minDecimals = 0;
    for (char c : fracPart) {
        if (IsPlaceholder(c)) {
            ++decimals;
            if (c == '0')
                minDecimals = decimals;
        }
    }

    const double scaled = percent ? value * 100.0 : value;
    // The 15 digits, then rounded half away from zero in place: all[0..point) is the integer part.
    const Digits15 d = ToDigits15(scaled);
    int point = d.exponent;
    // Room for every integer digit, the decimals, the digit rounded on and a carry.
    const size_t room = static_cast<size_t>(std::max(point, 0) + decimals + 3);
    char onStack[96];
    std::string onHeap;
    if (room > sizeof onStack)
        onHeap.resize(room);
    char* const all = room > sizeof onStack ? onHeap.data() : onStack;
    int length = 0;
    if (point <= 0) {
        // Leading zeros after the point; past the decimals shown they all round away.
        const int zeros = std::min(-point, decimals + 1);
        std::memset(all, '0', static_cast<size_t>(zeros));
        length = zeros;
        point = 0;
    }
    const int keep = point + decimals;
    const int copied = std::min(d.count, std::max(keep + 1 - length, 0));
    std::memcpy(all + length, d.digits, static_cast<size_t>(copied));
    length += copied;
    const bool roundUp = length > keep && all[keep] >= '5';
    if (length < keep)
        std::memset(all + length, '0', static_cast<size_t>(keep - length));
    length = keep;
    if (roundUp) {
        int i = keep - 1;
        for (; i >= 0 && all[i] == '9'; --i)
            all[i] = '0';
        if (i >= 0) {
            ++all[i];
        } else {
            std::memmove(all + 1, all, static_cast<size_t>(keep));
            all[0] = '1';
            ++length;
            ++point;
        }
    }
    const char* integerDigits = all;
    int integerCount = point;
    while (integerCount > 0 && *integerDigits == '0') {
        ++integerDigits;
        --integerCount;
    }
    const char* fraction = all + point;
    int fractionCount = length - point;
    while (fractionCount > minDecimals && fraction[fractionCount - 1] == '0')
        --fractionCount;
    bool isZero = integerCount == 0;
    for (int i = 0; i < fractionCount && isZero; ++i)
        isZero = fraction[i] == '0';
    const int padding = std::max(minIntDigits - integerCount, 0);
    const int shown = padding + integerCount;
    const int commas = grouped && shown > 3 ? (shown - 1) / 3 : 0;

    std::string out;
    out.reserve(prefix.size() + 1 + static_cast<size_t>(shown + commas + 1 + fractionCount) + suffix.size());
    out += prefix;
    if (scaled < 0 && !isZero)
        out += '-';
    // The integer digits, zero-padded to the pattern's minimum, a comma before each group of three.
    for (int i = 0; i < shown; ++i) {
        if (grouped && i > 0 && (shown - i) % 3 == 0)
            out += ',';
        out += i < padding ? '0' : integerDigits[i - padding];
    }
    if (pointAt != std::string_view::npos)
        out += '.';
    out.append(fraction, static_cast<size_t>(fractionCount));
    out += suffix;
    return out;
}

std::string FormatMoney(std::string_view currency, double value, std::string_view pattern, int width)
{
    return RightJustifyFigure(std::string(currency) + FormatNumber(value, pattern), width);
}

std::string FormatFigure(double value, std::string_view pattern, int width)
{
    return FormatMoney({}, value, pattern, width);
}

std::string NumberToText(double value)
{
    if (!std::isfinite(value))
        return {};
    if (value == 0)
        return " 0";
    const double magnitude = std::fabs(value);
    std::string text;
    if (magnitude >= 1e15 || magnitude < 1e-5) {
        // Scientific form as "1E+20", "1.5E-07".
        char buffer[64];
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14);
        const std::string s(buffer, written.ptr);
        const size_t e = s.find('e');
        std::string mantissa = s.substr(0, e);
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.')
            mantissa.pop_back();
        const int exponent = ExponentOf(s.c_str() + e + 1);
        const int size = std::abs(exponent);
        text = mantissa + (exponent < 0 ? "E-" : "E+") + (size < 10 ? "0" : "") + std::to_string(size);
    } else {
        std::string integerPart;
        std::string fraction;
        // The 15 digits are already significant ones; keep them all, however small the value.
        const Digits15 digits = ToDigits15(magnitude);
        const Decimal d{std::string(digits.digits, static_cast<size_t>(digits.count)), digits.exponent};
        RoundDecimal(d, d.exponent < 15 ? 15 - d.exponent : 0, integerPart, fraction);
        while (!fraction.empty() && fraction.back() == '0')
            fraction.pop_back();
        text = integerPart;
        if (!fraction.empty())
            text += "." + fraction;
        if (text.empty())
            text = "0";
    }
    return (value < 0 ? "-" : " ") + text;
}

double RoundAsShown(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    const std::string text = FormatNumber(value, "0." + std::string(static_cast<size_t>(std::max(decimals, 0)), '0'));
    double shown = 0;
    std::from_chars(text.data(), text.data() + text.size(), shown);
    return shown;
}

double SevenDigits(double value)
{
    if (!std::isfinite(value))
        return value;
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    double out = 0;
    std::from_chars(buffer, written.ptr, out);
    return out;
}

double TextToNumber(std::string_view text)
{
    // Blanks are dropped wherever they stand; then the longest prefix that forms a number is read.
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            s += c;
    size_t i = 0;
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number += s[i++];
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        number += s[i++];
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            number += s[i++];
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        const size_t firstDigit = j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9')
            exponent += s[j++];
        if (j > firstDigit)
            number += exponent;
    }
    // from_chars reads the same digits in every locale and takes no "+".
    const char* first = number.c_str();
    if (*first == '+')
        ++first;
    double value = 0;
    const auto read = std::from_chars(first, number.c_str() + number.size(), value);
    if (read.ec != std::errc())
        return 0;
    return std::isfinite(value) ? value : 0;
}

std::string RightJustify(std::string_view text, int width)
{
    if (width <= 0)
        return {};
    // Widths count characters, not bytes: a symbol such as the euro sign is three bytes in UTF-8.
    const size_t w = static_cast<size_t>(width);
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (!IsContinuationByte(text[i]) && characters++ == w)
            return std::string(text.substr(0, i));
    }
    return std::string(w - characters, ' ') + std::string(text);
}

int CharacterCount(std::string_view text)
{
    int count = 0;
    for (char c : text)
        if (!IsContinuationByte(c))
            ++count;
    return count;
}

std::string RightJustifyFigure(std::string_view text, int width)
{
    const int characters = CharacterCount(text);
    if (characters >= width)
        return std::string(text);
    return std::string(static_cast<size_t>(width - characters), ' ') + std::string(text);
}

std::string Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

} // namespace kestrova
