// SPDX-License-Identifier: GPL-3.0-or-later
// The one save routine and the one reader, against the faults of real disks and odd files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../file_faults.h"
#include "files/file_io.h"
#include "shell/file_io.h"

namespace kestrova {
namespace {

using testing::NoRoomForFiles;
using testing::Unchangeable;

// An unreadable or missing file yields a marker text, so a comparison with an empty array tells an
// empty file from one that is gone.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The assertions return from this helper alone: the failure is recorded, but the calling test runs
// on. Truncating writes into the existing file, so the file itself stays the same one, which the
// test of CheckSavedFile relies on.
void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Hidden and system entries are listed so that a dot-named temporary, a pipe or a dangling link
// left in the folder shows up. Sorting gives a fixed order to compare with.
QStringList Entries(const QString& folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Uses lstat, which neither opens the path, and so cannot block on a pipe, nor follows a link.
bool IsFifo(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// googletest builds a new fixture for each test, so each starts in an empty folder of its own,
// which QTemporaryDir removes afterwards.
class FileIoTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(FileIoTest, SavesNewFilesAndReplacesOldOnes)
{
    const QString file = path("Personal.ksp");
    EXPECT_EQ(SaveFileSafely(file, "first\r\n"), QString());
    EXPECT_EQ(Bytes(file), "first\r\n");
    EXPECT_EQ(SaveFileSafely(file, "second"), QString());
    EXPECT_EQ(Bytes(file), "second");
    EXPECT_EQ(SaveFileSafely(file, QByteArray()), QString());
    EXPECT_EQ(Bytes(file), QByteArray());
    // A large file goes past Qt's write buffer.
    const QByteArray large(3 * 1024 * 1024 + 7, 'x');
    // The size is 3,145,735 bytes; the odd 7 leaves a short last piece for a writer that works in
    // blocks.
    EXPECT_EQ(SaveFileSafely(file, large), QString());
    EXPECT_EQ(Bytes(file), large);
    // Five saves have run by now; a single entry shows that none of them left a temporary behind.
    EXPECT_EQ(Entries(dir.path()), QStringList{"Personal.ksp"});
}

TEST_F(FileIoTest, ALinkStaysALinkAndTheFileItLeadsToIsSaved)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
    const QString real = path("elsewhere/Fund.ksv");
    Put(real, "old");
    ASSERT_TRUE(QFile::link(real, path("Fund.ksv")));
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("linked")));
    const struct {
        const char* saved;   // the name the user saves under
        const char* bytes;
    } cases[] = {{"Fund.ksv", "through the link"}, {"linked/Fund.ksv", "through the linked folder"}};
    // The two texts differ, so the second pass cannot succeed on the bytes the first one saved.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        EXPECT_EQ(SaveFileSafely(path(c.saved), c.bytes), QString());
        EXPECT_EQ(Bytes(real), c.bytes);
        // A save that put its new file in place of the link would leave a regular file here and
        // the old bytes in the real one. The link is checked in both passes, though the second
        // goes through the folder's link.
        EXPECT_TRUE(QFileInfo(path("Fund.ksv")).isSymLink());
        EXPECT_EQ(QFileInfo(path("Fund.ksv")).symLinkTarget(), real);
        EXPECT_EQ(Entries(path("elsewhere")), QStringList{"Fund.ksv"});
    }
}

TEST_F(FileIoTest, AWriteThatFailsLeavesTheOldBytes)
{
    const QString file = path("Personal.ksp");
    Put(file, "\"$\",0,\"Old Name\",\"\"\r\n");
    // Both a short text and 200,000 bytes are tried, because a buffering writer may meet the error
    // of a short write only when it flushes, and that of a long one while still writing.
    for (const QByteArray& bytes : {QByteArray("\"EU\",1,\"New\",\"\"\r\n"), QByteArray(200000, 'x')}) {
        QString reason;
        {
            // The block limits the fault to the save itself; the reason is declared outside so
            // that it can be checked once the guard is gone.
            NoRoomForFiles full;
            reason = SaveFileSafely(file, bytes);
        }
        EXPECT_EQ(reason, "File too large");
        EXPECT_EQ(Bytes(file), "\"$\",0,\"Old Name\",\"\"\r\n");
        EXPECT_EQ(Entries(dir.path()), QStringList{"Personal.ksp"});
    }
    // A new file that cannot be written is not left behind empty.
    QString reason;
    {
        NoRoomForFiles full;
        reason = SaveFileSafely(path("new.pdf"), "%PDF");
    }
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path("new.pdf")));
}

