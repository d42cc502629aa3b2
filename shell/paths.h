#pragma once
// The program's folders: settings in the per-user configuration folder, data files in a visible
// working folder, and the installed data (help documents, Sample.ksv).

#include <QString>

namespace kestrova {

// Per-user configuration folder of Kestrova (created when missing).
QString ConfigFolder();
// Personal.ksp inside the configuration folder.
QString SettingsFilePath();
// Documents/Kestrova: where the file chooser starts.
QString WorkingFolder();
// Creates the working folder at the first start and puts a copy of Sample.ksv into it.
// Returns the folder; an empty text when it cannot be created.
QString PrepareWorkingFolder();
// The installed data folder: <program folder>/../share/kestrova, else the install prefix's.
QString DataFolder();
// A file of the installed data folder (the path is returned even when the file is missing).
QString DataFile(const QString& name);

} // namespace kestrova
