// SPDX-License-Identifier: GPL-3.0-or-later
// The one save routine and the one reader, against the faults of real disks and odd files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <future>
#include <sys/stat.h>

#include "../file_faults.h"
#include "shell/file_io.h"

namespace kestrova {
namespace {

using testing::NoRoomForFiles;
using testing::Unchangeable;

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList Entries(const QString& folder)
{
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

bool IsFifo(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISFIFO(info.st_mode);
}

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
    EXPECT_EQ(SaveFileSafely(file, large), QString());
    EXPECT_EQ(Bytes(file), large);
    EXPECT_EQ(Entries(dir.path()), QStringList{"Personal.ksp"});
}

TEST_F(FileIoTest, AWriteThatFailsLeavesTheOldBytes)
{
    const QString file = path("Personal.ksp");
    Put(file, "\"$\",0,\"Old Name\",\"\"\r\n");
    for (const QByteArray& bytes : {QByteArray("\"EU\",1,\"New\",\"\"\r\n"), QByteArray(200000, 'x')}) {
        QString reason;
        {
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
    ASSERT_TRUE(QDir().mkpath(folder + "/inner"));
    EXPECT_EQ(SaveFileSafely(folder, "x"), "Is a directory");
    EXPECT_TRUE(QFileInfo::exists(folder + "/inner"));

    const QString fifo = path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(SaveFileSafely(fifo, "x"), "Not a regular file");
    EXPECT_TRUE(IsFifo(fifo));

    EXPECT_EQ(SaveFileSafely(path("missing/file"), "x"), "No such file or directory");
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
    EXPECT_EQ(SaveFileSafely(QString(), "x"), "No file name");
}

TEST_F(FileIoTest, AnUnchangeableFileOrFolderKeepsTheOldBytes)
{
    const QString file = path("kept/Personal.ksp");
    ASSERT_TRUE(QDir().mkpath(path("kept")));
    Put(file, "old");
    for (const QString& locked : {file, path("kept")}) {
        SCOPED_TRACE(locked.toStdString());
        Unchangeable guard(locked);
        if (!guard.ok())
            GTEST_SKIP() << "neither the immutable flag nor read-only rights hold here";
        const QString reason = SaveFileSafely(file, "new");
        EXPECT_TRUE(reason == "Operation not permitted" || reason == "Permission denied") << reason.toStdString();
        EXPECT_EQ(Bytes(file), "old");
        EXPECT_EQ(Entries(path("kept")), QStringList{"Personal.ksp"});
    }
}

TEST_F(FileIoTest, ReadsRegularFilesUpToTheLimit)
{
    const QString file = path("Personal.ksp");
    Put(file, "12345");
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
    for (const auto& [target, expected] : cases) {
        SCOPED_TRACE(target.toStdString());
        // A FIFO without a writer would block a plain open for ever.
        auto reading = std::async(std::launch::async, [target = target] {
            QString reason;
            const bool read = ReadRegularFile(target, 1 << 20, &reason).has_value();
            return std::make_pair(read, reason);
        });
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

TEST_F(FileIoTest, RemovesWhatKilledSavesLeftAndNothingElse)
{
    const QString file = path("Personal.ksp");
    Put(file, "kept");
    const QStringList stale = {"Personal.ksp.TLLCnl", "Personal.ksp.a1B2c3", "Personal.ksp.000000"};
    const QStringList others = {"Personal.ksp.bak", "Personal.ksp.a1B2c3d", "Personal.ksp.a1-2c3",
                                "Other.ksp.TLLCnl", "Personal.kspXTLLCnl", "Sample.ksv"};
    for (const QString& name : stale + others)
        Put(path(name), "x");
    ASSERT_TRUE(QDir().mkpath(path("Personal.ksp.Folder")));
    EXPECT_EQ(RemoveStaleSaveFiles(file), 3);
    QStringList left = others + QStringList{"Personal.ksp", "Personal.ksp.Folder"};
    left.sort();
    EXPECT_EQ(Entries(dir.path()), left);
    EXPECT_EQ(RemoveStaleSaveFiles(file), 0);
    EXPECT_EQ(RemoveStaleSaveFiles(path("missing/Personal.ksp")), 0);
}

} // namespace
} // namespace kestrova
