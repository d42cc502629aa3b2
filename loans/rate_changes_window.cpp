// SPDX-License-Identifier: GPL-3.0-or-later
#include "loans/rate_changes_window.h"

#include <QAbstractTableModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>

#include "core/number_format.h"
#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/entry_editing.h"
#include "shell/host.h"
#include "shell/message_window.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// A row of the window: the change it opened with, and the texts typed over it.
struct RateRow {
    QString year;
    QString rate;
    // A cell the user changed holds its text; one not changed stands for the change it opened
    // with, to its last unit.
    bool yearTyped = false;
    bool rateTyped = false;
    // For a row that opened blank this stays default-built. Nothing of it reaches the result,
    // because such a row needs both texts before it is accepted, and entering them marks both
    // cells as typed.
    RateChange original;
};

// Three decimals are fixed, so 5.5 reads 5.500 and a finer rate loses its tail on screen. The text
// is therefore not a faithful copy of the rate, which is why an untouched cell is not parsed back.
QString RateShown(Currency rate)
{
    return QString::fromStdString(Trim(FormatNumber(rate.toDouble(), "##0.000")));
}

// Four digits also keep the year well inside the range of an int when it is converted.
constexpr int YearDigits = 4;
constexpr int RateDecimals = 3;
constexpr int RateWholeDigits = 3;

} // namespace

class RateChangesModel : public QAbstractTableModel {
public:
    // The list gets at least one blank row after the stored changes, whatever row count is asked
    // for: 12 rows and 3 changes give 12, while 12 rows and 15 changes give 16.
    RateChangesModel(const std::vector<RateChange>& changes, int rows, QObject* parent)
        : QAbstractTableModel(parent), rows_(static_cast<std::size_t>(std::max<std::size_t>(rows, changes.size() + 1)))
    {
        for (std::size_t rowIndex = 0; rowIndex < changes.size(); ++rowIndex)
            rows_[rowIndex] = {QString::number(changes[rowIndex].FromYear), RateShown(changes[rowIndex].Rate),
                               false, false, changes[rowIndex]};
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The table is flat, so a cell used as a parent reports no rows.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }

    const RateRow& row(int rowIndex) const { return rows_[static_cast<std::size_t>(rowIndex)]; }
    // A row outside the table yields an empty text here, whereas row() and setText() index without
    // a check and need a valid row.
    QString text(int rowIndex, int column) const
    {
        if (rowIndex < 0 || rowIndex >= rowCount())
            return {};
        return column == 0 ? row(rowIndex).year : row(rowIndex).rate;
    }
    // The cell is marked as typed even when the new text is empty or equals the old one. From then
    // on readRows() takes the text and no longer the value the row opened with.
    void setText(int rowIndex, int column, const QString& text)
    {
        RateRow& target = rows_[static_cast<std::size_t>(rowIndex)];
        (column == 0 ? target.year : target.rate) = text;
        (column == 0 ? target.yearTyped : target.rateTyped) = true;
        emit dataChanged(index(rowIndex, column), index(rowIndex, column), {Qt::DisplayRole});
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return text(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 1 ? Qt::AlignRight : Qt::AlignHCenter));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return section == 0 ? QStringLiteral("From Year") : QStringLiteral("Annual Rate %");
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }

private:
    std::vector<RateRow> rows_;
};

namespace {
const ControlDef WindowTable[] = {
    {"RRecompute", ControlKind::Option, " &Recompute the payment", 180, 3600, 3600, 285},
    {"RKeep", ControlKind::Option, " &Keep the payment; the term moves", 180, 3915, 3600, 285},
    {"ROk", ControlKind::Button, "&OK", 480, 4380, 1200, 375},
    {"RCancel", ControlKind::Button, "&Cancel", 2280, 4380, 1200, 375},
};
constexpr int ColumnTwips = 1640;
}

RateChangesWindow::RateChangesWindow(Host& host) : TypedGridDialog(host.frame()), host_(host)
{
    setObjectName("MortRateChange");
    setWindowTitle("Rate Changes");
    SetTwipsFixedSize(this, 3960, 4935);
    SetShade(this, Shade::Grey);

    const LoanInputs& loan = host_.state().Loan;
    // One row for each year that can take a change, and a few blank ones however short the term.
    const int years = std::clamp(LastRateChangeYear(loan) - 1, 0, 100);
    // The count passed runs from 12 to 100: a last change year of 25 gives 24 rows, one of 5 gives
    // 12. The window is the model's parent and deletes it.
    model_ = new RateChangesModel(loan.RateChanges, std::max(12, years), this);
    makeGrid(model_, "RGrid", 180, 120, 3600, 3360, 330, model_->index(0, 0));
    grid_->setColumnWidth(0, Px(ColumnTwips));
    grid_->setColumnWidth(1, Px(ColumnTwips));

    Controls controls(this, WindowTable);
    recompute_ = controls.get<QRadioButton>("RRecompute");
    keep_ = controls.get<QRadioButton>("RKeep");
    (loan.OnRateChange == RateChangePayment::Keep ? keep_ : recompute_)->setChecked(true);
    okButton_ = gridButton(controls.get<QPushButton>("ROk"), [this] { okClicked(); });
    gridButton(controls.get<QPushButton>("RCancel"), [this] { reject(); });
    grid_->setFocus();
}

RateChangesWindow::~RateChangesWindow() = default;

// Rows are counted from 1 here and from 0 in the model, so row 0 falls outside the table and reads
// as empty.
QString RateChangesWindow::cell(int row, int column) const
{
    return model_->text(row - 1, column);
}

int RateChangesWindow::gridRows() const
{
    return model_->rowCount();
}

