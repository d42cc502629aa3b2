// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SettingsWindow: the personal settings window (currency symbol, name, printer font). Its exit button
// writes Personal.ksp.

#include <QDialog>

#include <string>

#include "core/report.h"
#include "shell/controls.h"

class QLineEdit;

namespace kestrova {

class Host;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    // The settings file is written to `settingsPath` (the per-user Personal.ksp when empty). A save
    // that fails says why, and the settings go back to what they were when the window opened.
    explicit SettingsWindow(Host& host, const QString& settingsPath = {});

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leaveCurrency();
    void exitToMenu();

    // The settings when the window opened: what the program goes on with when the save fails.
    struct Opened {
        std::string CurrencySymbol;
        std::string PersonalName;
        PrinterFont PrintingFont = PrinterFont::Standard;
        std::string SettingsFurtherField;
    };

    Host& host_;
    QString settingsPath_;
    Opened opened_;
    Controls controls_;
    QLineEdit* currency_ = nullptr;
    QLineEdit* name_ = nullptr;
    bool emptyOnNextKey_ = true;
    bool currencyEdited_ = false;
    bool closing_ = false; // the name box losing the focus as the window closes changes nothing
};

} // namespace kestrova
