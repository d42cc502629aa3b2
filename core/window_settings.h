// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Window.conf: the zoom and the main window's size and place, in the INI layout of Qt's settings
// files ("[General]", "position=@Point(60 40)"). Errors: none; a line or value that cannot be
// read leaves its setting unset.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrova {

// Two whole numbers as the file holds them, of any size a 64-bit number takes: the screen code
// brings them into range in wide arithmetic before they place a window.
struct WindowPair {
    std::int64_t first = 0;
    std::int64_t second = 0;
    bool operator==(const WindowPair&) const = default;
};

struct WindowSettings {
    std::optional<double> zoom;          // finite
    std::optional<WindowPair> position;  // left, top of the frame, in pixels
    std::optional<WindowPair> size;      // width, height, in pixels
    std::optional<bool> maximised;
    bool operator==(const WindowSettings&) const = default;
};

// A real file is a hundred bytes; readers look at no more than this.
constexpr std::size_t WindowSettingsReadLimit = 64 * 1024;

// Reads the keys of the [General] section (or before any section); the last of a key counts.
WindowSettings ParseWindowSettings(std::string_view bytes);
// The file's text: "[General]" and the settings that are set, one a line, keys in order.
std::string FormatWindowSettings(const WindowSettings& settings);

} // namespace kestrova
