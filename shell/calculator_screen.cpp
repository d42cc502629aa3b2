// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/calculator_screen.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include "core/key_filter.h"
#include "core/number_format.h"
#include "shell/print_header_dialog.h"
#include "shell/message_window.h"
#include "shell/app_state.h"
#include "shell/dates.h"
#include "shell/figure_fit.h"
#include "shell/grid_exports.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/printing.h"
#include "shell/results_model.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// Provides the common frame of a calculator screen: entry boxes, a results grid, a help panel that
// takes the grid's place, and five buttons. The button handlers first commit the box being edited,
// then work on the shared state: entryValues_, the model behind the grid, and chart_. A
// calculation clears the old results and runs the derived class's calculate(); showResults() takes
// the new table and chart, which printing and graphing rely on later. The help panel goes from
// Hidden to Shown to Closing and back to Hidden, and clearResults() does the last step.
void CloseWindow(QWidget* window)
{
    if (QWidget* frame = ToolFrame(window))
        frame->close();
}

} // namespace

QString MoneyText(const std::string& currency, Currency value, const char* pattern, int width)
{
    return QString::fromStdString(FormatMoney(currency, value.toDouble(), pattern, width));
}

// The percent sign is added after formatting, so it comes on top of the given width.
QString RateText(Currency value, const char* pattern, int width)
{
    return QString::fromStdString(FormatFigure(value.toDouble(), pattern, width)) + "%";
}

// Breaks a caption in two at its longest inner run of three or more spaces, and returns it
// unchanged if there is none. For "Year   End" the run starts at 4 and is 3 long, giving "Year", a
// line break and "End".
QString TwoLineLabel(const QString& text)
{
    int bestStart = -1;
    // Starting at 2 makes runs of one or two spaces count as ordinary word gaps.
    int bestLength = 2;
    for (int i = 0; i < text.size();) {
        if (text[i] != QLatin1Char(' ')) {
            ++i;
            continue;
        }
        int j = i;
        while (j < text.size() && text[j] == QLatin1Char(' '))
            ++j;
        // Leading and trailing runs are passed over, as a break there would leave an empty line.
        // Of two equally long runs the first wins.
        if (i > 0 && j < text.size() && j - i > bestLength) {
            bestStart = i;
            bestLength = j - i;
        }
        i = j;
    }
    if (bestStart < 0)
        return text;
    return text.left(bestStart) + QLatin1Char('\n') + text.mid(bestStart + bestLength);
}

QString YearsText(Currency value, int width, const char* pattern)
{
    return QString::fromStdString(FormatFigure(value.toDouble(), pattern, width));
}

CalculatorScreen::CalculatorScreen(Host& host, const CalculatorLayout& layout, QWidget* parent)
    : QWidget(parent), host_(host), entryValues_(10), entries_(host, entryValues_, this)
{
    setObjectName(QString::fromUtf8(layout.windowName));
    setWindowTitle(QString::fromUtf8(layout.caption));
    SetTwipsFixedSize(this, WindowWidthTwips, WindowHeightTwips);
    // Closing the screen deletes it together with its child widgets, so pointers to them must not
    // be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);

    model_ = new ResultsModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QString::fromUtf8(layout.gridName));
    SetTwipsGeometry(grid_, layout.gridLeft, layout.gridTop, layout.gridWidth, layout.gridHeight);
    // The header is replaced before its font, resize mode and height are set below; those settings
    // would be lost with the old header.
    grid_->setHorizontalHeader(new WrappingHeader(grid_));
    grid_->setModel(model_);
    grid_->setItemDelegate(new FigureDelegate(grid_));
    AttachGridExports(grid_, host_, [this] { return model_->exportTable(); });
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of walking its cells.
    grid_->setTabKeyNavigation(false);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setWordWrap(false);
    SetFontPoints(grid_, 8);
    SetFontPoints(grid_->horizontalHeader(), 8);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Has to follow the font settings, because the row height depends on the grid's font metrics.
    sizeGrid();
    FollowZoom(this, [this] {
        sizeGrid();
        fitGridColumns();
    });

    textBox_ = new QPlainTextEdit(this);
    textBox_->setObjectName(QString::fromUtf8(layout.textBoxName));
    SetTwipsGeometry(textBox_, layout.textLeft, layout.textTop, layout.textWidth, layout.textHeight);
    textBox_->setAccessibleName(QStringLiteral("Quick Help"));
    textBox_->setReadOnly(true);
    textBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textBox_->hide();
    textBox_->installEventFilter(this);

    // Enter on a focused button presses it: every button CreateControl makes is an auto-default one.
    for (int i = 0; i < 5; ++i)
        buttons_[i] = qobject_cast<QPushButton*>(CreateControl(this, layout.buttons[i]));
    // Buttons are picked by index, so layout.buttons must list them in the order of these
    // constants.
    connect(buttons_[ExitButton], &QPushButton::clicked, this, &CalculatorScreen::exitClicked);
    connect(buttons_[PrinterButton], &QPushButton::clicked, this, &CalculatorScreen::printClicked);
    connect(buttons_[GraphButton], &QPushButton::clicked, this, &CalculatorScreen::graphClicked);
    connect(buttons_[HelpButton], &QPushButton::clicked, this, &CalculatorScreen::helpClicked);
    connect(buttons_[CalculateButton], &QPushButton::clicked, this, &CalculatorScreen::calculateClicked);
    entries_.setAfterLast(buttons_[CalculateButton]);
    entries_.clearResults = [this] { clearResults(); };
}

