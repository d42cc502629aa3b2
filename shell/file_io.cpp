// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/file_io.h"

#include <sys/stat.h>

#include <string>

#include "core/code_page.h"
#include "files/file_io.h"
#include "shell/file_names.h"

namespace kestrova {

namespace {

std::string Bytes(const QString& path)
{
    return FileNameBytes(path).toStdString();
}

} // namespace

bool PathExists(const QString& path)
{
    struct stat info {};
    // A dangling link counts as absent, as does a path below a folder that cannot be searched.
    return ::stat(FileNameBytes(path).constData(), &info) == 0;
}

bool IsFolder(const QString& path)
{
    struct stat info {};
    return ::stat(FileNameBytes(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QString FileNameFromEnvironment(const char* variable)
{
    // An unset variable gives an empty array, just like one set to nothing.
    return FileNameText(qgetenv(variable));
}

QString SaveFileSafely(const QString& path, const QByteArray& bytes)
{
    // The explicit length keeps zero bytes inside the data from ending it early.
    return QString::fromStdString(
        files::SaveFileSafely(Bytes(path), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit, QString* reason)
{
    std::string why;
    // A negative limit becomes 0 before the cast, which would otherwise turn -1 into the largest
    // size_t and lift the limit.
    const auto bytes = files::ReadRegularFile(Bytes(path), limit < 0 ? 0 : static_cast<std::size_t>(limit), &why);
    if (!bytes) {
        if (reason)
            *reason = QString::fromStdString(why);
        return std::nullopt;
    }
    // This constructor copies the data, as the local buffer is gone after the return.
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

int RemoveStaleSaveFiles(const QString& folder)
{
    return files::RemoveStaleSaveFiles(Bytes(folder));
}

} // namespace kestrova
