// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The about notice: what the program is, its version, and an "&OK" button.

#include <QDialog>

namespace kestrova {

class Host;

class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(Host& host);
    static QString Text();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Host& host_;
};

} // namespace kestrova
