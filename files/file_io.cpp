// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>

namespace kestrova::files {

namespace {

constexpr std::string_view TemporaryMark = "kestrova-";
constexpr std::size_t RandomLetters = 6;
// One name of a folder entry, in bytes (NAME_MAX of Linux file systems).
constexpr std::size_t LongestName = 255;

std::string NotRegularReason(mode_t mode)
{
    return S_ISDIR(mode) ? SystemReason(EISDIR) : std::string("Not a regular file");
}

std::string TooLargeReason(std::size_t limit)
{
    return "File is larger than " + std::to_string(limit) + " bytes";
}

FileIdentity IdentityFrom(const struct stat& info)
{
    return {static_cast<unsigned long long>(info.st_dev), static_cast<unsigned long long>(info.st_ino)};
}

bool IsAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// A fresh temporary name for a save of `name`, with this process's number in it so that a later
// save can tell a leftover of a killed process from a save still running.
std::string TemporaryName(const std::string& name)
{
    static std::mt19937 random{std::random_device{}()};
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof letters) - 2);
    std::string tail = std::string(TemporaryMark) + std::to_string(::getpid()) + "-";
    for (std::size_t i = 0; i < RandomLetters; ++i)
        tail += letters[pick(random)];
    const std::string full = "." + name + "." + tail;
    return full.size() <= LongestName ? full : "." + tail;
}

std::string Joined(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Writes all of `bytes`; false with errno set when the system refuses part of it.
bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, std::size_t(1) << 30);
        const ssize_t written = ::write(fd, bytes.data() + done, chunk);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The temporary file of one save: an unnamed file of the target's folder where the file system
// allows one, else a named one; removed again unless it was renamed over the target.
class Temporary {
public:
    Temporary(std::string folder, std::string name) : folder_(std::move(folder)), name_(std::move(name)) {}
    ~Temporary()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!path_.empty())
            ::unlink(path_.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    // Opens it; false with errno set.
    bool open()
    {
        // A kill can leave a temporary file behind (named, or the unnamed one between its link and
        // its rename); those of earlier saves go now.
        RemoveStaleSaveFiles(folder_);
        // The unnamed file is given a name through /proc when it is complete; whether there is
        // one is asked once.
        static const bool procFolders = ::access("/proc/self/fd", X_OK) == 0;
        if (procFolders) {
            fd_ = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (fd_ >= 0)
                return true;
            // Other errors (no such folder, no right to write in it) are the folder's own.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return false;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string path = Joined(folder_, TemporaryName(name_));
            fd_ = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd_ >= 0) {
                path_ = path;
                return true;
            }
            if (errno != EEXIST)
                return false;
        }
        return false;
    }
    int fd() const { return fd_; }

    // Gives the unnamed file a name, closes it and renames it over `target`; false with errno set.
    bool commit(const std::string& target)
    {
        if (path_.empty()) {
            const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
            for (int attempt = 0; path_.empty(); ++attempt) {
                const std::string path = Joined(folder_, TemporaryName(name_));
                if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
                    path_ = path;
                else if (errno != EEXIST || attempt == 100)
                    return false;
            }
        }
        // Some file systems report a failed write only when the file is closed.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0)
            return false;
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return false;
        path_.clear();
        return true;
    }

private:
    std::string folder_;
    std::string name_;
    std::string path_;
    int fd_ = -1;
};

} // namespace

std::string SystemReason(int error)
{
    return std::strerror(error);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return IdentityFrom(info);
}

namespace {

// What a save may replace: nothing yet, or a regular file the user may change. `target` becomes the
// file a link leads to, `mode` the permissions of an existing file. Returns the reason of a refusal.
std::string CheckTarget(const std::string& path, std::string& target, std::optional<mode_t>& mode)
{
    if (path.empty() || NameOf(path).empty())
        return "No file name";
    target = path;
    struct stat info {};
    // Only a name that is itself a link needs the file it leads to: the rename goes into the
    // folder the path names, whatever links lead there.
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : SystemReason(errno);
    const bool link = S_ISLNK(info.st_mode);
    if (link && ::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : SystemReason(errno);
    if (!S_ISREG(info.st_mode))
        return NotRegularReason(info.st_mode);
    // The rename would replace a file the user may not change; the system says why.
    if (::access(path.c_str(), W_OK) != 0)
        return SystemReason(errno);
    mode = info.st_mode & 07777;
    // A link to a file: the file is saved, and the link stays.
    if (link) {
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real)
            return SystemReason(errno);
        target = real;
        std::free(real);
    }
    return {};
}

// Removes a private folder of SaveFileMadeBy and the files in it; false when something stays.
bool RemoveWorkFolder(int parent, const char* name)
{
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view inner = entry->d_name;
        if (inner == "." || inner == "..")
            continue;
        struct stat info {};
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode))
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(dir);
    return ::unlinkat(parent, name, AT_REMOVEDIR) == 0;
}

} // namespace

std::string SaveFileSafely(const std::string& path, std::string_view bytes, FileIdentity* written)
{
    std::string target;
    std::optional<mode_t> mode;
    if (std::string refused = CheckTarget(path, target, mode); !refused.empty())
        return refused;

    Temporary temporary(FolderOf(target), NameOf(target));
    if (!temporary.open() || !WriteAll(temporary.fd(), bytes))
        return SystemReason(errno);
    if (mode)
        ::fchmod(temporary.fd(), *mode);
    // Nothing is renamed over the old file before the new one is on the disk.
    struct stat done {};
    if (::fsync(temporary.fd()) != 0 || ::fstat(temporary.fd(), &done) != 0)
        return SystemReason(errno);
    if (!temporary.commit(target))
        return SystemReason(errno);
    if (written)
        *written = IdentityFrom(done);
    return {};
}

