// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rate changes window: a list of (from year, annual rate %) rows typed into a grid, and whether
// a change recomputes the payment or keeps it.

#include <QString>

#include <vector>

#include "core/amortisation.h"
#include "loans/typed_grid_dialog.h"

class QPushButton;
class QRadioButton;

namespace kestrova {

class Host;
class RateChangesModel;

// Window name "MortRateChange". Works on a copy: "&OK" checks the rows and, when they keep every
// rule, puts them into host.state().Loan.RateChanges and OnRateChange; a row broken shows the rule
// it breaks and the window stays. Escape and "&Cancel" leave everything as it was.
class RateChangesWindow : public TypedGridDialog {
    Q_OBJECT
public:
    explicit RateChangesWindow(Host& host);
    ~RateChangesWindow() override;

    // The text grid row `row` (1..) shows in column 0 (year) or 1 (rate).
    QString cell(int row, int column) const;
    int gridRows() const;

    void okClicked();

protected:
    void showEvent(QShowEvent* event) override;
    bool keyPressed(int key, const QString& text) override;

private:
    // The rows as changes, or false after showing what is wrong.
    bool readRows(std::vector<RateChange>& changes);

    Host& host_;
    RateChangesModel* model_ = nullptr;
    QRadioButton* recompute_ = nullptr;
    QRadioButton* keep_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

} // namespace kestrova