TEST_F(FileIoTest, RefusesTargetsItMustNotReplace)
{
    const QString folder = path("Personal.ksp");
    // The inner folder makes the target non-empty, and finding it afterwards shows that the
    // refusal did not clear anything out.
    ASSERT_TRUE(QDir().mkpath(folder + "/inner"));
    EXPECT_EQ(SaveFileSafely(folder, "x"), "Is a directory");
    EXPECT_TRUE(QFileInfo::exists(folder + "/inner"));

    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Opening a pipe for writing blocks while nobody reads it, so the refusal must come without a
    // plain open. The pipe must also still be one afterwards, not a regular file renamed over it.
    EXPECT_EQ(SaveFileSafely(fifo, "x"), "Not a regular file");
    EXPECT_TRUE(IsFifo(fifo));

    // The missing parent folder is reported, not created.
    EXPECT_EQ(SaveFileSafely(path("missing/file"), "x"), "No such file or directory");
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
    EXPECT_EQ(SaveFileSafely(QString(), "x"), "No file name");
}

TEST_F(FileIoTest, AnUnchangeableFileOrFolderKeepsTheOldBytes)
{
    const QString file = path("kept/Personal.ksp");
    ASSERT_TRUE(QDir().mkpath(path("kept")));
    Put(file, "old");
    // The file and its folder are locked in turn, since replacing a file by a rename needs rights
    // on the folder, while writing into it needs rights on the file. The guard is made anew in
    // each pass.
    for (const QString& locked : {file, path("kept")}) {
        SCOPED_TRACE(locked.toStdString());
        Unchangeable guard(locked);
        if (!guard.ok())
            GTEST_SKIP() << "neither the immutable flag nor read-only rights hold here";
        const QString reason = SaveFileSafely(file, "new");
        // The system gives the first text for EPERM, as with an immutable file, and the second for
        // EACCES, where the rights are missing. Which one comes depends on how the lock was made.
        EXPECT_TRUE(reason == "Operation not permitted" || reason == "Permission denied") << reason.toStdString();
        EXPECT_EQ(Bytes(file), "old");
        EXPECT_EQ(Entries(path("kept")), QStringList{"Personal.ksp"});
    }
}

TEST_F(FileIoTest, ReadsRegularFilesUpToTheLimit)
{
    const QString file = path("Personal.ksp");
    Put(file, "12345");
    // The file has 5 bytes and the limit is inclusive: 5 and 100 read it, 4 and 0 refuse it whole
    // instead of returning a cut-off text.
    const std::tuple<qint64, bool> cases[] = {{5, true}, {100, true}, {4, false}, {0, false}};
    for (const auto& [limit, read] : cases) {
        SCOPED_TRACE(limit);
        QString reason;
        const auto bytes = ReadRegularFile(file, limit, &reason);
        EXPECT_EQ(bytes.has_value(), read);
        if (read)
            EXPECT_EQ(*bytes, "12345");
        else
            EXPECT_EQ(reason, QString("File is larger than %1 bytes").arg(limit));
    }
    Put(file, QByteArray());
    // An empty file fits even a limit of 0. The result must hold an empty array; an empty optional
    // would not compare equal to it.
    EXPECT_EQ(ReadRegularFile(file, 0), QByteArray());
    QString reason;
    EXPECT_FALSE(ReadRegularFile(path("missing"), 100, &reason));
    EXPECT_EQ(reason, "No such file or directory");
}

