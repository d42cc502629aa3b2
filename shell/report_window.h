// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only window showing a printout on screen in a fixed-pitch font, with "&Print" and
// "&Close"; the comparison of two calculations and the lender match use it.

#include <QDialog>
#include <QString>

#include <string>

#include "core/report.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kestrova {

class Host;
struct PlanComparison;

class ReportWindow : public QDialog {
    Q_OBJECT
public:
    ReportWindow(Host& host, const QString& name, const QString& title, Report report);

    QPlainTextEdit* text() const { return text_; }
    const Report& report() const { return report_; }
    // A line of help above the text.
    void setHint(const QString& hint);
    // A button of the window's own, left of "&Print".
    QPushButton* addButton(const QString& text, const QString& name);
    // Lines first..first+count-1 can be chosen with a click or the arrow keys; the chosen line is
    // marked. `chosen` counts from `first`.
    void setChoosableLines(int first, int count, int chosen = 0);
    // The chosen line counted from the first choosable one; -1 when none can be chosen.
    int chosen() const { return chosen_; }
    // Makes line `index` (counted from the first choosable one) the chosen one.
    void choose(int index);

signals:
    void chosenChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cursorMoved();
    void markChosen();

    Host& host_;
    Report report_;
    QLabel* hint_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
    int firstChoosable_ = 0;
    int choosable_ = 0;
    int chosen_ = -1;
};

// The calculator screens' entry comparing their last two calculations: "Compare with the previous
// calculation...", or, disabled until there are two, the same saying there is none yet.
void ShowComparisonEntry(QAction* entry, bool twoCalculated);
QString ComparePreviousText();
QString NoPreviousCalculationText();
// The window of a comparison of the previous calculation (A) and the current one (B), or the
// catalogue message when either could not be calculated.
void ShowPlanComparison(Host& host, const PlanComparison& comparison, const std::string& title,
                        const std::string& lineA, const std::string& lineB, bool loan);
} // namespace kestrova
