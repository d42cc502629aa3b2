#include "shell/settings_io.h"

#include <QFile>
#include <QSaveFile>

#include "core/settings.h"
#include "shell/app_state.h"

namespace kestrova {

namespace {
// Anything larger is not a settings file: it gives the defaults rather than its first part.
constexpr qint64 MaxSettingsBytes = static_cast<qint64>(SettingsReadLimit);
}

void ReadPersonalSettings(AppState& state, const QString& path)
{
    PersonalSettings previous;
    previous.currency = state.CurrencySymbol;
    previous.fontChoice = state.PrinterFontChoice;
    previous.name = state.PersonalName;
    previous.further = state.SettingsFurtherField;

    PersonalSettings read = previous;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly) && file.size() <= MaxSettingsBytes) {
        const QByteArray bytes = file.read(MaxSettingsBytes + 1);
        if (bytes.size() <= MaxSettingsBytes)
            read = ParseSettings(std::string_view(bytes.constData(), size_t(bytes.size())), previous);
    }
    state.CurrencySymbol = read.currency;
    state.PrinterFontChoice = read.fontChoice;
    state.PersonalName = read.name;
    state.SettingsFurtherField = read.further;
    if (state.CurrencySymbol.empty())
        state.CurrencySymbol = "$";
}

bool WritePersonalSettings(const AppState& state, const QString& path)
{
    PersonalSettings settings;
    settings.currency = state.CurrencySymbol;
    settings.fontChoice = state.PrinterFontChoice;
    settings.name = state.PersonalName;
    settings.further = state.SettingsFurtherField;
    const std::string line = FormatSettings(settings);

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(line.data(), qint64(line.size())) != qint64(line.size())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kestrova
