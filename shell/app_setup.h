// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every Kestrova window expects of the application: its names and the screen font the
// twips layouts were measured with; and what the program does once at start-up.

class QApplication;

namespace kestrova {

class Host;

void SetUpApplication(QApplication& app);

// Before the main window: removes what killed saves of the settings left behind and prepares the
// working folder. Without a home folder nothing is created.
void PrepareUserFolders();
// Once the main window is shown: one message when the home folder is missing or no folder, or
// when the program's folders in it cannot be written to; false when all is well.
bool ShowHomeFolderProblem(Host& host);

} // namespace kestrova
