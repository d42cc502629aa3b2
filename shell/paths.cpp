#include "shell/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef KESTROVA_INSTALL_DATADIR
#define KESTROVA_INSTALL_DATADIR "/usr/local/share/kestrova"
#endif

namespace kestrova {

QString ConfigFolder()
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Kestrova";
    QDir().mkpath(folder);
    return folder;
}

QString SettingsFilePath()
{
    return ConfigFolder() + "/Personal.ksp";
}

QString WorkingFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath() + "/Documents";
    return documents + "/Kestrova";
}

QString PrepareWorkingFolder()
{
    const QString folder = WorkingFolder();
    const bool firstStart = !QFileInfo::exists(folder);
    if (!QDir().mkpath(folder))
        return {};
    const QString sample = folder + "/Sample.ksv";
    // Only at the first start: a user who deleted the sample later does not get it back.
    if (firstStart && !QFileInfo::exists(sample)) {
        if (QFile::copy(DataFile("Sample.ksv"), sample))
            QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther);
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
