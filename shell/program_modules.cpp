// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/program_modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include <map>
#include <string>

namespace kestrova {

// Finds an entry point in a dynamically loaded library, trying several folders in turn, and keeps
// the outcome in a static map for later calls. A failure is kept like a success, so a repeated
// request gives the same reason without another search.
QFunctionPointer LoadProgramModule(const char* library, const char* symbol, QString* why)
{
    struct Loaded {
        QFunctionPointer entry = nullptr;
        QString failure;
    };
    static std::map<std::string, Loaded> modules;
    // The line break keeps pairs apart: "ab" with "c" and "a" with "bc" would otherwise share a
    // key.
    auto [at, added] = modules.try_emplace(std::string(library) + '\n' + symbol);
    Loaded& loaded = at->second;
    if (added) {
        // The build tree keeps the modules beside the programs; an installation in lib/kestrova.
        // A command-line program may run without an application object.
        const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).path();
        const QStringList folders = {dir, dir + "/../bin", dir + "/../lib/kestrova"};
        for (const QString& folder : folders) {
            QLibrary file(QDir(folder).filePath(QString::fromLatin1(library)));
            if (!file.load()) {
                loaded.failure = file.errorString();
                continue;
            }
            // The pointer outlives `file`, since QLibrary's destructor does not unload the
            // library.
            loaded.entry = file.resolve(symbol);
            if (loaded.entry)
                break;
            // Each failure replaces the one before, so the caller reads the last folder's reason.
            loaded.failure = file.errorString();
        }
    }
    if (!loaded.entry && why)
        *why = loaded.failure;
    return loaded.entry;
}

} // namespace kestrova
