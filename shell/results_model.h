// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results grid of every calculator: a table of cell texts under one heading row.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStringList>

#include <vector>

namespace kestrova {

// Grid row 0 is the heading (the view's horizontal header); grid rows 1.. are the model's rows
// 0.., so `setCell(gridRow, ...)` takes the row numbers the screens count with.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setHeadings(const QStringList& headings);
    // The grid's row count including the heading row (at least 1).
    void setGridRows(int rows);
    int gridRows() const { return static_cast<int>(cells_.size()) + 1; }
    int columns() const { return static_cast<int>(headings_.size()); }
    // Centred columns of the data rows; the others are right-aligned.
    void setCentredColumns(const std::vector<int>& columns) { centred_ = columns; }

    // Cells outside the grid are ignored.
    void setCell(int gridRow, int column, const QString& text);
    // The first cells of one row, with one change signal for the row.
    void setRowCells(int gridRow, const QStringList& cells);
    QString cell(int gridRow, int column) const;
    // Fills rows 1..last with "" in one step.
    void clearData();
    // Replaces all data rows at once (row i of `rows` is grid row i + 1).
    void setRows(std::vector<QStringList> rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QStringList headings_;
    std::vector<QStringList> cells_;
    std::vector<int> centred_{0};
};

// A heading row whose texts wrap onto several lines at their blanks, as the headings are written.
class WrappingHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit WrappingHeader(QWidget* parent = nullptr);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace kestrova
