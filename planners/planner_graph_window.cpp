// SPDX-License-Identifier: GPL-3.0-or-later
#include "planners/planner_graph_window.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QStackedBarSeries>

#include <cmath>

#include "core/number_format.h"
#include "core/year_series.h"
#include "planners/chart_pane.h"
#include "shell/main_window.h"
#include "shell/yes_no_prompt.h"
#include "shell/app_state.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/printing.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// Draws a planner's result as a bar chart in a tool window, flat or 3D, and prints it. load()
// takes what the planner left in the shared AppState, picked by GraphSource, and reduces it to a
// title, labels_ and values_, from which both kinds of chart are built on the same value scale.
// The constructor runs load() once and then drawFlat(); later redraws for zoom, colour or the 2D
// button reuse the loaded values. ChartPane holds the chart on show, and closing the window sets
// GraphSource back to 0.
const ControlDef Table[] = {
    {"ExitBut", ControlKind::Button, "E&xit to Menu", 135, 6390, 1455, 375},
    {"Ptr", ControlKind::Button, "&To Printer", 1800, 6390, 1230, 375},
    {"Sav2D", ControlKind::Button, "Show Graph in &2D", 4905, 6390, 2220, 375},
    {"ThreeDee", ControlKind::Button, "Show Graph in &3D", 7245, 6390, 2130, 375},
};

QString YearLabel(double year)
{
    return QString::number(static_cast<long long>(std::llround(year)));
}

constexpr int LegendTextWidth = 150;
// Above this many points only every k-th category label is written, so none run together.
constexpr int MaxAxisLabels = 25;

// Takes the first step whose label count, points / step rounded up, fits MaxAxisLabels. For 60
// points step 2 gives 30 labels and step 5 gives 12, so the result is 5. Step 50 serves up to 1250
// points; beyond that the step is 100.
int LabelStep(int points)
{
    for (int step : {1, 2, 5, 10, 20, 50})
        if ((points + step - 1) / step <= MaxAxisLabels)
            return step;
    return 100;
}

// The point labels as written under the bars: every k-th above MaxAxisLabels points, counted
// back from the last point, which always has its label.
QStringList ShownLabels(const QStringList& labels)
{
    const int n = static_cast<int>(labels.size());
    const int step = LabelStep(n);
    QStringList shown;
    // With 30 points the step is 2, so indexes 29, 27 and so on down to 1 keep their text and
    // index 0 goes blank. Blank entries stay in the list so that positions still match the bars.
    for (int i = 0; i < n; ++i)
        shown << ((n - 1 - i) % step == 0 ? labels[i] : QString());
    return shown;
}

// The point labels under the bars, centred on each bar.
QCategoryAxis* PointAxis(const QStringList& labels)
{
    const QStringList shown = ShownLabels(labels);
    const int n = static_cast<int>(shown.size());
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Bar i is centred on the value i, so half a unit on either side gives the end bars their full
    // slot: three bars span -0.5 to 2.5.
    axis->setStartValue(-0.5);
    axis->setRange(-0.5, n - 0.5);
    axis->setGridLineVisible(false);
    axis->setTruncateLabels(false);
    QStringList used;
    for (int i = 0; i < n; ++i) {
        if (shown[i].isEmpty())
            continue;
        // The axis keeps one entry per text: an invisible mark tells repeated texts apart.
        QString label = shown[i];
        // QCategoryAxis ignores an append whose label it already holds. Each repeat gains one more
        // zero-width space: a second "5" carries one, a third carries two.
        while (used.contains(label))
            label += QChar(0x200B);
        used << label;
        axis->append(label, i);
    }
    return axis;
}

// The value scale of both charts: from zero (or the lowest value) to a round number above the
// highest, in round steps, its labels grouped in thousands and, for amounts, led by the currency.
struct ValueScale {
    double low = 0;
    double high = 1;
    double step = 1;
    int ticks = 1;
    std::string pattern;
    QString currency;

