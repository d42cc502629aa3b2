// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/entry_editing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "core/key_filter.h"
#include "core/number_format.h"
#include "shell/figure_fit.h"
#include "shell/host.h"
#include "shell/message_window.h"

namespace kestrova {

namespace {

// A single-character separator of the user's locale, else `fallback`.
char32_t LocaleCharacter(const QString& text, char32_t fallback)
{
    // Counted in whole code points, so a separator that needs a surrogate pair still counts as one
    // character. An empty or longer separator gives the fallback.
    const QList<uint> codes = text.toUcs4();
    return codes.size() == 1 ? static_cast<char32_t>(codes.front()) : fallback;
}

char32_t LocalePoint() { return static_cast<char32_t>(LocaleDecimalPoint()); }
char32_t LocaleGroup() { return LocaleCharacter(QLocale().groupSeparator(), U','); }

} // namespace

int LocaleDecimalPoint()
{
    return static_cast<int>(LocaleCharacter(QLocale().decimalPoint(), U'.'));
}

namespace {

// Access keys and clicks act on what the boxes hold: the box being edited is read back, with its
// messages, before an access key reaches its button and before a click on a button acts. A message
// shown while a click is half done would swallow it, so such a click is completed afterwards.
class ActionWatch : public QObject {
public:
    // The entries object is the parent and deletes this watch. That happens in the QObject
    // destructor, after the members of EntryEditing are gone, so the watch's destructor may touch
    // only qApp.
    ActionWatch(EntryEditing& entries) : QObject(&entries), entries_(entries) { qApp->installEventFilter(this); }
    ~ActionWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Shortcut) {
            entries_.commit();
            return false;
        }
        // With nothing waiting to be read, the release passes untouched and the button clicks in
        // the usual way.
        if (event->type() != QEvent::MouseButtonRelease || !watched->isWidgetType() || !entries_.readBackDue())
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (button && button->isDown() && mouse->button() == Qt::LeftButton &&
            button->rect().contains(mouse->position().toPoint())) {
            // Lifts the button without a click. The release is swallowed below, so the queued
            // click is the only one and the button acts once.
            button->setDown(false);
            // The read back may show a message and run other events meanwhile, so both objects are
            // held by QPointer and the button is tested again after commit: a button disabled or
            // hidden by then is not clicked.
            QTimer::singleShot(0, button, [entries = QPointer<EntryEditing>(&entries_),
                                            button = QPointer<QAbstractButton>(button)] {
                if (entries)
                    entries->commit();
                if (button && button->isEnabled() && button->isVisible())
                    button->click();
            });
            return true;
        }
        // Queued so that the widget under the mouse handles its release first. Only the box left
        // by the click is read; a box that still has the focus stays in editing.
        QTimer::singleShot(0, &entries_, [this] { entries_.commitPending(); });
        return false;
    }

private:
    EntryEditing& entries_;
};

} // namespace

EntryEditing::EntryEditing(Host& host, std::vector<Currency>& values, QObject* parent)
    : QObject(parent), host_(host), values_(values)
{
    new ActionWatch(*this);
}

QLineEdit* EntryEditing::lineEdit(QWidget* control) const
{
    // A combo without an editable line gives nullptr here, and add() then leaves it out.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

void EntryEditing::add(QWidget* control, const EntryRule& rule)
{
    QLineEdit* edit = lineEdit(control);
    if (!edit)
        return;
    // The order of the add() calls is the order in which Enter moves through the boxes.
    boxes_.push_back({control, edit, rule});
    // A drop-down box is its line's focus proxy and hands keys on directly, so it is watched itself.
    control->installEventFilter(this);
    if (edit != control)
        edit->installEventFilter(this);
    KeepFigureInSight(edit);
    // Text only enters through the key filters: dropping is refused, pasting goes key by key.
    edit->setAcceptDrops(false);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint& position) { showContextMenu(edit, position); });
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // The combo's own completer would put text into the line without passing the key filter.
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setContextMenuPolicy(Qt::NoContextMenu);
        // activated comes only from a choice by the user, so setting the index in code neither
        // clears results nor marks an edit.
        connect(combo, &QComboBox::activated, this, [this] {
            if (clearResults)
                clearResults();
            // A list choice is an edit: the entry chosen is read back.
            edited = true;
        });
    }
}

