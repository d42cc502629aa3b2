// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The results grid of every calculator: a view over a result table that formats each cell when
// it is shown.

#include <QAbstractTableModel>
#include <QHeaderView>

#include <memory>

#include "core/result_table.h"

namespace kestrova {

// Grid row 0 is the heading (the view's horizontal header); grid rows 1.. are the model's rows
// 0.., so `cell(gridRow, ...)` takes the row numbers the screens count with.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // The headings and alignment before any results: those of a table of this shape.
    void setShape(const ResultTable& shape);
    // The grid's row count including the heading row (at least 1); a table shown later that
    // needs more rows gets them.
    void setGridRows(int rows);
    int gridRows() const { return rows_ + 1; }
    int columns() const { return grid_.columns(); }

    // New results; the headings follow the table.
    void show(std::shared_ptr<const ResultTable> table, ShownForm form);
    // Empties every cell; the headings and the row count stay.
    void clearData();
    // The results shown; nullptr when the grid is empty.
    std::shared_ptr<const ResultTable> table() const { return shown_ ? table_ : nullptr; }
    // What the grid's exports write: the results, or the headings alone when it is empty.
    std::shared_ptr<const ResultTable> exportTable() const;
    // Where the table's parts stand, for the exports of a selection.
    const ResultGrid& grid() const { return grid_; }

    // The text of grid row `gridRow` (1..), as the view shows it.
    QString cell(int gridRow, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    // `grid` is that of `table`.
    void place(std::shared_ptr<const ResultTable> table, ResultGrid grid);

    std::shared_ptr<const ResultTable> table_; // the results, or the shape before any
    ResultGrid grid_;
    ShownForm form_;
    bool shown_ = false;
    int rows_ = 0;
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
