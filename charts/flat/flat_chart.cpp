// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/flat/flat_chart_api.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPointer>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kestrova {

namespace {

// Turns plain chart data into a Qt Charts view and offers it through one exported entry point.
// draw() builds a fresh chart with its bars, axes, key, bands and lines, swaps it into the view
// and deletes the old one; update() changes the chart in place where its shape allows and
// otherwise calls draw(). Both store the colour flags, and applyColour() turns them into pens and
// brushes, so it has to run after the series have been added. The chart owns its series, axes and
// key, so the pointers the view object keeps to them hold only until the next draw().
constexpr int TitlePixels = 15;
constexpr int LabelPixels = 11;

// Chart texts are sized in pixels so that a printout, drawn scaled, keeps the screen's proportions.
QFont ChartFont(int pixels, double zoom, bool bold = false)
{
    // QFont accepts only pixel sizes above zero, so a very small zoom stops at 1. At zoom 1.25 an
    // 11 pixel label becomes lround(13.75) = 14.
    QFont font = QApplication::font();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * zoom))));
    font.setBold(bold);
    return font;
}

// Colour bars, or greys for a monochrome printout; `tellApart` gives each set its own colour,
// or in greys its own hatching and tone.
void ColourBars(QChart* chart, bool colour, bool tellApart)
{
    static const QColor palette[] = {QColor(31, 119, 180), QColor(255, 127, 14), QColor(44, 160, 44),
                                     QColor(214, 39, 40), QColor(148, 103, 189), QColor(140, 86, 75),
                                     QColor(227, 119, 194), QColor(127, 127, 127), QColor(188, 189, 34),
                                     QColor(23, 190, 207)};
    static const Qt::BrushStyle patterns[] = {Qt::SolidPattern, Qt::Dense3Pattern, Qt::Dense5Pattern,
                                              Qt::BDiagPattern, Qt::CrossPattern, Qt::FDiagPattern,
                                              Qt::Dense2Pattern, Qt::DiagCrossPattern, Qt::HorPattern,
                                              Qt::VerPattern};
    int index = 0;
    for (QAbstractSeries* series : chart->series()) {
        auto* bars = qobject_cast<QAbstractBarSeries*>(series);
        if (!bars)
            continue;
        for (QBarSet* set : bars->barSets()) {
            const int k = tellApart ? index : 0;
            // In colour, set 13 takes palette[3] at lighter(135) and set 25 takes palette[5] at
            // lighter(170). From 30 on the shades repeat, because k / 10 is capped at 2. Without
            // `tellApart` k stays 0, so the sets share one look.
            if (colour) {
                // Each further ten a lighter shade of the first ten.
                const QColor fill =
                    k < 10 ? palette[k] : palette[k % 10].lighter(100 + 35 * std::min(k / 10, 2));
                set->setBrush(fill);
                set->setPen(QPen(fill.darker(130)));
            } else {
                // Monochrome: hatching, and a lighter grey for each further ten, tell the 22 rows apart.
                const int tone = 40 + 60 * std::min(k / 10, 2);
                // The tones are 40, 100 and 160 for the first, second and third ten. Set 12 is
                // therefore Dense5Pattern in grey 100, and set 2 the same hatching in grey 40.
                const QColor grey = tellApart ? QColor(tone, tone, tone) : QColor(110, 110, 110);
                set->setBrush(QBrush(grey, patterns[k % 10]));
                set->setPen(QPen(Qt::black));
            }
            ++index;
        }
    }
}

