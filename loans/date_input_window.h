// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date of the first payment, typed in the short date format.

#include <QDialog>

#include <optional>

#include "core/calendar.h"

class QLineEdit;
class QPushButton;

namespace kestrova {

class Host;

// Window name "MortDateInput". Reads and sets the first payment date of host.state().Loan.
class DateInputWindow : public QDialog {
    Q_OBJECT
public:
    explicit DateInputWindow(Host& host);

    QLineEdit* dateBox() const { return dateBox_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Takes a typed text as the date, or shows message 30 and the last accepted date again.
    bool acceptTyped();
    void showDate();

    Host& host_;
    QLineEdit* dateBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
    bool typed_ = false;
};

} // namespace kestrova
