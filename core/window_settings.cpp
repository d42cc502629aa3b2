// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/window_settings.h"

#include <charconv>
#include <cmath>

namespace kestrova {

namespace {

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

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
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string PairText(std::string_view kind, const WindowPair& pair)
{
    return "@" + std::string(kind) + "(" + std::to_string(pair.first) + " " + std::to_string(pair.second) + ")";
}

} // namespace

WindowSettings ParseWindowSettings(std::string_view bytes)
{
    WindowSettings settings;
    bool general = true;
    bytes = bytes.substr(0, WindowSettingsReadLimit);
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view line = Trimmed(bytes.substr(0, end));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.front() == '[') {
            general = line == "[General]";
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!general || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        if (key == "zoom")
            settings.zoom = Decimal(value);
        else if (key == "position")
            settings.position = Pair(value, "Point");
        else if (key == "size")
            settings.size = Pair(value, "Size");
        else if (key == "maximised")
            settings.maximised = value == "true" ? std::optional(true) : value == "false" ? std::optional(false)
                                                                                       : std::nullopt;
    }
    return settings;
}

std::string FormatWindowSettings(const WindowSettings& settings)
{
    std::string text = "[General]\n";
    if (settings.maximised)
        text += std::string("maximised=") + (*settings.maximised ? "true" : "false") + "\n";
    if (settings.position)
        text += "position=" + PairText("Point", *settings.position) + "\n";
    if (settings.size)
        text += "size=" + PairText("Size", *settings.size) + "\n";
    if (settings.zoom) {
        char number[64];
        const auto end = std::to_chars(number, number + sizeof number, *settings.zoom).ptr;
        text += "zoom=" + std::string(number, end) + "\n";
    }
    return text;
}

} // namespace kestrova