// The key beside the plot: one entry per bar set, in columns of at most 12 so that every entry
// is shown; the chart's right margin makes room for it.
class Key : public QObject {
public:
    // The key is a child of the chart, and so are its markers and texts, so all of it goes when
    // the chart is deleted. The entries get their positions only in place(), once the chart
    // reports its plot area.
    Key(QChart* chart, const QStringList& texts, double zoom) : QObject(chart), chart_(chart)
    {
        const QFont font = ChartFont(LabelPixels, zoom);
        const QFontMetrics metrics(font);
        for (const QString& text : texts) {
            Entry entry;
            entry.marker = new QGraphicsRectItem(chart);
            // A text wider than 150 pixels is cut with an ellipsis and its tooltip keeps the
            // whole. The limit does not grow with the zoom, so larger fonts show fewer letters.
            entry.text = new QGraphicsSimpleTextItem(metrics.elidedText(text, Qt::ElideRight, TextWidth), chart);
            entry.text->setFont(font);
            entry.text->setToolTip(text);
            textWidth_ = std::max(textWidth_, entry.text->boundingRect().width());
            entries_.push_back(entry);
        }
        rowHeight_ = metrics.height() + 4;
        // Up to 22 rows: two columns of at most 12 fit the chart's height at any window size.
        columns_ = std::max(1, (static_cast<int>(entries_.size()) + RowsPerColumn - 1) / RowsPerColumn);
        QMargins margins = chart->margins();
        // With two columns and a widest text of 100, a column takes 10 + 5 + 100 + 10 = 125 and
        // the margin becomes 260. The additional 2 * Gap matches the space place() leaves between
        // the plot and the first marker; the two must change together.
        margins.setRight(static_cast<int>(std::ceil(columns_ * columnWidth() + 2 * Gap)));
        chart->setMargins(margins);
        connect(chart, &QChart::plotAreaChanged, this, [this] { place(); });
    }

    // Marker colours follow the bar sets, one set per entry.
    void follow(const QList<QBarSet*>& sets)
    {
        for (int i = 0; i < sets.size() && i < static_cast<int>(entries_.size()); ++i) {
            entries_[i].marker->setBrush(sets[i]->brush());
            entries_[i].marker->setPen(sets[i]->pen());
        }
    }