void EntryEditing::setLimit(QWidget* control, double limit, Message message, const QString& text)
{
    // The box must have been added before; for an unknown control the call does nothing. A limit
    // of 0 or less switches the check off in readBack.
    if (Box* box = boxFor(control)) {
        box->rule.limit = limit;
        box->rule.limitMessage = message;
        box->rule.limitText = text;
    }
}

QWidget* EntryEditing::first() const
{
    return boxes_.empty() ? nullptr : boxes_.front().control;
}

QList<QWidget*> EntryEditing::controls() const
{
    QList<QWidget*> list;
    for (const Box& box : boxes_)
        list << box.control;
    return list;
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
    // The box must be one from boxes_, since the loop steps on from the place found.
    auto it = std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& b) { return b.edit == box.edit; });
    for (++it; it != boxes_.end(); ++it) {
        // Asks about visibility within the window, so boxes on a hidden panel are skipped even
        // while the window itself is not yet shown.
        if (it->control->isVisibleTo(it->control->window()) && it->control->isEnabled()) {
            it->control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (afterLast_)
        afterLast_->setFocus(Qt::TabFocusReason);
}

// Prepares the box for a key and returns the code to enter, or 0 when it is refused. It inserts
// nothing itself: the caller does, or lets the line edit handle the key, and the insertion
// replaces whatever is selected here.
int EntryEditing::acceptKey(Box& box, int code)
{
    // The box is emptied by selecting its text for the key to replace: one undo step brings the
    // old text back. A key refused still empties it.
    if (box.rule.takesMinus && code == '-') {
        // A minus starts the number anew even in mid-edit and skips the filter: typing 12 and then
        // - leaves just -.
        box.edit->selectAll();
        if (clearResults)
            clearResults();
        edited = true;
        return code;
    }
    // edited is one flag shared by all boxes and is reset by readBack, so the first key after a
    // read back replaces the old figure and later keys add to it.
    const bool emptying = !edited;
    if (emptying) {
        box.edit->selectAll();
        if (clearResults)
            clearResults();
        edited = true;
    }
    int key = code;
    switch (box.rule.filter) {
    case EntryFilter::Decimal: {
        // The key replaces the selection, at the caret.
        const QString text = box.edit->text();
        // The filter sees the text that will stand on either side of the key. With 12.50 in the
        // box and 50 selected, start is 3 and end is 5, so it gets "12." before and nothing after.
        // Without a selection both are the caret.
        const int start = box.edit->hasSelectedText() ? box.edit->selectionStart() : box.edit->cursorPosition();
        const int end = box.edit->hasSelectedText() ? box.edit->selectionEnd() : start;
        int extra = box.rule.extraDecimals;
        key = DecimalKeyFilter(code, text.left(start).toStdString(), extra, static_cast<int>(LocalePoint()),
                               text.mid(end).toStdString());
        break;
    }
    case EntryFilter::Digits:
        key = DigitKeyFilter(code);
        break;
    case EntryFilter::None:
        break;
    }
    if (key == 0 && emptying)
        box.edit->del();
    return key;
}

void EntryEditing::undo(Box& box, bool redo)
{
    // With no history to go to, the results stay and the box does not count as edited.
    if (redo ? !box.edit->isRedoAvailable() : !box.edit->isUndoAvailable())
        return;
    // What the box's history gives back is an edit like any typed one: read back on leaving.
    if (clearResults)
        clearResults();
    edited = true;
    if (redo)
        box.edit->redo();
    else
        box.edit->undo();
}

void EntryEditing::typeText(QWidget* control, const QString& text)
{
    Box* box = boxFor(control);
    if (!box)
        return;
    const std::u32string keys = PastedKeys(text.toStdU32String(), LocalePoint(), LocaleGroup());
    for (char32_t c : keys) {
        // Line ends, tabs and other control characters of a pasted text are not keys of a number.
        if (c < 32 || c == 127)
            continue;
        // Each character is judged singly, so a refused one is dropped and the rest still enters.
        // On a box showing 100, a pasted 25 first replaces everything with 2 and then adds 5, if
        // the filter passes both.
        const int key = acceptKey(*box, static_cast<int>(c));
        if (key != 0) {
            const char32_t entered = static_cast<char32_t>(key);
            box->edit->insert(QString::fromUcs4(&entered, 1));
        }
    }
}

void EntryEditing::paste(QWidget* control, bool selection)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Platforms without a mouse selection clipboard ignore the middle button paste.
    if (selection && !clipboard->supportsSelection())
        return;
    typeText(control, clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard));
}

