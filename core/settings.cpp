// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings.h"

#include <optional>

#include "core/code_page.h"
#include "core/number_format.h"

namespace kestrova {

namespace {

// Reads comma-separated fields of the first line: a quoted field runs to its closing quote,
// a plain one to the next comma or line end.
class FieldReader {
public:
    explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}

    std::optional<std::string> next()
    {
        if (done_)
            return std::nullopt;
        while (pos_ < bytes_.size() && (bytes_[pos_] == ' ' || bytes_[pos_] == '\t'))
            ++pos_;
        if (pos_ >= bytes_.size() || IsLineEnd(bytes_[pos_])) {
            done_ = true;
            return sawSeparator_ ? std::optional<std::string>(std::string()) : std::nullopt;
        }
        std::string field;
        if (bytes_[pos_] == '"') {
            const size_t close = bytes_.find('"', pos_ + 1);
            if (close == std::string_view::npos) {
                // A quote that is never closed: the file was cut short.
                done_ = true;
                return std::nullopt;
            }
            field = std::string(bytes_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
            while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_]))
                ++pos_;
        } else {
            const size_t start = pos_;
            while (pos_ < bytes_.size() && bytes_[pos_] != ',' && !IsLineEnd(bytes_[pos_]))
                ++pos_;
            field = Trim(bytes_.substr(start, pos_ - start));
        }
        sawSeparator_ = pos_ < bytes_.size() && bytes_[pos_] == ',';
        if (sawSeparator_)
            ++pos_;
        else
            done_ = true;
        return field;
    }

private:
    static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
    std::string_view bytes_;
    size_t pos_ = 0;
    bool done_ = false;
    bool sawSeparator_ = false;
};

} // namespace

PersonalSettings ParseSettings(std::string_view bytes, PersonalSettings previous)
{
    PersonalSettings settings = std::move(previous);
    // The real file is one short line; a huge one is not read past this.
    FieldReader reader(bytes.substr(0, SettingsReadLimit));
    if (auto f = reader.next())
        settings.currency = TextAsUtf8(*f);
    else
        return settings;
    if (auto f = reader.next())
        settings.fontChoice = TextToNumber(*f) == 1 ? 1 : 0;
    else
        return settings;
    if (auto f = reader.next())
        settings.name = TextAsUtf8(*f);
    else
        return settings;
    if (auto f = reader.next())
        settings.further = *f;
    return settings;
}

PersonalSettings WrittenSettings(const PersonalSettings& settings)
{
    // A quote inside a text would end its field early and make the file unreadable.
    auto plain = [](const std::string& text) {
        std::string out;
        for (char c : text)
            if (c != '"' && c != '\r' && c != '\n')
                out += c;
        return out;
    };
    PersonalSettings written{plain(settings.currency), settings.fontChoice == 1 ? 1 : 0,
                             plain(settings.name), plain(settings.further)};
    // Six quotes, three commas, the font digit and CR LF.
    constexpr size_t Frame = 12;
    size_t room = SettingsReadLimit - Frame;
    // The symbol is kept before the name, and the name before the further field, which nobody sees.
    for (std::string* field : {&written.currency, &written.name, &written.further}) {
        field->resize(Utf8CutLength(*field, room));
        room -= field->size();
    }
    return written;
}

std::string FormatSettings(const PersonalSettings& settings)
{
    const PersonalSettings w = WrittenSettings(settings);
    return "\"" + w.currency + "\"," + std::to_string(w.fontChoice) + ",\"" + w.name + "\",\"" +
           w.further + "\"\r\n";
}

} // namespace kestrova
