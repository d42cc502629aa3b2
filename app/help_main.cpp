// SPDX-License-Identifier: GPL-3.0-or-later
// kestrova-help FILE[#SECTION]: shows one of Kestrova's HTML help documents, at a section when
// one is named, in one viewer per user. A viewer already running is handed the file and brought
// to the front, and this one ends.
//
// The viewer's socket takes one line, the absolute path of the document to show (with its
// "#SECTION"), and answers
// with "<process id>\t<document shown>\t<maximised 1/0>"; an empty line only asks.

#include <QApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>

#include <cstdio>

#include "shell/help_viewer.h"

namespace {

// Hands the document to a viewer that is already running; false when there is none.
bool HandOver(const QString& document)
{
    QLocalSocket socket;
    socket.connectToServer(kestrova::HelpServerName());
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(document.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(1000))
        return false;
    // The answer tells that the viewer has taken it.
    return socket.waitForReadyRead(3000) && socket.canReadLine();
}

// Maximised by the window manager, and the whole screen where there is none.
void ShowMaximised(QWidget& window)
{
    if (QScreen* screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName("Kestrova Help");
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: kestrova-help FILE[#SECTION]\n");
        return 2;
    }
    const QString document = QFileInfo(arguments.at(1)).absoluteFilePath();
    if (HandOver(document))
        return 0;

    kestrova::HelpViewer viewer;
    viewer.resize(760, 620);

    QLocalServer server;
    server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server.listen(kestrova::HelpServerName())) {
        // Another viewer may have started meanwhile; else the socket was left by one that ended.
        if (HandOver(document))
            return 0;
        QLocalServer::removeServer(kestrova::HelpServerName());
        if (!server.listen(kestrova::HelpServerName()))
            std::fprintf(stderr, "kestrova-help: later help requests start another viewer: %s\n",
                         qPrintable(server.errorString()));
    }
    QObject::connect(&server, &QLocalServer::newConnection, &viewer, [&server, &viewer] {
        while (QLocalSocket* client = server.nextPendingConnection()) {
            QObject::connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            QObject::connect(client, &QLocalSocket::readyRead, client, [client, &viewer] {
                while (client->canReadLine()) {
                    const QString asked = QString::fromUtf8(client->readLine()).trimmed();
                    if (!asked.isEmpty()) {
                        viewer.open(asked);
                        ShowMaximised(viewer);
                        viewer.raise();
                        viewer.activateWindow();
                    }
                    const QString answer = QStringLiteral("%1\t%2\t%3\n")
                                               .arg(QCoreApplication::applicationPid())
                                               .arg(viewer.document())
                                               .arg(viewer.isMaximized() ? 1 : 0);
                    client->write(answer.toUtf8());
                    client->flush();
                }
            });
        }
    });

    ShowMaximised(viewer);
    // At the size shown, so that a section is scrolled to where it is laid out.
    viewer.open(document);
    viewer.activateWindow();
    return app.exec();
}
