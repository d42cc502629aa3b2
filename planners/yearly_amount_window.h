// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The yearly-amount window: what monthly, quarterly or half-yearly investments are worth at the
// end of the year, to be inserted as the annual amount.

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

#include "core/money.h"

#include "shell/controls.h"

namespace kestrova {

class Host;
class EntryEditing;

class YearlyAmountWindow : public QDialog {
    Q_OBJECT
public:
    using Insert = std::function<void(double amount)>;
    // The rate and the amount of each investment start from 0 each time the window opens.
    YearlyAmountWindow(Host& host, Insert insert, QWidget* parent = nullptr);
    ~YearlyAmountWindow() override;

    // The result shown, none until a calculation and again after any input changes.
    std::optional<double> shownResult() const { return result_; }
    void calculate();

    void done(int code) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void clearResult();

    Host& host_;
    Insert insert_;
    Controls controls_;
    int periods_ = 12; // investments a year, as the option chosen says: 12, 4 or 2
    // The boxes' values: the rate (element 0) and the amount of each investment (element 1).
    std::vector<Currency> values_ = std::vector<Currency>(2);
    EntryEditing* entries_ = nullptr;
    std::optional<double> result_;
};

} // namespace kestrova
