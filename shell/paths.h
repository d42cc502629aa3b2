// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's folders: settings in the per-user configuration folder, data files in a visible
// working folder, and the installed data (help documents, Sample.ksv). Without a home folder
// (HOME unset, empty or not an absolute path) there is no per-user folder at all.

#include <QString>

namespace kestrova {

// HOME, or an empty text when there is none.
QString HomeFolder();
// What is wrong with the home folder, for the user to read: none at all, or one that is missing or
// no folder; empty when it is there.
QString HomeFolderProblem();
// HomeFolderProblem, else a folder of the program's (the configuration folder, the working
// folder, or the folder each would be made in) that cannot be written to, with the system's
// reason; empty when all can be saved.
QString UserFolderProblem();
// Per-user configuration folder of Kestrova (created when missing and the home folder exists);
// empty without a home folder.
QString ConfigFolder();
// The same folder's path, made nowhere.
QString ConfigFolderPath();
// Personal.ksp inside the configuration folder; empty without a home folder.
QString SettingsFilePath();
// Window.conf inside the configuration folder: the zoom and the main window's place, kept apart
// from Personal.ksp; empty without a home folder.
QString WindowSettingsPath();
// Creates `folder` (an absolute path) and the folders above it when missing, but never the home
// folder itself. Returns an empty text on success, else the reason.
QString MakeFolder(const QString& folder);
// MakeFolder of the folder that `file` goes into.
QString MakeFolderFor(const QString& file);
// Documents/Kestrova: where the file chooser starts; empty without a home folder.
QString WorkingFolder();
// Creates the working folder at the first start and puts a copy of Sample.ksv into it.
// Returns the folder; an empty text when it cannot be created.
QString PrepareWorkingFolder();
// The installed data folder: <program folder>/../share/kestrova, else the install prefix's.
QString DataFolder();
// A file of the installed data folder (the path is returned even when the file is missing).
QString DataFile(const QString& name);

} // namespace kestrova
