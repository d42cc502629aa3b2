// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The planner graph window: the results of every planner as flat or three-dimensional bars.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "charts/flat/flat_chart_api.h"
#include "core/chart_description.h"
#include "shell/controls.h"

class QChart;
class QPainter;

namespace kestrova {

class Host;
class ChartPane;

class PlannerGraphWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { FlatYears, FlatComparison, Bars3D };

    // Draws `chart`, the results of `planner`'s last calculation.
    PlannerGraphWindow(Host& host, QWidget* planner, const ChartDescription& chart, QWidget* parent = nullptr);
    ~PlannerGraphWindow() override;

    Kind kind() const;
    bool colour() const { return colour_; }
    bool comparison() const { return comparison_; }
    const QString& title() const { return title_; }
    const QString& valueAxisTitle() const { return axisTitle_; }
    // Point labels (axis labels of the year chart, legend texts of the comparison chart) and values.
    const QStringList& labels() const { return labels_; }
    const QList<double>& values() const { return values_; }
    // The bands drawn over the flat chart's bars (none in 3D).
    const QList<ChartBandData>& bands() const { return bands_; }
    QChart* chart() const;
    QSize sizeHint() const override { return size(); }
    // Why the last 3D request fell back to the flat chart; empty when it did not.
    const QString& bars3DProblem() const { return problem_; }

    // Draws the chart as the printout shows it into `page` (device pixels of any painter).
    void paintPage(QPainter& painter, const QRectF& page);

public slots:
    void show2D();
    void show3D();
    void printClicked();
    void exitClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void load(const ChartDescription& chart);
    void drawFlat();
    void applyColour();
    QString valueCurrency() const;
    bool create3D();
    void resizeWindow(int widthTwips, int heightTwips);
    // The chart above the buttons, at the window's size.
    void arrange();

    Host& host_;
    QPointer<QWidget> planner_;
    Controls controls_;
    ChartPane* pane_ = nullptr;
    bool comparison_ = false;
    bool money_ = true;
    int points_ = 0;
    bool colour_ = false;
    QString title_;
    QString axisTitle_;
    QStringList labels_;
    QList<double> values_;
    std::vector<std::string> printLines_;
    QList<ChartBandData> bands_;
    QString problem_;
};

} // namespace kestrova
