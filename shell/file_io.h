// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way Kestrova saves and reads its files (files/file_io.h), for the windows' QString
// names. Failures come back as the system's reason.

#include <QByteArray>
#include <QString>

#include <optional>

#include "shell/file_names.h"

namespace kestrova {

// Every file routine here takes names as FileNameText (shell/file_names.h) makes them from the
// system's bytes, so that a name that is not UTF-8 keeps its bytes.
// Whether anything, or a folder, is at `path` (links followed), for names in that form.
bool PathExists(const QString& path);
bool IsFolder(const QString& path);
// An environment variable's value as a file name in that form.
QString FileNameFromEnvironment(const char* variable);

// Writes `bytes` to a temporary file beside `path`, syncs it, then renames it over `path`; on any
// failure the old file stays exactly as it was. Returns an empty text on success, else the
// system's reason. A target that exists and is not a regular file is refused.
QString SaveFileSafely(const QString& path, const QByteArray& bytes);

// Reads a regular file of at most `limit` bytes. A FIFO, device or folder, a missing or unreadable
// file, or a larger one gives nothing, with the reason in `reason` when it is given.
std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit, QString* reason = nullptr);

// Removes from `folder` what killed saves left behind (the save routine's temporary files whose
// process is gone), and nothing else. Returns how many were removed.
int RemoveStaleSaveFiles(const QString& folder);

} // namespace kestrova
