// SPDX-License-Identifier: GPL-3.0-or-later
// Personal.ksp on disk: what the reader makes of odd files and old code pages, what the writer
// writes, and the folders without a home.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../file_faults.h"
#include "core/settings.h"
#include "shell/app_setup.h"
#include "shell/app_state.h"
#include "shell/paths.h"
#include "shell/settings_io.h"

namespace kestrova {
namespace {

using testing::Unchangeable;

// Gives a marker text when the file cannot be opened, so a missing or unreadable file never
// compares equal to an empty one and shows up by name in a failed comparison.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Returns void because gtest's ASSERT macros return from the function they stand in. A failure
// here marks the test as failed but does not stop the caller. The file is truncated first, so the
// loops that put several contents under one name leave no tail of a longer one.
void Put(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Each test in a home folder of its own; HOME and the configuration folder come back afterwards.
class SettingsIoTest : public ::testing::Test {
protected:
    // With XDG_CONFIG_HOME unset the configuration folder follows HOME, so both the settings and
    // the working folder fall inside the temporary folder.
    void SetUp() override
    {
        oldHome_ = qgetenv("HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        // qgetenv gives an empty array both for an unset variable and for an empty one; this flag
        // keeps the two apart for TearDown.
        hadHome_ = qEnvironmentVariableIsSet("HOME");
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        if (hadHome_)
            qputenv("HOME", oldHome_);
        else
            qunsetenv("HOME");
        // SetUp has unset the variable, so an old value that was empty or missing needs no step
        // here.
        if (!oldConfig_.isEmpty())
            qputenv("XDG_CONFIG_HOME", oldConfig_);
    }
    // Starts from a new AppState on each call, so a value left by an earlier read cannot pass for
    // one just read.
    static AppState Read(const QString& path)
    {
        AppState state;
        ReadPersonalSettings(state, path);
        return state;
    }

    QTemporaryDir home;

private:
    QByteArray oldHome_, oldConfig_;
    bool hadHome_ = false;
};

// An empty string from HomeFolderProblem means that nothing is wrong; the tests below use the same
// convention for the writer and for UserFolderProblem.
TEST_F(SettingsIoTest, TheFileLivesInTheConfigurationFolder)
{
    EXPECT_EQ(SettingsFilePath(), home.path() + "/.config/Kestrova/Personal.ksp");
    EXPECT_EQ(WorkingFolder(), home.path() + "/Documents/Kestrova");
    EXPECT_EQ(HomeFolderProblem(), QString());
}

TEST_F(SettingsIoTest, WhatIsNoRegularFileReadsAsMissing)
{
    const QString file = SettingsFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    // A plain blocking open of a FIFO without a writer does not return, so a reader that opened it
    // that way would hang here instead of failing an expectation.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    const AppState fromFifo = Read(file);
    EXPECT_EQ(fromFifo.CurrencySymbol, "$");
    EXPECT_EQ(fromFifo.PersonalName, "");
    EXPECT_EQ(fromFifo.PrintingFont, PrinterFont::Standard);
    ASSERT_TRUE(QFile::remove(file));
    // Now a folder stands under the file's own name, the second kind of thing that is no regular
    // file.
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_EQ(Read(file).CurrencySymbol, "$");
    // A file larger than the reader reads gives the defaults, not its first part.
    ASSERT_TRUE(QDir().rmdir(file));
    // The text around the filler adds 14 bytes before it and 3 after it, so the file is 17 bytes
    // over the limit. "Kim" lies well within the first part and would appear if the reader took
    // what fits.
    Put(file, "\"Fr\",1,\"Kim\",\"" + QByteArray(int(SettingsReadLimit), 'f') + "\"\r\n");
    EXPECT_EQ(Read(file).PersonalName, "");
}

TEST_F(SettingsIoTest, OldCodePagesAndSymbolsThatCannotBeShown)
{
    const QString file = SettingsFilePath();
    // File bytes, expected symbol, expected name. A lone A3 or EB is not valid UTF-8 and is
    // converted from the code page, so A3 becomes C2 A3. Bytes that already are valid UTF-8, as in
    // the second case, stay as they are. The last case is valid UTF-8 too, but it encodes the
    // replacement character and therefore gives "$".
    const std::tuple<QByteArray, std::string, std::string> cases[] = {
        {"\"\xa3\",0,\"Zo\xeb\",\"\"\r\n", "\xc2\xa3", "Zo\xc3\xab"},
        {"\"\xe2\x82\xac\",0,\"Zo\xc3\xab\",\"\"\r\n", "\xe2\x82\xac", "Zo\xc3\xab"},
        {"\"\x80\",0,\"N\",\"\"\r\n", "\xe2\x82\xac", "N"},
        // Undefined in the code page, a control character or nothing: the symbol is "$".
        {"\"\x81\",0,\"N\",\"\"\r\n", "$", "N"},
        {"\"\x01\",0,\"N\",\"\"\r\n", "$", "N"},
        {"\"a\x7f\",0,\"N\",\"\"\r\n", "$", "N"},
        {"\"\",0,\"N\",\"\"\r\n", "$", "N"},
        {"\"\xef\xbf\xbd\",0,\"N\",\"\"\r\n", "$", "N"},
    };
    for (const auto& [bytes, symbol, name] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        Put(file, bytes);
        const AppState state = Read(file);
        EXPECT_EQ(state.CurrencySymbol, symbol);
        EXPECT_EQ(state.PersonalName, name);
    }
    // The converted settings are written back in UTF-8.
    Put(file, "\"\xa3\",1,\"Zo\xeb\",\"\xfe\"\r\n");
    // Symbol and name come back as UTF-8, while the FE in the last field is written out as the
    // same single byte: the further field passes through unconverted, so the file as a whole need
    // not be valid UTF-8.
    AppState state = Read(file);
    EXPECT_EQ(WritePersonalSettings(state, file), QString());
    EXPECT_EQ(Bytes(file), "\"\xc2\xa3\",1,\"Zo\xc3\xab\",\"\xfe\"\r\n");
}

TEST_F(SettingsIoTest, WhatTheWriterWritesTheNextStartReads)
{
    const QString file = SettingsFilePath();
    AppState state;
    state.CurrencySymbol = "Fr";
    state.PersonalName = "Kim Sample";
    state.PrintingFont = PrinterFont::Courier;
    // Too long to fit, so the writer must cut it. Around the fields the line has 12 bytes: six
    // quotes, three commas, the font's digit, CR and LF. "Fr" takes 2 more and "Kim Sample" 10,
    // which leaves the limit less 24 for this field.
    state.SettingsFurtherField = std::string(70000, 'f');
    // The folder is made again when it went since the start.
    ASSERT_TRUE(QDir(QFileInfo(file).absolutePath()).removeRecursively());
    EXPECT_EQ(WritePersonalSettings(state, file), QString());
    EXPECT_LE(QFileInfo(file).size(), qint64(SettingsReadLimit));
    // The state holds what the file holds: the further field cut to fit.
    EXPECT_EQ(state.SettingsFurtherField.size(), SettingsReadLimit - 12 - 2 - 10);
    // Reading into a new state shows that the cut line still parses in full, with its closing
    // quote and line end in place.
    const AppState next = Read(file);
    EXPECT_EQ(next.CurrencySymbol, "Fr");
    EXPECT_EQ(next.PersonalName, "Kim Sample");
    EXPECT_EQ(next.PrintingFont, PrinterFont::Courier);
    EXPECT_EQ(next.SettingsFurtherField, state.SettingsFurtherField);
}

TEST_F(SettingsIoTest, AFailedWriteSaysWhyAndChangesNothing)
{
    const QString file = SettingsFilePath();
    // A folder under the file's name makes the save fail. The reason is the system's own text,
    // which is in English here because the test program sets LC_ALL to C.
    ASSERT_TRUE(QDir().mkpath(file));
    AppState state;
    state.PersonalName = "New";
    // Long enough to be cut by a successful save. After the failed one it must still have its
    // 70000 bytes, so the state may not be shortened before the file is written.
    state.SettingsFurtherField = std::string(70000, 'f');
    EXPECT_EQ(WritePersonalSettings(state, file), "Is a directory");
    EXPECT_EQ(state.SettingsFurtherField.size(), 70000u);
    EXPECT_TRUE(QFileInfo(file).isDir());
}

TEST_F(SettingsIoTest, AMissingHomeIsNeverCreated)
{
    // An absolute path to a folder that does not exist. This differs from having no home at all:
    // the paths can still be formed, but nothing may be created under them.
    const QString missing = home.path() + "/gone";
    qputenv("HOME", missing.toUtf8());
    EXPECT_EQ(HomeFolderProblem(), QString("The home folder %1 does not exist, so the personal settings "
                                           "can be neither read nor saved. The defaults are used.")
                                       .arg(missing));
    AppState state;
    EXPECT_EQ(WritePersonalSettings(state, SettingsFilePath()),
              QString("The home folder %1 does not exist").arg(missing));
    PrepareUserFolders();
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(SettingsIoTest, WithoutAHomeNothingIsCreated)
{
    // A path built from an empty home would begin at the root. The machine may already have such
    // folders, so their presence is noted now and compared at the end.
    const bool rootHadConfig = QFileInfo::exists("/.config");
    const bool rootHadDocuments = QFileInfo::exists("/Documents");
    const QString current = QDir::currentPath();
    // The working directory moves into the empty temporary folder, so that anything created
    // through a relative path lands where the last check finds it.
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    // The null pointer stands for an unset variable. A relative value counts as no home, just like
    // an empty one.
    for (const char* value : std::initializer_list<const char*>{"", "relative/home", nullptr}) {
        SCOPED_TRACE(value ? value : "unset");
        if (value)
            qputenv("HOME", value);
        else
            qunsetenv("HOME");
        EXPECT_EQ(SettingsFilePath(), QString());
        EXPECT_EQ(WorkingFolder(), QString());
        EXPECT_TRUE(HomeFolderProblem().startsWith("There is no home folder (HOME is "));
        AppState state;
        // SettingsFilePath is empty here, so this also covers a read with an empty path, which
        // must leave the default symbol.
        ReadPersonalSettings(state, SettingsFilePath());
        EXPECT_EQ(state.CurrencySymbol, "$");
        EXPECT_EQ(WritePersonalSettings(state, SettingsFilePath()), "There is no home folder");
        PrepareUserFolders();
    }
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(current);
    EXPECT_EQ(QFileInfo::exists("/.config"), rootHadConfig);
    EXPECT_EQ(QFileInfo::exists("/Documents"), rootHadDocuments);
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(SettingsIoTest, TheStartRemovesOnlyWhatKilledSavesOfItsOwnLeft)
{
    const QString file = SettingsFilePath();
    Put(file, "\"$\",0,\"Kim\",\"\"\r\n");
    // A killed save's leftover: the save routine's name, a process that has ended.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the flushing of buffers that the child has copied from the
    // test program.
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The name holds the process number of the child, which has been waited for and so no longer
    // runs. The pattern is a dot, the file's name, ".kestrova-", the process number and six
    // characters.
    const QString leftover = QFileInfo(file).absolutePath() + "/.Personal.ksp.kestrova-" + QString::number(child) + "-Xy12Ab";
    Put(leftover, "\"$\",0,\"Ki");
    // The user's own copies look like the temporary files of other programs, and stay.
    const QStringList users = {file + ".backup", file + ".2024Q1", file + ".Xy12Ab", file + ".000000"};
    for (const QString& name : users)
        Put(name, "\"$\",0,\"Copy\",\"\"\r\n");
    PrepareUserFolders();
    EXPECT_FALSE(QFileInfo::exists(leftover));
    for (const QString& name : users)
        EXPECT_EQ(Bytes(name), "\"$\",0,\"Copy\",\"\"\r\n") << name.toStdString();
    EXPECT_EQ(Bytes(file), "\"$\",0,\"Kim\",\"\"\r\n");
    EXPECT_TRUE(QFileInfo(WorkingFolder()).isDir());
}

TEST_F(SettingsIoTest, AHomeWhoseNameIsNotUtf8IsThatFolder)
{
    // EB alone is not UTF-8. The folder is made and checked through system calls with raw bytes,
    // so the test does not lean on the name conversion it is meant to prove.
    const QByteArray bytes = QFile::encodeName(home.path()) + "/Zo\xeb";
    ASSERT_EQ(::mkdir(bytes.constData(), 0700), 0);
    qputenv("HOME", bytes);
    EXPECT_EQ(UserFolderProblem(), QString());
    PrepareUserFolders();
    AppState state;
    state.PersonalName = "Kim";
    EXPECT_EQ(WritePersonalSettings(state, SettingsFilePath()), QString());
    struct stat info {};
    EXPECT_EQ(::stat((bytes + "/.config/Kestrova/Personal.ksp").constData(), &info), 0);
    // The sample file is there because PrepareUserFolders ran with this home, so the working
    // folder is reached under the same bytes as the settings.
    EXPECT_EQ(::stat((bytes + "/Documents/Kestrova/Sample.ksv").constData(), &info), 0);
    EXPECT_EQ(Read(SettingsFilePath()).PersonalName, "Kim");
}

TEST_F(SettingsIoTest, WhatIsWrongWithTheHomeFolderIsNamed)
{
    const QString consequence = ", so the personal settings can be neither read nor saved. The defaults are used.";
    Put(home.path() + "/file", "x");
    qputenv("HOME", QFile::encodeName(home.path() + "/file"));
    EXPECT_EQ(UserFolderProblem(), "The home folder " + home.path() + "/file is not a folder" + consequence);
    qputenv("HOME", QFile::encodeName(home.path() + "/gone"));
    EXPECT_EQ(UserFolderProblem(), "The home folder " + home.path() + "/gone does not exist" + consequence);

    // A home that cannot be written to: nothing can be made in it, and the start says so.
    const QString locked = home.path() + "/locked";
    ASSERT_TRUE(QDir().mkpath(locked));
    qputenv("HOME", QFile::encodeName(locked));
    Unchangeable guard(locked);
    // Where neither way of locking the folder works, the expectations below would fail for no
    // fault of the code, so the test is skipped.
    if (!guard.ok())
        GTEST_SKIP() << "neither the immutable flag nor read-only rights hold here";
    PrepareUserFolders();
    const QString problem = UserFolderProblem();
    // Two reasons are accepted because the lock can be of two kinds: an immutable folder gives
    // "Operation not permitted", missing write rights give "Permission denied".
    EXPECT_TRUE(problem == "The home folder " + locked + " cannot be written to (Operation not permitted), so the "
                           "personal settings and the window's size and place cannot be saved." ||
                problem == "The home folder " + locked + " cannot be written to (Permission denied), so the "
                           "personal settings and the window's size and place cannot be saved.")
        << problem.toStdString();
    // The folder exists, so HomeFolderProblem stays empty; a home that cannot be written to is
    // reported by UserFolderProblem alone.
    EXPECT_EQ(HomeFolderProblem(), QString());
}

TEST_F(SettingsIoTest, AWorkingFolderThatCannotBeWrittenToIsNamed)
{
    // The working folder must exist before it can be locked, and the check before the lock shows
    // that the later message comes from the lock.
    PrepareUserFolders();
    EXPECT_EQ(UserFolderProblem(), QString());
    Unchangeable guard(WorkingFolder());
    if (!guard.ok())
        GTEST_SKIP() << "neither the immutable flag nor read-only rights hold here";
    const QString problem = UserFolderProblem();
    // The system's reason between the brackets depends on how the folder was locked, so the text
    // is compared up to it and after it.
    EXPECT_TRUE(problem.startsWith("The folder " + WorkingFolder() + " cannot be written to (")) << problem.toStdString();
    EXPECT_TRUE(problem.endsWith("), so data files cannot be saved there.")) << problem.toStdString();
}

} // namespace
} // namespace kestrova
