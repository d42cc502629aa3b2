// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "To &Printer" of the database editor: the database printout through the print header dialog
// and the print preview.

namespace kestrova {

class Host;

// Message 8 when there are no records; nothing when the header dialog is cancelled.
void PrintDatabase(Host& host);

} // namespace kestrova
