// SPDX-License-Identifier: GPL-3.0-or-later
#include "trend/trend_graphs.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <cmath>
#include <memory>

#include "charts/chart_pane.h"
#include "core/calendar.h"
#include "core/fair_value_bands.h"
#include "core/number_format.h"
#include "core/report.h"
#include "core/trend_printout.h"
#include "shell/app_state.h"
#include "shell/host.h"
#include "shell/hourglass.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/print_header_dialog.h"
#include "shell/printing.h"
#include "shell/twips.h"
#include "shell/yes_no_prompt.h"
#include "trend/averages_screen.h"
#include "trend/trend_paths.h"

namespace kestrova {

namespace {

// Shows the database's records one page at a time as a flat or a 3D bar chart, with optional
// fair-value bands on the flat one, and prints the page shown. The page in page_ decides which
// records loadPoints copies into the parallel lists labels_, values_ and years_; draw then passes
// them to the chart pane in the form ChartStyle asks for. Paging and the style and band commands
// change that state first and redraw afterwards. The chart builders read only the lists last
// loaded, so loadPoints has to come before them, and the three lists must stay equally long.
const ControlDef GraphTable[] = {
    {"Label1", ControlKind::Panel, "", 0, 6360, 9510, 465, nullptr, Shade::Grey},
    {"ExitBut", ControlKind::Button, "E&xit", 150, 6390, 1200, 375},
    {"Ptr", ControlKind::Button, "To &Printer", 1470, 6390, 1260, 375},
    {"Prev", ControlKind::Button, "&Back", 2850, 6390, 1320, 375},
    {"Forward", ControlKind::Button, "&Forward", 4290, 6390, 1260, 375},
    {"Oned", ControlKind::Button, "Show &2D Graph", 5670, 6390, 1830, 375},
    {"ThreeD", ControlKind::Button, "Show &3D Graph", 7620, 6390, 1770, 375},
};

const char* const BandsText = "Show Fair-Value &Bands";

// The three band levels, top to bottom as they stand on the chart.
struct BandLevel {
    const char* name;
    // The share of the earnings factor this level stands for; 1.0 is the factor itself.
    double multiple;
    QColor colour;
    // Dashes and gaps in pen widths (none: solid); short enough to show in a legend entry, so
    // that a monochrome printout tells the levels apart.
    QList<qreal> dashes;
};
// The row order is fixed: LevelPrice and bandLines use the same index, 0 for high, 1 for fair and
// 2 for low.
const BandLevel BandLevels[] = {
    {"BandHigh", HighBandMultiple, QColor(214, 39, 40), {2.5, 1.5}},
    {"BandFair", 1.0, QColor(20, 20, 20), {}},
    {"BandLow", LowBandMultiple, QColor(44, 140, 44), {1, 1}},
};

// "19.2 x earnings (1.2 x factor)", "16 x earnings (factor)", "12.8 x earnings (0.8 x factor)".
QString BandName(double factor, int level)
{
    // The exact comparison with 1.0 below holds because the middle row stores that literal and
    // nothing computes it.
    const double multiple = BandLevels[level].multiple;
    return QString::fromStdString(FactorText(factor, multiple) + " x earnings (" +
                                  (multiple == 1.0 ? std::string("factor") : FactorText(multiple) + " x factor") + ")");
}

double LevelPrice(const FairValueBand& band, int level)
{
    return level == 0 ? band.high : level == 1 ? band.fair : band.low;
}

// The value labels: whole numbers from 20 up, else two decimals.
QString ValueFormat(const NiceScale& scale)
{
    // The top of the scale decides for the whole axis, so its labels all have the same number of
    // decimals.
    return scale.high >= 20 ? QStringLiteral("%.0f") : QStringLiteral("%.2f");
}

// The second argument is a floor. Values 12 and 31.5 with a floor of 40 give 40, and a page of
// zeros or negative values gives 0 by default.
double Highest(const QList<double>& values, double atLeast = 0)
{
    double high = atLeast;
    for (double v : values)
        high = std::max(high, v);
    return high;
}

} // namespace

TrendGraphs::TrendGraphs(Host& host, TrendPaths& paths, GraphCaller caller, QWidget* parent)
    : QWidget(parent), host_(host), paths_(paths)
{
    setObjectName(QStringLiteral("TrendGraph"));
    setWindowTitle(QStringLiteral("Trend Graph"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(TwipsSize(9510, 6825));
    Caller = caller;
    pane_ = new ChartPane(this);

    controls_ = Controls(this, GraphTable);
    connect(button("ExitBut"), &QPushButton::clicked, this, &TrendGraphs::exitClicked);
    connect(button("Ptr"), &QPushButton::clicked, this, &TrendGraphs::printClicked);
    connect(button("Prev"), &QPushButton::clicked, this, &TrendGraphs::backClicked);
    connect(button("Forward"), &QPushButton::clicked, this, &TrendGraphs::forwardClicked);
    connect(button("Oned"), &QPushButton::clicked, this, &TrendGraphs::show2D);
    connect(button("ThreeD"), &QPushButton::clicked, this, &TrendGraphs::show3D);

    bandsAction_ = new QAction(QString::fromLatin1(BandsText), this);
    bandsAction_->setObjectName(QStringLiteral("ShowBands"));
    bandsAction_->setCheckable(true);
    connect(bandsAction_, &QAction::toggled, this, &TrendGraphs::setShowBands);
    QWidget* flat = pane_->flatView();
    // The action is added to the flat chart's widget, but the custom menu policy leaves it to the
    // handler below to build and show the menu.
    flat->addAction(bandsAction_);
    flat->setContextMenuPolicy(Qt::CustomContextMenu);
    // The database may have changed since the last drawing: the entry says what holds now.
    connect(flat, &QWidget::customContextMenuRequested, this, [this, flat](const QPoint& at) {
        updateBandsAction();
        QMenu menu(flat);
        menu.addAction(bandsAction_);
        menu.exec(flat->mapToGlobal(at));
    });
    updateBandsAction();
    // A zoom re-lays out the button strip and draws a flat chart in the zoomed fonts.
    FollowZoom(this, [this] {
        // The pane gets its new size before the chart is drawn again. The redraw uses the points
        // already loaded.
        arrange();
        if (ChartStyle == TrendChartStyle::Flat)
            drawFlat();
    });

    ChartStyle = TrendChartStyle::None;
    const int n = host_.state().Trend.RecordCount;
    // Without records the window stays open with no chart and style None, and the paging buttons
    // take their state from the untouched page.
    if (n == 0) {
        ShowMessage(host_, Message::NoDataToWorkWith);
        updatePagingButtons();
        return;
    }
    // The page has to be set before draw, which asks it for the records to load.
    page_ = FirstGraphPage(n);
    ChartStyle = TrendChartStyle::Flat;
    updatePagingButtons();
    draw();
    // The button of the style on display is disabled and the other enabled; show2D and show3D keep
    // to the same rule.
    button("Oned")->setEnabled(false);
    button("ThreeD")->setEnabled(true);
    button("ExitBut")->setFocus();
}

TrendGraphs::~TrendGraphs() = default;

QPushButton* TrendGraphs::button(const char* name) const
{
    return controls_.get<QPushButton>(QString::fromLatin1(name));
}

QChart* TrendGraphs::chart() const
{
    return pane_->chart();
}

void TrendGraphs::updatePagingButtons()
{
    button("Forward")->setEnabled(page_.forwardEnabled);
    button("Prev")->setEnabled(page_.backEnabled);
}

void TrendGraphs::forwardClicked()
{
    // The page is changed in place and its button flags are applied even if it did not move. In
    // that case the chart is left alone and the focus goes to the opposite button; backClicked
    // mirrors this.
    const bool moved = PageForward(page_, host_.state().Trend.RecordCount);
    updatePagingButtons();
    if (!moved) {
        button("Prev")->setFocus();
        return;
    }
    draw();
}

void TrendGraphs::backClicked()
{
    const bool moved = PageBack(page_, host_.state().Trend.RecordCount);
    updatePagingButtons();
    if (!moved) {
        button("Forward")->setFocus();
        return;
    }
    draw();
}

// Returns false after telling the user about a value that cannot be drawn, and the callers then
// leave the chart as it is. The check comes before the three appends, so the lists are equally
// long even then.
bool TrendGraphs::loadPoints()
{
    const TrendDatabase& db = host_.state().Trend;
    labels_.clear();
    values_.clear();
    years_.clear();
    for (int i : PageRecords(page_)) {
        // The record number is used directly as the index, so record 5 is element 5. The vector
        // must therefore be larger than the number, which is checked in addition to the record
        // count.
        const bool present = i <= db.RecordCount && i < static_cast<int>(db.TrendRecords.size());
        const TrendRecord* record = present ? &db.TrendRecords[static_cast<std::size_t>(i)] : nullptr;
        // An infinite or undefined value would spoil the scale of the whole page, so the drawing
        // is refused.
        if (record && !std::isfinite(record->value)) {
            host_.state().Message.errorValue = NumberToText(record->value);
            ShowMessage(host_, Message::CannotCompleteGraph);
            host_.state().Message.errorValue.clear();
            return false;
        }
        // A place without a record becomes an empty label, value 0 and year 0. Year 0, also given
        // for an invalid date, tells the band code that this point has no band.
        labels_ << (record ? QString::fromStdString(FormatDate(record->date, "d-m-yy")) : QString());
        values_ << (record ? record->value : 0.0);
        years_ << (record && record->date.isValid() ? record->date.year : 0);
    }
    // The points the page gives the chart beyond its records are empty.
    while (values_.size() < page_.PointsShown) {
        labels_ << QString();
        values_ << 0.0;
        years_ << 0;
    }
    return true;
}

void TrendGraphs::draw()
{
    // The action comes first because flatData shows bands only while it is enabled.
    updateBandsAction();
    if (!loadPoints())
        return;
    // The 3D chart is tried only in that style; if it cannot be built, control falls through to
    // the flat chart.
    if (ChartStyle == TrendChartStyle::ThreeD && draw3D())
        return;
    drawFlat();
}

FlatChartData TrendGraphs::flatData() const
{
    FlatChartData data;
    data.title = QString::fromStdString(host_.state().Trend.DatabaseTitle);
    data.zoom = Zoom();
    data.setName = data.title;
    data.values = values_;
    data.barWidth = 0.7;
    // Every bar keeps its date: the labels stand upright so that 26 of them fit side by side.
    data.uprightLabels = true;
    data.barLabels = labels_;
    // Shown bands stand inside the chart: the axis reaches the highest of them on the page.
    double highestBand = 0;
    // The bands are computed afresh from the database for each drawing. The action can be checked
    // and disabled at once, so both states are tested before a band counts.
    const FairValueBands bands = ComputeFairValueBands(host_.state().Trend);
    if (showBands_ && bandsAction_->isEnabled())
        for (int year : years_)
            if (const FairValueBand* band = year ? BandForYear(bands, year) : nullptr)
                highestBand = std::max(highestBand, band->high);
    // With bars up to 48 and a high band at 60 the scale is built for 60; without bands it is
    // built for 48.
    const NiceScale scale = pane_->niceScale(Highest(values_, highestBand));
    data.valueLow = scale.low;
    data.valueHigh = scale.high;
    data.valueSteps = scale.steps;
    data.valueFormat = ValueFormat(scale);
    // This one test covers bands switched off, bands not available and a page whose years have
    // none, since in each case the highest band is still 0.
    if (highestBand > 0)
        data.lines = bandLines(bands);
    return data;
}

void TrendGraphs::drawFlat()
{
    // Pages, bands and colours change the chart kept; only a chart of another shape is new.
    pane_->updateFlat(flatData());
}

bool TrendGraphs::draw3D()
{
    // The text is emptied first, so that what show3D explains after a failure belongs to this
    // attempt and not to an earlier one.
    problem_.clear();
    Bars3DData data;
    data.title = QString::fromStdString(host_.state().Trend.DatabaseTitle);
    data.labels = labels_;
    data.values = values_;
    data.colour = true;
    // The 3D chart's value axis is the flat chart's without bands: the same range, steps and labels.
    const NiceScale scale = pane_->niceScale(Highest(values_));
    data.valueLow = scale.low;
    data.valueHigh = scale.high;
    data.valueSteps = scale.steps;
    const QByteArray format = ValueFormat(scale).toLatin1();
    // The format is captured by value, so the function does not depend on this local variable
    // after the return.
    data.valueText = [format](double v) { return QString::asprintf(format.constData(), v); };
    return pane_->build3D(data, &problem_);
}

QList<ChartLine> TrendGraphs::bandLines(const FairValueBands& bands) const
{
    // Points of one earnings year form a segment; the line spans their bars edge to edge.
    QList<ChartLine> lines;
    bool named[3] = {};
    // Each pass handles one run of points and then jumps behind it. The run holds at least its
    // first point, so the loop always advances.
    for (int first = 0; first < years_.size();) {
        const FairValueBand* band = years_[first] ? BandForYear(bands, years_[first]) : nullptr;
        int last = first;
        // Points join while their years lead to the same band object; the pointers are compared,
        // not the prices. A point with year 0 ends the run.
        while (last + 1 < years_.size() && years_[last + 1] &&
               BandForYear(bands, years_[last + 1]) == band)
            ++last;
        if (band) {
            for (int level = 0; level < 3; ++level) {
                ChartLine line;
                line.objectName = QString::fromLatin1(BandLevels[level].name);
                line.name = BandName(bands.factor, level);
                // Bars are centred on whole positions, so half a step is added on both sides.
                // Years 2021, 2021, 2022 with separate bands give one line from -0.5 to 1.5 and
                // the next from 1.5 to 2.5, without a gap.
                line.from = first - 0.5;
                line.to = last + 0.5;
                line.value = LevelPrice(*band, level);
                line.colour = BandLevels[level].colour;
                line.dashes = BandLevels[level].dashes;
                // One legend entry per level, however many years the page spans.
                line.inLegend = !named[level];
                named[level] = true;
                lines << line;
            }
        }
        first = last + 1;
    }
    return lines;
}

void TrendGraphs::applyColour(bool colour)
{
    pane_->setColour(colour);
}

void TrendGraphs::updateBandsAction()
{
    const AppState& s = host_.state();
    const FairValueBands bands = ComputeFairValueBands(s.Trend);
    // Bands need at least one record and an empty list of what is missing; that text otherwise
    // gives the reason shown in the menu.
    const bool available = s.Trend.RecordCount > 0 && bands.missing.empty();
    bandsAction_->setEnabled(available);
    if (available) {
        bandsAction_->setText(QString::fromLatin1(BandsText));
        bandsAction_->setToolTip(QString());
    } else {
        // A disabled entry says why it cannot be chosen.
        QString why = QString::fromStdString(bands.missing);
        // The reason is a sentence and has to fit inside brackets: "Earnings are missing." becomes
        // "(earnings are missing)". The full stop goes first, so that a text with nothing else in
        // it also falls back to "no records".
        if (why.endsWith('.'))
            why.chop(1);
        if (!why.isEmpty())
            why[0] = why[0].toLower();
        bandsAction_->setText(QStringLiteral("Show Fair-Value Bands (%1)").arg(why.isEmpty() ? QStringLiteral("no records") : why));
        bandsAction_->setToolTip(bandsAction_->text());
    }
}

void TrendGraphs::setShowBands(bool on)
{
    // The choice is kept in every style, but only a flat chart is redrawn for it; in 3D it takes
    // effect with the next flat drawing.
    showBands_ = on;
    if (ChartStyle == TrendChartStyle::Flat && host_.state().Trend.RecordCount > 0)
        draw();
}

void TrendGraphs::show2D()
{
    if (button("Oned")->isEnabled()) {
        button("Oned")->setEnabled(false);
        button("ThreeD")->setEnabled(true);
    }
    // The style is set before draw, which chooses the kind of chart by it.
    ChartStyle = TrendChartStyle::Flat;
    if (host_.state().Trend.RecordCount > 0)
        draw();
}

void TrendGraphs::show3D()
{
    if (host_.state().Trend.RecordCount == 0)
        return;
    if (button("ThreeD")->isEnabled()) {
        button("ThreeD")->setEnabled(false);
        button("Oned")->setEnabled(true);
    }
    ChartStyle = TrendChartStyle::ThreeD;
    // The steps of draw are carried out here one by one, because a failed 3D build has to be
    // explained to the user instead of silently giving a flat chart.
    if (!loadPoints())
        return;
    if (!draw3D()) {
        ExplainFlatChart(host_, this, problem_);
        // After a failure the style and both buttons go back to flat, so that they agree with the
        // chart now drawn from the points just loaded.
        ChartStyle = TrendChartStyle::Flat;
        button("ThreeD")->setEnabled(true);
        button("Oned")->setEnabled(false);
        drawFlat();
    }
}

void TrendGraphs::paintPage(QPainter& painter, const QRectF& page)
{
    pane_->paintPage(painter, page);
}

void TrendGraphs::printClicked()
{
    if (AskYesNo(host_, YesNoQuestion::ContinuePrintout) != YesNoAnswer::Yes)
        return;
    const bool colour = AskYesNo(host_, YesNoQuestion::PrintInColour) == YesNoAnswer::Yes;
    // An empty result means that the header was cancelled. The colour answer is stored only after
    // this, so a cancelled printout leaves PrintInColour as it was.
    const std::optional<QString> header = AskPrintHeader(host_);
    if (!header)
        return;
    PrintInColour = colour;
    const AppState& s = host_.state();
    // The lines above the chart are the title and, if there are records, the text saying which of
    // them the page shows.
    const Report top = PrintedChartTop(header->toStdString(), PrintedLines([this, &s](Report& report) {
                                           PrintTrendTitle(report, s.Trend);
                                           if (s.Trend.RecordCount > 0)
                                               report.at(30, ShownRecordsText(page_, s.Trend.RecordCount));
                                       }),
                                       s.PrintingFont);
    // The screen keeps its colours; the page is drawn in colour or in greys as asked.
    if (host_.state().Trend.RecordCount > 0)
        draw();
    {
        Hourglass wait;
        // The colour mode is set and waiting events are handled before the page is painted. The
        // block ends the hourglass before printing starts.
        applyColour(PrintInColour);
        QCoreApplication::processEvents();
    }
    PrintChartPage(host_, top, [this](QPainter& painter, const QRectF& page) { paintPage(painter, page); });
    // Colour is switched back on whichever way the page was printed, and only once PrintChartPage
    // has returned.
    applyColour(true);
    PlaceToolWindow(this, host_.state().LayoutHeight);
}

void TrendGraphs::exitClicked()
{
    ChartStyle = TrendChartStyle::None;
    // The caller is copied before the close, because the window is set to be deleted once closed.
    // The averages window is brought forward only if it still exists, and the trend menu is shown
    // again if the graph came from there.
    const GraphCaller caller = Caller;
    ToolFrame(this)->close();
    if (caller == GraphCaller::Averages && paths_.averages())
        BringToFront(paths_.averages());
    else if (caller == GraphCaller::TrendMenu)
        paths_.showMenu();
}

void TrendGraphs::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void TrendGraphs::arrange()
{
    // The chart takes the room above the button strip.
    const int height = std::max(Px(600), this->height() - Px(6825 - 6360));
    pane_->setGeometry(0, 0, width(), height);
    // The grey panel fills what the chart leaves: 6825 less 6360, a strip of 465 twips at the
    // design size. In a very low window the chart keeps at least 600 twips.
    controls_.widget("Label1")->setGeometry(0, height, width(), this->height() - height);
    // Only the vertical position changes, to 30 twips below the top of the strip; each button
    // keeps its horizontal place.
    for (const char* name : {"ExitBut", "Ptr", "Prev", "Forward", "Oned", "ThreeD"})
        button(name)->move(button(name)->x(), height + Px(6390 - 6360));
}

void TrendGraphs::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlaceToolWindow(this, host_.state().LayoutHeight);
}

} // namespace kestrova
