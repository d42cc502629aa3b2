// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one seam through which every modal dialog is run, so tests can answer dialogs without a
// blocking exec() while the program shows the real window.

#include <QDialog>

namespace kestrova {

class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Runs `dialog` modally and returns its result code.
    virtual int run(QDialog& dialog) { return dialog.exec(); }
};

} // namespace kestrova
