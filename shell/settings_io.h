#pragma once
// Reading and writing Personal.ksp. Errors are not reported: a file that cannot be read leaves
// the settings as they were, a file that cannot be written leaves the old file whole.

#include <QString>

namespace kestrova {

struct AppState;

// Reads the four fields into the state; fields not read keep their values. An empty currency
// symbol then becomes "$".
void ReadPersonalSettings(AppState& state, const QString& path);
// Writes the one line of the settings file; false when it could not be written.
bool WritePersonalSettings(const AppState& state, const QString& path);

} // namespace kestrova
