// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The additional payments editor: one lump sum per year of the term, typed straight into a grid.

#include <QDialog>
#include <QModelIndex>
#include <QString>

class QPushButton;
class QTableView;

namespace kestrova {

class Host;
class ExtraPaymentsModel;

// Window name "MortPrePay". The amounts go straight into host.state().Loan.ExtraPayments (the
// year numbers into ExtraPaymentYears); "&OK" counts the years with an amount, "&Erase all" sets
// every amount to 0. Opening sets ExtraPaymentRows to the term in years, rounded.
class ExtraPaymentsEditor : public QDialog {
    Q_OBJECT
public:
    explicit ExtraPaymentsEditor(Host& host);

    QTableView* grid() const { return grid_; }
    // The text of grid row `row` (1..), column 0 (year) or 1 (amount).
    QString cell(int row, int column) const;
    int gridRows() const;

    void okClicked();
    void eraseAllClicked();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(int key, const QString& text);
    void setAmount(int row, const QString& buffer);
    void fitAmountColumn();

    Host& host_;
    ExtraPaymentsModel* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* eraseButton_ = nullptr;
    QModelIndex remembered_;
    QString buffer_;
};

} // namespace kestrova
