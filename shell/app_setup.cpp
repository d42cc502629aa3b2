#include "shell/app_setup.h"

#include <QApplication>
#include <QFont>

namespace kestrova {

void SetUpApplication(QApplication& app)
{
    app.setApplicationName("Kestrova");
    // No display name: Qt would append it to every window title.
    app.setApplicationVersion(KESTROVA_VERSION);
    app.setDesktopFileName("kestrova");
    // Liberation Sans has fixed metrics on every machine, so labels fit their twips boxes.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    app.setFont(font);
}

} // namespace kestrova