    QString text(double v) const
    {
        // low + k * step can leave a tiny residue where zero is meant, which could print as a
        // negative zero.
        if (std::abs(v) < step * 1e-6)
            v = 0;
        const std::string text = currency.isEmpty() ? FormatNumber(v, pattern)
                                                    : FormatMoney(currency.toStdString(), v, pattern);
        return QString::fromStdString(text);
    }
};

// Picks a round step for about five intervals, then widens both ends to whole steps. Values from
// -120 to 870 give raw 198, magnitude 100 and step 200, so the scale runs from -200 to 1000 with
// six ticks. An empty list or all zeros gives 0 to 1 in steps of 0.2.
ValueScale ScaleFor(const QList<double>& values, const QString& currency)
{
    ValueScale scale;
    scale.currency = currency;
    double low = 0;
    double high = 0;
    for (double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // A zero span would make log10(raw) minus infinity, so it is widened by one.
    if (high - low < 1e-9)
        high = low + 1;
    const double raw = (high - low) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // Stays in force when raw is above 5 * magnitude: raw 6 takes step 10.
    double step = magnitude * 10;
    for (double nice : {1.0, 2.0, 2.5, 5.0})
        if (raw <= nice * magnitude * (1 + 1e-9)) {
            step = nice * magnitude;
            break;
        }
    scale.step = step;
    // The 1e-9 tolerance keeps an end that is a whole number of steps, apart from rounding error,
    // from gaining an empty extra step.
    scale.low = std::floor(low / step + 1e-9) * step;
    scale.high = std::ceil(high / step - 1e-9) * step;
    scale.ticks = static_cast<int>(std::llround((scale.high - scale.low) / step));
    // Decimals follow the step, not the values: step 200 needs none, 0.2 needs one. A 2.5 step has
    // a second digit and takes one more, so 0.25 shows two, while 25 gives -1 + 1 and stays at
    // none.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)) +
                                         (std::fmod(step / magnitude, 1.0) > 1e-9 ? 1 : 0));
    scale.pattern = "###,,##0";
    if (decimals > 0)
        scale.pattern += "." + std::string(static_cast<size_t>(decimals), '0');
    return scale;
}

QCategoryAxis* ValueAxis(const ValueScale& scale)
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setTruncateLabels(false);
    axis->setStartValue(scale.low);
    axis->setRange(scale.low, scale.high);
    for (int k = 0; k <= scale.ticks; ++k) {
        const double v = scale.low + k * scale.step;
        axis->append(scale.text(v), v);
    }
    return axis;
}

} // namespace

// The comparison chart's legend: one entry per row beside the plot, in columns of at most 12 so
// that every row is shown; the chart's right margin makes room for it.
class ComparisonLegend : public QObject {
public:
    // The chart is the QObject parent of the legend and the parent item of its markers and texts,
    // so they all go when the chart is deleted. Entries are built first, because the widest elided
    // text sets the column width and that sets the right margin.
    ComparisonLegend(QChart* chart, const QStringList& texts) : QObject(chart), chart_(chart)
    {
        const QFont font = ChartFont(ChartLabelPixels);
        const QFontMetrics metrics(font);
        for (const QString& text : texts) {
            Entry entry;
            entry.marker = new QGraphicsRectItem(chart);
            entry.text = new QGraphicsSimpleTextItem(metrics.elidedText(text, Qt::ElideRight, LegendTextWidth), chart);
            entry.text->setFont(font);
            entry.text->setToolTip(text);
            textWidth_ = std::max(textWidth_, entry.text->boundingRect().width());
            entries_.push_back(entry);
        }
        rowHeight_ = metrics.height() + 4;
        // Up to 22 rows: two columns of at most 12 fit the chart's height at any window size.
        columns_ = std::max(1, (static_cast<int>(entries_.size()) + RowsPerColumn - 1) / RowsPerColumn);
        QMargins margins = chart->margins();
        margins.setRight(static_cast<int>(std::ceil(columns_ * columnWidth() + 2 * Gap)));
        chart->setMargins(margins);
        // The plot area changes whenever the chart is laid out anew, so positions are worked out
        // on its signal.
        connect(chart, &QChart::plotAreaChanged, this, [this] { place(); });
    }

