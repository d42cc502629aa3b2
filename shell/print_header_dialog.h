// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one-line print header dialog that every printout opens first.

#include <QDialog>
#include <QString>

#include <optional>

namespace kestrova {

class Host;

// Returns the typed header, any text ("1" too); nothing when the dialog was cancelled (the caller
// then prints nothing).
std::optional<QString> AskPrintHeader(Host& host);

// The dialog (window name "PrinterHeaderInput").
class PrintHeaderDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintHeaderDialog(Host& host);
    // The header after the dialog closed: the text, or nothing when it was not continued.
    std::optional<QString> header() const { return header_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Host& host_;
    std::optional<QString> header_;
};

} // namespace kestrova
