// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/text_entry.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace kestrova {

namespace {

// Two small objects, each a child of the box it serves, filter that box's input: a validator turns
// down text holding a double quote, and an event filter takes Enter before the box sees it.
class NoQuoteValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        return input.contains(QLatin1Char('"')) ? Invalid : Acceptable;
    }
};

class EnterToFocus : public QObject {
public:
    EnterToFocus(QLineEdit* box, QWidget* next) : QObject(box), next_(next) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (next_)
            next_->setFocus(Qt::TabFocusReason);
        // True ends the event here, so neither the box nor a dialog's default button acts on
        // Enter, even when next_ no longer exists.
        return true;
    }

private:
    QPointer<QWidget> next_;
};

} // namespace

void RefuseQuotes(QLineEdit* box)
{
    box->setValidator(new NoQuoteValidator(box));
}

void EnterMovesFocus(QLineEdit* box, QWidget* next)
{
    box->installEventFilter(new EnterToFocus(box, next));
}

} // namespace kestrova
