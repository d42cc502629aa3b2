// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/planner_graph_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>

#include <cmath>

#include "core/number_format.h"
#include "core/report.h"
#include "charts/chart_pane.h"
#include "shell/main_window.h"
#include "shell/yes_no_prompt.h"
#include "shell/app_state.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/print_header_dialog.h"
#include "shell/printing.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// Shows one planner chart, flat or in 3D, with a row of buttons below it, and prints it. load()
// copies the chart description into members; drawFlat() and create3D() each build their chart's
// data from those members and take the value axis from ScaleFor(). The pane knows which chart is
// in front, and kind(), the zoom handling and printing ask it, while the 2D and 3D buttons are
// switched to match. Printing may give the window the printout's size for a while and then puts a
// standard size back.
const ControlDef Table[] = {
    {"ExitBut", ControlKind::Button, "E&xit to Menu", 135, 6390, 1455, 375},
    {"Ptr", ControlKind::Button, "&To Printer", 1800, 6390, 1230, 375},
    {"Sav2D", ControlKind::Button, "Show Graph in &2D", 4905, 6390, 2220, 375},
    {"ThreeDee", ControlKind::Button, "Show Graph in &3D", 7245, 6390, 2130, 375},
};

// Above this many points only every k-th category label is written, so none run together.
constexpr int MaxAxisLabels = 25;

// Takes the smallest step that leaves at most 25 labels, rounding the count up: 60 points give 60,
// 30 and then 12 labels at steps 1, 2 and 5, so 5 is returned. Above 1250 points the step is 100.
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
    // Thirty points have step 2, so labels stand at 29, 27 and on down to 1. Skipped ones become
    // empty texts instead of being left out, so that label i still belongs to bar i.
    for (int i = 0; i < n; ++i)
        shown << ((n - 1 - i) % step == 0 ? labels[i] : QString());
    return shown;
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
        // Rounding can leave a tiny remainder where a step should be zero; anything below a
        // millionth of a step is written as zero.
        if (std::abs(v) < step * 1e-6)
            v = 0;
        const std::string text = currency.isEmpty() ? FormatNumber(v, pattern)
                                                    : FormatMoney(currency.toStdString(), v, pattern);
        return QString::fromStdString(text);
    }
};

ValueScale ScaleFor(const QList<double>& values, const QString& currency)
{
    ValueScale scale;
    scale.currency = currency;
    // Both ends start at 0, so zero is part of the scale: values from 40 to 90 still begin at 0.
    double low = 0;
    double high = 0;
    for (double v : values) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // An empty list, or one of zeros, would otherwise lead to the logarithm of zero below. The
    // scale then runs from 0 to 1.
    if (high - low < 1e-9)
        high = low + 1;
    // With a highest value of 870, raw is 174 and magnitude 100, so the step becomes 200 and the
    // scale 0 to 1000 in 5 steps. With 4000, raw is 800, above 5 * 100, so the step stays at 1000.
    const double raw = (high - low) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    double step = magnitude * 10;
    for (double nice : {1.0, 2.0, 2.5, 5.0})
        if (raw <= nice * magnitude * (1 + 1e-9)) {
            step = nice * magnitude;
            break;
        }
    scale.step = step;
    // The small shifts keep a value that lies on a step, but for rounding error, from adding a
    // whole further step.
    scale.low = std::floor(low / step + 1e-9) * step;
    scale.high = std::ceil(high / step - 1e-9) * step;
    scale.ticks = static_cast<int>(std::llround((scale.high - scale.low) / step));
    // The second term adds a place for steps of 2.5: a step of 25 needs no decimals, 2.5 one and
    // 0.25 two.
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)) +
                                         (std::fmod(step / magnitude, 1.0) > 1e-9 ? 1 : 0));
    scale.pattern = "###,,##0";
    if (decimals > 0)
        scale.pattern += "." + std::string(static_cast<size_t>(decimals), '0');
    return scale;
}

} // namespace

