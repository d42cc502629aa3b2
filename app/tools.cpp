#include "app/tools.h"

#include "planners/ASAVING.h"
#include "shell/MainWindow.h"

namespace kestrova {

void RegisterTools(MainWindow& window)
{
    (void)window;
    window.registerTool("Savings", [](Host& host) -> QWidget* {
        host.state().GrowthMode = 1;
        return new ASAVING(host);
    });
    window.registerTool("SavComp", [](Host& host) -> QWidget* {
        host.state().GrowthMode = 2;
        return new ASAVING(host);
    });
}

} // namespace kestrova
