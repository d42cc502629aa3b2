// SPDX-License-Identifier: GPL-3.0-or-later
// File names as bytes: every name comes back to its bytes, and the save and read routines use them.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "shell/file_io.h"
#include "shell/file_names.h"

namespace kestrova {
namespace {

TEST(FileNamesTest, EveryNameComesBackToItsBytes)
{
    const struct {
        QByteArray bytes;
        QString shown;
    } cases[] = {
        {"Sample.ksv", "Sample.ksv"},
        {"Soci\xC3\xA9t\xC3\xA9.ksv", QString::fromUtf8("Soci\xC3\xA9t\xC3\xA9.ksv")},
        {"Pr\xEAt.ksv", "Pr\uFFFDt.ksv"},
        {"\xFF\xFE", "\uFFFD\uFFFD"},
        {"cut \xE2\x82", "cut \uFFFD\uFFFD"},                 // a sequence cut short
        {"\xED\xA0\x80 surrogate", "\uFFFD\uFFFD\uFFFD surrogate"}, // an encoded surrogate is not UTF-8
        {"\xC0\xAF overlong", "\uFFFD\uFFFD overlong"},
        {"mixed \xE9 \xC3\xA9 \xF0\x9F\x92\xB0", QString::fromUtf8("mixed \xEF\xBF\xBD \xC3\xA9 \xF0\x9F\x92\xB0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        const QString text = FileNameText(c.bytes);
        EXPECT_EQ(FileNameBytes(text), c.bytes);
        EXPECT_EQ(ShownFileName(text), c.shown);
    }
    // Text typed by a person is written as UTF-8.
    EXPECT_EQ(FileNameBytes(QString::fromUtf8("Pr\xC3\xAAt.ksv")), QByteArray("Pr\xC3\xAAt.ksv"));
}

TEST(FileNamesTest, FilesAreSavedAndReadUnderTheirOwnBytes)
{
    QTemporaryDir dir;
    const QByteArray folder = FileNameBytes(dir.path());
    const QString name = FileNameText(folder + "/Pr\xEAt.ksv");
    EXPECT_EQ(SaveFileSafely(name, "first"), QString());
    EXPECT_EQ(SaveFileSafely(name, "second"), QString());
    EXPECT_EQ(ReadRegularFile(name, 100), QByteArray("second"));
    QList<QByteArray> names;
    DIR* listing = ::opendir(folder.constData());
    ASSERT_TRUE(listing);
    while (const dirent* entry = ::readdir(listing))
        if (entry->d_name[0] != '.')
            names << entry->d_name;
    ::closedir(listing);
    EXPECT_EQ(names, QList<QByteArray>{"Pr\xEAt.ksv"});
    ::unlink((folder + "/Pr\xEAt.ksv").constData());
}

} // namespace
} // namespace kestrova
