// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/app_setup.h"

#include <QApplication>
#include <QFont>

#include <csignal>

#include "shell/dialogs.h"
#include "shell/file_io.h"
#include "shell/host.h"
#include "shell/message_window.h"
#include "shell/paths.h"

namespace kestrova {

void SetUpApplication(QApplication& app)
{
    app.setApplicationName("Kestrova");
    // No display name: Qt would append it to every window title.
    app.setApplicationVersion(KESTROVA_VERSION);
    app.setDesktopFileName("kestrova");
    // Liberation Sans has fixed metrics on every machine, so labels fit their twips boxes.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    app.setFont(font);
    // A write past the file-size limit then fails with "File too large", said like a full disk,
    // instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

void PrepareUserFolders()
{
    if (!HomeFolderProblem().isEmpty())
        return;
    RemoveStaleSaveFiles(ConfigFolder());
    PrepareWorkingFolder();
}

bool ShowHomeFolderProblem(Host& host)
{
    const QString problem = UserFolderProblem();
    if (problem.isEmpty())
        return false;
    MessageWindow box(host, problem);
    host.dialogs().run(box);
    return true;
}

} // namespace kestrova
