// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/file_io.h"

#ifndef KESTROVA_INSTALL_DATADIR
#define KESTROVA_INSTALL_DATADIR "/usr/local/share/kestrova"
#endif

namespace kestrova {

namespace {

// Sample.ksv as installed is a few kilobytes.
constexpr qint64 MaxSampleBytes = 16 * 1024 * 1024;

bool IsInside(const QString& path, const QString& folder)
{
    const QString inner = QDir::cleanPath(path);
    const QString outer = QDir::cleanPath(folder);
    return inner == outer || inner.startsWith(outer == "/" ? outer : outer + "/");
}

} // namespace

QString HomeFolder()
{
    // The name's bytes: a home whose name is not UTF-8 is the folder it names.
    const QString home = FileNameFromEnvironment("HOME");
    // Qt would take "/" for an empty HOME and put the per-user folders at the root.
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return {};
    return QDir::cleanPath(home);
}

QString HomeFolderProblem()
{
    const QString variable = FileNameFromEnvironment("HOME");
    const QString consequence =
        QStringLiteral(", so the personal settings can be neither read nor saved. The defaults are used.");
    if (variable.isEmpty())
        return QStringLiteral("There is no home folder (HOME is not set)") + consequence;
    const QString home = HomeFolder();
    if (home.isEmpty())
        return QStringLiteral("There is no home folder (HOME is not an absolute path: %1)").arg(variable) +
               consequence;
    if (!PathExists(home))
        return QStringLiteral("The home folder %1 does not exist").arg(home) + consequence;
    if (!IsFolder(home))
        return QStringLiteral("The home folder %1 is not a folder").arg(home) + consequence;
    return {};
}

QString UserFolderProblem()
{
    if (QString problem = HomeFolderProblem(); !problem.isEmpty())
        return problem;
    const QString home = HomeFolder();
    const struct {
        QString folder;
        const char* consequence;
    } needed[] = {
        {ConfigFolderPath(), "the personal settings and the window's size and place cannot be saved"},
        {WorkingFolder(), "data files cannot be saved there"},
    };
    for (const auto& [folder, consequence] : needed) {
        // The folder itself, or where it would be made: the nearest folder above it that exists.
        QString existing = folder;
        while (!IsFolder(existing) && existing != home && existing.contains('/'))
            existing = QFileInfo(existing).absolutePath();
        const QByteArray name = FileNameBytes(existing);
        if (::access(name.constData(), W_OK | X_OK) == 0)
            continue;
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        const QString which = existing == home ? QStringLiteral("The home folder %1").arg(home)
                                               : QStringLiteral("The folder %1").arg(existing);
        return QStringLiteral("%1 cannot be written to (%2), so %3.").arg(which, reason, QLatin1String(consequence));
    }
    return {};
}

QString ConfigFolderPath()
{
    if (HomeFolder().isEmpty())
        return {};
    // As Qt finds it (XDG_CONFIG_HOME when absolute, else HOME/.config), on the names' bytes.
    const QString config = FileNameFromEnvironment("XDG_CONFIG_HOME");
    return (QDir::isAbsolutePath(config) ? QDir::cleanPath(config) : HomeFolder() + "/.config") + "/Kestrova";
}

QString ConfigFolder()
{
    const QString folder = ConfigFolderPath();
    if (!folder.isEmpty())
        MakeFolder(folder);
    return folder;
}

QString SettingsFilePath()
{
    const QString folder = ConfigFolder();
    return folder.isEmpty() ? QString() : folder + "/Personal.ksp";
}

QString WindowSettingsPath()
{
    const QString folder = ConfigFolder();
    return folder.isEmpty() ? QString() : folder + "/Window.conf";
}

QString MakeFolderFor(const QString& file)
{
    return MakeFolder(QFileInfo(file).absolutePath());
}

QString MakeFolder(const QString& folder)
{
    if (IsFolder(folder))
        return {};
    const QString home = HomeFolder();
    if (!home.isEmpty() && IsInside(folder, home) && !IsFolder(home))
        return QStringLiteral("The home folder %1 does not exist").arg(home);
    // Each missing folder in turn, so that the reason is the system's.
    const QStringList parts = folder.split('/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += "/" + part;
        const QByteArray name = FileNameBytes(path);
        if (::mkdir(name.constData(), 0777) != 0 && errno != EEXIST)
            return QStringLiteral("Cannot create the folder %1: %2")
                .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!IsFolder(folder))
        return QStringLiteral("%1 is not a folder").arg(folder);
    return {};
}

QString WorkingFolder()
{
    const QString home = HomeFolder();
    if (home.isEmpty())
        return {};
    // Qt would read a home whose name is not UTF-8 as another folder's name.
    const bool plainName = home == QDir::cleanPath(qEnvironmentVariable("HOME"));
    QString documents = plainName ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) : QString();
    if (documents.isEmpty())
        documents = home + "/Documents";
    return documents + "/Kestrova";
}

QString PrepareWorkingFolder()
{
    const QString folder = WorkingFolder();
    if (folder.isEmpty())
        return {};
    const bool firstStart = !PathExists(folder);
    if (!MakeFolder(folder).isEmpty())
        return {};
    const QString sample = folder + "/Sample.ksv";
    // Only at the first start: a user who deleted the sample later does not get it back.
    if (firstStart && !PathExists(sample)) {
        if (const auto bytes = ReadRegularFile(DataFile("Sample.ksv"), MaxSampleBytes))
            SaveFileSafely(sample, *bytes);
    }
    return folder;
}

QString DataFolder()
{
    const QString besideProgram =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/kestrova");
    if (QFileInfo(besideProgram).isDir())
        return besideProgram;
    return QStringLiteral(KESTROVA_INSTALL_DATADIR);
}

QString DataFile(const QString& name)
{
    return DataFolder() + "/" + name;
}

} // namespace kestrova
