// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mortgage and loan screen: one schedule per calculation, shown payment by payment or year by
// year, with its summary strip, payment dates, day basis, additional payments and data files.

#include <QString>

#include "core/amortisation.h"
#include "core/loan_file.h"
#include "core/reconcile.h"
#include "shell/calculation_history.h"
#include "shell/calculator_screen.h"
#include "shell/file_chooser.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kestrova {

class ResultsModel;

class LoanScreen : public CalculatorScreen {
    Q_OBJECT
public:
    // The table kind is the host state's TableMode (a personal loan, else a mortgage).
    explicit LoanScreen(Host& host, QWidget* parent = nullptr);
    ~LoanScreen() override;

    bool isLoan() const { return loanCaptions_; }
    ResultsModel& schedule() const { return results(); }
    // The inputs of the schedule shown last.
    const LoanInputs& shownInputs() const { return shownInputs_; }
    // The widest text a column of the schedule shown holds (its longest figures), for its width.
    QString widestText(int column) const;

public slots:
    void allClicked();
    void annualClicked();
    void dateButtonClicked();
    void extraPaymentsClicked();
    void rateChangesClicked();
    void daysClicked();
    void openClicked();
    // What "&Open" does once a file is chosen: reads it onto the screen and calculates.
    void openFile(const ChosenFile& file);
    void saveClicked();
    // The grid's menu entries: the lender's figures matched, the last two calculations compared.
    void matchLenderClicked();
    void comparePreviousClicked();

protected:
    void calculate() override;
    QString helpText() const override;
    Report printout(const std::string& header) override;
    void eraseTables() override;
    void clearResults() override;
    void fitGridColumns() override;

private:
    LoanInputs currentInputs() const;
    // A calculated schedule is in the grid (not emptied, not under the help panel).
    bool scheduleShown() const;
    void showSummary(const AmortSchedule& schedule);
    void clearSummary();
    void fitColumns();
    // The principal, rate and term boxes' values into the loan's inputs.
    void storeBoxes();
    void discardExtraPayments();
    void showBoxes();
    // Captions, title, term list and term limit of the table kind (a file can change it).
    void showTableKind();
    void showListTexts();
    LoanFile fileFromState() const;
    void applyFile(const LoanFile& file);
    bool keyRules(QObject* watched, QEvent* event);
    void applyLenderMatch(const ReconcileMatch& match);

    // The boxes' key rules; removed first on closing, while the screen is still whole.
    QObject* keyRulesFilter_ = nullptr;
    bool loanCaptions_ = false;
    Controls controls_;
    bool scheduleShownOnce_ = false;
    LoanInputs shownInputs_;
    // What the lender's figures were the last time they were entered, while the screen is open.
    LenderFigures lender_;
    CalculationHistory<LoanInputs> history_;
    QAction* compareEntry_ = nullptr;
    QLineEdit* principal_ = nullptr;
    QComboBox* rate_ = nullptr;
    QComboBox* term_ = nullptr;
    QComboBox* compounding_ = nullptr;
    QComboBox* frequency_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* annual_ = nullptr;
    QPushButton* dateButton_ = nullptr;
};

} // namespace kestrova
