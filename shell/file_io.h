// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way Kestrova saves and reads its files (files/file_io.h), for the windows' QString
// names. Failures come back as the system's reason.

#include <QByteArray>
#include <QString>

#include <optional>

namespace kestrova {

// A file name is bytes, and need not be UTF-8. FileNameFromBytes reads its UTF-8 and keeps each
// byte that is not UTF-8 as a character of its own (U+DC80..U+DCFF), so that FileNameBytes gives
// back exactly the bytes it came from. Every file routine here takes names in that form; a name
// listed from a folder is made with FileNameFromBytes. QFile::decodeName would instead turn such
// bytes into U+FFFD, a name of another file.
QString FileNameFromBytes(const QByteArray& bytes);
QByteArray FileNameBytes(const QString& name);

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