void EntryEditing::showContextMenu(QLineEdit* edit, const QPoint& position)
{
    Box* box = boxFor(edit);
    if (!box)
        return;
    // popup() returns at once, so the box may be gone by the time an entry is chosen. The actions
    // hold a guarded pointer and look the box up again.
    QPointer<QWidget> control = box->control;
    auto* menu = new QMenu(edit);
    menu->setObjectName(QStringLiteral("EntryMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* undoAction = menu->addAction(QStringLiteral("&Undo"), this, [this, control] {
        if (Box* b = control ? boxFor(control) : nullptr)
            undo(*b, false);
    });
    undoAction->setShortcut(QKeySequence::Undo);
    undoAction->setEnabled(edit->isUndoAvailable());
    QAction* redoAction = menu->addAction(QStringLiteral("&Redo"), this, [this, control] {
        if (Box* b = control ? boxFor(control) : nullptr)
            undo(*b, true);
    });
    redoAction->setShortcut(QKeySequence::Redo);
    redoAction->setEnabled(edit->isRedoAvailable());
    menu->addSeparator();
    QAction* copy = menu->addAction(QStringLiteral("&Copy"), edit, &QLineEdit::copy);
    copy->setEnabled(edit->hasSelectedText() && edit->echoMode() == QLineEdit::Normal);
    QAction* pasteAction = menu->addAction(QStringLiteral("&Paste"), this, [this, control] {
        if (control)
            paste(control, false);
    });
    pasteAction->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    menu->addSeparator();
    menu->addAction(QStringLiteral("Select &All"), edit, &QLineEdit::selectAll);
    menu->popup(edit->mapToGlobal(position));
}

// True means the key is used up here; false hands it on to the box's own handling.
bool EntryEditing::keyPressed(Box& box, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The read back comes from the focus leaving the box. On the last box with no afterLast_
        // the focus stays, and nothing is read.
        focusNext(box);
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        paste(box.control, false);
        return true;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))
        return false;
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        undo(box, event->matches(QKeySequence::Redo));
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        // Delete does not pass acceptKey, so it removes only the selection or the character at the
        // caret instead of emptying the box.
        if (clearResults)
            clearResults();
        edited = true;
        return false;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    // Code 8 is Backspace and goes on to acceptKey. As the first key it finds the whole text
    // selected, so the entire figure goes, whether the filter passes it or not.
    const int code = text.at(0).unicode();
    const bool commandKey = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if ((code < 32 && code != 8) || commandKey) {
        // Focus keys keep working; other commands (undo, cut) would bypass the rules.
        const int key = event->key();
        return !(key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape);
    }
    // Text of several characters from one key event is filtered character by character, like a
    // paste.
    if (text.size() > 1 || text.at(0).isSurrogate()) {
        typeText(box.control, text);
        return true;
    }
    // A refused key is swallowed, a changed one is inserted here, and one returned unchanged is
    // left to the line edit, which puts it in place of the selection.
    const int key = acceptKey(box, code);
    if (key == 0)
        return true;
    if (key != code) {
        // The locale's decimal separator enters as the point.
        box.edit->insert(QString(QChar(key)));
        return true;
    }
    return false;
}

void EntryEditing::readBack(QWidget* control)
{
    auto it = std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& b) { return b.control == control; });
    // A message takes the focus away and so can call this again through FocusOut; the flag stops
    // that second pass.
    if (it == boxes_.end() || readingBack_)
        return;
    readingBack_ = true;
    Box& box = *it;
    // Checked even when nothing was edited; a figure equal to the limit passes. Marking the
    // replacement text as edited sends it through the block below, so it is stored as well.
    if (box.rule.limit > 0 && TextToNumber(box.edit->text().toStdString()) > box.rule.limit) {
        ShowMessage(host_, box.rule.limitMessage);
        box.edit->setText(box.rule.limitText);
        edited = true;
    }
    if (edited) {
        // An element outside the values means a box without a stored value: its text is still
        // converted and redisplayed, but kept nowhere.
        const bool stored = box.rule.element >= 0 && box.rule.element < static_cast<int>(values_.size());
        Currency value;
        bool fits = true;
        // For example, 12.344 shown as 12.34% keeps its third decimal when the text is the same
        // again. Trimming sets aside the padding that right-justifies the figure.
        const bool unchanged = stored && box.rule.display &&
                               box.edit->text().trimmed() == box.rule.display(values_[box.rule.element]).trimmed();
        if (unchanged) {
            // The box still shows its stored value: that value, with all its digits, not the text.
            value = values_[box.rule.element];
        } else {
            try {
                value = Currency::fromDouble(TextToNumber(box.edit->text().toStdString()));
            } catch (const CalcError&) {
                fits = false;
            }
        }
        // value is still a default Currency here, and after the message it replaces both the
        // stored figure and the text.
        if (!fits)
            ShowMessage(host_, Message::WrongOrMissingEntry);
        if (stored)
            values_[box.rule.element] = value;
        if (box.rule.display)
            box.edit->setText(box.rule.display(value));
        // Cleared before the callback, so the callback finds the edit finished. readingBack_ is
        // still set then, and a readBack started from the callback returns at once.
        edited = false;
        if (afterReadBack && !unchanged)
            afterReadBack(box.control);
    }
    readingBack_ = false;
}

void EntryEditing::commitPending()
{
    if (!pending_)
        return;
    QWidget* control = pending_;
    // Cleared first, because a message in readBack lets events through that may call commitPending
    // again for the same box.
    pending_ = nullptr;
    readBack(control);
}

bool EntryEditing::readBackDue() const
{
    if (pending_)
        return true;
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !edited)
        return false;
    return std::any_of(boxes_.begin(), boxes_.end(),
                       [focus](const Box& box) { return box.control == focus || box.edit == focus; });
}

void EntryEditing::commit()
{
    commitPending();
    // Asked only after the pending box is read, since its message may move the focus. The box left
    // by a click and the one now focused can differ, and both are read.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    if (Box* box = boxFor(focus))
        readBack(box->control);
}

bool EntryEditing::eventFilter(QObject* watched, QEvent* event)
{
    Box* box = boxFor(watched);
    if (!box)
        return QObject::eventFilter(watched, event);
    // Keys and focus changes are handled where they arrive: on the drop-down box, or the plain line.
    const bool onControl = watched == box->control;
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
                       event->type() == QEvent::MouseButtonDblClick;
    if (!onControl && !mouse)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(*box, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        // Focus returning from a popup such as the context menu keeps the selection as it was; any
        // other arrival selects the whole figure of a plain box.
        if (!qobject_cast<QComboBox*>(box->control) &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            QPointer<QLineEdit> edit = box->edit;
            // After the click that gave the focus has placed the caret.
            QTimer::singleShot(0, edit, [edit] {
                if (edit && edit->hasFocus())
                    edit->selectAll();
            });
        }
        break;
    case QEvent::FocusOut: {
        // Losing the focus to a popup, such as the box's own menu, is not leaving it, so neither
        // branch below reads it. A pending box is read by ActionWatch once the button is released.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // A message shown while a click is half done would swallow the click: wait for its release.
        if (edited && reason == Qt::MouseFocusReason && QGuiApplication::mouseButtons() != Qt::NoButton)
            pending_ = box->control;
        else if (reason != Qt::PopupFocusReason)
            readBack(box->control);
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // The middle button pastes the selection, through the key filter like every paste.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
            if (event->type() == QEvent::MouseButtonRelease) {
                QWidget* control = box->control;
                // Taking the focus first makes the box left behind read back, which resets the
                // shared edited flag, so the paste starts a new figure here.
                control->setFocus(Qt::MouseFocusReason);
                paste(control, true);
            }
            // Press and double click are swallowed too, so the line edit never runs its own
            // unfiltered paste.
            return true;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrova
