#include "app/tools.h"

#include "shell/MainWindow.h"

namespace kestrova {

void RegisterTools(MainWindow& window)
{
    (void)window;
}

} // namespace kestrova
