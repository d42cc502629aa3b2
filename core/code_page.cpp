// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/code_page.h"

#include <algorithm>
#include <iterator>

namespace kestrova {

namespace {

// Windows-1252 characters of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char32_t High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Three bytes are enough here: the callers pass a byte's own value or an entry of High, and the
// largest of those is 0x2122. The euro sign 0x20AC comes out as E2 82 AC.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        // The lead byte takes the bits above the low six: 0xE9 gives 0xC3, then 0xA9.
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

// Decodes first and judges the value afterwards: the lead byte fixes the length, the following
// bytes add their bits, and the finished number is tested. `code` is written only on success, so
// after a result of 0 it still holds what the caller put there.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at, char32_t* code)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (at >= text.size())
        return 0;
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        length = 1;
        value = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    // Tested before the loop, which reads up to `length` bytes without looking at the size again.
    if (at + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80)
            return 0;
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte(at + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // The table is indexed by the length. E0 80 80 decodes to 0, below the 0x800 that three bytes
    // must reach, and ED A0 80 decodes to the surrogate 0xD800.
    if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    if (code)
        *code = value;
    return length;
}

// Accepts the same characters as Utf8CharacterLength but compares byte ranges instead of building
// the value. An empty text is valid.
bool IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        // The smallest and largest allowed second byte keep out overlong forms, surrogates and
        // anything beyond U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below
        // 0x80.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // Covers the read of the second byte as well as those in the loop below.
        if (i + length > bytes.size())
            return false;
        const unsigned char second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high)
            return false;
        // Starts at the third byte, since the second has already passed its narrower range.
        for (size_t k = 2; k < length; ++k)
            if (!IsContinuation(static_cast<unsigned char>(bytes[i + k])))
                return false;
        i += length;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view bytes)
{
    std::string out;
    // An estimate, not a limit: a byte such as 0x80 becomes three bytes and the string may grow.
    out.reserve(bytes.size() * 2);
    for (char byte : bytes) {
        const unsigned char c = static_cast<unsigned char>(byte);
        AppendUtf8(out, c >= 0x80 && c <= 0x9F ? High[c - 0x80] : char32_t(c));
    }
    return out;
}

std::optional<std::string> Utf8ToWindows1252(std::string_view text)
{
    // The decoding below relies on this test: it takes the length from the lead byte and reads the
    // following bytes without checking either.
    if (!IsValidUtf8(text))
        return std::nullopt;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += length;
        // These characters have the same number in both encodings. Codes 0x80 to 0x9F must go
        // through High instead: U+0081 is found there, while U+0085 is not and makes the whole
        // conversion fail.
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out += static_cast<char>(code);
            continue;
        }
        const char32_t* found = std::find(std::begin(High), std::end(High), code);
        if (found == std::end(High))
            return std::nullopt;
        // The place in High gives the byte: 0x2122 stands at index 25, so it becomes 0x99.
        out += static_cast<char>(0x80 + (found - std::begin(High)));
    }
    return out;
}

// The choice is made for the text as a whole. A single malformed byte has even its well-formed
// UTF-8 sequences read byte by byte as Windows-1252.
std::string TextAsUtf8(std::string_view bytes)
{
    return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

std::size_t Utf8CutLength(std::string_view text, std::size_t limit)
{
    // Past this test text[limit] exists. It is the first byte to be cut off, so a cut is clean
    // when that byte starts a character. For 61 E2 82 AC and a limit of 3 the loop steps back over
    // AC and 82 to E2 and returns 1.
    if (text.size() <= limit)
        return text.size();
    // A UTF-8 character has at most three bytes after its first; a text that is not UTF-8 is cut
    // at the limit.
    for (size_t step = 0; step < 4 && step <= limit; ++step)
        if (!IsContinuation(static_cast<unsigned char>(text[limit - step])))
            return limit - step;
    return limit;
}

} // namespace kestrova
