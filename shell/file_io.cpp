// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/file_io.h"

#include <sys/stat.h>

#include <string>

#include "core/code_page.h"
#include "files/file_io.h"

namespace kestrova {

namespace {

constexpr char16_t EscapedByte = 0xDC00;

std::string Bytes(const QString& path)
{
    return FileNameBytes(path).toStdString();
}

} // namespace

QString FileNameFromBytes(const QByteArray& bytes)
{
    QString name;
    name.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        if (const std::size_t length = Utf8CharacterLength(text, static_cast<std::size_t>(i))) {
            name += QString::fromUtf8(bytes.constData() + i, static_cast<qsizetype>(length));
            i += static_cast<qsizetype>(length);
        } else {
            name += QChar(char16_t(EscapedByte + static_cast<unsigned char>(bytes[i])));
            ++i;
        }
    }
    return name;
}

QByteArray FileNameBytes(const QString& name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        // A lone low surrogate in the byte range stands for that byte.
        if (c >= EscapedByte + 0x80 && c <= EscapedByte + 0xFF) {
            bytes += static_cast<char>(c - EscapedByte);
        } else if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            bytes += QStringView(name).mid(i, 2).toUtf8();
            ++i;
        } else {
            bytes += QStringView(name).mid(i, 1).toUtf8();
        }
    }
    return bytes;
}

bool PathExists(const QString& path)
{
    struct stat info {};
    return ::stat(FileNameBytes(path).constData(), &info) == 0;
}

bool IsFolder(const QString& path)
{
    struct stat info {};
    return ::stat(FileNameBytes(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

QString FileNameFromEnvironment(const char* variable)
{
    return FileNameFromBytes(qgetenv(variable));
}

QString SaveFileSafely(const QString& path, const QByteArray& bytes)
{
    return QString::fromStdString(
        files::SaveFileSafely(Bytes(path), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit, QString* reason)
{
    std::string why;
    const auto bytes = files::ReadRegularFile(Bytes(path), limit < 0 ? 0 : static_cast<std::size_t>(limit), &why);
    if (!bytes) {
        if (reason)
            *reason = QString::fromStdString(why);
        return std::nullopt;
    }
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

int RemoveStaleSaveFiles(const QString& folder)
{
    return files::RemoveStaleSaveFiles(Bytes(folder));
}

} // namespace kestrova
