// SPDX-License-Identifier: GPL-3.0-or-later
// Saves of Personal.ksp killed with SIGKILL at random moments: the file is always the old one or
// the new one, never a mix, and the next start leaves no temporary file of the killed saves.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <iostream>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "shell/app_setup.h"
#include "shell/app_state.h"
#include "shell/paths.h"
#include "shell/settings_io.h"

namespace kestrova {
namespace {

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Two versions of different lengths, so that a mix of them or a cut file equals neither.
AppState Version(char fill, int length)
{
    AppState state;
    state.CurrencySymbol = std::string(1, fill);
    state.PersonalName = std::string(length, fill);
    state.SettingsFurtherField = std::string(length / 2, fill);
    return state;
}

class KilledSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        oldHome_ = qgetenv("HOME");
        oldConfig_ = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override
    {
        qputenv("HOME", oldHome_);
        if (oldConfig_.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", oldConfig_);
    }

    QTemporaryDir home;

private:
    QByteArray oldHome_, oldConfig_;
};

TEST_F(KilledSaveTest, TheFileIsTheOldOrTheNewOneAndTheNextStartClearsWhatWasLeft)
{
    const QString path = SettingsFilePath();
    AppState oldState = Version('a', 3000);
    AppState newState = Version('b', 40000);
    ASSERT_EQ(WritePersonalSettings(newState, path), QString());
    const QByteArray newBytes = Bytes(path);
    ASSERT_EQ(WritePersonalSettings(oldState, path), QString());
    const QByteArray oldBytes = Bytes(path);
    ASSERT_NE(oldBytes, newBytes);

    std::random_device device;
    const unsigned seed = device();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Microseconds: a save with its fsync takes about ten milliseconds, so kills land in all its steps.
    std::uniform_int_distribution<int> pause(0, 25000);
    const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int kills = 0;
    while (kills < 400 && std::chrono::steady_clock::now() < bound) {
        const pid_t saver = ::fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            for (int i = 0;; ++i)
                WritePersonalSettings(i % 2 ? oldState : newState, path);
        }
        ::usleep(static_cast<useconds_t>(pause(random)));
        ::kill(saver, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ++kills;
        const QByteArray now = Bytes(path);
        ASSERT_TRUE(now == oldBytes || now == newBytes)
            << "after " << kills << " kills the file holds " << now.size() << " bytes of neither version";
    }
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    std::cout << kills << " saves killed, " << left.size() - 1 << " temporary files left\n";

    PrepareUserFolders();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"Personal.ksp"});
    const QByteArray kept = Bytes(path);
    EXPECT_TRUE(kept == oldBytes || kept == newBytes);
    ASSERT_EQ(WritePersonalSettings(newState, path), QString());
    EXPECT_EQ(Bytes(path), newBytes);
}

} // namespace
} // namespace kestrova
