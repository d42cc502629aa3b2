// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/print_header_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/text_entry.h"
#include "shell/twips.h"

namespace kestrova {

namespace {
// Asks for one line of header text in a dialog and returns it as an optional. The constructor
// fetches the table's controls by name and wires the buttons, whose handlers set or clear header_
// before they end the dialog. AskPrintHeader reads header_ once the runner returns.
const ControlDef HeaderTable[] = {
    {"FName", ControlKind::Label, " Type in one line header information.", 180, 135, 3705, 690, nullptr, Shade::Cyan},
    {"InFName", ControlKind::Entry, "", 270, 480, 3525, 285, nullptr, Shade::Yellow},
    {"Acept", ControlKind::Button, "Continue &Printout", 180, 900, 1695, 375},
    {"NAcept", ControlKind::Button, "&Cancel", 2790, 900, 1095, 375},
};
}

std::optional<QString> AskPrintHeader(Host& host)
{
    PrintHeaderDialog dialog(host);
    host.dialogs().run(dialog);
    // The runner's result is not needed: header_ alone tells a cancel from a continue.
    return dialog.header();
}

PrintHeaderDialog::PrintHeaderDialog(Host& host) : QDialog(host.frame()), host_(host)
{
    setObjectName("PrinterHeaderInput");
    setWindowTitle("Input");
    SetTwipsFixedSize(this, 3990, 1305);
    SetShade(this, Shade::Grey);
    Controls controls(this, HeaderTable);
    auto* box = controls.get<QLineEdit>("InFName");
    auto* accept = controls.get<QPushButton>("Acept");
    auto* cancel = controls.get<QPushButton>("NAcept");
    RefuseQuotes(box);
    EnterMovesFocus(box, accept);
    connect(accept, &QPushButton::clicked, this, [this, box] {
        // An empty box still gives a header, an empty text, which differs from the nothing of a
        // cancel.
        header_ = box->text();
        // Qualified because the plain name would find the local button pointer above.
        QDialog::accept();
    });
    // Cancel, Escape and closing the window any other way print nothing.
    connect(cancel, &QPushButton::clicked, this, [this] {
        header_.reset();
        reject();
    });
    box->setFocus();
}

void PrintHeaderDialog::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {4500, 4000}, {3400, 3000});
    QDialog::showEvent(event);
}

} // namespace kestrova
