// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The yearly-amount window: what monthly, quarterly or half-yearly investments are worth at the
// end of the year, to be inserted as the annual amount.

#include <QDialog>

#include <functional>
#include <optional>

#include "shell/controls.h"

namespace kestrova {

class Host;
class EntryEditing;

class YearlyAmountWindow : public QDialog {
    Q_OBJECT
public:
    using Insert = std::function<void(double amount)>;
    // Works on PlanInputs elements 7 (rate) and 8 (amount of each investment).
    YearlyAmountWindow(Host& host, Insert insert, QWidget* parent = nullptr);
    ~YearlyAmountWindow() override;

    // The result shown, none until a calculation and again after any input changes.
    std::optional<double> shownResult() const { return result_; }
    void calculate();

    void done(int code) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int periods() const;
    void clearResult();

    Host& host_;
    Insert insert_;
    Controls controls_;
    EntryEditing* entries_ = nullptr;
    std::optional<double> result_;
};

} // namespace kestrova
