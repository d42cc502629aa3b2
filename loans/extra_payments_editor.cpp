// SPDX-License-Identifier: GPL-3.0-or-later
#include "loans/extra_payments_editor.h"

#include <QAbstractTableModel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <array>
#include <cmath>

#include "core/number_format.h"
#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/entry_editing.h"
#include "shell/host.h"
#include "shell/twips.h"

namespace kestrova {

// The editor's grid: rows 1..45 of the additional payments, as many as the grid shows.
class ExtraPaymentsModel : public QAbstractTableModel {
public:
    ExtraPaymentsModel(AppState& state, int gridRows, QObject* parent)
        : QAbstractTableModel(parent), state_(state), dataRows_(gridRows - 1)
    {
        for (int year = 1; year <= std::min(state.ExtraPaymentRows, MaxExtraYear); ++year)
            shown_[static_cast<size_t>(year)] = true;
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : dataRows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }

    QString text(int year, int column) const
    {
        if (year < 1 || year > MaxExtraYear || !shown_[static_cast<size_t>(year)])
            return {};
        if (column == 0)
            return QString::fromStdString(Trim(NumberToText(state_.ExtraPaymentYears[static_cast<size_t>(year)].toDouble())));
        return QString::fromStdString(FormatNumber(state_.Loan.ExtraPayments[static_cast<size_t>(year)].toDouble(), "###,,###.00"));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return text(index.row() + 1, index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignVCenter | (index.column() == 1 ? Qt::AlignRight : Qt::AlignHCenter));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return section == 0 ? QStringLiteral("Year Number") : QStringLiteral("Amount of Payment");
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    }

