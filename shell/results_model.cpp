// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/results_model.h"

#include <QPainter>

#include <algorithm>

namespace kestrova {

namespace {

// A table's columns and their places in the grid, without its rows.
ResultTable ShapeOf(const ResultTable& table)
{
    ResultTable shape;
    shape.columns = table.columns;
    shape.gridColumns = table.gridColumns;
    return shape;
}

} // namespace

// Table and grid are always replaced together, because the grid is built from a plain pointer to
// the table. Moving the shared pointer leaves the table at its address, and holding it here keeps
// the table alive for the grid.
void ResultsModel::place(std::shared_ptr<const ResultTable> table, ResultGrid grid)
{
    table_ = std::move(table);
    grid_ = std::move(grid);
}

// Keeps the row count and takes only the columns, so the view shows headings over empty cells
// until show() is called.
void ResultsModel::setShape(const ResultTable& shape)
{
    beginResetModel();
    auto table = std::make_shared<const ResultTable>(ShapeOf(shape));
    // Must come before the table is moved, since table.get() would be null afterwards.
    ResultGrid grid(table.get());
    place(std::move(table), std::move(grid));
    shown_ = false;
    endResetModel();
}

void ResultsModel::setGridRows(int rows)
{
    // The heading counts as a grid row: 25 grid rows are 24 model rows, and 0 or 1 gives none.
    const int dataRows = std::max(0, rows - 1);
    if (dataRows == rows_)
        return;
    beginResetModel();
    rows_ = dataRows;
    endResetModel();
}

// The row count grows to fit a table but never shrinks here: with 24 rows, a table of 30 raises it
// to 30 through a reset, and a later one of 10 keeps 30. When rows and columns both match, only
// change signals are sent, so the view keeps its selection and scroll position.
void ResultsModel::show(std::shared_ptr<const ResultTable> table, ShownForm form)
{
    const int oldColumns = grid_.columns();
    ResultGrid next(table.get());
    const int rows = std::max(rows_, next.rows());
    const bool sameShape = rows == rows_ && oldColumns == next.columns();
    if (sameShape) {
        // Copied before place() replaces the grid, so that only headings that really differ are
        // announced below.
        std::vector<std::string> headings;
        for (int c = 0; c < oldColumns; ++c)
            headings.push_back(grid_.heading(c));
        place(std::move(table), std::move(next));
        form_ = std::move(form);
        shown_ = true;
        // Same shape: the view repaints without relaying out its rows and columns.
        if (rows_ > 0 && columns() > 0)
            emit dataChanged(index(0, 0), index(rows_ - 1, columns() - 1), {Qt::DisplayRole});
        for (int c = 0; c < columns(); ++c)
            if (grid_.heading(c) != headings[static_cast<std::size_t>(c)])
                emit headerDataChanged(Qt::Horizontal, c, c);
        return;
    }
    beginResetModel();
    place(std::move(table), std::move(next));
    form_ = std::move(form);
    shown_ = true;
    rows_ = rows;
    endResetModel();
}

// The table itself is kept, because the headings and column count still come from its grid; shown_
// alone makes cell() return empty text.
void ResultsModel::clearData()
{
    if (!shown_)
        return;
    shown_ = false;
    // Same shape: the view repaints without relaying out its rows and columns.
    if (rows_ > 0 && columns() > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columns() - 1), {Qt::DisplayRole});
}

// While the grid is empty this builds a new table without rows, so results cleared from view do
// not reach an export. It is nullptr before any shape or table was set.
std::shared_ptr<const ResultTable> ResultsModel::exportTable() const
{
    if (shown_ || !table_)
        return table_;
    return std::make_shared<const ResultTable>(ShapeOf(*table_));
}

QString ResultsModel::cell(int gridRow, int column) const
{
    if (!shown_ || gridRow < 1 || gridRow > rows_)
        return {};
    return QString::fromStdString(grid_.text(gridRow, column, form_));
}

int ResultsModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent must report 0.
    return parent.isValid() ? 0 : rows_;
}

int ResultsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columns();
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_ || index.column() >= columns())
        return {};
    // Model row 0 is grid row 1, because the heading takes grid row 0.
    if (role == Qt::DisplayRole)
        return cell(index.row() + 1, index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (grid_.centred(index.column()) ? Qt::AlignHCenter : Qt::AlignRight));
    return {};
}

// Does not look at shown_, so headings remain while the cells are empty.
QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(grid_.heading(section));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

WrappingHeader::WrappingHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

// The style draws the section with its text removed, since its own label would otherwise show
// beneath the wrapped one.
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
    // Saved again so that the font and pen set here do not carry over into the next section.
    painter->save();
    painter->setFont(font());
    painter->setPen(palette().color(QPalette::ButtonText));
    // The inset keeps text off the section's edges: a section of 100 by 40 leaves 96 by 38 for the
    // heading.
    painter->drawText(rect.adjusted(2, 1, -2, -1), Qt::AlignCenter | Qt::TextWordWrap, shown);
    painter->restore();
}

} // namespace kestrova
