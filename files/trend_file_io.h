// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// .ksv trend files and CSV price histories on disk, by file names in bytes, through the one safe
// save and the regular-file reader. Errors: message numbers and reasons, as each function says.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "core/price_import.h"
#include "core/trend_database.h"

namespace kestrova::files {

// Reads the file at `path` into `db`. Returns None; or FileNotFoundOrWrongFormat when the file is missing, not a regular
// file, too large or not in the layout, with `db` then empty. `reason` gets the system's reason
// when the file could not be read at all.
Message OpenTrendFile(const std::string& path, TrendDatabase& db, std::string* reason = nullptr);

// Writes `db` to `path` through a temporary file and a rename, then reads it back. Returns an
// empty text on success, else the reason; on failure the old file stays exactly as it was.
std::string SaveTrendFile(const std::string& path, const TrendDatabase& db);

// The largest price history read (twenty years of days take well under 1 MB).
inline constexpr std::size_t MaxPriceFileBytes = std::size_t(64) << 20;
// True for a name ending in ".csv" (any case): a price history, not a .ksv file.
bool IsPriceFileName(std::string_view name);
// Reads a price history at `path` into a new database titled from the file name (a name that is
// not UTF-8 read as Windows-1252), named as its .ksv file, as ImportPrices reads it with `options`;
// a file that cannot be read or used gives the error. `weeksLeftOut` receives how many older weeks
// did not fit the table.
std::variant<TrendDatabase, PriceImportError> ImportPriceFile(const std::string& path,
                                                              const PriceImportOptions& options,
                                                              int* weeksLeftOut = nullptr);

} // namespace kestrova::files