CalculatorScreen::~CalculatorScreen() = default;

AppState& CalculatorScreen::state() const
{
    return host_.state();
}

// Gives the empty grid its columns, rows and widths. The shape goes to the model first, because
// the column count read below comes from it.
void CalculatorScreen::setupGrid(const ResultTable& shape, int rows, const std::vector<int>& widthChanges)
{
    model_->setShape(shape);
    model_->setGridRows(rows);
    columnChanges_ = widthChanges;
    // Missing width changes become 0 and surplus ones are dropped: {200} for three columns becomes
    // {200, 0, 0}, so the first column is 200 twips wider than the default and the others keep it.
    columnChanges_.resize(static_cast<size_t>(model_->columns()), 0);
    for (int c = 0; c < model_->columns(); ++c)
        grid_->setColumnWidth(c, Px(DefaultColumnTwips + columnChanges_[static_cast<size_t>(c)]));
}

void CalculatorScreen::showResults(std::shared_ptr<const ResultTable> table, ChartDescription chart)
{
    // The currency symbol and date pattern are taken at this moment and handed over with the
    // table.
    model_->show(std::move(table), shownForm());
    chart_ = std::move(chart);
}

std::shared_ptr<const ResultTable> CalculatorScreen::shownTable() const
{
    return model_->table();
}

ShownForm CalculatorScreen::shownForm() const
{
    return {state().CurrencySymbol, ShortDatePattern().toStdString()};
}

void CalculatorScreen::sizeGrid()
{
    grid_->horizontalHeader()->setFixedHeight(Px(headingTwips_));
    // A row is 255 twips high, or the font's height plus 3 pixels if that is more, so text is not
    // cut off. With 17 pixels for the 255 twips and a font 16 high, the row gets 19.
    grid_->verticalHeader()->setDefaultSectionSize(std::max(Px(255), grid_->fontMetrics().height() + 3));
}

void CalculatorScreen::setHeadingHeight(int twips)
{
    // Remembered in twips so that sizeGrid() can apply the same height again after a zoom.
    headingTwips_ = twips;
    grid_->horizontalHeader()->setFixedHeight(Px(headingTwips_));
}

// Works from the stored twips and not from the current pixel widths, so rounding does not build up
// over several zooms. Before setupGrid() the list is empty and nothing happens.
void CalculatorScreen::fitGridColumns()
{
    for (size_t c = 0; c < columnChanges_.size(); ++c)
        grid_->setColumnWidth(static_cast<int>(c), Px(DefaultColumnTwips + columnChanges_[c]));
}

QAction* CalculatorScreen::addMenuEntry(const QString& name, const QString& text, std::function<void()> chosen)
{
    auto* entry = new QAction(text, grid_);
    entry->setObjectName(name);
    // The open box is committed first, so the chosen action sees the value just typed. The
    // connection ends with the screen, which the handler uses.
    connect(entry, &QAction::triggered, this, [this, chosen = std::move(chosen)] {
        entries_.commit();
        chosen();
    });
    AddGridEntry(grid_, entry);
    return entry;
}

// Value and text are given separately, so the caller has to make them agree. A control without a
// line edit gets its value stored but no text.
void CalculatorScreen::showDefault(QWidget* control, int element, Currency value, const QString& text)
{
    setEntryValue(element, value);
    if (QLineEdit* edit = entries_.lineEdit(control))
        edit->setText(text);
}

