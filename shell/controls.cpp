// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/controls.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "shell/twips.h"

namespace kestrova {

// Turns rows of a control table into Qt widgets. Controls::build takes the rows in order, finds
// each parent among the controls already built and calls CreateControl, which makes the widget for
// the row's kind and then applies name, twips geometry, shade and font. The Qt parent owns the
// widgets; Controls keeps plain pointers by name, valid only as long as the window's children
// live. ShadeColor gives an invalid colour for Default, and SetShade returns before using it.
QColor ShadeColor(Shade shade)
{
    switch (shade) {
    case Shade::Grey:
        return QColor(192, 192, 192);
    case Shade::Cyan:
        return QColor(0, 255, 255);
    case Shade::Yellow:
        return QColor(255, 255, 0);
    case Shade::White:
        return QColor(255, 255, 255);
    case Shade::Default:
        break;
    }
    return {};
}

void SetShade(QWidget* widget, Shade shade)
{
    // Default keeps the inherited palette, so the black text below goes only with a fixed light
    // background.
    if (!widget || shade == Shade::Default)
        return;
    const QColor colour = ShadeColor(shade);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    // Fixed light backgrounds need dark text whatever the desktop theme is.
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QWidget* CreateControl(QWidget* parent, const ControlDef& row)
{
    const QString text = QString::fromUtf8(row.text ? row.text : "");
    QWidget* widget = nullptr;
    switch (row.kind) {
    case ControlKind::Label: {
        auto* label = new QLabel(text, parent);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // A tool window sits a pixel past the main window's corner: text at its very edge would
        // lose its first pixels, so a label there keeps two pixels of room inside.
        if (row.left < 45 || row.top < 45) {
            // The inset fills up to 45 twips from the edge: a label at left 15 gets 30, one at
            // left 0 gets 45, and one at 45 or beyond gets none on that side.
            const int left = std::max(0, 45 - row.left), top = std::max(0, 45 - row.top);
            const auto margins = [label, left, top] { label->setContentsMargins(Px(left), Px(top), 0, 0); };
            margins();
            FollowZoom(label, margins);
        }
        widget = label;
        break;
    }
    case ControlKind::Panel: {
        auto* panel = new QLabel(parent);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        widget = panel;
        break;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(text, parent);
        // Enter on the focused button presses it, in tool windows as in dialogs.
        button->setAutoDefault(true);
        widget = button;
        break;
    }
    case ControlKind::Entry:
        widget = new QLineEdit(text, parent);
        break;
    case ControlKind::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // Works only once the box is editable, because a fixed list has no line to take free text.
        // NoInsert keeps what is typed out of the list.
        combo->setEditText(text);
        widget = combo;
        break;
    }
    case ControlKind::Option:
        widget = new QRadioButton(text, parent);
        break;
    case ControlKind::Check:
        widget = new QCheckBox(text, parent);
        break;
    case ControlKind::Frame:
        widget = new QGroupBox(text, parent);
        break;
    case ControlKind::TextArea: {
        auto* area = new QPlainTextEdit(text, parent);
        area->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        widget = area;
        break;
    }
    }
    widget->setObjectName(QString::fromUtf8(row.name));
    // The position counts from the parent, so a control inside a frame is placed from the frame's
    // corner.
    SetTwipsGeometry(widget, row.left, row.top, row.width, row.height);
    SetShade(widget, row.shade);
    if (row.pointSize > 0)
        SetFontPoints(widget, row.pointSize);
    return widget;
}

Controls::Controls(QWidget* owner, std::span<const ControlDef> table)
{
    build(owner, table);
}

void Controls::build(QWidget* owner, std::span<const ControlDef> table)
{
    // byName_ is kept between calls, so a second table can name a container from an earlier one.
    // Rows must follow their container.
    for (const ControlDef& row : table) {
        QWidget* parent = owner;
        if (row.parent) {
            // A row may only sit inside a control built before it; otherwise it goes on the window.
            if (QWidget* container = byName_.value(QString::fromUtf8(row.parent)))
                parent = container;
        }
        QWidget* widget = CreateControl(parent, row);
        const QString name = widget->objectName();
        // A repeated name replaces the earlier widget in the lookup, while order_ lists the name
        // twice.
        byName_.insert(name, widget);
        order_ << name;
    }
}

} // namespace kestrova
