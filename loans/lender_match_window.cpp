// SPDX-License-Identifier: GPL-3.0-or-later
#include "loans/lender_match_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "core/number_format.h"
#include "core/plan_printouts.h"
#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/entry_editing.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/message_window.h"
#include "shell/report_window.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

constexpr double MostAmount = 1e12;
constexpr int RankedShown = 10;
constexpr const char* Pattern = "####,,##0.00";

// A plain amount as a statement prints it: "644.30", "1,234.56", "$644.30", or with the locale's
// decimal separator ("644,30", "1.234,56" where that is a comma); nullopt for anything else.
std::optional<double> ReadAmount(QString text, const std::string& currency)
{
    text = text.trimmed();
    const QString symbol = QString::fromStdString(currency);
    if (!symbol.isEmpty() && text.startsWith(symbol))
        text = text.mid(symbol.size()).trimmed();
    const QChar point(static_cast<char16_t>(LocaleDecimalPoint()));
    // The locale's separator is the decimal point when it comes last; the points before it group.
    if (point != QLatin1Char('.') && text.contains(point) && text.lastIndexOf(point) > text.lastIndexOf(QLatin1Char('.'))) {
        text.remove(QLatin1Char('.'));
        text.replace(point, QLatin1Char('.'));
    }
    static const QRegularExpression plain(QStringLiteral("^(\\d{1,3}(,\\d{3})+|\\d+)(\\.\\d*)?$|^\\.\\d+$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    text.remove(u',');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value > MostAmount)
        return std::nullopt;
    return value;
}

QString AmountText(double value) { return QString::fromStdString(FormatNumber(value, Pattern)); }

QString LoanText(const LenderFigures& lender, const std::string& currency)
{
    const std::string term = lender.Kind == LoanKind::PersonalLoan
                                 ? FormatNumber(std::round(lender.Term.toDouble() * 12.0), "0") + " months"
                                 : FormatNumber(lender.Term.toDouble(), "0") + " years";
    return QString::fromStdString("The loan from the screen's boxes: " +
                                  FormatMoney(currency, lender.Principal.toDouble(), Pattern) + " at " +
                                  FormatNumber(lender.Rate.toDouble(), "##0.000") + " % over " + term + ".");
}

} // namespace

LenderFiguresWindow::LenderFiguresWindow(Host& host, const LenderFigures& lender)
    : QDialog(host.frame()), host_(host), lender_(lender)
{
    setObjectName(QStringLiteral("LenderFigures"));
    setWindowTitle(QStringLiteral("Match the lender's figures"));
    SetShade(this, Shade::Grey);
    const std::string& currency = host_.state().CurrencySymbol;

    auto* loan = new QLabel(LoanText(lender_, currency), this);
    loan->setObjectName(QStringLiteral("LenderLoan"));
    auto* paymentLabel = new QLabel(QStringLiteral("The lender's regular &payment:"), this);
    payment_ = new QLineEdit(this);
    payment_->setObjectName(QStringLiteral("LenderPayment"));
    SetShade(payment_, Shade::Yellow);
    paymentLabel->setBuddy(payment_);
    if (lender_.Payment > 0)
        payment_->setText(AmountText(lender_.Payment));

    auto* rowsLabel = new QLabel(QStringLiteral("The first &rows of the statement, if you have them: the interest and "
                                                "the principal of payments 1, 2, 3 and on."),
                                 this);
    rowsLabel->setWordWrap(true);
    rows_ = new QTableWidget(StatementRows, 2, this);
    rows_->setObjectName(QStringLiteral("LenderRows"));
    rowsLabel->setBuddy(rows_);
    rows_->setHorizontalHeaderLabels({QStringLiteral("Interest"), QStringLiteral("Principal")});
    QStringList numbers;
    for (int row = 1; row <= StatementRows; ++row)
        numbers << QString::number(row);
    rows_->setVerticalHeaderLabels(numbers);
    rows_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    rows_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    rows_->setTabKeyNavigation(true);
    rows_->installEventFilter(this);
    for (int row = 0; row < StatementRows; ++row)
        for (int column = 0; column < 2; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (row < static_cast<int>(lender_.Rows.size()))
                item->setText(
                    AmountText(column == 0 ? lender_.Rows[row].Interest : lender_.Rows[row].Principal));
            rows_->setItem(row, column, item);
        }
    // Every row in sight, none taller than its text needs.
    rows_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    rows_->verticalHeader()->setDefaultSectionSize(rows_->fontMetrics().height() + 6);
    rows_->setMinimumSize(Px(4200), rows_->horizontalHeader()->sizeHint().height() +
                                        StatementRows * rows_->verticalHeader()->defaultSectionSize() +
                                        2 * rows_->frameWidth());

    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("LenderProblem"));
    problem_->setWordWrap(true);
    QPalette red = problem_->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    problem_->setPalette(red);
    // Room for a two-line problem is kept, so that naming one moves nothing.
    problem_->setMinimumHeight(2 * problem_->fontMetrics().lineSpacing());
    problem_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* match = new QPushButton(QStringLiteral("&Match"), this);
    match->setObjectName(QStringLiteral("LenderMatch"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("LenderCancel"));
    for (QPushButton* button : {match, cancel})
        button->setAutoDefault(true);
    match->setDefault(true);
    connect(match, &QPushButton::clicked, this, &LenderFiguresWindow::matchClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(match);
    buttons->addWidget(cancel);
    auto* paymentRow = new QHBoxLayout;
    paymentRow->addWidget(paymentLabel);
    paymentRow->addWidget(payment_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(loan);
    layout->addLayout(paymentRow);
    layout->addWidget(rowsLabel);
    layout->addWidget(rows_, 1);
    layout->addWidget(problem_);
    layout->addLayout(buttons);
    payment_->setFocus();
}

bool LenderFiguresWindow::read(QString& problem, QWidget*& where)
{
    const std::string& currency = host_.state().CurrencySymbol;
    const std::optional<double> payment = ReadAmount(payment_->text(), currency);
    if (!payment || *payment <= 0) {
        problem = QStringLiteral("The lender's payment: an amount above 0 such as 644.30, not \"%1\".")
                      .arg(payment_->text().trimmed());
        where = payment_;
        return false;
    }
    std::vector<LenderRow> rows;
    int empty = -1;
    for (int row = 0; row < StatementRows; ++row) {
        const QString interest = rows_->item(row, 0)->text().trimmed(),
                      principal = rows_->item(row, 1)->text().trimmed();
        if (interest.isEmpty() && principal.isEmpty()) {
            if (empty < 0)
                empty = row;
            continue;
        }
        // The cell to mend gets the focus.
        const auto at = [&](int column) {
            rows_->setCurrentCell(row, column);
            where = rows_;
        };
        if (empty >= 0) {
            at(interest.isEmpty() ? 1 : 0);
            problem = QStringLiteral("Row %1 follows the empty row %2: the rows are payments 1, 2, 3 and on, "
                                     "with none left out.")
                          .arg(row + 1)
                          .arg(empty + 1);
            return false;
        }
        if (interest.isEmpty() || principal.isEmpty()) {
            at(interest.isEmpty() ? 0 : 1);
            problem = QStringLiteral("Row %1: both the interest and the principal, or neither.").arg(row + 1);
            return false;
        }
        const std::optional<double> interestAmount = ReadAmount(interest, currency),
                                    principalAmount = ReadAmount(principal, currency);
        if (!interestAmount || !principalAmount) {
            at(interestAmount ? 1 : 0);
            problem = QStringLiteral("Row %1: the %2 is an amount such as 500.00, not \"%3\".")
                          .arg(row + 1)
                          .arg(interestAmount ? QStringLiteral("principal") : QStringLiteral("interest"))
                          .arg(interestAmount ? principal : interest);
            return false;
        }
        rows.push_back({*interestAmount, *principalAmount});
    }
    lender_.Payment = *payment;
    lender_.Rows = std::move(rows);
    return true;
}

void LenderFiguresWindow::matchClicked()
{
    // A cell being typed in keeps its text in the editor until the current cell moves on.
    const QModelIndex current = rows_->currentIndex();
    rows_->setCurrentIndex(QModelIndex());
    rows_->setCurrentIndex(current);
    QString problem;
    QWidget* where = nullptr;
    if (!read(problem, where)) {
        problem_->setText(problem);
        if (where)
            where->setFocus();
        return;
    }
    accept();
}

bool LenderFiguresWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the statement, in a cell or its editor, moves on to the next figure as in a spreadsheet.
    if (watched == rows_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            const QModelIndex current = rows_->currentIndex();
            const int next = current.isValid() ? current.row() * 2 + current.column() + 1 : 0;
            rows_->setFocus();
            if (next < 2 * StatementRows)
                rows_->setCurrentCell(next / 2, next % 2);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LenderFiguresWindow::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {2400, 1500}, {1200, 800});
    QDialog::showEvent(event);
}

std::optional<ReconcileMatch> MatchLenderFigures(Host& host, LenderFigures& lender)
{
    LenderFiguresWindow ask(host, lender);
    if (host.dialogs().run(ask) != QDialog::Accepted)
        return std::nullopt;
    lender = ask.figures();
    std::vector<ReconcileMatch> ranking;
    {
        Hourglass wait;
        ranking = ReconcileWithLender(lender);
    }
    if (ranking.empty() || ranking.front().message != Message::None) {
        ShowMessage(host, ranking.empty() ? Message::WrongOrMissingEntry : ranking.front().message);
        return std::nullopt;
    }
    const int shown = LenderMatchesShown(ranking, RankedShown);
    Report report;
    report.courier = host.state().PrintingFont == PrinterFont::Courier;
    const int first = PrintLenderMatch(report, lender, ranking, shown, host.state().CurrencySymbol, "");
    report.finish();
    ReportWindow window(host, QStringLiteral("LenderRanking"), QStringLiteral("Match the lender's figures"),
                        std::move(report));
    window.setHint(QStringLiteral("Click a row, or move to it with the arrow keys, to choose it. Apply sets the "
                                  "screen's compounding, payment frequency and days in year to the chosen row and "
                                  "calculates again."));
    QPushButton* apply = window.addButton(QString(), QStringLiteral("LenderApply"));
    const auto chosen = [&window, &ranking, apply](int index) {
        apply->setText(QStringLiteral("&Apply rank %1").arg(index + 1));
        apply->setEnabled(index >= 0 && ranking[static_cast<size_t>(index)].message == Message::None);
    };
    QObject::connect(&window, &ReportWindow::chosenChanged, apply, chosen);
    QObject::connect(apply, &QPushButton::clicked, &window, &QDialog::accept);
    apply->setDefault(true);
    window.setChoosableLines(first, shown);
    chosen(window.chosen());
    if (host.dialogs().run(window) != QDialog::Accepted || window.chosen() < 0)
        return std::nullopt;
    return ranking[static_cast<size_t>(window.chosen())];
}

} // namespace kestrova
