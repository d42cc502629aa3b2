#include "shell/file_io.h"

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

} // namespace

QString SaveFileSafely(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return QStringLiteral("not a regular file");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // QSaveFile::commit() flushes without reporting a short write; the flush is checked here.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason.isEmpty() ? QStringLiteral("the file could not be written") : reason;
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
    // O_NONBLOCK so that a FIFO cannot hang the open; fstat then refuses it.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(SystemReason(errno));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(SystemReason(error));
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("not a regular file"));
    }
    if (info.st_size > limit) {
        ::close(fd);
        return fail(QStringLiteral("the file is larger than %1 bytes").arg(limit));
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
        if (bytes.size() + got > limit) {
            ::close(fd);
            return fail(QStringLiteral("the file is larger than %1 bytes").arg(limit));
        }
        bytes.append(buffer, got);
    }
    ::close(fd);
    return bytes;
}

} // namespace kestrova
