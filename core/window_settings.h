// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window.conf: the zoom and the main window's size and place, in the INI layout of Qt's settings
// files ("[General]", "position=@Point(60 40)"), and the files last opened or saved of each type
// in a section of their own ("[Recent]", "umd1=/home/me/My house.umd"), which older readers pass
// over. Errors: none; a line or value that cannot be read leaves its setting unset.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova {

// Two whole numbers as the file holds them, of any size a 64-bit number takes: the screen code
// brings them into range in wide arithmetic before they place a window.
struct WindowPair {
    std::int64_t first = 0;
    std::int64_t second = 0;
    bool operator==(const WindowPair&) const = default;
};

// How many files of one type are remembered.
inline constexpr std::size_t RecentFileLimit = 6;

struct WindowSettings {
    std::optional<double> zoom;          // finite: the zoom step
    std::optional<WindowPair> position;  // left, top of the frame, in pixels
    std::optional<WindowPair> size;      // width, height, in pixels
    std::optional<bool> maximised;
    std::optional<bool> fitToWindow;     // the tools scaled to fill the window, not at `zoom`
    // By type ("ksv", lower-case letters), newest first, at most RecentFileLimit: the full path of
    // each file as the system's bytes (never empty).
    std::map<std::string, std::vector<std::string>> recent;
    bool operator==(const WindowSettings&) const = default;
};

// `path` first in its type's list, once, the oldest dropped past the limit.
void RememberRecentFile(WindowSettings& settings, const std::string& type, const std::string& path);

// A real file is a hundred bytes; readers look at no more than this.
constexpr std::size_t WindowSettingsReadLimit = 64 * 1024;

// Reads the keys of the [General] section (or before any section) and of [Recent]; the last of
// a key counts.
WindowSettings ParseWindowSettings(std::string_view bytes);
// The file's text: "[General]" and the settings that are set, one a line, keys in order; then
// "[Recent]" and each type's files numbered from 1, newest first, control characters, "%" and
// blanks at either end written as "%XX".
std::string FormatWindowSettings(const WindowSettings& settings);

} // namespace kestrova
