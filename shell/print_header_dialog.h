// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-line print header dialog that every printout opens first.

#include <QDialog>
#include <QString>

namespace kestrova {

class Host;

// Returns the typed header, or "1" when the dialog was cancelled (the caller then prints nothing).
QString AskPrintHeader(Host& host);

// The dialog (window name "PrinterHeaderInput").
class PrintHeaderDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintHeaderDialog(Host& host);
    // The header after the dialog closed: the text, or "1" when it was not continued.
    QString header() const { return header_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Host& host_;
    QString header_ = QStringLiteral("1");
};

} // namespace kestrova
