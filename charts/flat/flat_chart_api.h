// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The interface of the flat bar chart module, loaded when the first chart is shown so that the
// program itself starts without the chart libraries. A chart is described by plain data; the
// module turns it into a chart view.

#include <QColor>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

class QChart;
class QPainter;
class QWidget;

namespace kestrova {

// A horizontal line over a run of bars, with an entry in a legend above the chart.
struct ChartLine {
    QString objectName; // tells the kinds of lines apart
    QString name;       // the legend text
    double from = 0;    // bar positions: bar k stands at k
    double to = 0;
    double value = 0;
    QColor colour;       // in colour; monochrome draws it black
    QList<qreal> dashes; // dashes and gaps in pen widths; empty: solid
    bool inLegend = true;
};

// A band between two values at each bar, drawn over the bars; without `low`, a line through
// `high`. Each has an entry in the legend above the chart.
struct ChartBandData {
    QString objectName;
    QString name;
    QList<double> low;
    QList<double> high;
    QColor colour; // in colour; monochrome draws it in greys
};

struct FlatChartData {
    QString title;
    double zoom = 1; // the program's zoom: every text grows with it

    // One bar set holding every value, named `setName`; or, with `setPerBar`, one set per bar,
    // stacked, so that each bar has a colour of its own.
    bool setPerBar = false;
    QString setName;
    QList<double> values;
    double barWidth = 0.8;

    // Under the bars: `barLabels` at their bars (an empty text leaves its bar unlabelled), or,
    // with `uprightLabels`, every bar's label standing upright.
    bool uprightLabels = false;
    QStringList barLabels;

    // The value scale from valueLow to valueHigh in valueSteps steps, each step labelled by
    // `valueText`; with `valueFormat` (printf style) a plain value axis labelled in that format.
    double valueLow = 0;
    double valueHigh = 1;
    int valueSteps = 5;
    std::function<QString(double)> valueText;
    QString valueFormat;
    QString valueAxisTitle;

    // A key beside the plot, one entry per text (one per bar set), in columns of at most 12.
    QStringList keyTexts;
    QList<ChartLine> lines;
    QList<ChartBandData> bands;

    bool colour = true;
    // Each bar set its own colour, or in greys its own hatching and tone.
    bool tellApart = false;
};

// A round scale from 0 to at least `high`, as a plain value axis makes it.
struct NiceScale {
    double low = 0;
    double high = 1;
    int steps = 5;
};

class FlatChartView {
public:
    virtual ~FlatChartView() = default;
    // The chart view ("FlatChart"); owned by the parent given at creation.
    virtual QWidget* widget() = 0;
    // The chart shown; nullptr before the first draw.
    virtual QChart* chart() const = 0;
    // Shows a new chart of `data` in place of the one before.
    virtual void draw(const FlatChartData& data) = 0;
    // Gives the chart shown the values, labels, scale and lines of `data`, as a page turn does;
    // a chart of another shape (bar sets, key, axes) is drawn anew.
    virtual void update(const FlatChartData& data) = 0;
    virtual void setColour(bool colour) = 0;
    // Draws the chart as shown into `target` of any painter, a printer's included.
    virtual void paint(QPainter& painter, const QRectF& target) = 0;
};

struct FlatChartModule {
    FlatChartView* (*create)(QWidget* parent);
    NiceScale (*niceScale)(double high);
};

// The module's one entry point returns its functions.
using FlatChartModuleFunction = const FlatChartModule* (*)();
inline constexpr const char* FlatChartModuleSymbol = "kestrova_flat_chart_module";
inline constexpr const char* FlatChartLibraryName = "kflatchart";

} // namespace kestrova
