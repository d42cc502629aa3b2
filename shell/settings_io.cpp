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
} // namespace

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
    PersonalSettings previous;
    previous.currency = state.CurrencySymbol;
    previous.fontChoice = state.PrinterFontChoice;
    previous.name = state.PersonalName;
    previous.further = state.SettingsFurtherField;

    PersonalSettings read = previous;
    if (!path.isEmpty()) {
        if (const auto bytes = ReadRegularFile(path, MaxSettingsBytes))
            read = ParseSettings(std::string_view(bytes->constData(), size_t(bytes->size())), previous);
    }
    state.CurrencySymbol = read.currency;
    state.PrinterFontChoice = read.fontChoice;
    state.PersonalName = read.name;
    state.SettingsFurtherField = read.further;
    if (state.CurrencySymbol.empty() || !IsShowableSymbol(state.CurrencySymbol))
        state.CurrencySymbol = "$";
}

QString WritePersonalSettings(AppState& state, const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("There is no home folder");
    PersonalSettings settings;
    settings.currency = state.CurrencySymbol;
    settings.fontChoice = state.PrinterFontChoice;
    settings.name = state.PersonalName;
    settings.further = state.SettingsFurtherField;
    const std::string line = FormatSettings(settings);

    if (QString reason = MakeFolderFor(path); !reason.isEmpty())
        return reason;
    if (QString reason = SaveFileSafely(path, QByteArray(line.data(), qsizetype(line.size())));
        !reason.isEmpty())
        return reason;
    const PersonalSettings written = WrittenSettings(settings);
    state.CurrencySymbol = written.currency;
    state.PrinterFontChoice = written.fontChoice;
    state.PersonalName = written.name;
    state.SettingsFurtherField = written.further;
    return {};
}

} // namespace kestrova
