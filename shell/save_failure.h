// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message every failed save shows: the file and the system's reason.

#include <QString>

namespace kestrova {

class Host;

// "Cannot save FILE: REASON." in the message window, through the host's dialog runner.
void ShowSaveFailure(Host& host, const QString& file, const QString& reason);
// The text of that message.
QString SaveFailureText(const QString& file, const QString& reason);

} // namespace kestrova
