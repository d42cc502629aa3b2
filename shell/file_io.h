// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way Kestrova saves and reads its files. Failures come back as the system's reason.

#include <QByteArray>
#include <QString>

#include <optional>

namespace kestrova {

// Writes `bytes` to a temporary file beside `path`, flushes and checks it, then renames it over
// `path`; on any failure the old file stays exactly as it was. Returns an empty text on success,
// else the system's reason. A target that exists and is not a regular file is refused.
QString SaveFileSafely(const QString& path, const QByteArray& bytes);

// Reads a regular file of at most `limit` bytes. A FIFO, device or folder, a missing or unreadable
// file, or a larger one gives nothing, with the reason in `reason` when it is given.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit, QString* reason = nullptr);

// Removes what killed saves of `path` left behind: its siblings named `path` + ".XXXXXX".
// Returns how many were removed.
int RemoveStaleSaveFiles(const QString& path);

} // namespace kestrova
