#pragma once
// The numbered message window.

#include <QDialog>

namespace kestrova {

class Host;

// Shows message `number` modally through the host's dialog runner; the variable parts come from
// host.state().Message (set them first). Sets host.state().MessageNumber.
void ShowMessage(Host& host, int number);

} // namespace kestrova