PlannerGraphWindow::PlannerGraphWindow(Host& host, QWidget* planner, const ChartDescription& chart, QWidget* parent)
    : QWidget(parent), host_(host), planner_(planner)
{
    setObjectName(QStringLiteral("GraphsAll"));
    setWindowTitle(QStringLiteral("Graphs"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty(OwnerProperty, QVariant::fromValue<QObject*>(planner));
    resize(TwipsSize(9510, 6825));
    // Made before the window is first shown, because arrange(), run on each resize, uses both the
    // pane and the buttons.
    pane_ = new ChartPane(this);

    controls_ = Controls(this, Table);
    connect(controls_.get<QPushButton>("ExitBut"), &QPushButton::clicked, this, &PlannerGraphWindow::exitClicked);
    connect(controls_.get<QPushButton>("Ptr"), &QPushButton::clicked, this, &PlannerGraphWindow::printClicked);
    connect(controls_.get<QPushButton>("Sav2D"), &QPushButton::clicked, this, &PlannerGraphWindow::show2D);
    connect(controls_.get<QPushButton>("ThreeDee"), &QPushButton::clicked, this, &PlannerGraphWindow::show3D);

    // load() fills the members that drawFlat() reads, and drawFlat() looks up two of the buttons,
    // so this order has to stay.
    load(chart);
    drawFlat();
    // A zoom re-lays out the buttons under the chart and draws a flat chart in the zoomed fonts.
    FollowZoom(this, [this] {
        // While the 3D chart is in front only the buttons are moved, since drawFlat() would bring
        // the flat chart forward.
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

void PlannerGraphWindow::load(const ChartDescription& chart)
{
    title_ = QString::fromStdString(chart.title);
    comparison_ = chart.kind == ChartKind::Comparison;
    money_ = chart.money;
    points_ = chart.points;
    printLines_ = chart.printLines;
    axisTitle_ = QString::fromStdString(chart.valueAxisTitle);
    labels_.clear();
    values_.clear();
    for (const std::string& label : chart.labels)
        labels_ << QString::fromStdString(label);
    for (double value : chart.values())
        values_ << value;
    bands_.clear();
    static const QColor colours[] = {QColor(255, 160, 60), QColor(230, 90, 40), QColor(160, 20, 20)};
    static const char* names[] = {"OuterBand", "InnerBand", "MedianLine"};
    for (std::size_t i = 0; i < chart.bands.size(); ++i) {
        const ChartBand& band = chart.bands[i];
        ChartBandData data;
        // Names and colours go by position, so the bands must come widest first. From the third on
        // they share the last name and colour.
        data.objectName = QString::fromLatin1(names[std::min<std::size_t>(i, 2)]);
        data.name = QString::fromStdString(band.name);
        for (double v : band.low)
            data.low << v;
        for (double v : band.high)
            data.high << v;
        data.colour = colours[std::min<std::size_t>(i, 2)];
        bands_ << data;
    }
}

void PlannerGraphWindow::drawFlat()
{
    auto* threeD = controls_.get<QPushButton>("ThreeDee");
    auto* twoD = controls_.get<QPushButton>("Sav2D");
    // Focus moves only when the 3D button was disabled, as on the way back from 3D; a redraw for
    // zoom or printing leaves it alone. It moves before Sav2D is disabled, because a disabled
    // button cannot keep it.
    const bool wasDisabled = !threeD->isEnabled();
    threeD->setEnabled(true);
    if (wasDisabled)
        threeD->setFocus();
    twoD->show();
    twoD->setEnabled(false);

    FlatChartData data;
    data.title = title_;
    data.zoom = Zoom();
    data.values = values_;
    data.colour = colour_;
    QStringList axisLabels;
    if (comparison_) {
        // Each point carries its own legend text, so each is a bar set with its own key entry.
        data.setPerBar = true;
        data.barWidth = 0.7;
        for (int i = 0; i < values_.size(); ++i)
            axisLabels << QString::number(i + 1);
        // The filler point of a one-row chart has no entry.
        data.keyTexts = labels_.mid(0, std::max(1, points_));
        data.tellApart = true;
    } else {
        data.setName = title_;
        data.barWidth = 0.8;
        axisLabels = labels_;
    }
    data.barLabels = ShownLabels(axisLabels);
    data.bands = bands_;
    // The scale reaches the highest band too.
    QList<double> scaled = values_;
    for (const ChartBandData& band : bands_)
        scaled << band.high << band.low;
    const ValueScale scale = ScaleFor(scaled, valueCurrency());
    data.valueLow = scale.low;
    data.valueHigh = scale.high;
    data.valueSteps = scale.ticks;
    data.valueText = [scale](double v) { return scale.text(v); };
    data.valueAxisTitle = axisTitle_;
    pane_->showFlat(data);
}

QString PlannerGraphWindow::valueCurrency() const
{
    // Amounts carry the currency symbol; the compound growth finder's gains are percentages.
    return money_ ? QString::fromStdString(host_.state().CurrencySymbol) : QString();
}

void PlannerGraphWindow::applyColour()
{
    pane_->setColour(colour_);
}

bool PlannerGraphWindow::create3D()
{
    // A 3D chart already built is raised as it stands, without new data; show3D() then brings its
    // colour up to date.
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
        data.keyTexts = labels_.mid(0, std::max(1, points_));
    } else {
        data.axisLabels = ShownLabels(labels_);
    }
    // The 3D chart is given no bands, so its scale follows the points alone and can end lower than
    // the flat one.
    const ValueScale scale = ScaleFor(values_, valueCurrency());
    data.valueLow = scale.low;
    data.valueHigh = scale.high;
    data.valueSteps = scale.ticks;
    // The scale is captured by value, so the function still works after this method has returned.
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
    twoD->setFocus();
    threeD->setEnabled(false);
    // The pane colours the chart in front, so this has to follow create3D(), which raises the 3D
    // one.
    applyColour();
}

void PlannerGraphWindow::paintPage(QPainter& painter, const QRectF& page)
{
    pane_->paintPage(painter, page);
}

void PlannerGraphWindow::printClicked()
{
    if (AskYesNo(host_, YesNoQuestion::ContinuePrintout) != YesNoAnswer::Yes)
        return;
    const bool colour = AskYesNo(host_, YesNoQuestion::PrintInColour) == YesNoAnswer::Yes;
    // Until this last question is answered nothing has been changed, so cancelling here leaves
    // window and colour as they were.
    const std::optional<QString> header = AskPrintHeader(host_);
    if (!header)
        return;
    const Report top = PrintedChartTop(header->toStdString(), printLines_, host_.state().PrintingFont);
    colour_ = colour;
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
        // Lets the pending resize and layout take effect first, because paintPage() takes its
        // proportions from the pane's present size.
        QCoreApplication::processEvents();
    }
    PrintChartPage(host_, top, [this](QPainter& painter, const QRectF& page) { paintPage(painter, page); });
    if (!maximised) {
        PlaceToolWindow(this, host_.state().LayoutHeight);
        resizeWindow(9530, 6850);
    }
}

void PlannerGraphWindow::resizeWindow(int widthTwips, int heightTwips)
{
    // Inside an MDI frame the frame is resized, with its border and title added: a frame of 520 x
    // 400 around contents of 500 x 360 adds 20 x 40.
    const QSize size = TwipsSize(widthTwips, heightTwips);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->resize(sub->size() - this->size() + size);
    resize(size);
}

void PlannerGraphWindow::exitClicked()
{
    // Copied first, because the window deletes itself on closing and its members should not be
    // read after close().
    QWidget* planner = planner_;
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

void PlannerGraphWindow::arrange()
{
    // The chart takes the room above the buttons; at the printout's 6360 twips the buttons fall
    // below the window and the chart keeps its height.
    const int height = std::max(this->height() - Px(6825 - 6360), std::min(this->height(), Px(6360)));
    // In twips, a window 6825 high leaves the chart 6360 and one of 8000 leaves it 7535. At 6360
    // or less the chart takes the whole height.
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

} // namespace kestrova
