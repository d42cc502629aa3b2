// SPDX-License-Identifier: GPL-3.0-or-later
#include "loans/date_input_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "shell/app_state.h"
#include "shell/calculator_screen.h"
#include "shell/controls.h"
#include "shell/dates.h"
#include "shell/host.h"
#include "shell/message_window.h"
#include "shell/twips.h"

namespace kestrova {

namespace {
// Shows the loan's first payment date in a one-line box and stores what is typed there once it
// parses as a valid date. Typed text is checked when OK is clicked and also when the focus leaves
// the box, both through acceptTyped. The flag typed_ ties the steps together: eventFilter sets it
// when a key edits the text, and showDate clears it whenever the box again shows the stored date.
const ControlDef DateTable[] = {
    {"Label1", ControlKind::Label, " Type in the date of the     first payment", 120, 90, 2745, 510, nullptr, Shade::Cyan},
    {"InDate", ControlKind::Entry, "", 420, 690, 2145, 315, nullptr, Shade::Yellow},
    {"OkExit", ControlKind::Button, "&OK", 960, 1170, 1065, 375},
};
}

DateInputWindow::DateInputWindow(Host& host) : QDialog(host.frame()), host_(host)
{
    setObjectName("MortDateInput");
    setWindowTitle("Date Input");
    SetTwipsFixedSize(this, 2985, 1725);
    SetShade(this, Shade::Grey);
    Controls controls(this, DateTable);
    auto* label = controls.get<QLabel>("Label1");
    label->setText(TwoLineLabel(label->text()));
    dateBox_ = controls.get<QLineEdit>("InDate");
    dateBox_->setMaxLength(40);
    dateBox_->setContextMenuPolicy(Qt::NoContextMenu);
    dateBox_->setAcceptDrops(false);
    dateBox_->installEventFilter(this);
    okButton_ = controls.get<QPushButton>("OkExit");
    okButton_->setAutoDefault(true);
    // The window closes only if the text is accepted; a refused date leaves it open with the box
    // ready for typing.
    connect(okButton_, &QPushButton::clicked, this, [this] {
        if (acceptTyped())
            accept();
    });
    showDate();
    dateBox_->setFocus();
}

void DateInputWindow::showDate()
{
    const auto& date = host_.state().Loan.FirstPaymentDate;
    dateBox_->setText(date ? FormatShortDate(*date) : QString());
    typed_ = false;
}

bool DateInputWindow::acceptTyped()
{
    // An empty box is no date either: the dates of the schedule would have none to start from.
    if (!typed_ && !dateBox_->text().trimmed().isEmpty())
        return true;
    // Cleared before the message opens, so that a queued check arriving meanwhile does not refuse
    // the same text a second time.
    typed_ = false;
    const std::string text = dateBox_->text().trimmed().toStdString();
    // The ISO form is tried first, then the short date pattern. A parsed but invalid date counts
    // as no date in both.
    std::optional<CalendarDate> date = CalendarDate::fromIso(text);
    if (!date || !date->isValid())
        date = ParseDate(text, ShortDatePattern().toStdString());
    if (!date || !date->isValid()) {
        ShowMessage(host_, Message::WrongDateEntry);
        showDate();
        dateBox_->setFocus();
        dateBox_->selectAll();
        return false;
    }
    host_.state().Loan.FirstPaymentDate = *date;
    showDate();
    return true;
}

// Sees the box's events before the box does. The check on leaving is queued with a zero timer, so
// the focus change is finished before a message can open.
bool DateInputWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dateBox_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Enter is consumed here and only moves the focus to OK. That focus change queues
                // the check, and a second Enter then presses the button.
                okButton_->setFocus(Qt::TabFocusReason);
                return true;
            }
            const QString text = key->text();
            if (!text.isEmpty() && text.at(0).isPrint()) {
                // The first key typed replaces the date shown (in one undo step).
                if (!typed_)
                    dateBox_->selectAll();
                typed_ = true;
            } else if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
                // Nothing is selected here, so the shown date can be corrected in part: digits
                // typed after a Backspace no longer replace the whole text.
                typed_ = true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // The message window takes the focus while it is shown; that is no leaving.
            if (isVisible() && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
                static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
                QTimer::singleShot(0, this, [this] { acceptTyped(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void DateInputWindow::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {5000, 3400}, {4000, 2400});
    QDialog::showEvent(event);
}

} // namespace kestrova
