// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/results_model.h"

#include <QPainter>

#include <algorithm>

namespace kestrova {

void ResultsModel::setHeadings(const QStringList& headings)
{
    beginResetModel();
    headings_ = headings;
    for (QStringList& row : cells_)
        row = QStringList(headings_.size(), QString());
    endResetModel();
}

void ResultsModel::setGridRows(int rows)
{
    const int dataRows = std::max(0, rows - 1);
    if (dataRows == static_cast<int>(cells_.size()))
        return;
    beginResetModel();
    cells_.resize(dataRows, QStringList(headings_.size(), QString()));
    endResetModel();
}

void ResultsModel::setCell(int gridRow, int column, const QString& text)
{
    const int row = gridRow - 1;
    if (row < 0 || row >= static_cast<int>(cells_.size()) || column < 0 || column >= columns())
        return;
    cells_[row][column] = text;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole});
}

void ResultsModel::setRowCells(int gridRow, const QStringList& cells)
{
    const int row = gridRow - 1;
    const int count = std::min(static_cast<int>(cells.size()), columns());
    if (row < 0 || row >= static_cast<int>(cells_.size()) || count == 0)
        return;
    for (int c = 0; c < count; ++c)
        cells_[row][c] = cells[c];
    emit dataChanged(index(row, 0), index(row, count - 1), {Qt::DisplayRole});
}

QString ResultsModel::cell(int gridRow, int column) const
{
    const int row = gridRow - 1;
    if (row < 0 || row >= static_cast<int>(cells_.size()) || column < 0 || column >= columns())
        return {};
    return cells_[row][column];
}

void ResultsModel::clearData()
{
    const bool empty = std::all_of(cells_.begin(), cells_.end(), [](const QStringList& row) {
        return std::all_of(row.begin(), row.end(), [](const QString& text) { return text.isEmpty(); });
    });
    if (empty)
        return;
    for (QStringList& row : cells_)
        row = QStringList(headings_.size(), QString());
    // Same shape: the view repaints without relaying out its rows and columns.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columns() - 1), {Qt::DisplayRole});
}

void ResultsModel::setRows(std::vector<QStringList> rows)
{
    for (QStringList& row : rows) {
        while (row.size() < headings_.size())
            row << QString();
        while (row.size() > headings_.size())
            row.removeLast();
    }
    if (rows.size() == cells_.size() && !rows.empty()) {
        cells_ = std::move(rows);
        emit dataChanged(index(0, 0), index(rowCount() - 1, columns() - 1), {Qt::DisplayRole});
        return;
    }
    beginResetModel();
    cells_ = std::move(rows);
    endResetModel();
}

int ResultsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns();
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(cells_.size()) || index.column() >= columns())
        return {};
    if (role == Qt::DisplayRole)
        return cells_[index.row()][index.column()];
    if (role == Qt::TextAlignmentRole) {
        const bool centred = std::find(centred_.begin(), centred_.end(), index.column()) != centred_.end();
        return QVariant::fromValue(Qt::AlignVCenter | (centred ? Qt::AlignHCenter : Qt::AlignRight));
    }
    return {};
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns())
        return {};
    if (role == Qt::DisplayRole)
        return headings_[section];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

WrappingHeader::WrappingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

void WrappingHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // The section is drawn without its label, then the heading is written wrapped into it.
    painter->save();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logicalIndex;
    option.text.clear();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    painter->restore();
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // Runs of blanks are where the heading is meant to break; the text itself keeps them.
    const QString shown = text.simplified();
    painter->save();
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::ButtonText));
    painter->drawText(rect.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, shown);
    painter->restore();
}

} // namespace kestrova
