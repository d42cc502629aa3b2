// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tools: each one's menu button, what opens it and the data files it opens, in one table.

namespace kestrova {
class MainWindow;
void RegisterTools(MainWindow& window);
} // namespace kestrova
