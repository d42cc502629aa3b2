#pragma once
// Reading and saving .ksv trend files on disk, through the one safe save and the regular-file reader.

#include <QString>

namespace kestrova {

struct TrendDatabase;

// Reads the file at `path` into `db`. Returns 0; or 13 when the file is missing, not a regular
// file, too large or not in the layout, with `db` then empty. `reason` gets the system's reason
// when the file could not be read at all.
int OpenTrendFile(const QString& path, TrendDatabase& db, QString* reason = nullptr);

// Writes `db` to `path` through a temporary file and a rename, then reads it back. Returns an
// empty text on success, else the reason; on failure the old file stays exactly as it was.
QString SaveTrendFile(const QString& path, const TrendDatabase& db);

} // namespace kestrova
