#pragma once
// SettingsWindow: the personal settings window (currency symbol, name, printer font). Its exit button
// writes Personal.ksp.

#include <QDialog>

#include "shell/controls.h"

class QLineEdit;

namespace kestrova {

class Host;

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    // The settings file is written to `settingsPath` (the per-user Personal.ksp when empty).
    explicit SettingsWindow(Host& host, const QString& settingsPath = {});

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leaveCurrency();
    void exitToMenu();

    Host& host_;
    QString settingsPath_;
    Controls controls_;
    QLineEdit* currency_ = nullptr;
    QLineEdit* name_ = nullptr;
    bool emptyOnNextKey_ = true;
    bool currencyEdited_ = false;
};

} // namespace kestrova