TEST_F(FileIoTest, RefusesFifosDevicesAndFoldersWithoutHanging)
{
    const QString fifo = path("Personal.ksp");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(path("folder")));
    const std::pair<QString, QString> cases[] = {
        {fifo, "Not a regular file"},
        {"/dev/null", "Not a regular file"},
        {"/dev/zero", "Not a regular file"},
        {path("folder"), "Is a directory"},
    };
    // Each target is read on a thread of its own with a limit of 1,048,576 bytes. The device
    // /dev/zero never reaches an end, so its kind has to be what refuses it.
    for (const auto& [target, expected] : cases) {
        SCOPED_TRACE(target.toStdString());
        // A FIFO without a writer would block a plain open for ever.
        auto reading = std::async(std::launch::async, [target = target] {
            QString reason;
            const bool read = ReadRegularFile(target, 1 << 20, &reason).has_value();
            return std::make_pair(read, reason);
        });
        // The future of std::async waits for its thread when destroyed, so leaving the test with
        // the reader still blocked would hang it as well. Opening the pipe's other end for writing
        // releases the reader, and closing it gives an end of file.
        if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the blocked open go so the test can end.
            ::close(::open(QFile::encodeName(target).constData(), O_WRONLY | O_NONBLOCK));
            FAIL() << "the reader hangs";
        }
        const auto [read, reason] = reading.get();
        EXPECT_FALSE(read);
        EXPECT_EQ(reason, expected);
    }
    EXPECT_TRUE(IsFifo(fifo));
}

// The number of a process that has ended.
QString GoneProcess()
{
    // The child leaves by _exit, which skips the destructors and buffers copied from the test.
    // Waiting for it matters: until it is reaped, an ended child still holds its number and can
    // look like a running process.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return QString::number(child);
}

TEST_F(FileIoTest, RemovesWhatKilledSavesLeftAndNothingElse)
{
    const QString gone = GoneProcess();
    // The parent process started this test and normally still runs, so its number stands for a
    // save in progress.
    const QString running = QString::number(::getppid());
    Put(path("Personal.ksp"), "kept");
    const QStringList stale = {".Personal.ksp.kestrova-" + gone + "-TLLCnl", ".kestrova-" + gone + "-a1B2c3",
                               ".Window.conf.kestrova-" + gone + "-000000"};
    // A user's own names, a save still running, and names the save routine never makes.
    const QStringList others = {"Personal.ksp.backup",
                                "Personal.ksp.2024Q1",
                                "Personal.ksp.TLLCnl",
                                ".Personal.ksp.kestrova-" + running + "-TLLCnl",
                                ".Personal.ksp.kestrova-" + gone + "-TLLCn",
                                "Personal.ksp.kestrova-" + gone + "-TLLCnl",
                                "..kestrova-" + gone + "-TLLCnl",
                                ".Personal.ksp.kestrova--TLLCnl",
                                "Sample.ksv"};
    // Several of the names to keep miss the temporary form by one detail: five characters at the
    // end instead of six, no leading dot, two leading dots, or no process number between the
    // dashes.
    for (const QString& name : stale + others)
        Put(path(name), "x");
    // The private folder of a killed spreadsheet save, with the library's files in it.
    const QString work = ".out.xlsx.kestrova-" + gone + "-Ab12Cd";
    ASSERT_TRUE(QDir().mkpath(path(work)));
    Put(path(work + "/out.xlsx"), "PK");
    Put(path(work + "/tmp.kOap4CULnb"), "x");
    // Three stale files and the work folder make four; the folder counts once, whatever it holds.
    EXPECT_EQ(RemoveStaleSaveFiles(dir.path()), 4);
    QStringList left = others + QStringList{"Personal.ksp"};
    left.sort();
    EXPECT_EQ(Entries(dir.path()), left);
    // A second run finds nothing more, and a missing folder counts as 0, not as an error.
    EXPECT_EQ(RemoveStaleSaveFiles(dir.path()), 0);
    EXPECT_EQ(RemoveStaleSaveFiles(path("missing")), 0);
    // The next save of a file in the folder clears a leftover too.
    Put(path(stale[0]), "x");
    // The file saved has another name than the leftover's, so the cleaning goes by folder and not
    // by target.
    EXPECT_EQ(SaveFileSafely(path("Other.csv"), "new"), QString());
    EXPECT_FALSE(QFileInfo::exists(path(stale[0])));
}

