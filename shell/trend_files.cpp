// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/trend_files.h"

#include "files/trend_file_io.h"
#include "shell/dates.h"
#include "shell/file_io.h"

namespace kestrova {

// Carries file calls from the windows to the files layer: the open, save and import calls turn the
// path into bytes and convert texts back to QString where needed.
Message OpenTrendFile(const QString& path, TrendDatabase& db, QString* reason)
{
    std::string why;
    const Message message = files::OpenTrendFile(FileNameBytes(path).toStdString(), db, &why);
    // With no reason to give, *reason keeps whatever the caller had in it.
    if (!why.empty() && reason)
        *reason = QString::fromStdString(why);
    return message;
}

QString SaveTrendFile(const QString& path, const TrendDatabase& db)
{
    return QString::fromStdString(files::SaveTrendFile(FileNameBytes(path).toStdString(), db));
}

bool IsPriceFileName(const QString& name)
{
    return name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive);
}

std::variant<TrendDatabase, PriceImportError> ImportPriceFile(const QString& path, const PriceImportOptions& options,
                                                              int* weeksLeftOut)
{
    return files::ImportPriceFile(FileNameBytes(path).toStdString(), options, weeksLeftOut);
}

std::optional<DateOrder> ShortDateOrder()
{
    // Read from the adjusted pattern, so a locale with month names gives the order of yyyy-MM-dd.
    return DateOrderOfPattern(ShortDatePattern().toStdString());
}

} // namespace kestrova
