// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key rules shared by the shell's entry boxes.

class QLineEdit;
class QWidget;

namespace kestrova {

// The box refuses the double quote, typed or pasted: its text goes into files as a quoted field.
void RefuseQuotes(QLineEdit* box);
// Enter in the box is discarded and moves the focus to `next`.
void EnterMovesFocus(QLineEdit* box, QWidget* next);

} // namespace kestrova
