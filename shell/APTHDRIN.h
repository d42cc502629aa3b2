#pragma once
// The one-line print header dialog that every printout opens first.

#include <QString>

namespace kestrova {

class Host;

// Returns the typed header, or "1" when the dialog was cancelled (the caller then prints nothing).
QString AskPrintHeader(Host& host);

} // namespace kestrova
