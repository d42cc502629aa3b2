#pragma once
// The yes/no prompt.

#include <QString>

namespace kestrova {

class Host;

// Asks question `mode` (1..4; `text` is the database title for 3, the record text for 4).
// Sets host.state().YesNoMode and returns it: 6 for Yes, 0 for No, `mode` when closed otherwise.
int AskYesNo(Host& host, int mode, const QString& text = {});

} // namespace kestrova
