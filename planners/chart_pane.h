// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart area of the graph windows: a flat bar chart or a 3D chart in one place, drawn onto
// a page as it stands; and what every flat bar chart is made of.

#include <QFont>
#include <QString>
#include <QWidget>

#include <memory>

#include "planners/bars3d/bars3d_api.h"

class QChart;
class QChartView;
class QPainter;
class QStackedLayout;

namespace kestrova {

class Host;

// Chart texts are sized in pixels so that a printout, drawn scaled, keeps the screen's proportions.
inline constexpr int ChartTitlePixels = 15;
inline constexpr int ChartLabelPixels = 11;

QFont ChartFont(int pixels, bool bold = false);

// An empty bar chart with its title, on white, without animation and without Qt's own legend.
QChart* NewBarChart(const QString& title);

// Colour bars, or greys for a monochrome printout; `tellApart` gives each set its own colour,
// or in greys its own hatching and tone.
void ColourBars(QChart* chart, bool colour, bool tellApart);

class ChartPane : public QWidget {
    Q_OBJECT
public:
    // "Graph1" over the window's 9510 x 6360 twips above its buttons.
    explicit ChartPane(QWidget* window);
    ~ChartPane() override;

    QChart* chart() const;
    // The view of the flat chart, which carries the window's context menu where it has one.
    QChartView* flatView() const { return flat_; }
    Bars3DView* bars3D() const { return bars3d_.get(); }
    bool showing3D() const;

    // Shows `chart`, owned from now on, in place of the flat chart before, which is deleted.
    void showFlat(QChart* chart);
    // Builds a 3D chart of `data` and shows it in place of the one before; false (and `why`)
    // when 3D charts cannot be shown here. The plugin is loaded on the first call.
    bool build3D(const Bars3DData& data, QString* why);
    // Shows the 3D chart built last.
    void show3D();

    // Draws what is shown into `page` (device pixels of any painter), as large as the page
    // allows, at its top.
    void paintPage(QPainter& painter, const QRectF& page);

private:
    QStackedLayout* stack_ = nullptr;
    QChartView* flat_ = nullptr;
    std::unique_ptr<Bars3DView> bars3d_; // its widget is owned by the pane
};

// The message that the chart is shown flat, and why, titled as `window`.
void ExplainFlatChart(Host& host, QWidget* window, const QString& why);

} // namespace kestrova
