// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chart area of the graph windows: a flat bar chart or a 3D chart in one place, drawn onto
// a page as it stands. Both charts come from modules loaded when the first one is shown, so the
// program starts without the chart libraries.

#include <QString>
#include <QWidget>

#include <memory>

#include "charts/bars3d/bars3d_api.h"
#include "charts/flat/flat_chart_api.h"

class QChart;
class QPainter;
class QStackedLayout;

namespace kestrova {

class Host;

class ChartPane : public QWidget {
    Q_OBJECT
public:
    // "Graph1" over the window's 9510 x 6360 twips above its buttons. Loads the flat chart module.
    explicit ChartPane(QWidget* window);
    ~ChartPane() override;

    // The flat chart shown; nullptr when there is none.
    QChart* chart() const;
    // The view of the flat chart, which carries the window's context menu where it has one (or,
    // when the chart module cannot be loaded, the note that says why).
    QWidget* flatView() const { return flatWidget_; }
    Bars3DView* bars3D() const { return bars3d_.get(); }
    bool showing3D() const;

    // Shows a new flat chart of `data` in place of the one before.
    void showFlat(const FlatChartData& data);
    // Shows `data` in the flat chart kept, as a page turn of the same chart does.
    void updateFlat(const FlatChartData& data);
    // The round scale from 0 to at least `high` that a flat chart's plain value axis takes.
    NiceScale niceScale(double high) const;
    // Shows `data` as a 3D chart: built on the first call, the same chart given new data after;
    // false (and `why`) when 3D charts cannot be shown here. The 3D module is loaded on the first call.
    bool build3D(const Bars3DData& data, QString* why);
    // Shows the 3D chart built last.
    void show3D();
    // Colour or monochrome for the chart shown.
    void setColour(bool colour);

    // Draws what is shown into `page` (device pixels of any painter), as large as the page
    // allows, at its top.
    void paintPage(QPainter& painter, const QRectF& page);

private:
    QStackedLayout* stack_ = nullptr;
    const FlatChartModule* flatModule_ = nullptr;
    std::unique_ptr<FlatChartView> flat_; // its widget is owned by the pane
    QWidget* flatWidget_ = nullptr;
    std::unique_ptr<Bars3DView> bars3d_;  // its widget is owned by the pane
};

// The message that the chart is shown flat, and why, titled as `window`.
void ExplainFlatChart(Host& host, QWidget* window, const QString& why);

} // namespace kestrova
