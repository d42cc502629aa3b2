// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and saving .ksv trend files on disk, through the one safe save and the regular-file reader.

#include <QString>

#include <variant>

#include "core/price_import.h"

namespace kestrova {

// Reads the file at `path` into `db`. Returns 0; or 13 when the file is missing, not a regular
// file, too large or not in the layout, with `db` then empty. `reason` gets the system's reason
// when the file could not be read at all.
int OpenTrendFile(const QString& path, TrendDatabase& db, QString* reason = nullptr);

// Writes `db` to `path` through a temporary file and a rename, then reads it back. Returns an
// empty text on success, else the reason; on failure the old file stays exactly as it was.
QString SaveTrendFile(const QString& path, const TrendDatabase& db);

// The largest price history read (twenty years of days take well under 1 MB).
inline constexpr qint64 MaxPriceFileBytes = qint64(64) << 20;
// True for a name ending in ".csv" (any case): a price history, not a .ksv file.
bool IsPriceFileName(const QString& name);
// Reads a price history at `path` into a new database titled from the file name, named as
// its .ksv file, dates in the short date format or ISO; a file that cannot be read or used
// gives the error. `weeksLeftOut` receives how many older weeks did not fit the table.
std::variant<TrendDatabase, PriceImportError> ImportPriceFile(const QString& path, int* weeksLeftOut = nullptr);

} // namespace kestrova