Currency CalculatorScreen::entryValue(int element) const
{
    // An element outside the vector reads as a default Currency, and setEntryValue() ignores a
    // write to one, so neither goes out of bounds.
    return element >= 0 && element < static_cast<int>(entryValues_.size()) ? entryValues_[static_cast<size_t>(element)]
                                                                            : Currency();
}

void CalculatorScreen::setEntryValue(int element, Currency value)
{
    if (element >= 0 && element < static_cast<int>(entryValues_.size()))
        entryValues_[static_cast<size_t>(element)] = value;
}

void CalculatorScreen::addEntry(QWidget* control, const EntryRule& rule, const QStringList& list)
{
    SetShade(control, Shade::Yellow);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // Adding items to an empty combo box selects the first one and overwrites the edit text.
        // The text is therefore saved, the selection removed and the text put back.
        const QString text = combo->currentText();
        combo->addItems(list);
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        SetShade(combo->lineEdit(), Shade::Yellow);
    }
    entries_.add(control, rule);
}

void CalculatorScreen::clearResults()
{
    // Emptying the results marks no box as edited: only keys and list choices do.
    if (helpPanel_ == HelpPanel::Shown)
        return;
    // Clearing an empty panel would still rebuild its document on every calculation.
    if (!textBox_->document()->isEmpty())
        textBox_->clear();
    // A derived class can keep its grid through edits; the chart below is dropped in either case.
    if (editsClearGrid()) {
        model_->clearData();
        if (model_->rowCount() > 0)
            grid_->setCurrentIndex(model_->index(0, 0));
    }
    // Reached with Closing set by the help or calculate button. The panel is taken down here, so
    // closing the help also clears results as an edit does.
    if (helpPanel_ == HelpPanel::Closing) {
        helpPanel_ = HelpPanel::Hidden;
        buttons_[HelpButton]->setText(QStringLiteral("Quick &Help"));
        buttons_[GraphButton]->setEnabled(true);
        buttons_[PrinterButton]->setEnabled(true);
        // A hidden panel would hand its focus to the next control, which can be "E&xit to Menu".
        if (textBox_->hasFocus())
            focusAfterHelp();
        textBox_->hide();
        grid_->show();
        entries_.edited = false;
    }
    chart_ = {};
}

void CalculatorScreen::calculateClicked()
{
    entries_.commit();
    // Must come before clearResults(), which returns at once while the panel is Shown and would
    // leave the help covering the new results.
    if (helpPanel_ == HelpPanel::Shown)
        helpPanel_ = HelpPanel::Closing;
    clearResults();
    entries_.edited = false;
    Message message = Message::None;
    try {
        calculate();
    } catch (const CalcError& error) {
        // The message is kept and shown after the try block. A CalcError brings its own; other
        // standard exceptions are reported as a wrong or missing entry.
        message = error.message;
    } catch (const std::exception&) {
        message = Message::WrongOrMissingEntry;
    }
    if (message != Message::None) {
        // calculate() may have set a chart before it failed, so the chart is dropped again.
        chart_ = {};
        ShowMessage(host_, message);
    }
}

void CalculatorScreen::focusAfterHelp()
{
    // Back where the user was before the panel opened, else on the help button; never on the exit.
    QWidget* back = focusBeforeHelp_;
    // The panel itself is ruled out because it is about to be hidden, and a hidden or disabled
    // control could not take the focus.
    if (!back || back == buttons_[ExitButton] || back == textBox_ || !back->isVisibleTo(this) ||
        !back->isEnabled())
        back = buttons_[HelpButton];
    back->setFocus(Qt::OtherFocusReason);
}

// Opens the panel when it is hidden and otherwise closes it through clearResults(), which also
// restores the button text and enables graph and printer again.
void CalculatorScreen::helpClicked()
{
    entries_.commit();
    if (helpPanel_ == HelpPanel::Hidden) {
        helpPanel_ = HelpPanel::Shown;
        // Read before the grid is hidden, since hiding a focused widget moves the focus. A focus
        // outside this screen is not remembered.
        QWidget* focus = QApplication::focusWidget();
        focusBeforeHelp_ = focus && isAncestorOf(focus) ? focus : nullptr;
        buttons_[HelpButton]->setText(QStringLiteral("Close &Help"));
        buttons_[GraphButton]->setEnabled(false);
        buttons_[PrinterButton]->setEnabled(false);
        grid_->hide();
        textBox_->show();
        textBox_->setFocus();
        textBox_->setPlainText(helpText());
        textBox_->moveCursor(QTextCursor::Start);
    } else {
        helpPanel_ = HelpPanel::Closing;
        clearResults();
    }
}