    // Marker colours follow the bar sets, one set per entry.
    void follow(const QList<QBarSet*>& sets)
    {
        // A one-result chart has two bar sets but one legend entry, so the loop stops at the
        // shorter list.
        for (int i = 0; i < sets.size() && i < static_cast<int>(entries_.size()); ++i) {
            entries_[i].marker->setBrush(sets[i]->brush());
            entries_[i].marker->setPen(sets[i]->pen());
        }
    }

    void place()
    {
        const QRectF plot = chart_->plotArea();
        const int n = static_cast<int>(entries_.size());
        // Spreads the entries evenly: 22 entries in 2 columns give 11 rows, so entry 11 starts the
        // second column. columns_ is at least 1, and with no entries the loop that divides by rows
        // does not run.
        const int rows = (n + columns_ - 1) / columns_;
        const double top = plot.top() + std::max(0.0, (plot.height() - rows * rowHeight_) / 2);
        for (int i = 0; i < n; ++i) {
            const double x = plot.right() + 2 * Gap + (i / rows) * columnWidth();
            const double y = top + (i % rows) * rowHeight_;
            entries_[i].marker->setRect(x, y + (rowHeight_ - MarkerSize) / 2, MarkerSize, MarkerSize);
            entries_[i].text->setPos(x + MarkerSize + Gap,
                                     y + (rowHeight_ - entries_[i].text->boundingRect().height()) / 2);
        }
    }

private:
    double columnWidth() const { return MarkerSize + Gap + textWidth_ + 2 * Gap; }

    static constexpr int RowsPerColumn = 12;
    static constexpr double MarkerSize = 10;
    static constexpr double Gap = 5;
    struct Entry {
        QGraphicsRectItem* marker = nullptr;
        QGraphicsSimpleTextItem* text = nullptr;
    };
    QChart* chart_;
    std::vector<Entry> entries_;
    double textWidth_ = 0;
    double rowHeight_ = 16;
    int columns_ = 1;
};

