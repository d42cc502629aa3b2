// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window_settings.h"

#include <charconv>
#include <cmath>

namespace kestrova {

namespace {

// Turns window settings into INI text and back, and keeps the lists of recent files.
// ParseWindowSettings cuts the text into lines, follows the section headings and hands the values
// to small readers that return nothing unless the whole text fits. FormatWindowSettings writes the
// forms those readers accept, so a change to one side needs the same change to the other.
// EncodedPath and DecodedPath are a pair in the same way, and keep a path whole on one line.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// from_chars takes a minus but no plus sign or leading blank, and reports a number too large for
// 64 bits as an error. It stops at the first character it cannot use, so the end is compared too:
// "60x" gives nothing, not 60.
std::optional<std::int64_t> Whole(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// "@Point(60 40)" or "@Size(1000 760)": `kind` and two whole numbers between blanks.
std::optional<WindowPair> Pair(std::string_view text, std::string_view kind)
{
    const std::string opening = "@" + std::string(kind) + "(";
    if (text.substr(0, opening.size()) != opening || text.empty() || text.back() != ')')
        return std::nullopt;
    // For "@Point(60 40)" the opening is 7 of 13 characters, so 13 - 7 - 1 = 5 are left: "60 40".
    // The opening ends in "(" and the text in ")", so the length cannot fall below zero.
    text = text.substr(opening.size(), text.size() - opening.size() - 1);
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return std::nullopt;
    const auto first = Whole(text.substr(0, blank));
    const auto second = Whole(text.substr(blank + 1));
    if (!first || !second)
        return std::nullopt;
    return WindowPair{*first, *second};
}

std::optional<double> Decimal(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", so finiteness is tested apart.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string PairText(std::string_view kind, const WindowPair& pair)
{
    return "@" + std::string(kind) + "(" + std::to_string(pair.first) + " " + std::to_string(pair.second) + ")";
}

bool IsTypeName(std::string_view text)
{
    if (text.empty() || text.size() > 8)
        return false;
    for (char c : text)
        if (c < 'a' || c > 'z')
            return false;
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string EncodedPath(const std::string& path)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Unsigned, since a byte from 0x80 up can be negative as a char: it would pass for a
        // control character and index Hex below 0.
        const auto c = static_cast<unsigned char>(path[i]);
        // Blanks inside the path stay as they are; at the ends ParseWindowSettings would trim them
        // away, so " a b" becomes "%20a b".
        const bool end = i == 0 || i + 1 == path.size();
        if (c < 0x20 || c == 0x7F || c == '%' || (end && c == ' ')) {
            text += '%';
            text += Hex[c >> 4];
            text += Hex[c & 15];
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// Nothing for a "%" not followed by two hexadecimal digits.
std::optional<std::string> DecodedPath(std::string_view text)
{
    std::string path;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            path += text[i];
            continue;
        }
        // A "%" too near the end gets -1 for the digit it lacks, the same as a wrong one. "%25"
        // gives 2 * 16 + 5 = 37, the "%" itself.
        const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return path;
}

// A [Recent] key: the type's letters and the file's number from 1.
std::optional<std::pair<std::string, std::int64_t>> RecentKey(std::string_view key)
{
    std::size_t letters = 0;
    while (letters < key.size() && key[letters] >= 'a' && key[letters] <= 'z')
        ++letters;
    const std::string_view type = key.substr(0, letters);
    const std::string_view digits = key.substr(letters);
    // Refusing a leading zero keeps "ksv1" and "ksv01" from both naming the first file. "ksv12"
    // gives "ksv" and 12.
    if (!IsTypeName(type) || digits.empty() || digits.front() == '0' || digits.size() > 6)
        return std::nullopt;
    const auto number = Whole(digits);
    if (!number)
        return std::nullopt;
    return std::pair{std::string(type), *number};
}

} // namespace

void RememberRecentFile(WindowSettings& settings, const std::string& type, const std::string& path)
{
    if (!IsTypeName(type) || path.empty())
        return;
    std::vector<std::string>& files = settings.recent[type];
    // Erased before it is inserted, so a file opened again moves to the front and pushes no other
    // out; a seventh file drops the oldest.
    std::erase(files, path);
    files.insert(files.begin(), path);
    if (files.size() > RecentFileLimit)
        files.resize(RecentFileLimit);
}

WindowSettings ParseWindowSettings(std::string_view bytes)
{
    WindowSettings settings;
    // By type, the files by their number: the last line of a number counts.
    std::map<std::string, std::map<std::int64_t, std::string>> recent;
    bool general = true;
    bool recentSection = false;
    bytes = bytes.substr(0, WindowSettingsReadLimit);
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = Trimmed(bytes.substr(0, end));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.front() == '[') {
            // Another section clears both flags, so its keys are passed over until a known heading
            // comes.
            general = line == "[General]";
            recentSection = line == "[Recent]";
            continue;
        }
        // The first "=" divides the line, so a path may hold more of them.
        const std::size_t equals = line.find('=');
        if ((!general && !recentSection) || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (recentSection) {
            if (const auto at = RecentKey(key)) {
                const auto path = DecodedPath(value);
                // An unreadable or empty path also takes back an earlier one of the same number,
                // since the last line counts.
                if (path && !path->empty())
                    recent[at->first][at->second] = *path;
                else
                    recent[at->first].erase(at->second);
            }
            continue;
        }
        // An unreadable value likewise clears an earlier one: "zoom=2" and then "zoom=x" leave
        // zoom unset.
        if (key == "zoom")
            settings.zoom = Decimal(value);
        else if (key == "position")
            settings.position = Pair(value, "Point");
        else if (key == "size")
            settings.size = Pair(value, "Size");
        else if (key == "maximised")
            settings.maximised = value == "true" ? std::optional(true) : value == "false" ? std::optional(false)
                                                                                       : std::nullopt;
        else if (key == "fit")
            settings.fitToWindow = value == "true" ? std::optional(true) : value == "false" ? std::optional(false)
                                                                                         : std::nullopt;
    }
    // The inner map runs in rising number, so gaps close: files 2, 5 and 9 become the first three
    // of the list.
    for (auto& [type, numbered] : recent) {
        std::vector<std::string> files;
        for (auto& [number, path] : numbered)
            if (files.size() < RecentFileLimit)
                files.push_back(std::move(path));
        if (!files.empty())
            settings.recent[type] = std::move(files);
    }
    return settings;
}

std::string FormatWindowSettings(const WindowSettings& settings)
{
    std::string text = "[General]\n";
    if (settings.fitToWindow)
        text += std::string("fit=") + (*settings.fitToWindow ? "true" : "false") + "\n";
    if (settings.maximised)
        text += std::string("maximised=") + (*settings.maximised ? "true" : "false") + "\n";
    if (settings.position)
        text += "position=" + PairText("Point", *settings.position) + "\n";
    if (settings.size)
        text += "size=" + PairText("Size", *settings.size) + "\n";
    if (settings.zoom) {
        // to_chars writes the shortest digits that read back as the same double, whatever the
        // locale; 64 characters are ample for that.
        char number[64];
        const auto end = std::to_chars(number, number + sizeof number, *settings.zoom).ptr;
        text += "zoom=" + std::string(number, end) + "\n";
    }
    std::string recent;
    for (const auto& [type, files] : settings.recent) {
        if (!IsTypeName(type))
            continue;
        // Counts the paths written, so a skipped empty one leaves no gap in the numbers.
        std::size_t number = 0;
        for (const std::string& path : files)
            if (!path.empty() && number < RecentFileLimit)
                recent += type + std::to_string(++number) + "=" + EncodedPath(path) + "\n";
    }
    if (!recent.empty())
        text += "[Recent]\n" + recent;
    return text;
}

} // namespace kestrova