    void changed(int year)
    {
        if (year < 1 || year > MaxExtraYear)
            return;
        shown_[static_cast<size_t>(year)] = true;
        if (year <= dataRows_)
            emit dataChanged(index(year - 1, 0), index(year - 1, 1), {Qt::DisplayRole});
    }

private:
    AppState& state_;
    int dataRows_;
    std::array<bool, MaxExtraYear + 1> shown_{};
};

namespace {
const ControlDef EditorTable[] = {
    {"UsePrePay", ControlKind::Button, "&OK", 120, 4920, 795, 330},
    {"DoNotUse", ControlKind::Button, "&Erase all", 1230, 4920, 1110, 330},
};
constexpr int DefaultColumnTwips = 540;
}

ExtraPaymentsEditor::ExtraPaymentsEditor(Host& host) : TypedGridDialog(host.frame()), host_(host)
{
    setObjectName("MortPrePay");
    setWindowTitle("Additional Payments");
    SetTwipsFixedSize(this, 2445, 5295);
    SetShade(this, Shade::Grey);

    AppState& appState = host_.state();
    const double term = appState.Loan.Term.toDouble();
    appState.ExtraPaymentRows = static_cast<int>(std::clamp(std::nearbyint(term), 0.0, double(MaxExtraYear)));
    bool anyAmount = false;
    for (int year = 1; year <= appState.ExtraPaymentRows; ++year)
        anyAmount = anyAmount || appState.Loan.ExtraPayments[static_cast<size_t>(year)] != Currency();
    if (!anyAmount)
        for (int year = 1; year <= appState.ExtraPaymentRows; ++year)
            appState.ExtraPaymentYears[static_cast<size_t>(year)] = Currency::fromWhole(year);

    model_ = new ExtraPaymentsModel(appState, std::max(20, appState.ExtraPaymentRows + 1), this);
    makeGrid(model_, "PGrid", 180, 0, 2115, 4815, 480, model_->index(0, 1));
    grid_->setColumnWidth(0, Px(DefaultColumnTwips + 200));
    grid_->setColumnWidth(1, Px(DefaultColumnTwips + 490));
    fitAmountColumn();

    Controls controls(this, EditorTable);
    gridButton(controls.get<QPushButton>("UsePrePay"), [this] { okClicked(); });
    gridButton(controls.get<QPushButton>("DoNotUse"), [this] { eraseAllClicked(); });
    grid_->setFocus();
}

QString ExtraPaymentsEditor::cell(int row, int column) const
{
    return model_->text(row, column);
}

int ExtraPaymentsEditor::gridRows() const
{
    return model_->rowCount() + 1;
}

void ExtraPaymentsEditor::okClicked()
{
    AppState& appState = host_.state();
    int count = 0;
    for (int year = 1; year <= appState.ExtraPaymentRows; ++year)
        if (appState.Loan.ExtraPayments[static_cast<size_t>(year)] != Currency())
            ++count;
    appState.Loan.ExtraPaymentCount = count;
    accept();
}

void ExtraPaymentsEditor::eraseAllClicked()
{
    AppState& appState = host_.state();
    for (int year = 1; year <= appState.ExtraPaymentRows; ++year)
        appState.Loan.ExtraPayments[static_cast<size_t>(year)] = Currency();
    appState.Loan.ExtraPaymentCount = 0;
    accept();
}

void ExtraPaymentsEditor::setAmount(int row, const QString& buffer)
{
    AppState& appState = host_.state();
    if (row < 1 || row > MaxExtraYear)
        return;
    Currency amount;
    if (!buffer.isEmpty()) {
        try {
            amount = Currency::fromDouble(TextToNumber(buffer.toStdString()));
        } catch (const CalcError&) {
            return;
        }
    }
    appState.Loan.ExtraPayments[static_cast<size_t>(row)] = amount;
    if (!buffer.isEmpty())
        appState.ExtraPaymentYears[static_cast<size_t>(row)] = Currency::fromWhole(row);
    model_->changed(row);
    fitAmountColumn();
}

void ExtraPaymentsEditor::fitAmountColumn()
{
    // An amount is never cut: the column grows to the widest one (the grid then scrolls).
    const QFontMetrics metrics(grid_->font());
    int widest = Px(DefaultColumnTwips + 490);
    for (int row = 1; row <= model_->rowCount(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(model_->text(row, 1)) + 10);
    if (grid_->columnWidth(1) != widest)
        grid_->setColumnWidth(1, widest);
}

bool ExtraPaymentsEditor::keyPressed(int key, const QString& text)
{
    const int row = remembered_.isValid() ? remembered_.row() + 1 : 0;
    const bool amountColumn = remembered_.isValid() && remembered_.column() == 1;
    if (key == Qt::Key_Delete) {
        buffer_.clear();
        setAmount(row, QString());
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (remembered_.isValid() && remembered_.row() + 1 < model_->rowCount())
            grid_->setCurrentIndex(model_->index(remembered_.row() + 1, remembered_.column()));
        buffer_.clear();
        return true;
    }
    if (key == Qt::Key_Backspace) {
        buffer_.clear();
        if (amountColumn)
            setAmount(row, QString());
        return true;
    }
    if (text.isEmpty() || !text.at(0).isPrint())
        return false; // arrows, Tab, Escape and the rest keep their meaning
    QChar character = text.at(0);
    if (character == QLatin1Char('"') || !amountColumn)
        return true;
    // The locale's decimal separator is the point.
    if (character.unicode() == LocaleDecimalPoint())
        character = QLatin1Char('.');
    if (!character.isDigit() && character != QLatin1Char('.'))
        return true;
    if (character.unicode() > 127)
        return true;
    const qsizetype point = buffer_.indexOf(QLatin1Char('.'));
    if (point >= 0 && buffer_.size() - point - 1 >= 2)
        return true;
    const QString typed = buffer_ + character;
    try {
        (void)Currency::fromDouble(TextToNumber(typed.toStdString()));
    } catch (const CalcError&) {
        return true; // a number the amounts cannot hold is not taken
    }
    buffer_ = typed;
    setAmount(row, buffer_);
    return true;
}

void ExtraPaymentsEditor::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {5300, 2050}, {4300, 1050});
    QDialog::showEvent(event);
}

} // namespace kestrova
