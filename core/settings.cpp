// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings.h"

#include <optional>

#include "core/code_page.h"
#include "core/delimited_text.h"
#include "core/number_format.h"

namespace kestrova {

namespace {

// The fields of the first line, in order: nullopt once the line has no more, or at a quote that is
// never closed (the file was cut short). A quoted field runs to its closing quote and what follows
// it up to the comma is passed over; a plain one is taken without its outer blanks.
class SettingsFields {
public:
    explicit SettingsFields(std::string_view bytes) : reader_(bytes, Dialect{',', Quoting::Marks}) {}

    std::optional<std::string> next()
    {
        if (done_)
            return std::nullopt;
        DelimitedField field;
        if (!reader_.next(field) || field.end == FieldEnd::Unclosed) {
            done_ = true;
            return std::nullopt;
        }
        done_ = field.end != FieldEnd::Separator;
        // An empty line holds no field; an empty field after a comma is one.
        if (field.index == 0 && field.mark == 0 && field.text.empty() && done_)
            return std::nullopt;
        return field.mark ? std::string(field.text) : Trim(field.text);
    }

private:
    DelimitedText reader_;
    bool done_ = false;
};

} // namespace

PersonalSettings ParseSettings(std::string_view bytes, PersonalSettings previous)
{
    PersonalSettings settings = std::move(previous);
    // The real file is one short line; a huge one is not read past this.
    SettingsFields reader(bytes.substr(0, SettingsReadLimit));
    if (auto f = reader.next())
        settings.currency = TextAsUtf8(*f);
    else
        return settings;
    if (auto f = reader.next())
        settings.font = TextToNumber(*f) == 1 ? PrinterFont::Courier : PrinterFont::Standard;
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
    PersonalSettings written{plain(settings.currency), settings.font,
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
    return "\"" + w.currency + "\"," + (w.font == PrinterFont::Courier ? "1" : "0") + ",\"" + w.name + "\",\"" +
           w.further + "\"\r\n";
}

} // namespace kestrova
