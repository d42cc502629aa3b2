// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dialog whose figures are typed straight into the cells of a two-column grid: the additional
// payments and the rate changes. The grid takes printable keys, Delete, Backspace and Enter
// through `keyPressed`; arrows, Tab and Escape keep their meaning.

#include <QDialog>
#include <QModelIndex>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QPushButton;
class QTableView;

namespace kestrova {

class TypedGridDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    QTableView* grid() const { return grid_; }

protected:
    // Makes the grid `name` over `model` at the twips given, its header `headerTwips` high or as
    // high as one line of its font needs, and puts the cursor on `first`.
    void makeGrid(QAbstractItemModel* model, const char* name, int left, int top, int width, int height,
                  int headerTwips, QModelIndex first);
    // One of the window's buttons, calling `clicked`. Never the default button: Enter belongs to the grid.
    QPushButton* gridButton(QPushButton* button, std::function<void()> clicked);
    // A key typed into the grid; true when it was taken.
    virtual bool keyPressed(int key, const QString& text) = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QTableView* grid_ = nullptr;
    QModelIndex remembered_; // the cell typed into
    QString buffer_;         // what has been typed into it since the cursor came there
};

} // namespace kestrova
