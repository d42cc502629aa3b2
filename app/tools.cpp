#include "app/tools.h"

#include "planners/ASAVING.h"
#include "shell/MainWindow.h"

namespace kestrova {

void RegisterTools(MainWindow& window)
{
    // The menu sets GrowthMode before either button opens the screen.
    window.registerTool("Savings", [](Host& host) -> QWidget* { return new ASAVING(host); });
    window.registerTool("SavComp", [](Host& host) -> QWidget* { return new ASAVING(host); });
}

} // namespace kestrova
