// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/settings_io.h"

#include <QList>

#include "core/settings.h"
#include "shell/app_state.h"
#include "shell/file_io.h"
#include "shell/paths.h"

namespace kestrova {

namespace {
// Anything larger is not a settings file: it gives the defaults rather than its first part.
constexpr qint64 MaxSettingsBytes = static_cast<qint64>(SettingsReadLimit);

// The four fields of the file as the state holds them.
PersonalSettings StateSettings(const AppState& state)
{
    // The values are matched by position, so this order must follow the members of
    // PersonalSettings.
    return {state.CurrencySymbol, state.PrintingFont, state.PersonalName, state.SettingsFurtherField};
}

void SetStateSettings(AppState& state, const PersonalSettings& settings)
{
    state.CurrencySymbol = settings.currency;
    state.PrintingFont = settings.font;
    state.PersonalName = settings.name;
    state.SettingsFurtherField = settings.further;
}
} // namespace

// Bytes that are not valid UTF-8 decode to the replacement character and so fail the test. Going
// through UCS-4 tests a character outside the basic plane as a whole and not as two surrogates. An
// empty symbol passes, which is why the reader checks for it separately.
bool IsShowableSymbol(const std::string& symbol)
{
    const QString text = QString::fromStdString(symbol);
    for (char32_t c : text.toUcs4())
        if (c == QChar::ReplacementCharacter || !QChar::isPrint(c))
            return false;
    return true;
}

void ReadPersonalSettings(AppState& state, const QString& path)
{
    if (!path.isEmpty()) {
        // The present state goes in as the fallback for fields the file does not give.
        if (const auto bytes = ReadRegularFile(path, MaxSettingsBytes))
            SetStateSettings(state, ParseSettings(std::string_view(bytes->constData(), size_t(bytes->size())),
                                                  StateSettings(state)));
    }
    // Runs even when no file was read, so the symbol already in the state is checked too.
    if (state.CurrencySymbol.empty() || !IsShowableSymbol(state.CurrencySymbol))
        state.CurrencySymbol = "$";
}

QString WritePersonalSettings(AppState& state, const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("There is no home folder");
    const PersonalSettings settings = StateSettings(state);
    const std::string line = FormatSettings(settings);

    if (QString reason = MakeFolderFor(path); !reason.isEmpty())
        return reason;
    if (QString reason = SaveFileSafely(path, QByteArray(line.data(), qsizetype(line.size())));
        !reason.isEmpty())
        return reason;
    // Reached only after the save succeeded; every earlier return leaves the state untouched.
    SetStateSettings(state, WrittenSettings(settings));
    return {};
}

} // namespace kestrova