std::string SaveFileMadeBy(const std::string& path, const FileMaker& make)
{
    std::string target;
    std::optional<mode_t> mode;
    if (std::string refused = CheckTarget(path, target, mode); !refused.empty())
        return refused;
    const std::string folder = FolderOf(target);
    RemoveStaleSaveFiles(folder);
    std::string work;
    for (int attempt = 0; work.empty(); ++attempt) {
        const std::string candidate = Joined(folder, TemporaryName(NameOf(target)));
        if (::mkdir(candidate.c_str(), 0700) == 0)
            work = candidate;
        else if (errno != EEXIST || attempt == 100)
            return SystemReason(errno);
    }
    struct Cleanup {
        std::string folder;
        ~Cleanup()
        {
            const int parent = ::open(FolderOf(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (parent >= 0) {
                RemoveWorkFolder(parent, NameOf(folder).c_str());
                ::close(parent);
            }
        }
    } cleanup{work};

    const std::string draft = work + "/" + NameOf(target);
    if (std::string reason = make(draft, work); !reason.empty())
        return reason;
    const int fd = ::open(draft.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return SystemReason(errno);
    struct stat info {};
    bool synced = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (synced) {
        if (mode)
            ::fchmod(fd, *mode);
        synced = ::fsync(fd) == 0;
    }
    const int error = errno;
    if (::close(fd) != 0 || !synced)
        return SystemReason(synced ? errno : error);
    if (::rename(draft.c_str(), target.c_str()) != 0)
        return SystemReason(errno);
    return {};
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, std::string* reason,
                                           FileIdentity* identity)
{
    auto fail = [reason](const std::string& why) -> std::optional<std::string> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    struct stat info {};
    // A FIFO or device is never opened: opening one can block or act on the device.
    if (::stat(path.c_str(), &info) != 0)
        return fail(SystemReason(errno));
    if (!S_ISREG(info.st_mode))
        return fail(NotRegularReason(info.st_mode));
    // O_NONBLOCK so that a FIFO put in its place since the check cannot hang the open; fstat then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return fail(SystemReason(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &info) != 0)
        return fail(SystemReason(errno));
    if (!S_ISREG(info.st_mode))
        return fail(NotRegularReason(info.st_mode));
    if (static_cast<unsigned long long>(info.st_size) > limit)
        return fail(TooLargeReason(limit));
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return fail(SystemReason(errno));
        }
        if (got == 0)
            break;
        // The file may grow while it is read.
        if (bytes.size() + static_cast<std::size_t>(got) > limit)
            return fail(TooLargeReason(limit));
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    if (identity)
        *identity = IdentityFrom(info);
    return bytes;
}

std::string CheckSavedFile(const std::string& path, std::string_view bytes, const FileIdentity& written)
{
    const std::string replaced = "the file was replaced by another program while it was being written";
    std::string reason;
    FileIdentity read;
    const auto back = ReadRegularFile(path, std::max<std::size_t>(bytes.size(), 1), &reason, &read);
    if (!back) {
        const auto now = IdentityOf(path);
        return now && *now != written ? replaced : reason;
    }
    if (read != written)
        return replaced;
    if (*back != bytes)
        return "the file written does not read back the same";
    return {};
}

std::string SaveFileChecked(const std::string& path, std::string_view bytes)
{
    FileIdentity written;
    if (std::string reason = SaveFileSafely(path, bytes, &written); !reason.empty())
        return reason;
    return CheckSavedFile(path, bytes, written);
}

bool IsSaveTemporaryName(std::string_view name, long* pid)
{
    // From the end: six letters or digits, "-", the process number, "kestrova-", then "." alone
    // or "." NAME ".".
    if (name.size() < 1 + TemporaryMark.size() + 3 + RandomLetters || name.front() != '.')
        return false;
    std::size_t end = name.size() - RandomLetters;
    if (!std::all_of(name.begin() + static_cast<std::ptrdiff_t>(end), name.end(), IsAlphanumeric) ||
        name[end - 1] != '-')
        return false;
    std::size_t digits = end - 1;
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    const std::size_t count = end - 1 - digits;
    if (count == 0 || count > 10 || digits < TemporaryMark.size() + 1)
        return false;
    const std::size_t mark = digits - TemporaryMark.size();
    if (name.substr(mark, TemporaryMark.size()) != TemporaryMark || name[mark - 1] != '.')
        return false;
    // ".kestrova-..." or ".X.kestrova-..." with a name of at least one byte.
    if (mark != 1 && mark < 3)
        return false;
    if (pid)
        *pid = std::strtol(std::string(name.substr(digits, count)).c_str(), nullptr, 10);
    return true;
}

int RemoveStaleSaveFiles(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    const int dirFd = ::dirfd(dir);
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        long pid = 0;
        if (!IsSaveTemporaryName(entry->d_name, &pid) || pid <= 0 || pid > INT_MAX || pid == ::getpid())
            continue;
        // Only a process that is gone proves the file is nobody's save in progress.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        struct stat info {};
        if (::fstatat(dirFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || info.st_uid != ::geteuid())
            continue;
        if (S_ISREG(info.st_mode) ? ::unlinkat(dirFd, entry->d_name, 0) == 0
                                  : S_ISDIR(info.st_mode) && RemoveWorkFolder(dirFd, entry->d_name))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

} // namespace kestrova::files