void CalculatorScreen::printClicked()
{
    entries_.commit();
    if (!hasResults()) {
        ShowMessage(host_, Message::NoDataToPrintCalculate);
        return;
    }
    const std::optional<QString> header = AskPrintHeader(host_);
    // No value means the header dialog was cancelled. An empty header is still a value and goes on
    // to print.
    if (!header)
        return;
    Report report;
    {
        // The scope ends the hourglass before PrintReport() runs, so it covers just the building
        // of the report.
        Hourglass wait;
        report = printout(header->toStdString());
    }
    if (PrintReport(host_, report))
        printed();
}

void CalculatorScreen::graphClicked()
{
    entries_.commit();
    if (!hasResults()) {
        ShowMessage(host_, Message::NoDataToGraphCalculate);
        return;
    }
    // One graph window at a time: a second click brings the open one forward instead of making
    // another.
    if (graphWindow_) {
        BringToFront(graphWindow_);
        return;
    }
    if (!graphFactory_)
        return;
    QWidget* focus = QApplication::focusWidget();
    // A guarded pointer, because the control may be deleted before the graph is closed. If the
    // focus is outside the screen, the first entry box is used.
    QPointer<QWidget> back = focus && isAncestorOf(focus) ? focus : entries_.first();
    graphWindow_ = graphFactory_(host_, this, chart_);
    if (!graphWindow_)
        return;
    // Closed, the graph hands the keyboard back to the control that had it.
    connect(graphWindow_, &QObject::destroyed, this, [this, back] {
        if (back && back->isVisibleTo(this) && back->isEnabled() && isVisible())
            back->setFocus(Qt::OtherFocusReason);
    });
    host_.showChild(graphWindow_);
}

// Puts the odds into the chart of the current calculation. Without a chart, or with one of another
// kind than Years, nothing changes.
void CalculatorScreen::showOddsBands(const ResultTable& odds)
{
    if (chart_.empty() || chart_.kind != ChartKind::Years)
        return;
    chart_ = OddsBandsChart(chart_, odds);
    // An open graph was made from the earlier chart, so it is closed; the next click on the graph
    // button opens one with the bands.
    CloseWindow(graphWindow_);
}

void CalculatorScreen::exitClicked()
{
    entries_.commit();
    CloseWindow(graphWindow_);
    eraseTables();
    chart_ = {};
    // Comes last, after the graph is closed and the tables are erased, so nothing here touches the
    // screen once it has been handed back.
    host_.returnToMenu(this);
}

void CalculatorScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceToolWindow(this, state().LayoutHeight);
    // Done at the first show and not in the constructor, because derived classes add their boxes
    // after the base is built. Later shows leave the focus where it was.
    if (!opened_) {
        opened_ = true;
        arrangeTabOrder();
        // A keyboard user starts in the first box.
        if (QWidget* first = entries_.first())
            first->setFocus(Qt::OtherFocusReason);
    }
}

void CalculatorScreen::arrangeTabOrder()
{
    // The boxes in their input order, then the screen's other controls, the grid and the bottom row.
    QList<QWidget*> order = entries_.controls();
    QList<QWidget*> last = {grid_, textBox_};
    for (QPushButton* button : buttons_)
        last << button;
    // The focus chain is a ring through the whole window, so the walk stops on returning to this
    // screen and skips widgets outside it. Controls already placed in either list are not added
    // twice.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || w->focusProxy() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (!order.contains(w) && !last.contains(w))
            order << w;
    }
    order << last;
    // Links neighbours in pairs: for A, B and the grid it sets A to B, then B to the grid.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// Handles keys for the read-only help panel: Enter goes to the first entry box and leaves the
// panel open, while Tab and Shift+Tab move to the next or previous control.
bool CalculatorScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textBox_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (QWidget* first = entries_.first())
                first->setFocus(Qt::TabFocusReason);
        }
        // Tab moves on from the panel like from every other control; all other keys are swallowed.
        if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            !(key->modifiers() & Qt::ControlModifier))
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
        // Access keys still work from the panel; F1 is the main window's.
        if (event->type() == QEvent::ShortcutOverride)
            return false;
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrova
