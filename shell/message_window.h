// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The numbered message window.

#include <QDialog>

#include "core/messages.h"

class QPlainTextEdit;
class QPushButton;

namespace kestrova {

class Host;

// Shows `message` modally through the host's dialog runner; the variable parts come from
// host.state().Message (set them first). Sets host.state().MessageNumber to its number.
void ShowMessage(Host& host, Message message);

// The window itself (window name "Amsgbox"): the text of the message and an exit button.
class MessageWindow : public QDialog {
    Q_OBJECT
public:
    MessageWindow(Host& host, const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Host& host_;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* exit_ = nullptr;
};

} // namespace kestrova
