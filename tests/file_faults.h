// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Faults a save must survive, for the tests: immutable files and folders (which stop even root),
// read-only folders, and a file-size limit of zero.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrova::testing {

// Sets or clears the immutable flag of a file or folder; false where the file system or the
// user's rights do not allow it.
inline bool SetImmutable(const QString& path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// Makes a file or folder unchangeable for as long as it lives: immutable where that is allowed,
// else (as a user other than root) read-only. ok() is false when neither holds.
class Unchangeable {
public:
    explicit Unchangeable(QString path) : path_(std::move(path))
    {
        immutable_ = SetImmutable(path_, true);
        if (!immutable_ && ::geteuid() != 0) {
            struct stat info {};
            if (::stat(QFile::encodeName(path_).constData(), &info) == 0) {
                mode_ = info.st_mode & 07777;
                readOnly_ = ::chmod(QFile::encodeName(path_).constData(), mode_ & ~0222) == 0;
            }
        }
    }
    ~Unchangeable()
    {
        if (immutable_)
            SetImmutable(path_, false);
        if (readOnly_)
            ::chmod(QFile::encodeName(path_).constData(), mode_);
    }
    Unchangeable(const Unchangeable&) = delete;
    Unchangeable& operator=(const Unchangeable&) = delete;
    bool ok() const { return immutable_ || readOnly_; }

private:
    QString path_;
    bool immutable_ = false;
    bool readOnly_ = false;
    mode_t mode_ = 0;
};

// A file-size limit of zero with SIGXFSZ ignored, as on a full disk: every write to a file fails.
class NoRoomForFiles {
public:
    NoRoomForFiles()
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = old_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~NoRoomForFiles()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    NoRoomForFiles(const NoRoomForFiles&) = delete;
    NoRoomForFiles& operator=(const NoRoomForFiles&) = delete;

private:
    rlimit old_ {};
    void (*previous_)(int) = nullptr;
};

} // namespace kestrova::testing