TEST_F(FileIoTest, AFileSizeLimitPartWayFailsTheSaveWithTheSystemsReason)
{
    const QString file = path("prices.csv");
    Put(file, "old");
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    QString reason;
    {
        NoRoomForFiles full;
        // The copy keeps the hard limit and changes the soft one. With 4,096 of the 100,000 bytes
        // allowed, the write starts well and fails later. Passing this limit also raises SIGXFSZ,
        // which ends a process by default, so the signal must not take its default action here.
        rlimit some = old;
        some.rlim_cur = 4096;
        ::setrlimit(RLIMIT_FSIZE, &some);
        reason = SaveFileSafely(file, QByteArray(100000, 'x'));
    }
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(Bytes(file), "old");
    EXPECT_EQ(Entries(dir.path()), QStringList{"prices.csv"});
}

// A save onto a file system of 64 KB that fills up part-way, in a mount namespace of its own.
TEST_F(FileIoTest, AFullDiskSaysNoSpaceLeftAndKeepsTheOldFile)
{
    const QString mountPoint = path("small");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    // The mount is made in a child, so the test process keeps its own view of the file systems.
    // The pipe carries the outcome back, because assertions failing in the child would not reach
    // the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipe[0]);
        // Each way out of the child goes through here. _exit keeps it from returning into
        // googletest and from running the fixture's destructor, which would delete the folder the
        // parent still uses.
        auto report = [&](const QByteArray& text) {
            ::write(pipe[1], text.constData(), static_cast<size_t>(text.size()));
            ::_exit(0);
        };
        // The order counts: first a namespace of its own, then private propagation, so that the
        // mount made last does not spread back to the system. Without the rights for this the test
        // is skipped.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
            report("skip");
        const QString file = mountPoint + "/Sample.ksv";
        QFile old(file);
        if (!old.open(QIODevice::WriteOnly) || old.write("old") != 3)
            report("skip");
        old.close();
        const QString reason = SaveFileSafely(file, QByteArray(200000, 'x'));
        report(reason.toUtf8() + "|" + Bytes(file) + "|" + Entries(mountPoint).join(',').toUtf8());
    }
    ::close(pipe[1]);
    QByteArray result;
    char buffer[512];
    // The parent has closed its writing end, so read returns 0 once the child exits; with that end
    // open the loop would wait for ever.
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, got);
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (result == "skip")
        GTEST_SKIP() << "no small file system can be mounted here";
    // The three parts are the save's reason, the file's bytes and the folder's entries. The
    // 200,000 bytes cannot fit into 65,536, and the single entry shows that the partial file was
    // removed.
    EXPECT_EQ(result, "No space left on device|old|Sample.ksv");
}

TEST_F(FileIoTest, FileNamesAreBytes)
{
    // Latin-1 and Windows-1252 bytes, a lone continuation byte, a cut sequence, and UTF-8.
    const QByteArray names[] = {"Pr\xeat.ksv", "\x80\x81.csv", "a\xc3", "Soci\xc3\xa9t\xc3\xa9.ksv", "\xf0\x9f\x92\xb0.pdf"};
    for (const QByteArray& bytes : names) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const QString name = FileNameText(bytes);
        EXPECT_EQ(FileNameBytes(name), bytes);
        const QString file = dir.path() + "/" + name;
        EXPECT_EQ(SaveFileSafely(file, "saved"), QString());
        // This path is joined from the raw bytes, so the check on disk does not depend on the
        // conversion under test.
        const QByteArray onDisk = QFile::encodeName(dir.path()) + "/" + bytes;
        EXPECT_EQ(::access(onDisk.constData(), F_OK), 0);
        EXPECT_EQ(ReadRegularFile(file, 100), QByteArray("saved"));
        // Removed by its raw name, so that the folder is empty for the final check even where the
        // name is not valid text.
        ASSERT_EQ(::unlink(onDisk.constData()), 0);
    }
    // Valid UTF-8 reads as it does in Qt.
    EXPECT_EQ(FileNameText("Soci\xc3\xa9t\xc3\xa9.ksv"), QString::fromUtf8("Soci\xc3\xa9t\xc3\xa9.ksv"));
    EXPECT_EQ(Entries(dir.path()), QStringList());
}

