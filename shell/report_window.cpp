// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/report_window.h"

#include <QAction>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/messages.h"
#include "core/number_format.h"
#include "core/plan_comparison.h"
#include "core/plan_printouts.h"
#include "shell/app_state.h"
#include "shell/controls.h"
#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/message_window.h"
#include "shell/printing.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// The longest a window grows before its text scrolls instead.
constexpr int MostLinesShown = 34;
// Caps the width: a widest line of 150 characters still gets room for only 131, the cap plus one
// spare column, and a horizontal scroll bar reaches the rest.
constexpr int MostColumnsShown = 130;

} // namespace

// The report is moved into report_, so the body has to read the member and not the emptied
// parameter. The host is kept by reference and must outlive the window.
ReportWindow::ReportWindow(Host& host, const QString& name, const QString& title, Report report)
    : QDialog(host.frame()), host_(host), report_(std::move(report))
{
    setObjectName(name);
    setWindowTitle(title);
    SetShade(this, Shade::Grey);

    hint_ = new QLabel(this);
    hint_->setObjectName(QStringLiteral("ReportHint"));
    hint_->setWordWrap(true);
    hint_->hide();

    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("ReportText"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Selectable, so a figure can be copied; the keys move the cursor from line to line.
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    SetFontPoints(text_, 10);
    const QFont font = text_->font();
    std::string all = report_.toText();
    // Page breaks mean nothing on screen.
    std::replace(all.begin(), all.end(), '\f', '\n');
    // Trailing newlines would become empty lines that the cursor could reach below the last real
    // one.
    while (!all.empty() && all.back() == '\n')
        all.pop_back();
    text_->setPlainText(QString::fromStdString(all));

    // Wide enough for the widest line and tall enough for every line, up to a limit; past it the
    // text scrolls, so no figure is ever cut.
    int widest = 1, lines = 0;
    // Lines are counted from the report's pages and not from the screen text, so blank lines left
    // by page breaks add nothing to the height.
    for (const Report::Page& page : report_.pages())
        for (const std::string& line : page) {
            widest = std::max(widest, CharacterCount(line));
            ++lines;
        }
    const QFontMetrics metrics(font);
    // The text's own line height, which may exceed the font's line spacing.
    QTextDocument* document = text_->document();
    // Rounding up matters because the result is multiplied by the line count: losing 0.2 of a
    // pixel on each of 34 lines would hide nearly 7 pixels.
    const int lineHeight = std::max(metrics.lineSpacing(),
                                    static_cast<int>(std::ceil(document->documentLayout()->blockBoundingRect(
                                                                       document->firstBlock()).height())));
    // Both borders and both document margins, plus 4 spare pixels: a border of 1 and a margin of 4
    // give 2 + 8 + 4 = 14.
    const int frame = 2 * text_->frameWidth() + 2 * static_cast<int>(document->documentMargin()) + 4;
    // One digit's width stands for every column, which holds only in a fixed-pitch font. Room for
    // the vertical scroll bar is added only when there are more lines than the limit, since the
    // bar would otherwise cover the last columns.
    const int width = metrics.horizontalAdvance(QLatin1Char('0')) * (std::min(widest, MostColumnsShown) + 1) + frame +
                      (lines > MostLinesShown ? text_->verticalScrollBar()->sizeHint().width() : 0);
    // A short report still gets 8 lines of height: 3 lines give 8, 20 give 20 and 50 give 34.
    const int height = lineHeight * std::clamp(lines, 8, MostLinesShown) + frame +
                       (widest > MostColumnsShown ? text_->horizontalScrollBar()->sizeHint().height() : 0);
    text_->setMinimumSize(width, height);

    print_ = new QPushButton(QStringLiteral("&Print"), this);
    print_->setObjectName(QStringLiteral("ReportPrint"));
    close_ = new QPushButton(QStringLiteral("&Close"), this);
    close_->setObjectName(QStringLiteral("ReportClose"));
    for (QPushButton* button : {print_, close_})
        button->setAutoDefault(true);
    // Printing takes report_ itself, whose pages are untouched by the page breaks replaced in the
    // screen text.
    connect(print_, &QPushButton::clicked, this, [this] { PrintReport(host_, report_); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    // addButton() finds this layout again by its name, so the two strings must stay the same.
    buttons->setObjectName(QStringLiteral("ReportButtons"));
    buttons->addStretch(1);
    buttons->addWidget(print_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint_);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    // Connected only after the text is set, so filling the box cannot reach cursorMoved().
    connect(text_, &QPlainTextEdit::cursorPositionChanged, this, &ReportWindow::cursorMoved);
    close_->setDefault(true);
    text_->setFocus();
}

void ReportWindow::setHint(const QString& hint)
{
    hint_->setText(hint);
    // A hidden label takes no room in the layout, so an empty hint leaves no gap above the text.
    hint_->setVisible(!hint.isEmpty());
}

// Each new button goes directly before "&Print", so several buttons stand from left to right in
// the order they were added. The window owns the button; the caller connects its click.
QPushButton* ReportWindow::addButton(const QString& text, const QString& name)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(name);
    button->setAutoDefault(true);
    auto* buttons = findChild<QHBoxLayout*>(QStringLiteral("ReportButtons"));
    buttons->insertWidget(buttons->indexOf(print_), button);
    return button;
}

void ReportWindow::setChoosableLines(int first, int count, int chosen)
{
    firstChoosable_ = first;
    choosable_ = std::max(0, count);
    chosen_ = -1;
    if (choosable_ > 0)
        choose(std::clamp(chosen, 0, choosable_ - 1));
    else
        markChosen();
}

// Works by moving the text cursor, so a choice made in code takes the same path through
// cursorMoved() as a click or an arrow key. An index out of range, or one beyond the end of the
// text, changes nothing.
void ReportWindow::choose(int index)
{
    if (index < 0 || index >= choosable_)
        return;
    const QTextBlock block = text_->document()->findBlockByNumber(firstChoosable_ + index);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    text_->setTextCursor(cursor);
    // The cursor's move has chosen the line; this covers a line chosen already.
    if (chosen_ != index) {
        chosen_ = index;
        markChosen();
        emit chosenChanged(chosen_);
    }
}

void ReportWindow::cursorMoved()
{
    if (choosable_ == 0)
        return;
    const int line = text_->textCursor().blockNumber() - firstChoosable_;
    // A click on a line that is no choice leaves the choice as it was.
    if (line < 0 || line >= choosable_ || line == chosen_)
        return;
    // Stored before the signal, so a receiver calling chosen() gets the new line, and choose()
    // finds its index already set and does not emit a second time.
    chosen_ = line;
    markChosen();
    emit chosenChanged(chosen_);
}

// The mark is an extra selection laid over the text, so neither the document nor the user's own
// selection changes. Setting the list replaces the previous one, and an empty list therefore
// clears the mark.
void ReportWindow::markChosen()
{
    QList<QTextEdit::ExtraSelection> marks;
    if (chosen_ >= 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(text_->document()->findBlockByNumber(firstChoosable_ + chosen_));
        // Taking the Active colours keeps the mark equally strong when another window has the
        // focus.
        mark.format.setBackground(palette().color(QPalette::Active, QPalette::Highlight));
        mark.format.setForeground(palette().color(QPalette::Active, QPalette::HighlightedText));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << mark;
    }
    text_->setExtraSelections(marks);
}

void ReportWindow::showEvent(QShowEvent* event)
{
    PlaceDialog(this, host_.frame(), host_.state().LayoutHeight, {600, 600}, {300, 300});
    QDialog::showEvent(event);
}

QString ComparePreviousText() { return QStringLiteral("Compare with the previous calculation..."); }

QString NoPreviousCalculationText()
{
    return QStringLiteral("Compare with the previous calculation (none yet: calculate another plan first)");
}

void ShowComparisonEntry(QAction* entry, bool twoCalculated)
{
    // A disabled entry says why it cannot be chosen.
    entry->setEnabled(twoCalculated);
    entry->setText(twoCalculated ? ComparePreviousText() : NoPreviousCalculationText());
    // The text must be set first, since the tooltip copies it. With an empty tooltip, Qt falls
    // back to the action's own text.
    entry->setToolTip(twoCalculated ? QString() : entry->text());
}

// A comparison that failed ends with its message, and no report is built. Otherwise the report
// must be printed into and finished before it is moved into the window, which lives only until
// this function returns.
void ShowPlanComparison(Host& host, const PlanComparison& comparison, const std::string& title,
                        const std::string& lineA, const std::string& lineB, bool loan)
{
    if (!comparison.ok()) {
        ShowMessage(host, comparison.message);
        return;
    }
    Report report;
    report.courier = host.state().PrintingFont == PrinterFont::Courier;
    PrintPlanComparison(report, comparison, title, lineA, lineB, loan);
    report.finish();
    ReportWindow window(host, QStringLiteral("PlanComparison"), QString::fromStdString(title), std::move(report));
    // The verdict stays in sight however long the table is.
    window.setHint(QStringLiteral("A is the previous calculation, B the current one.\n") +
                   QString::fromStdString(comparison.verdict));
    host.dialogs().run(window);
}

} // namespace kestrova
