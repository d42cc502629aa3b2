// SPDX-License-Identifier: GPL-3.0-or-later
#include "loans/schedule_model.h"

#include <algorithm>
#include <cmath>

#include "core/amortisation_printout.h"
#include "core/number_format.h"

namespace kestrova {

// Until the first show() the headings come from headingView_, so it needs a payment view of its
// own to start from.
ScheduleModel::ScheduleModel(QObject* parent) : QAbstractTableModel(parent)
{
    headingView_.PaymentView = 2;
}

// Both pointers are read at once, so neither may be null. AmortGridRows counts the heading row,
// which is not a model row: 361 grid rows give 360 here. The payment view and the date flag are
// copied into headingView_ so that the headings survive clear(), which drops the schedule.
void ScheduleModel::show(const LoanInputs* inputs, const AmortSchedule* schedule, std::string currency,
                         std::string datePattern)
{
    beginResetModel();
    inputs_ = inputs;
    schedule_ = schedule;
    currency_ = std::move(currency);
    datePattern_ = std::move(datePattern);
    rows_ = std::max(0, AmortGridRows(*inputs, *schedule) - 1);
    headingView_.PaymentView = schedule->PaymentView;
    headingView_.ShowDates = schedule->ShowDates;
    shownOnce_ = true;
    endResetModel();
}

// Dropping schedule_ is enough to blank the grid, because cell() answers with an empty text
// without it. A second call finds nothing to drop and emits nothing.
void ScheduleModel::clear()
{
    if (!schedule_)
        return;
    inputs_ = nullptr;
    schedule_ = nullptr;
    // Same shape: the view repaints without relaying out its rows.
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, 5), {Qt::DisplayRole});
}

// Takes the count with the heading, as gridRows() gives it: 26 leaves 25 model rows. The schedule
// shown, if there is one, stays.
void ScheduleModel::setGridRows(int rows)
{
    beginResetModel();
    rows_ = std::max(0, rows - 1);
    endResetModel();
}

QString ScheduleModel::cell(int gridRow, int column) const
{
    if (!schedule_ || gridRow < 1 || gridRow > rows_)
        return {};
    return QString::fromStdString(AmortGridCell(*inputs_, *schedule_, gridRow, column, currency_, datePattern_));
}

// Widths are compared by number of characters. Rows past the end of the grid come back empty from
// cell(), so they never win.
QString ScheduleModel::widestText(int column) const
{
    if (!schedule_ || !schedule_->ok())
        return {};
    const AmortSchedule& s = *schedule_;
    if (column == 0) {
        // Labels are all of one width but for the totals and additional payment rows.
        QString widest = cell(1, 0);
        for (int r : {s.LastRow, s.LastRow + 2, s.LastRow + 4, s.LastRow + 6})
            if (cell(r, 0).size() > widest.size())
                widest = cell(r, 0);
        return widest;
    }
    // The figure with the most digits is the one of the largest size.
    double largest = 0;
    // One negative figure puts the minus on the largest size, whichever row that came from: 900
    // and -50 are measured as -900.00, so the sign has room.
    bool negative = false;
    for (int r = 1; r <= s.LastRow; ++r) {
        // Number fields are counted one higher than grid columns, so column 1 reads number(2).
        const double v = s.AmortRows[static_cast<size_t>(r)].number(column + 1);
        largest = std::max(largest, std::fabs(v));
        negative = negative || v < 0;
    }
    QString widest = QString::fromStdString(FormatNumber(negative ? -largest : largest, "####,,###.00"));
    for (int r : {s.LastRow + 2, s.LastRow + 4, s.LastRow + 6})
        if (cell(r, column).size() > widest.size())
            widest = cell(r, column);
    // One row for each applied extra year, from LastRow + 6 on: three of them end at LastRow + 8.
    for (int r = s.LastRow + 6; r < s.LastRow + 6 + static_cast<int>(s.AppliedExtraYears.size()); ++r)
        if (cell(r, column).size() > widest.size())
            widest = cell(r, column);
    return widest;
}

int ScheduleModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int ScheduleModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 6;
}

QVariant ScheduleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cell(index.row() + 1, index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 0 ? Qt::AlignHCenter : Qt::AlignRight));
    return {};
}

QVariant ScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section > 5)
        return {};
    if (role == Qt::DisplayRole) {
        // clear() leaves shownOnce_ set, so the first heading does not return once a schedule has
        // been shown.
        if (section == 0 && !shownOnce_ && !firstHeading_.isEmpty())
            return firstHeading_;
        return QString::fromStdString(AmortGridHeading(headingView_, section));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

} // namespace kestrova
