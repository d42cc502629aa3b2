#include "app/tools.h"

namespace kestrova {
void RegisterTools(MainWindow&) {}
} // namespace kestrova