TEST_F(FileIoTest, ASavedFileIsCheckedAgainstWhatWasWritten)
{
    const std::string file = path("acme.ksv").toStdString();
    files::FileIdentity first;
    ASSERT_EQ(files::SaveFileSafely(file, "first", &first), "");
    EXPECT_EQ(files::CheckSavedFile(file, "first", first), "");
    // Another program's save put a file of its own in place.
    ASSERT_EQ(files::SaveFileSafely(file, "second"), "");
    // Both the identity and the bytes differ here, and the replacement is what gets reported. The
    // second save passed no identity, so the first one still describes the replaced file.
    EXPECT_EQ(files::CheckSavedFile(file, "first", first),
              "the file was replaced by another program while it was being written");
    // The same file, changed where it lies.
    files::FileIdentity third;
    ASSERT_EQ(files::SaveFileSafely(file, "third", &third), "");
    // The new text is as long as the old and goes into the same file, so neither the identity nor
    // the size gives the change away; the bytes have to be compared.
    Put(path("acme.ksv"), "thirD");
    EXPECT_EQ(files::CheckSavedFile(file, "third", third), "the file written does not read back the same");
    ASSERT_TRUE(QFile::remove(path("acme.ksv")));
    EXPECT_EQ(files::CheckSavedFile(file, "third", third), "No such file or directory");
}

TEST_F(FileIoTest, AFileALibraryWritesIsSavedFromBesideItsTarget)
{
    const std::string file = path("out.xlsx").toStdString();
    Put(path("out.xlsx"), "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path("out.xlsx")).constData(), 0640), 0);
    std::string seenWork;
    // The function gets the path to write and a work folder, and returns an empty text for
    // success. It leaves a file of its own in the folder, which must be gone after the save.
    const std::string reason = files::SaveFileMadeBy(file, [&](const std::string& draft, const std::string& work) {
        seenWork = work;
        QFile made(QString::fromStdString(draft));
        made.open(QIODevice::WriteOnly);
        made.write("new");
        QFile own(QString::fromStdString(work + "/tmp.library"));
        own.open(QIODevice::WriteOnly);
        return std::string();
    });
    EXPECT_EQ(reason, "");
    // The work folder lies directly in the target's folder, under a name that IsSaveTemporaryName
    // accepts.
    EXPECT_EQ(files::FolderOf(seenWork), dir.path().toStdString());
    EXPECT_TRUE(files::IsSaveTemporaryName(files::NameOf(seenWork)));
    EXPECT_EQ(Bytes(path("out.xlsx")), "new");
    // The file keeps its permissions.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path("out.xlsx")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    // A library that fails leaves the old file and nothing beside it.
    const std::string failed = files::SaveFileMadeBy(file, [](const std::string&, const std::string&) {
        return std::string("the spreadsheet could not be written");
    });
    EXPECT_EQ(failed, "the spreadsheet could not be written");
    EXPECT_EQ(Bytes(path("out.xlsx")), "new");
    EXPECT_EQ(Entries(dir.path()), QStringList{"out.xlsx"});
    // The function passed is empty, so the missing folder has to be reported before any attempt to
    // call it.
    EXPECT_EQ(files::SaveFileMadeBy(path("folder/out.xlsx").toStdString(), {}), "No such file or directory");
}

} // namespace
} // namespace kestrova
