// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/message_window.h"

#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>

#include "core/messages.h"
#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/dates.h"
#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/twips.h"

namespace kestrova {

namespace {
const ControlDef MessageTable[] = {
    {"Textmsg", ControlKind::TextArea, "", 30, 15, 2580, 1590, nullptr, Shade::Cyan, 8.25},
    {"AmsgExit", ControlKind::Button, "E&xit", 720, 1665, 1140, 330},
};
}

void ShowMessage(Host& host, Message message)
{
    AppState& state = host.state();
    state.MessageNumber = MessageNumber(message);
    MessageDetails details = state.Message;
    if (message == Message::WrongDateEntry)
        details.todayShort = TodayShort().toStdString();
    MessageWindow box(host, QString::fromStdString(MessageText(message, details)));
    host.dialogs().run(box);
}

MessageWindow::MessageWindow(Host& host, const QString& text) : QDialog(host.frame()), host_(host)
{
    setObjectName("Amsgbox");
    setWindowTitle("Help");
    SetTwipsFixedSize(this, 2640, 2070);
    SetShade(this, Shade::Grey);
    Controls controls(this, MessageTable);
    text_ = controls.get<QPlainTextEdit>("Textmsg");
    text_->setReadOnly(true);
    text_->setPlainText(text);
    text_->setFrameShape(QFrame::NoFrame);
    // The longest catalogue text fills the area; a narrow margin keeps it from needing a scroll bar.
    text_->document()->setDocumentMargin(2);
    exit_ = controls.get<QPushButton>("AmsgExit");
    // A text longer than the area makes the window taller rather than hiding its end.
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lines wrap at the area's width, so a line that ends in a blank never needs to scroll sideways.
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QTextDocument layout;
    QTextOption wrapping = layout.defaultTextOption();
    wrapping.setWrapMode(text_->wordWrapMode());
    layout.setDefaultTextOption(wrapping);
    layout.setDefaultFont(text_->font());
    layout.setDocumentMargin(text_->document()->documentMargin());
    layout.setTextWidth(text_->width());
    layout.setPlainText(text);
    const int needed = int(layout.size().height()) + 6;
    if (const int extra = needed - text_->height(); extra > 0) {
        text_->resize(text_->width(), needed);
        exit_->move(exit_->x(), exit_->y() + extra);
        setFixedSize(width(), height() + extra);
    }
    connect(exit_, &QPushButton::clicked, this, &QDialog::accept);
    exit_->setDefault(true);
    exit_->setFocus();
}

void MessageWindow::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {4650, 3000}, {3600, 2000});
    QDialog::showEvent(event);
}

} // namespace kestrova
