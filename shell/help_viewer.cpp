// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/help_viewer.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "shell/help_sections.h"

namespace kestrova {

namespace {

bool IsLocal(const QUrl& url)
{
    return url.isRelative() || url.isLocalFile() || url.scheme() == QLatin1String("qrc");
}

} // namespace

HelpViewer::HelpViewer(QWidget* parent) : QTextBrowser(parent)
{
    setObjectName("HelpViewer");
    setOpenLinks(false);
    setWindowTitle(QStringLiteral("Kestrova Help"));
    connect(this, &QTextBrowser::anchorClicked, this, &HelpViewer::follow);
    connect(this, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Kestrova Help") : title);
    });
    new QShortcut(QKeySequence::Close, this, [this] { close(); });
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
}

void HelpViewer::open(const QString& address)
{
    const HelpPlace place = SplitHelpAddress(address);
    const QFileInfo info(place.document);
    if (info.isFile() && info.isReadable()) {
        document_ = info.absoluteFilePath();
        setSearchPaths({info.absolutePath()});
        QUrl url = QUrl::fromLocalFile(document_);
        if (!place.section.isEmpty())
            url.setFragment(place.section);
        setSource(url);
        // The window is laid out anew as it is shown or maximised: the section is brought to the
        // top again once that is done.
        if (!place.section.isEmpty())
            QTimer::singleShot(0, this, [this, section = place.section] {
                if (source().fragment() == section)
                    scrollToAnchor(section);
            });
        return;
    }
    document_.clear();
    setWindowTitle(QStringLiteral("Kestrova Help"));
    setPlainText(QStringLiteral("The help document could not be found:\n%1").arg(info.absoluteFilePath()));
}

void HelpViewer::follow(const QUrl& url)
{
    if (!IsLocal(url))
        return;
    if (url.hasFragment() && (url.path().isEmpty() || url.matches(source(), QUrl::RemoveFragment)))
        // A link within the page goes into the history too, so that Alt+Left comes back.
        setSource(source().resolved(url));
    else
        setSource(url.isRelative() ? source().resolved(url) : url);
}

void HelpViewer::keyPressEvent(QKeyEvent* event)
{
    // One step of the history per key, on every platform: Alt+Left back, Alt+Right forward.
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_Left) {
        backward();
        return;
    }
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_Right) {
        forward();
        return;
    }
    if (event->key() == Qt::Key_Back) {
        backward();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

QString HelpServerName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return folder + QStringLiteral("/kestrova-help");
}

} // namespace kestrova