// Collects the filled rows in grid order and stops at the first problem, showing a message and
// moving to the cell concerned. After a false return the list may be partly filled and must not be
// used.
bool RateChangesWindow::readRows(std::vector<RateChange>& changes)
{
    changes.clear();
    std::vector<int> gridRow; // the grid row of each change, to go back to the one broken
    for (int rowIndex = 0; rowIndex < model_->rowCount(); ++rowIndex) {
        const RateRow& row = model_->row(rowIndex);
        // Clearing both cells of a row is how a stored change is removed; blank rows between
        // filled ones are allowed.
        if (row.year.isEmpty() && row.rate.isEmpty())
            continue;
        QString problem;
        // Starting from the original keeps full precision: a stored 5.1234 shown as 5.123 stays
        // 5.1234 when only the year is retyped.
        RateChange change = row.original;
        if (row.year.isEmpty() || row.rate.isEmpty()) {
            problem = QStringLiteral("Rate change in row %1: give both the year and the annual rate.")
                          .arg(rowIndex + 1);
        } else {
            if (row.yearTyped)
                change.FromYear = row.year.toInt();
            if (row.rateTyped) {
                const auto rate = Currency::fromDecimalText(row.rate.toStdString());
                if (rate)
                    change.Rate = *rate;
                else
                    problem =
                        QStringLiteral("Rate change in row %1: the rate must be a number.").arg(rowIndex + 1);
            }
        }
        if (!problem.isEmpty()) {
            MessageWindow box(host_, problem);
            host_.dialogs().run(box);
            // With the year present, the fault is a missing or unreadable rate, so the rate cell
            // is selected.
            grid_->setCurrentIndex(model_->index(rowIndex, row.year.isEmpty() ? 0 : 1));
            grid_->setFocus();
            return false;
        }
        changes.push_back(change);
        gridRow.push_back(rowIndex);
    }
    // The check needs the whole loan, so it runs on a copy; the host's loan keeps its old changes
    // if the check fails or the user cancels.
    LoanInputs inputs = host_.state().Loan;
    inputs.RateChanges = changes;
    if (const auto problem = CheckRateChanges(inputs)) {
        MessageWindow box(host_, QString::fromStdString(problem->text));
        host_.dialogs().run(box);
        // The check counts changes, not grid rows. With rows 0 and 2 filled and row 1 blank,
        // change 1 maps back to row 2.
        const int rowIndex = gridRow[problem->index];
        grid_->setCurrentIndex(
            model_->index(rowIndex, problem->rule == RateChangeRule::RateNotAboveZero ? 1 : 0));
        grid_->setFocus();
        return false;
    }
    return true;
}

// The list and the payment choice are stored together, and only once every row has passed;
// otherwise the window stays open and the loan is untouched.
void RateChangesWindow::okClicked()
{
    std::vector<RateChange> changes;
    if (!readRows(changes))
        return;
    LoanInputs& loan = host_.state().Loan;
    loan.RateChanges = std::move(changes);
    loan.OnRateChange = keep_->isChecked() ? RateChangePayment::Keep : RateChangePayment::Recompute;
    accept();
}

// Returns true when the key has been dealt with, which includes characters refused without any
// change to the cell.
bool RateChangesWindow::keyPressed(int key, const QString& text)
{
    if (!remembered_.isValid())
        return false;
    const int row = remembered_.row();
    const int column = remembered_.column();
    if (key == Qt::Key_Delete) {
        // The buffer is emptied along with the cell, or the next digit would be added to the
        // deleted text.
        buffer_.clear();
        model_->setText(row, column, QString());
        return true;
    }
    if (key == Qt::Key_Backspace) {
        // The buffer is reloaded from the cell, so typing after a Backspace continues the
        // remaining text: 5.123 becomes 5.12, and a 7 then makes 5.127. With an empty buffer, a
        // digit replaces the cell's text instead.
        buffer_ = model_->text(row, column);
        buffer_.chop(1);
        model_->setText(row, column, buffer_);
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The year, then its rate, then the next row's year.
        if (column == 0)
            grid_->setCurrentIndex(model_->index(row, 1));
        else if (row + 1 < model_->rowCount())
            grid_->setCurrentIndex(model_->index(row + 1, 0));
        else
            okButton_->setFocus(Qt::TabFocusReason);
        // The next cell starts afresh, so its first character replaces what it holds.
        buffer_.clear();
        return true;
    }
    if (text.isEmpty() || !text.at(0).isPrint())
        return false; // arrows, Tab, Escape and the rest keep their meaning
    QChar character = text.at(0);
    // The locale's decimal separator is the point.
    if (character.unicode() == LocaleDecimalPoint())
        character = QLatin1Char('.');
    // The ASCII limit matters because isDigit() also accepts digits of other scripts. A point is
    // allowed only in the rate column.
    if (character.unicode() > 127 || !(character.isDigit() || (column == 1 && character == QLatin1Char('.'))))
        return true;
    // The new text is tried out first; buffer and cell change only if it fits the limits.
    const QString typed = buffer_ + character;
    const qsizetype point = typed.indexOf(QLatin1Char('.'));
    if (column == 0 && typed.size() > YearDigits)
        return true;
    // A rate of 12.345 fits, but a further digit would be a fourth decimal. 1234 is refused for
    // its fourth whole digit, while 123 can still take a point.
    if (column == 1 && (typed.count(QLatin1Char('.')) > 1 || (point >= 0 && typed.size() - point - 1 > RateDecimals) ||
                        (point < 0 ? typed.size() : point) > RateWholeDigits))
        return true;
    buffer_ = typed;
    model_->setText(row, column, buffer_);
    return true;
}

void RateChangesWindow::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {4600, 1400}, {3600, 700});
    QDialog::showEvent(event);
}

} // namespace kestrova