PlannerGraphWindow::PlannerGraphWindow(Host& host, QWidget* planner, QWidget* parent)
    : QWidget(parent), host_(host), planner_(planner)
{
    setObjectName(QStringLiteral("GraphsAll"));
    setWindowTitle(QStringLiteral("Graphs"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty(OwnerProperty, QVariant::fromValue<QObject*>(planner));
    resize(TwipsSize(9510, 6825));
    pane_ = new ChartPane(this);

    controls_ = Controls(this, Table);
    connect(controls_.get<QPushButton>("ExitBut"), &QPushButton::clicked, this, &PlannerGraphWindow::exitClicked);
    connect(controls_.get<QPushButton>("Ptr"), &QPushButton::clicked, this, &PlannerGraphWindow::printClicked);
    connect(controls_.get<QPushButton>("Sav2D"), &QPushButton::clicked, this, &PlannerGraphWindow::show2D);
    connect(controls_.get<QPushButton>("ThreeDee"), &QPushButton::clicked, this, &PlannerGraphWindow::show3D);

    load();
    drawFlat();
    // A zoom re-lays out the buttons under the chart and draws a flat chart in the zoomed fonts.
    FollowZoom(this, [this] {
        arrange();
        if (kind() != Kind::Bars3D)
            drawFlat();
    });
}

PlannerGraphWindow::~PlannerGraphWindow() = default;

PlannerGraphWindow::Kind PlannerGraphWindow::kind() const
{
    if (pane_->showing3D())
        return Kind::Bars3D;
    return comparison_ ? Kind::FlatComparison : Kind::FlatYears;
}

QChart* PlannerGraphWindow::chart() const
{
    return pane_->chart();
}

// Copies the planner's result out of AppState into labels_, values_ and axisTitle_. It also writes
// to that state: the plotted figures go to column 5 of PlanTable or CompareValues, and source 4
// replaces GraphPoints. A comparison's column 5 is read as it stands. The loops count rows from 1.
void PlannerGraphWindow::load()
{
    AppState& s = host_.state();
    const int source = s.GraphSource;
    const int points = s.GraphPoints;
    title_ = QString::fromStdString(s.GraphTitle);
    comparison_ = (source == 1 && s.GrowthMode != 1) || source == 6;

    auto& table = s.PlanTable;
    const auto tableRows = static_cast<int>(table.size());
    bool fromCompare = false;
    if (source == 4) {
        const Currency start = s.PlanInputs.size() > 1 ? s.PlanInputs[1] : s.Loan.Principal;
        const YearSeries series = BuildYearSeries(s.Amort.balances(), s.Amort.YearsToFinal, s.Amort.PaymentView,
                                                  s.Amort.PaymentsPerYear, start);
        if (s.CompareValues.size() < series.points.size())
            s.CompareValues.resize(series.points.size());
        for (size_t i = 1; i < series.points.size(); ++i) {
            s.CompareValues[i][1] = series.points[i].x;
            s.CompareValues[i][5] = series.points[i].y;
        }
        s.GraphPoints = series.graphPoints;
        fromCompare = true;
    } else if (source == 3) {
        // Source 3 plots each row with the figure of the row before: row 2 gets row 1's column 4,
        // and row 1 gets the opening amount. Reading column 4 and writing column 5 keeps the shift
        // from overwriting what it has yet to read.
        for (int i = 1; i <= points && i + 1 < tableRows; ++i)
            table[i + 1][5] = table[i][4];
        if (tableRows > 1)
            table[1][5] = s.PlanInputs.size() > 1 ? s.PlanInputs[1].toDouble() : 0.0;
    } else if (!comparison_) {
        for (int i = 1; i <= points && i < tableRows; ++i)
            table[i][5] = table[i][4];
    }

    // One result is drawn as two points, the second from the next row of the tables.
    const int n = s.GraphPoints == 1 ? 2 : s.GraphPoints;
    labels_.clear();
    values_.clear();
    // Rows missing from a table become an empty label and 0.0, so labels_ and values_ keep the
    // same length, which the drawing code relies on.
    for (int i = 1; i <= n; ++i) {
        if (comparison_) {
            const bool present = i < static_cast<int>(s.CompareLabels.size());
            labels_ << (present ? QString::fromStdString(s.CompareLabels[i][0]) : QString());
            values_ << (i < static_cast<int>(s.CompareValues.size()) ? s.CompareValues[i][5].toDouble() : 0.0);
        } else if (fromCompare) {
            const bool present = i < static_cast<int>(s.CompareValues.size());
            labels_ << (present ? YearLabel(s.CompareValues[i][1].toDouble()) : QString());
            values_ << (present ? s.CompareValues[i][5].toDouble() : 0.0);
        } else {
            const bool present = i < tableRows;
            labels_ << (present ? YearLabel(table[i][1]) : QString());
            values_ << (present ? table[i][5] : 0.0);
        }
    }
    // The filler point of a one-result chart shows the next row's value but no label of its own.
    if (s.GraphPoints == 1 && labels_.size() == 2)
        labels_[1].clear();
    if (comparison_)
        axisTitle_ = s.GrowthMode == 2 ? QStringLiteral("Value ") + QString::fromStdString(s.CurrencySymbol)
                                       : QStringLiteral("Gain %");
    else
        axisTitle_.clear();
}

void PlannerGraphWindow::drawFlat()
{
    auto* threeD = controls_.get<QPushButton>("ThreeDee");
    auto* twoD = controls_.get<QPushButton>("Sav2D");
    // show3D() leaves this button disabled, so finding it disabled means a return from 3D, and the
    // focus moves here before the 2D button is disabled. On other redraws the focus stays where it
    // is.
    const bool wasDisabled = !threeD->isEnabled();
    threeD->setEnabled(true);
    if (wasDisabled)
        threeD->setFocus();
    twoD->show();
    twoD->setEnabled(false);

    QChart* chart = NewBarChart(title_);
    const int n = static_cast<int>(values_.size());
    QStringList axisLabels;
    if (comparison_) {
        // One data set; each point carries its own legend text, so each gets its own entry.
        auto* series = new QStackedBarSeries;
        for (int i = 0; i < n; ++i) {
            auto* set = new QBarSet(labels_[i]);
            // Set i has its value only at position i: three rows give (5, 0, 0), (0, 7, 0) and (0,
            // 0, 4). Stacked, the zeros take no room and the one real bar keeps the full width;
            // side by side, each set would get a third of it.
            for (int j = 0; j < n; ++j)
                *set << (i == j ? values_[i] : 0.0);
            series->append(set);
            axisLabels << QString::number(i + 1);
        }
        series->setBarWidth(0.7);
        chart->addSeries(series);
        // The filler point of a one-row chart has no entry.
        legend_ = new ComparisonLegend(chart, labels_.mid(0, std::max(1, host_.state().GraphPoints)));
    } else {
        auto* series = new QBarSeries;
        auto* set = new QBarSet(title_);
        for (int i = 0; i < n; ++i)
            *set << values_[i];
        axisLabels = labels_;
        series->append(set);
        series->setBarWidth(0.8);
        chart->addSeries(series);
    }
    QCategoryAxis* categories = PointAxis(axisLabels);
    categories->setLabelsFont(ChartFont(ChartLabelPixels));
    chart->addAxis(categories, Qt::AlignBottom);

    QCategoryAxis* valueAxis = ValueAxis(ScaleFor(values_, valueCurrency()));
    valueAxis->setLabelsFont(ChartFont(ChartLabelPixels));
    valueAxis->setTitleFont(ChartFont(ChartLabelPixels, true));
    if (!axisTitle_.isEmpty())
        valueAxis->setTitleText(axisTitle_);
    chart->addAxis(valueAxis, Qt::AlignLeft);
    // attachAxis() needs series and axis to be on the same chart already, so this comes after
    // addSeries() and both addAxis() calls.
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(categories);
        series->attachAxis(valueAxis);
    }

    if (!comparison_)
        legend_ = nullptr;
    // applyColour() looks the chart up through the pane, so the pane must get it first.
    pane_->showFlat(chart);
    applyColour();
}

QString PlannerGraphWindow::valueCurrency() const
{
    // Amounts carry the currency symbol; the compound growth finder's gains are percentages.
    const bool money = !comparison_ || host_.state().GrowthMode == 2;
    return money ? QString::fromStdString(host_.state().CurrencySymbol) : QString();
}

void PlannerGraphWindow::applyColour()
{
    if (pane_->showing3D()) {
        pane_->bars3D()->setColour(colour_);
        return;
    }
    QChart* chart = pane_->chart();
    if (!chart)
        return;
    // Bars are coloured first because the legend copies its brushes and pens from the bar sets.
    ColourBars(chart, colour_, comparison_);
    if (legend_)
        for (QAbstractSeries* series : chart->series())
            if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
                legend_->follow(bars->barSets());
}

// Builds the 3D bars once and shows the same ones again afterwards. Reused bars may carry an older
// colour, which show3D() corrects by calling applyColour().
bool PlannerGraphWindow::create3D()
{
    if (pane_->bars3D()) {
        pane_->show3D();
        return true;
    }
    problem_.clear();
    Bars3DData data;
    data.title = title_;
    data.valueAxisTitle = axisTitle_;
    data.labels = labels_;
    data.values = values_;
    data.colour = colour_;
    if (comparison_) {
        // Row names are too long to stand under 22 bars: the bars carry numbers, a key the names.
        for (int i = 0; i < values_.size(); ++i)
            data.axisLabels << QString::number(i + 1);
        data.keyTexts = labels_.mid(0, std::max(1, host_.state().GraphPoints));
    } else {
        data.axisLabels = ShownLabels(labels_);
    }
    const ValueScale scale = ScaleFor(values_, valueCurrency());
    data.valueLow = scale.low;
    data.valueHigh = scale.high;
    data.valueSteps = scale.ticks;
    data.valueText = [scale](double v) { return scale.text(v); };
    return pane_->build3D(data, &problem_);
}

void PlannerGraphWindow::show2D()
{
    drawFlat();
}

void PlannerGraphWindow::show3D()
{
    if (!create3D()) {
        ExplainFlatChart(host_, this, problem_);
        drawFlat();
        return;
    }
    auto* threeD = controls_.get<QPushButton>("ThreeDee");
    auto* twoD = controls_.get<QPushButton>("Sav2D");
    twoD->show();
    twoD->setEnabled(true);
    // The focus moves before the 3D button is disabled, since a disabled widget cannot keep it.
    twoD->setFocus();
    threeD->setEnabled(false);
    applyColour();
}

void PlannerGraphWindow::paintPage(QPainter& painter, const QRectF& page)
{
    pane_->paintPage(painter, page);
}

// An answer other than 6 to the first prompt ends the job. The second answer sets colour_, which
// stays set afterwards, so the chart on screen takes the same colours as the page.
void PlannerGraphWindow::printClicked()
{
    if (AskYesNo(host_, 1) != 6)
        return;
    colour_ = AskYesNo(host_, 2) == 6;
    if (pane_->showing3D())
        applyColour();
    else
        drawFlat();
    // A maximised window is printed as it is and stays as it is.
    const bool maximised = ToolFrame(this)->isMaximized();
    {
        Hourglass wait;
        if (!maximised)
            resizeWindow(9530, 6360);
        // Lets pending resize and layout events run, so that the page is painted from the chart at
        // its new size.
        QCoreApplication::processEvents();
    }
    PrintPage(host_, [this](QPainter& painter, const QRectF& page) { paintPage(painter, page); });
    if (!maximised) {
        PlaceToolWindow(this, host_.state().LayoutHeight);
        resizeWindow(9530, 6850);
    }
}

// Inside an MDI subwindow the frame is resized too. Its size minus this widget's size is the
// border and title bar, so adding the target keeps the content at the size asked for: a 640 x 480
// frame around 630 x 450 adds 10 x 30.
void PlannerGraphWindow::resizeWindow(int widthTwips, int heightTwips)
{
    const QSize size = TwipsSize(widthTwips, heightTwips);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->resize(sub->size() - this->size() + size);
    resize(size);
}

void PlannerGraphWindow::exitClicked()
{
    // Copied first: the window deletes itself on close, so nothing after close() may touch its
    // members.
    QWidget* planner = planner_;
    host_.state().GraphSource = 0;
    ToolFrame(this)->close();
    if (planner) {
        BringToFront(planner);
        planner->setFocus();
    }
}

void PlannerGraphWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

// In twips, a window 6825 high gives a chart of 6360 with the buttons at 6390. At 6850 the chart
// grows to 6385. At 6360 it fills the whole window, which keeps the buttons out of the printed
// size.
void PlannerGraphWindow::arrange()
{
    // The chart takes the room above the buttons; at the printout's 6360 twips the buttons fall
    // below the window and the chart keeps its height.
    const int height = std::max(this->height() - Px(6825 - 6360), std::min(this->height(), Px(6360)));
    pane_->setGeometry(0, 0, width(), height);
    for (const QString& name : controls_.names()) {
        QWidget* button = controls_.widget(name);
        button->move(button->x(), height + Px(6390 - 6360));
    }
}

void PlannerGraphWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceToolWindow(this, host_.state().LayoutHeight);
}

// Closing from the title bar does not pass through exitClicked(), so the source is reset here as
// well.
void PlannerGraphWindow::closeEvent(QCloseEvent* event)
{
    host_.state().GraphSource = 0;
    QWidget::closeEvent(event);
}

} // namespace kestrova
