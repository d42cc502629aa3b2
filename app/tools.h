// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wires the menu buttons to the tools that are built.

namespace kestrova {
class MainWindow;
void RegisterTools(MainWindow& window);
} // namespace kestrova
