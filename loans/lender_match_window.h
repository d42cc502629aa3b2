// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Match the lender's figures...": the lender's payment and the first rows of the statement
// asked for, every convention ranked by how closely it reproduces them, and the chosen one
// handed back to the screen.

#include <QDialog>

#include <optional>

#include "core/reconcile.h"

class QLabel;
class QLineEdit;
class QTableWidget;

namespace kestrova {

class Host;

// Window name "LenderFigures": the loan from the screen, "LenderPayment", the statement's rows in
// "LenderRows" (interest and principal of payments 1, 2, ...), "LenderMatch" and "LenderCancel".
// A bad figure is named in "LenderProblem" and the window stays open. Enter in the statement moves
// on to the next figure.
class LenderFiguresWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int StatementRows = 12;

    // `lender` gives the loan and what was entered the last time.
    LenderFiguresWindow(Host& host, const LenderFigures& lender);

    // The figures entered, once the window was accepted.
    const LenderFigures& figures() const { return lender_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void matchClicked();
    bool read(QString& problem, QWidget*& where);

    Host& host_;
    LenderFigures lender_;
    QLineEdit* payment_ = nullptr;
    QTableWidget* rows_ = nullptr;
    QLabel* problem_ = nullptr;
};

// Asks for the lender's figures (starting from `lender`, which keeps what was entered), ranks the
// conventions and shows them in "LenderRanking"; the match chosen there with "LenderApply", or
// nothing after a cancel, a close or a loan that cannot be calculated (its message is shown).
std::optional<ReconcileMatch> MatchLenderFigures(Host& host, LenderFigures& lender);

} // namespace kestrova
