// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character a key press types, for the trend boxes' own key rules.

#include <QKeyEvent>
#include <QString>

namespace kestrova {

// The typed character's code (8 for backspace); 0 for a press that types nothing, another control
// character, or a command (Ctrl, Alt or Meta held), all of which the box handles as usual.
inline int TypedCode(const QKeyEvent& key)
{
    const QString text = key.text();
    if (text.isEmpty() || key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const int code = text.at(0).unicode();
    return code < 32 && code != 8 ? 0 : code;
}

} // namespace kestrova