    void place()
    {
        const QRectF plot = chart_->plotArea();
        const int n = static_cast<int>(entries_.size());
        // Entries are spread evenly over the columns: 13 in 2 columns give 7 rows, so entry 7
        // opens the second column (7 / 7 = 1, 7 % 7 = 0). columns_ is at least 1, so the division
        // holds.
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

    static constexpr int TextWidth = 150;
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

// Labels at their bars, centred on each; empty texts leave a bar unlabelled.
QCategoryAxis* LabelsAtBars(const QStringList& labels)
{
    const int n = static_cast<int>(labels.size());
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(-0.5);
    // Bar k stands at k, so half a position is added at each end to give the outer bars their full
    // width: 5 bars run from -0.5 to 4.5.
    axis->setRange(-0.5, n - 0.5);
    axis->setGridLineVisible(false);
    axis->setTruncateLabels(false);
    QStringList used;
    for (int i = 0; i < n; ++i) {
        if (labels[i].isEmpty())
            continue;
        // The axis keeps one entry per text: an invisible mark tells repeated texts apart.
        QString label = labels[i];
        // Each repeat gets one more zero-width space than the one before, so three bars named A
        // carry none, one and two.
        while (used.contains(label))
            label += QChar(0x200B);
        used << label;
        axis->append(label, i);
    }
    return axis;
}

// Every bar's label; the axis keeps one entry per text, so empty ones are told apart by invisible marks.
QStringList UprightCategories(const QStringList& labels)
{
    QStringList categories;
    for (int i = 0; i < labels.size(); ++i)
        categories << (labels[i].isEmpty() ? QString(i + 1, QChar(0x200B)) : labels[i]);
    return categories;
}

double StepValue(const FlatChartData& data, int k)
{
    const int steps = std::max(1, data.valueSteps);
    return data.valueLow + (data.valueHigh - data.valueLow) * k / steps;
}

// Both ends get a label, so 5 steps make 6 entries, and without `valueText` the plain number is
// written. As the axis keeps one entry per text, `valueText` has to give a different text for each
// step.
QCategoryAxis* LabelledSteps(const FlatChartData& data)
{
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setTruncateLabels(false);
    axis->setStartValue(data.valueLow);
    axis->setRange(data.valueLow, data.valueHigh);
    for (int k = 0; k <= std::max(1, data.valueSteps); ++k) {
        const double v = StepValue(data, k);
        axis->append(data.valueText ? data.valueText(v) : QString::number(v), v);
    }
    return axis;
}

void SetPlainScale(QValueAxis* axis, const FlatChartData& data)
{
    axis->setRange(data.valueLow, data.valueHigh);
    axis->setTickCount(std::max(1, data.valueSteps) + 1);
    axis->setLabelFormat(data.valueFormat);
}

// Destroying this object leaves the widget to its parent. The pointers to series and axes are kept
// so that update() and applyColour() can change the chart without searching it.
class View : public FlatChartView {
public:
    explicit View(QWidget* parent)
    {
        view_ = new QChartView(parent);
        view_->setObjectName(QStringLiteral("FlatChart"));
        view_->setRenderHint(QPainter::Antialiasing);
        // A QChartView starts with a chart of its own. chart() answers nullptr while that one is
        // shown, which makes paint() and applyColour() do nothing before the first draw().
        empty_ = view_->chart();
    }

    QWidget* widget() override { return view_; }
    QChart* chart() const override { return view_->chart() == empty_ ? nullptr : view_->chart(); }

    void draw(const FlatChartData& data) override
    {
        auto* chart = new QChart;
        chart->setTheme(QChart::ChartThemeLight);
        chart->setBackgroundBrush(Qt::white);
        chart->setTitle(data.title);
        chart->setTitleFont(ChartFont(TitlePixels, data.zoom, true));
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->legend()->setVisible(false);

        QAbstractBarSeries* series = nullptr;
        bars_ = nullptr;
        if (data.setPerBar) {
            // Bar k is set k's only value; the others are empty.
            auto* stacked = new QStackedBarSeries;
            // In a stacked series the zeros add no height, whereas sets side by side would each
            // get only a fraction of the bar's width. Three values make three sets of three, the
            // second being 0, values[1], 0.
            const int n = static_cast<int>(data.values.size());
            for (int i = 0; i < n; ++i) {
                auto* set = new QBarSet(i < data.keyTexts.size() ? data.keyTexts[i] : QString());
                for (int j = 0; j < n; ++j)
                    *set << (i == j ? data.values[i] : 0.0);
                stacked->append(set);
            }
            series = stacked;
        } else {
            auto* plain = new QBarSeries;
            bars_ = new QBarSet(data.setName);
            bars_->append(data.values);
            plain->append(bars_);
            series = plain;
        }
        series->setBarWidth(data.barWidth);
        chart->addSeries(series);
        key_ = data.keyTexts.isEmpty() ? nullptr : new Key(chart, data.keyTexts, data.zoom);

        categories_ = nullptr;
        QAbstractAxis* under = nullptr;
        if (data.uprightLabels) {
            categories_ = new QBarCategoryAxis;
            categories_->append(UprightCategories(data.barLabels));
            categories_->setLabelsAngle(-90);
            categories_->setTruncateLabels(false);
            categories_->setGridLineVisible(false);
            under = categories_;
        } else {
            under = LabelsAtBars(data.barLabels);
        }
        under->setLabelsFont(ChartFont(LabelPixels, data.zoom));
        chart->addAxis(under, Qt::AlignBottom);

        plainScale_ = nullptr;
        QAbstractAxis* scale = nullptr;
        // A format asks for the plain axis. Without one plainScale_ stays null, and that alone
        // makes the next update() draw the chart anew.
        if (!data.valueFormat.isEmpty()) {
            plainScale_ = new QValueAxis;
            SetPlainScale(plainScale_, data);
            scale = plainScale_;
        } else {
            scale = LabelledSteps(data);
        }
        scale->setLabelsFont(ChartFont(LabelPixels, data.zoom));
        scale->setTitleFont(ChartFont(LabelPixels, data.zoom, true));
        if (!data.valueAxisTitle.isEmpty())
            scale->setTitleText(data.valueAxisTitle);
        chart->addAxis(scale, Qt::AlignLeft);
        // A series can be attached to an axis only when the chart already holds both, hence the
        // order here and in setBands() and setLines().
        series->attachAxis(under);
        series->attachAxis(scale);
        under_ = under;
        scale_ = scale;

        // The old chart's lines and bands go with it.
        lines_.clear();
        bands_.clear();
        // setChart() gives the previous chart back to the caller, so it is deleted here, after the
        // swap, when the view no longer uses it.
        QChart* old = view_->chart();
        view_->setChart(chart);
        delete old;
        // From here on chart() returns the drawn chart. Clearing the pointer also keeps a later
        // chart placed at the freed address from being mistaken for the empty one.
        empty_ = nullptr;
        tellApart_ = data.tellApart;
        colour_ = data.colour;
        zoom_ = data.zoom;
        // Bands go in before lines, because setLines() looks at bands_ too when it shows or hides
        // the legend. Colours come last, since applyColour() works through the series, lines_ and
        // bands_ just filled.
        setBands(data);
        setLines(data);
        applyColour();
    }

    void update(const FlatChartData& data) override
    {
        QChart* chart = this->chart();
        // One shape is changed in place: a single bar set with upright labels and a plain value
        // axis, without key or bands. The zoom must be the same because the title, label and axis
        // fonts are set only in draw(), and the number of values must match because they are
        // replaced one for one.
        const bool sameShape = data.bands.isEmpty() && bands_.empty() && chart && bars_ && categories_ && plainScale_ && data.zoom == zoom_ && !data.setPerBar &&
                               data.keyTexts.isEmpty() && data.uprightLabels && !data.valueFormat.isEmpty() &&
                               bars_->count() == data.values.size();
        if (!sameShape) {
            draw(data);
            return;
        }
        if (chart->title() != data.title)
            chart->setTitle(data.title);
        if (bars_->label() != data.setName)
            bars_->setLabel(data.setName);
        for (int i = 0; i < data.values.size(); ++i)
            if (bars_->at(i) != data.values[i])
                bars_->replace(i, data.values[i]);
        const QStringList categories = UprightCategories(data.barLabels);
        if (categories_->categories() != categories)
            categories_->setCategories(categories);
        if (plainScale_->min() != data.valueLow || plainScale_->max() != data.valueHigh)
            plainScale_->setRange(data.valueLow, data.valueHigh);
        if (plainScale_->tickCount() != std::max(1, data.valueSteps) + 1)
            plainScale_->setTickCount(std::max(1, data.valueSteps) + 1);
        if (plainScale_->labelFormat() != data.valueFormat)
            plainScale_->setLabelFormat(data.valueFormat);
        // Compared before the stored flags are overwritten, or a change would go unnoticed.
        const bool recolour = colour_ != data.colour || tellApart_ != data.tellApart;
        colour_ = data.colour;
        tellApart_ = data.tellApart;
        // A page without lines after one without them leaves the legend as it is.
        const bool relined = !lines_.empty() || !data.lines.isEmpty();
        if (relined)
            setLines(data);
        // setLines() makes new series without the pens wanted here, so new lines need colouring
        // even when neither flag has changed.
        if (recolour || relined)
            applyColour();
    }

    void setColour(bool colour) override
    {
        colour_ = colour;
        applyColour();
    }

    void paint(QPainter& painter, const QRectF& target) override
    {
        QChart* chart = this->chart();
        if (!chart)
            return;
        // Carries out any pending layout now, so that the picture shows the positions that go with
        // the latest data and size.
        if (chart->layout())
            chart->layout()->activate();
        view_->scene()->render(&painter, target, chart->sceneBoundingRect(), Qt::KeepAspectRatio);
    }

private:
    // The bands of a new chart, widest first so that the narrower lie over it.
    void setBands(const FlatChartData& data)
    {
        QChart* chart = view_->chart();
        for (const ChartBandData& spec : data.bands) {
            Band band;
            band.colour = spec.colour;
            auto* upper = new QLineSeries;
            // Point i lies at bar i, so a band runs from the middle of the first bar to the middle
            // of the last.
            for (int i = 0; i < spec.high.size(); ++i)
                upper->append(i, spec.high[i]);
            if (spec.low.isEmpty()) {
                upper->setObjectName(spec.objectName);
                upper->setName(spec.name);
                band.series = upper;
                band.line = true;
            } else {
                auto* lower = new QLineSeries;
                for (int i = 0; i < spec.low.size(); ++i)
                    lower->append(i, spec.low[i]);
                auto* area = new QAreaSeries(upper, lower);
                // An area series does not own its edges; as its children they go with it.
                upper->setParent(area);
                lower->setParent(area);
                area->setObjectName(spec.objectName);
                area->setName(spec.name);
                band.series = area;
            }
            chart->addSeries(band.series);
            band.series->attachAxis(under_);
            band.series->attachAxis(scale_);
            bands_.push_back(band);
        }
    }

    // The lines of `data` in place of those shown, with the legend that names them.
    void setLines(const FlatChartData& data)
    {
        QChart* chart = view_->chart();
        // removeSeries() hands the series back to the caller, so each is deleted here. After a
        // draw() the list is already empty, because the old chart has taken its lines with it.
        for (const Line& line : lines_) {
            chart->removeSeries(line.series);
            delete line.series;
        }
        lines_.clear();
        for (const ChartLine& spec : data.lines) {
            auto* line = new QLineSeries;
            line->setObjectName(spec.objectName);
            line->setName(spec.name);
            line->append(spec.from, spec.value);
            line->append(spec.to, spec.value);
            chart->addSeries(line);
            line->attachAxis(under_);
            line->attachAxis(scale_);
            for (QLegendMarker* marker : chart->legend()->markers(line))
                marker->setVisible(spec.inLegend);
            lines_.push_back({line, spec.colour, spec.dashes});
        }
        QLegend* legend = chart->legend();
        if (lines_.empty() && bands_.empty()) {
            legend->setVisible(false);
            return;
        }
        for (QAbstractSeries* series : chart->series())
            if (qobject_cast<QAbstractBarSeries*>(series))
                for (QLegendMarker* marker : legend->markers(series))
                    marker->setVisible(false);
        legend->setFont(ChartFont(LabelPixels, data.zoom));
        legend->setAlignment(Qt::AlignTop);
        // Each entry drawn as its line, dashes and all.
        legend->setMarkerShape(QLegend::MarkerShapeFromSeries);
        legend->setVisible(true);
    }

    void applyColour()
    {
        QChart* chart = this->chart();
        if (!chart)
            return;
        ColourBars(chart, colour_, tellApart_);
        for (const Line& line : lines_) {
            // Flat ends: square ones would close the gaps of the short dashes.
            QPen pen(colour_ ? line.colour : QColor(Qt::black), 2, Qt::SolidLine, Qt::FlatCap);
            if (!line.dashes.isEmpty())
                pen.setDashPattern(line.dashes);
            line.series->setPen(pen);
        }
        // The bands step through greys 200, 130 and 60 and stay at 60 from there on. A band that
        // is a line uses up a step as well, though it is drawn black.
        int grey = 200;
        for (const Band& band : bands_) {
            // Monochrome: the widest band the lightest grey, the median black.
            const QColor tone = colour_ ? band.colour : QColor(grey, grey, grey);
            grey = std::max(grey - 70, 60);
            if (band.line) {
                static_cast<QLineSeries*>(band.series)->setPen(QPen(colour_ ? band.colour : QColor(Qt::black), 2));
                continue;
            }
            auto* area = static_cast<QAreaSeries*>(band.series);
            QColor fill = tone;
            fill.setAlpha(colour_ ? 90 : 110);
            area->setBrush(fill);
            area->setPen(QPen(tone.darker(120), 1));
        }
        // Comes last because the markers copy the brushes and pens that ColourBars() has just
        // given the sets. key_ is null on a chart without key texts.
        if (key_)
            for (QAbstractSeries* series : chart->series())
                if (auto* bars = qobject_cast<QAbstractBarSeries*>(series))
                    key_->follow(bars->barSets());
    }

    struct Line {
        QLineSeries* series;
        // Kept beside the series because monochrome overwrites its pen, and a return to colour
        // needs the first colour again.
        QColor colour;
        QList<qreal> dashes;
    };

    struct Band {
        QAbstractSeries* series = nullptr;
        QColor colour;
        // Says what `series` points to: applyColour() casts to QLineSeries when this is true and
        // to QAreaSeries otherwise, so the two must be set together.
        bool line = false;
    };

    QChartView* view_ = nullptr;
    std::vector<Band> bands_;
    QChart* empty_ = nullptr; // the view's own chart, until the first draw
    QBarSet* bars_ = nullptr; // the one bar set, where there is one
    QBarCategoryAxis* categories_ = nullptr;
    QValueAxis* plainScale_ = nullptr;
    QAbstractAxis* under_ = nullptr;
    QAbstractAxis* scale_ = nullptr;
    QPointer<Key> key_; // owned by the chart
    std::vector<Line> lines_;
    bool colour_ = true;
    bool tellApart_ = false;
    double zoom_ = 1;
};

FlatChartView* CreateView(QWidget* parent)
{
    return new View(parent);
}

// An axis outside any chart does the rounding. It counts ticks at both ends, so 6 ticks are
// returned as 5 steps, and zero or a negative `high` is treated as 1.
NiceScale Nice(double high)
{
    QValueAxis axis;
    axis.setRange(0, high > 0 ? high : 1);
    axis.applyNiceNumbers();
    return {axis.min(), axis.max(), std::max(1, axis.tickCount() - 1)};
}

const FlatChartModule Module = {CreateView, Nice};

} // namespace

} // namespace kestrova

// C linkage keeps the exported name exactly as FlatChartModuleSymbol spells it. The table returned
// is static, so nobody frees it.
extern "C" Q_DECL_EXPORT const kestrova::FlatChartModule* kestrova_flat_chart_module()
{
    return &kestrova::Module;
}
