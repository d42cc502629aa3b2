// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts written by older programs in the Windows-1252 code page, read as UTF-8.
// Errors: none; every byte sequence has a reading.

#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// The bytes of the one UTF-8 character at `at` (1 to 4), 0 when the bytes there are no UTF-8
// character (an overlong form, a surrogate, past U+10FFFF, cut short); `code` gets it.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at, char32_t* code = nullptr);
// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);
// Each byte as its Windows-1252 character, in UTF-8. The five bytes the code page leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number.
std::string Windows1252ToUtf8(std::string_view bytes);
// The Windows-1252 bytes of a UTF-8 text, the reverse of Windows1252ToUtf8; nothing when the text
// is not valid UTF-8 or holds a character the code page lacks.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);
// `bytes` itself when it is valid UTF-8, else its Windows-1252 reading.
std::string TextAsUtf8(std::string_view bytes);
// The length of the longest start of `text` (UTF-8) of at most `limit` bytes that ends between
// two characters.
std::size_t Utf8CutLength(std::string_view text, std::size_t limit);

} // namespace kestrova
