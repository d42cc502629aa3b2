// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds a screen's controls from one table of {name, kind, text, left, top, width, height} in
// twips; each control gets its name as objectName, so screens and tests fetch it by name.

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <initializer_list>
#include <span>

namespace kestrova {

enum class ControlKind {
    Label,    // QLabel with text
    Panel,    // QLabel without text: a coloured area behind other controls
    Button,   // QPushButton; "&" in the text marks the access key
    Entry,    // QLineEdit
    Combo,    // editable QComboBox
    Option,   // QRadioButton
    Check,    // QCheckBox
    Frame,    // QGroupBox; controls naming it as parent are placed inside it
    TextArea, // QPlainTextEdit
};

enum class Shade { Default, Grey, Cyan, Yellow, White };

// The screens' colours: grey panels and windows, cyan labels, yellow entry boxes.
QColor ShadeColor(Shade shade);
// Paints a widget's background (and base, for entry boxes) in a shade.
void SetShade(QWidget* widget, Shade shade);

struct ControlDef {
    const char* name;
    ControlKind kind;
    const char* text;
    int left, top, width, height; // twips, relative to the parent control or the window
    const char* parent = nullptr; // name of a Frame or Panel built earlier in the same table
    Shade shade = Shade::Default;
    double pointSize = 0;         // 0 keeps the window's font
};

// The controls built from a table, by name.
class Controls {
public:
    Controls() = default;
    Controls(QWidget* owner, std::span<const ControlDef> table);
    Controls(QWidget* owner, std::initializer_list<ControlDef> table)
        : Controls(owner, std::span<const ControlDef>(table.begin(), table.size())) {}

    // Adds more rows (a second table, or rows for one layout only).
    void build(QWidget* owner, std::span<const ControlDef> table);

    QWidget* widget(const QString& name) const { return byName_.value(name); }
    // The control of that name as T; nullptr when it is missing or of another kind.
    template <class T>
    T* get(const QString& name) const { return qobject_cast<T*>(byName_.value(name)); }
    bool contains(const QString& name) const { return byName_.contains(name); }
    // Names in table order (the order the controls were created).
    const QStringList& names() const { return order_; }

private:
    QHash<QString, QWidget*> byName_;
    QStringList order_;
};

// Creates one control under `parent` by a table row and returns it.
QWidget* CreateControl(QWidget* parent, const ControlDef& row);

} // namespace kestrova
