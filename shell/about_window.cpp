// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/about_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/host.h"
#include "shell/twips.h"

namespace kestrova {

namespace {
// Builds a small dialog from AboutTable, fills its label with the HTML that Text() returns, and
// closes when OK is pressed.
const ControlDef AboutTable[] = {
    {"AboutText", ControlKind::Label, "", 180, 150, 5040, 2700, nullptr, Shade::Cyan},
    {"AboutOK", ControlKind::Button, "&OK", 2070, 3000, 1260, 375},
};
}

// The version replaces %1 at the time of the call, so the application's version has to be set
// before the window is built.
QString AboutWindow::Text()
{
    return QStringLiteral(
               "<p><b>Kestrova</b> version %1</p>"
               "<p>A workbench for personal finance: investment and retirement planners, "
               "mortgage and loan tables, and a trend database of weekly values.</p>"
               "<p>Every result is an estimate built from the figures you type in. Check "
               "important decisions with your own sums and with a qualified adviser.</p>"
               "<p>Nothing you enter leaves this computer.</p>")
        .arg(QCoreApplication::applicationVersion());
}

AboutWindow::AboutWindow(Host& host) : QDialog(host.frame()), host_(host)
{
    setObjectName("AboutWindow");
    setWindowTitle("About Kestrova");
    SetTwipsFixedSize(this, 5400, 3600);
    SetShade(this, Shade::Grey);
    // Controls is local and goes at the end of the constructor, while the widgets stay: the zoom
    // handler below still uses the label.
    Controls controls(this, AboutTable);
    auto* text = controls.get<QLabel>("AboutText");
    text->setTextFormat(Qt::RichText);
    text->setMargin(Px(90));
    // The margin is in pixels, so it is worked out again from 90 twips when the zoom changes.
    FollowZoom(text, [text] { text->setMargin(Px(90)); });
    text->setText(Text());
    auto* ok = controls.get<QPushButton>("AboutOK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    ok->setFocus();
}

void AboutWindow::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {2400, 1800}, {1800, 1200});
    QDialog::showEvent(event);
}

} // namespace kestrova
