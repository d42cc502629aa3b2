// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The day count of the year that the weekly and two-weekly payments' interest is based on.

#include <QDialog>

class QRadioButton;

namespace kestrova {

class Host;

// Window name "MortIrfTable": four options IRFactor0..IRFactor3 (365.25, 365, 364, 363 days) set
// the day basis of host.state().Loan at once; "E&xit" closes.
class DayCountWindow : public QDialog {
    Q_OBJECT
public:
    explicit DayCountWindow(Host& host);

    QRadioButton* option(int index) const { return options_[index]; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Host& host_;
    QRadioButton* options_[4] = {};
};

} // namespace kestrova
