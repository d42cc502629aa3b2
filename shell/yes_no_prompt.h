// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The yes/no prompt.

#include <QDialog>
#include <QString>

namespace kestrova {

class Host;

// Asks question `mode` (1..4; `text` is the database title for 3, the record text for 4).
// Sets host.state().YesNoMode and returns it: 6 for Yes, 0 for No, `mode` when closed otherwise.
int AskYesNo(Host& host, int mode, const QString& text = {});

// The question of a mode (an empty text for a mode that is not one of the four).
QString YesNoQuestion(int mode, const QString& text);

// The prompt window (window name "AllYesNo").
class YesNoPrompt : public QDialog {
    Q_OBJECT
public:
    YesNoPrompt(Host& host, const QString& question);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Host& host_;
};

} // namespace kestrova
