// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The additional payments editor: one lump sum per year of the term, typed straight into a grid.

#include <QString>

#include "loans/typed_grid_dialog.h"


namespace kestrova {

class Host;
class ExtraPaymentsModel;

// Window name "MortPrePay". The amounts go straight into host.state().Loan.ExtraPayments (the
// year numbers into ExtraPaymentYears); "&OK" counts the years with an amount, "&Erase all" sets
// every amount to 0. Opening sets ExtraPaymentRows to the term in years, rounded.
class ExtraPaymentsEditor : public TypedGridDialog {
    Q_OBJECT
public:
    explicit ExtraPaymentsEditor(Host& host);

    // The text of grid row `row` (1..), column 0 (year) or 1 (amount).
    QString cell(int row, int column) const;
    int gridRows() const;

    void okClicked();
    void eraseAllClicked();

protected:
    void showEvent(QShowEvent* event) override;
    bool keyPressed(int key, const QString& text) override;

private:
    void setAmount(int row, const QString& buffer);
    void fitAmountColumn();

    Host& host_;
    ExtraPaymentsModel* model_ = nullptr;
};

} // namespace kestrova
