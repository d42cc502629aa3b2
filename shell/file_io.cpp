// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/file_names.h"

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

// Six letters or digits: the suffix of a temporary file beside its target.
QByteArray RandomSuffix()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(6, '0');
    for (char& c : suffix)
        c = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return suffix;
}

// The suffix a save gives its temporary file: a dot and six letters or digits.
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
    // The name's own bytes: a name that is not UTF-8 is saved under exactly that name.
    const QByteArray name = FileNameBytes(path);
    struct stat info {};
    bool replacing = false;
    if (::stat(name.constData(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            return NotRegularReason(info.st_mode);
        if (::access(name.constData(), W_OK) != 0)
            return SystemReason(errno);
        replacing = true;
    } else if (errno != ENOENT) {
        return SystemReason(errno);
    }
    const qsizetype slash = name.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : name.left(slash);
    // The new bytes go to a file of their own in the same folder, nameless while it is written
    // where the file system allows, and take the old file's name only once they are all on disk.
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    const bool nameless = fd >= 0;
    QByteArray temporary;
    for (int attempt = 0; !nameless && attempt < 100; ++attempt) {
        temporary = name + '.' + RandomSuffix();
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            break;
    }
    if (fd < 0)
        return SystemReason(errno);
    auto fail = [&](int error) {
        ::close(fd);
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        return SystemReason(error);
    };
    // The file keeps the rights of the one it replaces.
    if (replacing && ::fchmod(fd, info.st_mode & 07777) != 0)
        return fail(errno);
    for (qsizetype written = 0; written < bytes.size();) {
        const ssize_t done = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return fail(done < 0 ? errno : EIO);
        written += done;
    }
    if (::fsync(fd) != 0)
        return fail(errno);
    if (nameless) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporary = name + '.' + RandomSuffix();
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) == 0)
                break;
            const int error = errno;
            temporary.clear();
            if (error != EEXIST)
                return fail(error);
        }
        if (temporary.isEmpty())
            return fail(EEXIST);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return SystemReason(error);
    }
    if (::rename(temporary.constData(), name.constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return SystemReason(error);
    }
    return {};
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit, QString* reason)
{
    auto fail = [reason](const QString& why) -> std::optional<QByteArray> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    const QByteArray name = FileNameBytes(path);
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
