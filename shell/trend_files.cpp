// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/trend_files.h"

#include <string>

#include "core/trend_database.h"
#include <QFileInfo>

#include "shell/dates.h"
#include "shell/file_io.h"

namespace kestrova {

int OpenTrendFile(const QString& path, TrendDatabase& db, QString* reason)
{
    const auto bytes = ReadRegularFile(path, MaxTrendFileBytes, reason);
    if (!bytes) {
        ResetTrendDatabase(db, TrendCapacityOnStart);
        return 13;
    }
    return ReadTrendFile(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())), db);
}

QString SaveTrendFile(const QString& path, const TrendDatabase& db)
{
    // A database the layout cannot hold (a quote in the title) is refused before the old file is touched.
    if (!TrendFileWritable(db))
        return QStringLiteral("the database cannot be written as a .ksv file");
    const std::string text = WriteTrendFile(db);
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    if (QString reason = SaveFileSafely(path, bytes); !reason.isEmpty())
        return reason;
    QString reason;
    const auto back = ReadRegularFile(path, MaxTrendFileBytes, &reason);
    if (!back)
        return reason;
    if (*back != bytes)
        return QStringLiteral("the file written does not read back the same");
    return {};
}

bool IsPriceFileName(const QString& name)
{
    return name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

std::variant<TrendDatabase, PriceImportError> ImportPriceFile(const QString& path, int* weeksLeftOut)
{
    QString reason;
    const auto bytes = ReadRegularFile(path, MaxPriceFileBytes, &reason);
    if (!bytes)
        return PriceImportError{0, reason.toStdString()};
    const QString name = QFileInfo(path).fileName();
    auto result = ImportPrices(std::string_view(bytes->constData(), static_cast<std::size_t>(bytes->size())),
                               TitleFromFileName(name.toStdString()), ShortDatePattern().toStdString(), weeksLeftOut);
    if (auto* db = std::get_if<TrendDatabase>(&result))
        db->DatabaseFile = TitleFromFileName(name.toStdString()) + ".ksv";
    return result;
}

} // namespace kestrova
