#include "shell/calculator_screen.h"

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

#include "core/keyfilter.h"
#include "core/numformat.h"
#include "shell/APTHDRIN.h"
#include "shell/TMSGBOX.h"
#include "shell/appstate.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/printing.h"
#include "shell/results_model.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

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

QString RateText(Currency value, const char* pattern, int width)
{
    return QString::fromStdString(RightJustify(FormatNumber(value.toDouble(), pattern), width)) + "%";
}

QString TwoLineLabel(const QString& text)
{
    int bestStart = -1;
    int bestLength = 2;
    for (int i = 0; i < text.size();) {
        if (text[i] != QLatin1Char(' ')) {
            ++i;
            continue;
        }
        int j = i;
        while (j < text.size() && text[j] == QLatin1Char(' '))
            ++j;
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
    return QString::fromStdString(RightJustify(FormatNumber(value.toDouble(), pattern), width));
}

EntryEditing::EntryEditing(Host& host, std::vector<Currency>& values, QObject* parent)
    : QObject(parent), host_(host), values_(values)
{
}

QLineEdit* EntryEditing::lineEdit(QWidget* control) const
{
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

void EntryEditing::add(QWidget* control, const EntryRule& rule)
{
    QLineEdit* edit = lineEdit(control);
    if (!edit)
        return;
    boxes_.push_back({control, edit, rule});
    // A drop-down box is its line's focus proxy and hands keys on directly, so it is watched itself.
    control->installEventFilter(this);
    if (edit != control)
        edit->installEventFilter(this);
    // Text only enters through the key filters.
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAcceptDrops(false);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        combo->setCompleter(nullptr);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setContextMenuPolicy(Qt::NoContextMenu);
        connect(combo, &QComboBox::activated, this, [this] {
            if (clearResults)
                clearResults();
        });
    }
}

QWidget* EntryEditing::first() const
{
    return boxes_.empty() ? nullptr : boxes_.front().control;
}

EntryEditing::Box* EntryEditing::boxFor(QObject* watched)
{
    for (Box& box : boxes_)
        if (box.control == watched || box.edit == watched)
            return &box;
    return nullptr;
}

void EntryEditing::focusNext(const Box& box)
{
    auto it = std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& b) { return b.edit == box.edit; });
    for (++it; it != boxes_.end(); ++it) {
        if (it->control->isVisibleTo(it->control->window()) && it->control->isEnabled()) {
            it->control->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (afterLast_)
        afterLast_->setFocus(Qt::TabFocusReason);
}

bool EntryEditing::keyPressed(Box& box, QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNext(box);
        return true;
    }
    if (event->key() == Qt::Key_Delete) {
        if (clearResults)
            clearResults();
        return false;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const int code = text.at(0).unicode();
    if (code < 32 && code != 8) {
        // Focus keys keep working; other control characters (paste, undo) would bypass the filters.
        const int key = event->key();
        return !(key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape);
    }
    if (box.rule.takesMinus && code == '-') {
        box.edit->clear();
        if (clearResults)
            clearResults();
        box.edit->insert(QStringLiteral("-"));
        return true;
    }
    if (EntryChanged == 0) {
        box.edit->clear();
        if (clearResults)
            clearResults();
        EntryChanged = 1;
    }
    int key = code;
    switch (box.rule.filter) {
    case EntryFilter::Decimal: {
        int extra = box.rule.extraDecimals;
        key = DecimalKeyFilter(code, box.edit->text().toStdString(), extra);
        break;
    }
    case EntryFilter::Digits:
        key = DigitKeyFilter(code);
        break;
    case EntryFilter::None:
        break;
    }
    return key == 0;
}

void EntryEditing::readBack(QWidget* control)
{
    auto it = std::find_if(boxes_.begin(), boxes_.end(), [&](const Box& b) { return b.control == control; });
    if (it == boxes_.end() || readingBack_)
        return;
    readingBack_ = true;
    Box& box = *it;
    if (box.rule.limit > 0 && TextToNumber(box.edit->text().toStdString()) > box.rule.limit) {
        ShowMessage(host_, box.rule.limitMessage);
        box.edit->setText(box.rule.limitText);
        EntryChanged = 1;
    }
    if (EntryChanged == 1) {
        Currency value;
        bool fits = true;
        try {
            value = Currency::fromDouble(TextToNumber(box.edit->text().toStdString()));
        } catch (const CalcError&) {
            fits = false;
        }
        if (!fits)
            ShowMessage(host_, 3);
        if (box.rule.element >= 0 && box.rule.element < static_cast<int>(values_.size()))
            values_[box.rule.element] = value;
        if (box.rule.display)
            box.edit->setText(box.rule.display(value));
        EntryChanged = 0;
        if (afterReadBack)
            afterReadBack(box.control);
    }
    readingBack_ = false;
}

bool EntryEditing::eventFilter(QObject* watched, QEvent* event)
{
    Box* box = boxFor(watched);
    if (!box)
        return QObject::eventFilter(watched, event);
    // Keys and focus changes are handled where they arrive: on the drop-down box, or the plain line.
    const bool onControl = watched == box->control;
    if (!onControl && event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPressed(*box, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        if (!qobject_cast<QComboBox*>(box->control)) {
            QPointer<QLineEdit> edit = box->edit;
            // After the click that gave the focus has placed the caret.
            QTimer::singleShot(0, edit, [edit] {
                if (edit && edit->hasFocus())
                    edit->selectAll();
            });
        }
        break;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            readBack(box->control);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The middle button would paste the X selection past the filters.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            return true;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

CalculatorScreen::CalculatorScreen(Host& host, const CalculatorLayout& layout, QWidget* parent)
    : QWidget(parent), host_(host), screenNumber_(layout.screenNumber),
      entries_(host, host.state().PlanInputs, this)
{
    setObjectName(QString::fromUtf8(layout.windowName));
    setWindowTitle(QString::fromUtf8(layout.caption));
    setFixedSize(TwipsSize(WindowWidthTwips, WindowHeightTwips));
    setAttribute(Qt::WA_DeleteOnClose);

    model_ = new ResultsModel(this);
    grid_ = new QTableView(this);
    grid_->setObjectName(QString::fromUtf8(layout.gridName));
    grid_->setGeometry(TwipsRect(layout.gridLeft, layout.gridTop, layout.gridWidth, layout.gridHeight));
    grid_->setHorizontalHeader(new WrappingHeader(grid_));
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid_->setWordWrap(false);
    QFont gridFont = grid_->font();
    gridFont.setPointSizeF(8);
    grid_->setFont(gridFont);
    grid_->horizontalHeader()->setFont(gridFont);
    grid_->horizontalHeader()->setFixedHeight(Px(560));
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(std::max(Px(255), grid_->fontMetrics().height() + 3));

    textBox_ = new QPlainTextEdit(this);
    textBox_->setObjectName(QString::fromUtf8(layout.textBoxName));
    textBox_->setGeometry(TwipsRect(layout.textLeft, layout.textTop, layout.textWidth, layout.textHeight));
    textBox_->setReadOnly(true);
    textBox_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textBox_->hide();
    textBox_->installEventFilter(this);

    for (int i = 0; i < 5; ++i) {
        buttons_[i] = qobject_cast<QPushButton*>(CreateControl(this, layout.buttons[i]));
        // Enter on a focused button presses it.
        buttons_[i]->setAutoDefault(true);
    }
    connect(buttons_[0], &QPushButton::clicked, this, &CalculatorScreen::exitClicked);
    connect(buttons_[1], &QPushButton::clicked, this, &CalculatorScreen::printClicked);
    connect(buttons_[2], &QPushButton::clicked, this, &CalculatorScreen::graphClicked);
    connect(buttons_[3], &QPushButton::clicked, this, &CalculatorScreen::helpClicked);
    connect(buttons_[4], &QPushButton::clicked, this, &CalculatorScreen::calculateClicked);
    entries_.setAfterLast(buttons_[4]);
    entries_.clearResults = [this] { clearResults(); };
}

CalculatorScreen::~CalculatorScreen() = default;

AppState& CalculatorScreen::state() const
{
    return host_.state();
}

void CalculatorScreen::setupGrid(const QStringList& headings, int rows, const std::vector<int>& widthChanges,
                                 const std::vector<int>& centredColumns)
{
    model_->setHeadings(headings);
    model_->setCentredColumns(centredColumns);
    model_->setGridRows(rows);
    for (int c = 0; c < headings.size(); ++c) {
        const int change = c < static_cast<int>(widthChanges.size()) ? widthChanges[c] : 0;
        grid_->setColumnWidth(c, Px(DefaultColumnTwips + change));
    }
}

void CalculatorScreen::showDefault(QWidget* control, int element, Currency value, const QString& text)
{
    if (element >= 0 && element < static_cast<int>(state().PlanInputs.size()))
        state().PlanInputs[element] = value;
    if (QLineEdit* edit = entries_.lineEdit(control))
        edit->setText(text);
}

void CalculatorScreen::addEntry(QWidget* control, const EntryRule& rule, const QStringList& list)
{
    SetShade(control, Shade::Yellow);
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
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
    entries_.EntryChanged = 1;
    if (HelpShown == 1)
        return;
    textBox_->clear();
    if (editsClearGrid()) {
        model_->clearData();
        if (model_->rowCount() > 0)
            grid_->setCurrentIndex(model_->index(0, 0));
    }
    if (buttons_[3]->text() == QLatin1String("Close &Help")) {
        buttons_[3]->setText(QStringLiteral("Quick &Help"));
        buttons_[2]->setEnabled(true);
        buttons_[1]->setEnabled(true);
        textBox_->hide();
        grid_->show();
        entries_.EntryChanged = 0;
    }
    HelpShown = 0;
    state().GraphPoints = 0;
}

void CalculatorScreen::calculateClicked()
{
    HelpShown = 0;
    clearResults();
    state().GraphPoints = 0;
    entries_.EntryChanged = 0;
    int message = 0;
    try {
        calculate();
    } catch (const CalcError& error) {
        message = error.message;
    } catch (const std::exception&) {
        message = 3;
    }
    if (message != 0) {
        state().GraphPoints = 0;
        ShowMessage(host_, message);
    }
}

void CalculatorScreen::helpClicked()
{
    HelpShown = HelpShown == 1 ? 0 : 1;
    if (buttons_[3]->text() == QLatin1String("Quick &Help")) {
        buttons_[3]->setText(QStringLiteral("Close &Help"));
        buttons_[2]->setEnabled(false);
        buttons_[1]->setEnabled(false);
        grid_->hide();
        textBox_->show();
        textBox_->setFocus();
        textBox_->setPlainText(helpText());
        textBox_->moveCursor(QTextCursor::Start);
    } else {
        clearResults();
    }
}

void CalculatorScreen::printClicked()
{
    if (state().GraphPoints == 0) {
        ShowMessage(host_, 1);
        return;
    }
    const QString header = AskPrintHeader(host_);
    if (header == QLatin1String("1"))
        return;
    Report report;
    {
        Hourglass wait;
        report = printout(header.toStdString());
    }
    PrintReport(host_, report);
}

void CalculatorScreen::graphClicked()
{
    if (state().GraphPoints == 0) {
        ShowMessage(host_, 2);
        return;
    }
    state().GraphSource = screenNumber_;
    if (graphWindow_) {
        BringToFront(graphWindow_);
        return;
    }
    if (!graphFactory_)
        return;
    graphWindow_ = graphFactory_(host_, this);
    if (graphWindow_)
        host_.showChild(graphWindow_);
}

void CalculatorScreen::exitClicked()
{
    CloseWindow(graphWindow_);
    eraseTables();
    AppState& s = state();
    s.PlanInputs.clear();
    s.PlanTable.clear();
    s.CompareLabels.clear();
    s.CompareValues.clear();
    s.GraphPoints = 0;
    s.GraphSource = 0;
    host_.returnToMenu(this);
}

void CalculatorScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceToolWindow(this, state().LayoutHeight);
}

bool CalculatorScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == textBox_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (QWidget* first = entries_.first())
                first->setFocus(Qt::TabFocusReason);
        }
        // Access keys still work from the panel; F1 is the main window's.
        if (event->type() == QEvent::ShortcutOverride)
            return false;
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kestrova
