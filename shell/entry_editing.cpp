#include "shell/entry_editing.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include "core/key_filter.h"
#include "core/number_format.h"
#include "shell/figure_fit.h"
#include "shell/host.h"
#include "shell/message_window.h"

namespace kestrova {

EntryEditing::EntryEditing(Host& host, std::vector<Currency>& values, QObject* parent)
    : QObject(parent), host_(host), values_(values)
{
}

QLineEdit* EntryEditing::lineEdit(QWidget* control) const
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

void EntryEditing::add(QWidget* control, const EntryRule& rule)
{
    QLineEdit* edit = lineEdit(control);
    if (!edit)
        return;
    boxes_.push_back({control, edit, rule});
    // A drop-down box is its line's focus proxy and hands keys on directly, so it is watched itself.
    control->installEventFilter(this);
    if (edit != control)
        edit->installEventFilter(this);
    KeepFigureInSight(edit);
    // Text only enters through the key filters.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setContextMenuPolicy(Qt::NoContextMenu);
        connect(combo, &QComboBox::activated, this, [this] {
            if (clearResults)
                clearResults();
        });
    }
}

QWidget* EntryEditing::first() const
{
    return boxes_.empty() ? nullptr : boxes_.front().control;
}

EntryEditing::Box* EntryEditing::boxFor(QObject* watched)
{
    for (Box& box : boxes_)
        if (box.control == watched || box.edit == watched)
            return &box;
    return nullptr;
}

void EntryEditing::focusNext(const Box& box)
{
    auto it = std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& b) { return b.edit == box.edit; });
    for (++it; it != boxes_.end(); ++it) {
        if (it->control->isVisibleTo(it->control->window()) && it->control->isEnabled()) {
            it->control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (afterLast_)
        afterLast_->setFocus(Qt::TabFocusReason);
}

bool EntryEditing::keyPressed(Box& box, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNext(box);
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        if (clearResults)
            clearResults();
        return false;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const int code = text.at(0).unicode();
    if (code < 32 && code != 8) {
        // Focus keys keep working; other control characters (paste, undo) would bypass the filters.
        const int key = event->key();
        return !(key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape);
    }
    if (box.rule.takesMinus && code == '-') {
        box.edit->clear();
        if (clearResults)
            clearResults();
        box.edit->insert(QStringLiteral("-"));
        return true;
    }
    if (EntryChanged == 0) {
        box.edit->clear();
        if (clearResults)
            clearResults();
        EntryChanged = 1;
    }
    int key = code;
    switch (box.rule.filter) {
    case EntryFilter::Decimal: {
        int extra = box.rule.extraDecimals;
        key = DecimalKeyFilter(code, box.edit->text().toStdString(), extra);
        break;
    }
    case EntryFilter::Digits:
        key = DigitKeyFilter(code);
        break;
    case EntryFilter::None:
        break;
    }
    return key == 0;
}

void EntryEditing::readBack(QWidget* control)
{
    auto it = std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& b) { return b.control == control; });
    if (it == boxes_.end() || readingBack_)
        return;
    readingBack_ = true;
    Box& box = *it;
    if (box.rule.limit > 0 && TextToNumber(box.edit->text().toStdString()) > box.rule.limit) {
        ShowMessage(host_, box.rule.limitMessage);
        box.edit->setText(box.rule.limitText);
        EntryChanged = 1;
    }
    if (EntryChanged == 1) {
        Currency value;
        bool fits = true;
        try {
            value = Currency::fromDouble(TextToNumber(box.edit->text().toStdString()));
        } catch (const CalcError&) {
            fits = false;
        }
        if (!fits)
            ShowMessage(host_, 3);
        if (box.rule.element >= 0 && box.rule.element < static_cast<int>(values_.size()))
            values_[box.rule.element] = value;
        if (box.rule.display)
            box.edit->setText(box.rule.display(value));
        EntryChanged = 0;
        if (afterReadBack)
            afterReadBack(box.control);
    }
    readingBack_ = false;
}

bool EntryEditing::eventFilter(QObject* watched, QEvent* event)
{
    Box* box = boxFor(watched);
    if (!box)
        return QObject::eventFilter(watched, event);
    // Keys and focus changes are handled where they arrive: on the drop-down box, or the plain line.
    const bool onControl = watched == box->control;
    if (!onControl && event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(*box, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        if (!qobject_cast<QComboBox*>(box->control)) {
            QPointer<QLineEdit> edit = box->edit;
            // After the click that gave the focus has placed the caret.
            QTimer::singleShot(0, edit, [edit] {
                if (edit && edit->hasFocus())
                    edit->selectAll();
            });
        }
        break;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            readBack(box->control);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button would paste the X selection past the filters.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrova
