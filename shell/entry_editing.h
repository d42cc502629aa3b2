// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editing rules every calculator's entry boxes share: key filters, read back, redisplay.

#include <QObject>
#include <QPointer>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

#include "core/money.h"

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace kestrova {

class Host;

enum class EntryFilter { Decimal, Digits, None };

// The decimal separator of the user's locale when it is one character (else "."): typed into a
// number box it enters as the point.
int LocaleDecimalPoint();

// How one entry box edits and shows its value, the screen's entry of number `element`.
struct EntryRule {
    int element = 0;
    EntryFilter filter = EntryFilter::Decimal;
    bool takesMinus = false;   // a minus empties the box and starts a negative number
    int extraDecimals = 0;     // above 2: decimals the box accepts
    double limit = 0;          // above 0: a larger number on leaving shows limitMessage
    Message limitMessage = Message::FiftyYearsLimit;
    QString limitText;         // the text the box is then given
    std::function<QString(Currency)> display; // the box's text after a read back

    static EntryRule make(int element, EntryFilter filter, std::function<QString(Currency)> display,
                          bool takesMinus = false)
    {
        EntryRule rule;
        rule.element = element;
        rule.filter = filter;
        rule.display = std::move(display);
        rule.takesMinus = takesMinus;
        return rule;
    }
};

// The shared editing rules for a set of entry boxes with one edited flag (`edited`).
class EntryEditing : public QObject {
    Q_OBJECT
public:
    EntryEditing(Host& host, std::vector<Currency>& values, QObject* parent = nullptr);

    // `control` is a QLineEdit (plain box, selects its text on focus) or an editable QComboBox.
    void add(QWidget* control, const EntryRule& rule);
    // Changes a box's limit on leaving (a loan's term in months, a mortgage's in years).
    void setLimit(QWidget* control, double limit, Message message, const QString& text);
    // Where Enter in the last box moves the focus.
    void setAfterLast(QWidget* widget) { afterLast_ = widget; }
    QWidget* first() const;
    // The boxes in their input order.
    QList<QWidget*> controls() const;
    QLineEdit* lineEdit(QWidget* control) const;

    // Called for the first key, a minus, the Delete key and a list choice.
    std::function<void()> clearResults;
    // Called after an edited box has been read back.
    std::function<void(QWidget* control)> afterReadBack;

    // A box was typed into (or a list entry chosen) since the last read back: leaving the box
    // reads it back.
    bool edited = false;

    // Reads an edited box back into its element and redisplays it.
    void readBack(QWidget* control);
    // Reads back the box that holds the focus, with its messages; every button action starts here.
    void commit();
    // Reads back a box left by a mouse press, once that press is released.
    void commitPending();
    // True while a box left by a mouse press, or the focused box, waits to be read back.
    bool readBackDue() const;
    // Types a text into a box as keys, each through the box's rules and key filter.
    void typeText(QWidget* control, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Box {
        QWidget* control;
        QLineEdit* edit;
        EntryRule rule;
    };
    Box* boxFor(QObject* watched);
    void focusNext(const Box& box);
    bool keyPressed(Box& box, QKeyEvent* event);
    // The key to enter for a typed or pasted character (0: refused), after the first-key and
    // minus rules have emptied the box where they apply.
    int acceptKey(Box& box, int code);
    void paste(QWidget* control, bool selection);
    // The box's own undo (or redo), when it has a step to take.
    void undo(Box& box, bool redo);
    void showContextMenu(QLineEdit* edit, const QPoint& position);

    Host& host_;
    std::vector<Currency>& values_;
    std::vector<Box> boxes_;
    QPointer<QWidget> afterLast_;
    bool readingBack_ = false;
    QPointer<QWidget> pending_;
};

} // namespace kestrova
