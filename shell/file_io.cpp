// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova {

namespace {

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// What is said of a target that exists but is no regular file.
QString NotRegularReason(mode_t mode)
{
    return S_ISDIR(mode) ? SystemReason(EISDIR) : QStringLiteral("Not a regular file");
}

QString TooLargeReason(qint64 limit)
{
    return QStringLiteral("File is larger than %1 bytes").arg(limit);
}

// The suffix QSaveFile gives its temporary file: a dot and six letters or digits.
bool IsTemporarySuffix(QStringView suffix)
{
    if (suffix.size() != 7 || suffix.front() != u'.')
        return false;
    for (QChar c : suffix.mid(1))
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return false;
    return true;
}

} // namespace

QString SaveFileSafely(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return QStringLiteral("No file name");
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return NotRegularReason(info.st_mode);
        // QSaveFile refuses a file it may not replace in words of its own; the system says why.
        if (::access(name.constData(), W_OK) != 0)
            return SystemReason(errno);
    } else if (errno != ENOENT) {
        return SystemReason(errno);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // QSaveFile::commit() flushes without reporting a short write; the flush is checked here.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason.isEmpty() ? QStringLiteral("The file could not be written") : reason;
    }
    if (::fsync(file.handle()) != 0) {
        const QString reason = SystemReason(errno);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit, QString* reason)
{
    auto fail = [reason](const QString& why) -> std::optional<QByteArray> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // A FIFO or device is never opened: opening one can block or act on the device.
    if (::stat(name.constData(), &info) != 0)
        return fail(SystemReason(errno));
    if (!S_ISREG(info.st_mode))
        return fail(NotRegularReason(info.st_mode));
    // O_NONBLOCK so that a FIFO put in its place since the check cannot hang the open; fstat then refuses it.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(SystemReason(errno));
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(SystemReason(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(NotRegularReason(info.st_mode));
    }
    if (info.st_size > limit) {
        ::close(fd);
        return fail(TooLargeReason(limit));
    }
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return fail(SystemReason(error));
        }
        if (got == 0)
            break;
        // The file may grow while it is read.
        if (bytes.size() + got > limit) {
            ::close(fd);
            return fail(TooLargeReason(limit));
        }
        bytes.append(buffer, got);
    }
    ::close(fd);
    return bytes;
}

int RemoveStaleSaveFiles(const QString& path)
{
    const QFileInfo target(path);
    const QString base = target.fileName();
    if (base.isEmpty())
        return 0;
    const QDir folder = target.absoluteDir();
    int removed = 0;
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& entry : names) {
        if (entry.size() != base.size() + 7 || !entry.startsWith(base) ||
            !IsTemporarySuffix(QStringView(entry).mid(base.size())))
            continue;
        struct stat info {};
        const QString stale = folder.filePath(entry);
        if (::lstat(QFile::encodeName(stale).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
            QFile::remove(stale))
            ++removed;
    }
    return removed;
}

} // namespace kestrova
