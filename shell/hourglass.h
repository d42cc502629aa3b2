// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Long steps show the hourglass pointer and restore the normal one however they end.

#include <QApplication>

namespace kestrova {

struct Hourglass {
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace kestrova
