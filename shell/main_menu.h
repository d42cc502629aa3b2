// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// MainMenu: the main menu. Created anew on every return from a tool, so its load step (reading
// the personal settings) runs each time.

#include <QWidget>

#include "shell/controls.h"

class QLabel;

namespace kestrova {

class MainWindow;

class MainMenu : public QWidget {
    Q_OBJECT
public:
    explicit MainMenu(MainWindow& main);

    // Adds the buttons of the tools registered since, in their order, before the menu's own.
    void updateToolButtons();
    // MyName shows the personal name, hidden when the name is empty.
    void refreshName();

    // The buttons in their tab order: the tools', then the menu's own.
    QStringList buttonNames() const;

signals:
    void firstPainted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void focusFirstButton();
    void openSettings();
    void openAbout();

    MainWindow& main_;
    Controls controls_;
    QLabel* myName_ = nullptr;
    bool painted_ = false;
    bool focusPlaced_ = false;
};

} // namespace kestrova
