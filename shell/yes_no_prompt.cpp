// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/yes_no_prompt.h"

#include <QLabel>
#include <QPushButton>

#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/twips.h"

namespace kestrova {

namespace {
const ControlDef PromptTable[] = {
    {"Label1", ControlKind::Label, "", 45, 15, 2580, 1005, nullptr, Shade::Cyan},
    {"AllYes", ControlKind::Button, "&Yes", 135, 1080, 735, 315},
    {"AllNo", ControlKind::Button, "&No", 1800, 1080, 735, 315},
};
}

QString YesNoQuestion(int mode, const QString& text)
{
    switch (mode) {
    case 1:
        return " Continue with Printout.";
    case 2:
        return " Print in Color.";
    case 3:
        return text + " file in memory will be erased. Do you wish to go back and save it to Disk?.";
    case 4:
        return "Are you sure you wish to delete the current record: " + text;
    default:
        return {};
    }
}

int AskYesNo(Host& host, int mode, const QString& text)
{
    AppState& state = host.state();
    state.YesNoMode = mode;
    YesNoPrompt prompt(host, YesNoQuestion(mode, text));
    host.dialogs().run(prompt);
    return state.YesNoMode;
}

YesNoPrompt::YesNoPrompt(Host& host, const QString& question) : QDialog(host.frame()), host_(host)
{
    setObjectName("AllYesNo");
    setWindowTitle("Help");
    SetTwipsFixedSize(this, 2670, 1455);
    SetShade(this, Shade::Grey);
    Controls controls(this, PromptTable);
    controls.get<QLabel>("Label1")->setText(question);
    // The buttons answer; closing the window any other way leaves the mode as it was.
    connect(controls.get<QPushButton>("AllYes"), &QPushButton::clicked, this, [this] {
        host_.state().YesNoMode = 6;
        accept();
    });
    connect(controls.get<QPushButton>("AllNo"), &QPushButton::clicked, this, [this] {
        host_.state().YesNoMode = 0;
        reject();
    });
    controls.widget("AllYes")->setFocus();
}

void YesNoPrompt::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {4500, 3000}, {3500, 2000});
    QDialog::showEvent(event);
}

} // namespace kestrova
