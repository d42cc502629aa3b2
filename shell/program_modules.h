// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's own modules (charts, spreadsheets), loaded on their first use so that start-up
// loads none of the libraries behind them.

#include <QFunctionPointer>
#include <QString>

namespace kestrova {

// The entry point `symbol` of the module `library` ("kflatchart"), looked for beside the program
// and in the installed module folder; loaded once. Returns nullptr, with the loader's reason in
// `why`, when the module cannot be loaded.
QFunctionPointer LoadProgramModule(const char* library, const char* symbol, QString* why = nullptr);

} // namespace kestrova
