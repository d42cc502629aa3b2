// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names for screen readers: every entry box is called by its caption (the label beside or above
// it), every button by its text without the access key's "&", every list and grid by the label
// over it or its window's title.

class QWidget;

namespace kestrova {

// Names the controls of `window` that have no name of their own; a name given in code stays.
void NameControls(QWidget* window);
// Names every window's controls when it is shown, and a box's again when it takes the focus
// (captions change with a screen's mode). Installed once for the application.
void NameControlsOfEveryWindow();

} // namespace kestrova
