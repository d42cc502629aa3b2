// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include "app/tools.h"
#include "shell/main_window.h"
#include "shell/app_setup.h"
#include "shell/paths.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    kestrova::SetUpApplication(app);
    app.setWindowIcon(QIcon(kestrova::DataFile("kestrova.svg")));
    kestrova::PrepareUserFolders();

    kestrova::MainWindow window;
    kestrova::RegisterTools(window);
    // The start-up benchmark measures the time to the first painted menu.
    if (qEnvironmentVariableIsSet("KESTROVA_EXIT_AFTER_PAINT")) {
        QObject::connect(&window, &kestrova::MainWindow::menuPainted, &app,
                         [&app] { QTimer::singleShot(0, &app, &QCoreApplication::quit); });
    }
    window.show();
    QTimer::singleShot(0, &window, [&window] { kestrova::ShowHomeFolderProblem(window); });
    return app.exec();
}
