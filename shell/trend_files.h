// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and saving .ksv trend files on disk (files/trend_file_io.h) for the windows' QString
// names (FileNameText) and the short date format.

#include <QString>

#include <optional>
#include <variant>

#include "core/price_import.h"

namespace kestrova {

// Reads the file at `path` into `db`. Returns None; or FileNotFoundOrWrongFormat when the file is missing, not a regular
// file, too large or not in the layout, with `db` then empty. `reason` gets the system's reason
// when the file could not be read at all.
Message OpenTrendFile(const QString& path, TrendDatabase& db, QString* reason = nullptr);

// Writes `db` to `path` through a temporary file and a rename, then reads it back. Returns an
// empty text on success, else the reason; on failure the old file stays exactly as it was.
QString SaveTrendFile(const QString& path, const TrendDatabase& db);

// True for a name ending in ".csv" (any case): a price history, not a .ksv file.
bool IsPriceFileName(const QString& name);
// Reads a price history at `path` into a new database titled from the file name (read as
// Windows-1252 when it is not UTF-8), named as its .ksv file, as ImportPrices reads it with
// `options`; a file that cannot be read or used gives the error. `weeksLeftOut` receives how many
// older weeks did not fit the table.
std::variant<TrendDatabase, PriceImportError> ImportPriceFile(const QString& path, const PriceImportOptions& options,
                                                              int* weeksLeftOut = nullptr);
// The order of the short date format's day, month and year.
std::optional<DateOrder> ShortDateOrder();

} // namespace kestrova
