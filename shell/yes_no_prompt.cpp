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
// Puts a yes/no question to the user and reports the answer. AskYesNo words the question, runs the
// prompt through the host's dialogs and reads back what the button handlers stored; this table
// gives the prompt's controls, with places and sizes in twips.
const ControlDef PromptTable[] = {
    {"Label1", ControlKind::Label, "", 45, 15, 2580, 1005, nullptr, Shade::Cyan},
    {"AllYes", ControlKind::Button, "&Yes", 135, 1080, 735, 315},
    {"AllNo", ControlKind::Button, "&No", 1800, 1080, 735, 315},
};
}

QString YesNoQuestionText(YesNoQuestion question, const QString& text)
{
    switch (question) {
    case YesNoQuestion::ContinuePrintout:
        return " Continue with Printout.";
    case YesNoQuestion::PrintInColour:
        return " Print in Color.";
    case YesNoQuestion::SaveDatabase:
        return text + " file in memory will be erased. Do you wish to go back and save it to Disk?.";
    case YesNoQuestion::DeleteRecord:
        return "Are you sure you wish to delete the current record: " + text;
    }
    // Reached only by a value outside the enumeration.
    return {};
}

YesNoAnswer AskYesNo(Host& host, YesNoQuestion question, const QString& text)
{
    YesNoPrompt prompt(host, YesNoQuestionText(question, text));
    host.dialogs().run(prompt);
    // Read from the prompt itself, because a rejected dialog may mean No as well as a window
    // closed without a button.
    return prompt.answer();
}

YesNoPrompt::YesNoPrompt(Host& host, const QString& question) : QDialog(host.frame()), host_(host)
{
    setObjectName("AllYesNo");
    setWindowTitle("Help");
    // The size is also recorded on the dialog, where FitWidthToTitle looks it up when PlaceDialog
    // runs.
    SetTwipsFixedSize(this, 2670, 1455);
    SetShade(this, Shade::Grey);
    Controls controls(this, PromptTable);
    controls.get<QLabel>("Label1")->setText(question);
    // Only the buttons answer; closing the window any other way is neither.
    connect(controls.get<QPushButton>("AllYes"), &QPushButton::clicked, this, [this] {
        answer_ = YesNoAnswer::Yes;
        accept();
    });
    connect(controls.get<QPushButton>("AllNo"), &QPushButton::clicked, this, [this] {
        answer_ = YesNoAnswer::No;
        reject();
    });
    controls.widget("AllYes")->setFocus();
}

void YesNoPrompt::showEvent(QShowEvent* event)
{
    // Done at each show, so the place follows the main window's present position and the zoom.
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {4500, 3000}, {3500, 2000});
    QDialog::showEvent(event);
}

} // namespace kestrova
