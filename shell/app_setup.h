#pragma once
// What every Kestrova window expects of the application: its names and the screen font the
// twips layouts were measured with.

class QApplication;

namespace kestrova {

void SetUpApplication(QApplication& app);

} // namespace kestrova
