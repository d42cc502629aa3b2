// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help viewer's window: one of Kestrova's HTML help documents, its links followed inside the
// local folder only (nothing here uses the network), Alt+Left back and Alt+Right forward.

#include <QString>
#include <QTextBrowser>

namespace kestrova {

class HelpViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows a document, at its section for "FILE#SECTION", or says that it cannot be found.
    void open(const QString& address);
    // The document shown (an absolute path), empty when none could be shown.
    const QString& document() const { return document_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow(const QUrl& url);

    QString document_;
};

// Where the running viewer listens for further documents to show (a local socket per user), so
// that every help request reuses one viewer.
QString HelpServerName();

} // namespace kestrova
