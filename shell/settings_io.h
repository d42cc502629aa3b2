// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing Personal.ksp. A file that cannot be read leaves the settings as they were;
// a file that cannot be written leaves the old file whole and gives the system's reason.

#include <QString>

#include <string>

namespace kestrova {

struct AppState;

// Reads the four fields into the state; fields not read keep their values. A FIFO, device or
// folder in place of the file counts as a missing file. A currency symbol that is empty or cannot
// be shown then becomes "$".
void ReadPersonalSettings(AppState& state, const QString& path);
// Writes the one line of the settings file (creating its folder, never the home folder). Returns an
// empty text on success, and the state then holds what the file holds; else the reason, and
// the state is as it was.
QString WritePersonalSettings(AppState& state, const QString& path);
// True when every character of the symbol (UTF-8) can be shown.
bool IsShowableSymbol(const std::string& symbol);

} // namespace kestrova
