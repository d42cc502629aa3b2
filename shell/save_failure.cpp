// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/save_failure.h"

#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/message_window.h"

namespace kestrova {

// Words and shows the message for a failed save; the text is built separately from the window that
// the host's dialog runner then runs.
QString SaveFailureText(const QString& file, const QString& reason)
{
    // Both values go into one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return QStringLiteral("Cannot save %1: %2.").arg(file, reason);
}

void ShowSaveFailure(Host& host, const QString& file, const QString& reason)
{
    MessageWindow box(host, SaveFailureText(file, reason));
    host.dialogs().run(box);
}

} // namespace kestrova
