// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mortgage and loan grid: a view over the schedule that formats each cell when it is shown.

#include <QAbstractTableModel>

#include <string>

#include "core/amortisation.h"

namespace kestrova {

// Grid row 0 is the heading (the view's header); model row i is grid row i + 1. The schedule
// and its inputs are read, never copied; they must outlive the model or be replaced by show().
class ScheduleModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ScheduleModel(QObject* parent = nullptr);

    // A freshly calculated schedule: the grid takes its row count and shows its cells.
    void show(const LoanInputs* inputs, const AmortSchedule* schedule, std::string currency, std::string datePattern);
    // Empties every cell; the row count stays.
    void clear();
    // The grid's row count including the heading row.
    void setGridRows(int rows);
    int gridRows() const { return rows_ + 1; }
    bool showing() const { return schedule_ != nullptr; }

    // The text of grid row `gridRow` (1..), as the view shows it.
    QString cell(int gridRow, int column) const;
    // The widest text each column can show (the longest figures), for the column widths.
    QString widestText(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The heading of column 0 before the first schedule is shown.
    void setFirstHeading(const QString& heading) { firstHeading_ = heading; }

private:
    const LoanInputs* inputs_ = nullptr;
    const AmortSchedule* schedule_ = nullptr;
    std::string currency_;
    std::string datePattern_;
    int rows_ = 25;
    AmortSchedule headingView_; // the view of the schedule shown last, for the headings
    bool shownOnce_ = false;
    QString firstHeading_;
};

} // namespace kestrova
