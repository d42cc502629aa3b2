// SPDX-License-Identifier: GPL-3.0-or-later
#include "loans/typed_grid_dialog.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

#include "shell/results_model.h"
#include "shell/twips.h"

namespace kestrova {

// The order matters: setModel() gives the view a new selection model, so the connection below has
// to come after it, and `first` must be an index of `model`.
void TypedGridDialog::makeGrid(QAbstractItemModel* model, const char* name, int left, int top, int width,
                               int height, int headerTwips, QModelIndex first)
{
    grid_ = new QTableView(this);
    grid_->setObjectName(name);
    grid_->setHorizontalHeader(new WrappingHeader(grid_));
    SetTwipsGeometry(grid_, left, top, width, height);
    grid_->setModel(model);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setTabKeyNavigation(false);
    grid_->setWordWrap(false);
    SetFontPoints(grid_, 8);
    SetFontPoints(grid_->horizontalHeader(), 8);
    grid_->horizontalHeader()->setFixedHeight(
        std::max(Px(headerTwips), grid_->horizontalHeader()->fontMetrics().height() + 8));
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(std::max(Px(255), grid_->fontMetrics().height() + 3));
    grid_->installEventFilter(this);
    // Moving to another cell starts a new entry: the buffer belongs to the remembered cell only.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        remembered_ = current;
        buffer_.clear();
    });
    // Set by hand as well, so that the cell is known even if making it current raises no change
    // signal.
    remembered_ = first;
    grid_->setCurrentIndex(remembered_);
}

QPushButton* TypedGridDialog::gridButton(QPushButton* button, std::function<void()> clicked)
{
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, std::move(clicked));
    return button;
}

bool TypedGridDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grid_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Keys with Ctrl or Alt never reach keyPressed(). Copy and paste are swallowed here,
            // so the view does not act on them either; the others go on as usual.
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Copy) ? true : QDialog::eventFilter(watched, event);
            if (keyPressed(key->key(), key->text()))
                return true;
        } else if (event->type() == QEvent::FocusIn && remembered_.isValid()) {
            // Back in the grid, the cell typed into and what was typed there stay.
            const QModelIndex cell = remembered_;
            // Copied first, because setCurrentIndex() can raise currentChanged, whose handler
            // empties buffer_.
            const QString buffer = buffer_;
            grid_->setCurrentIndex(cell);
            buffer_ = buffer;
        }
    }
    // A key that keyPressed() refuses goes on to the grid, which is how the arrows still move the
    // cursor.
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrova
