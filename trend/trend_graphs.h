// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trend graph: the data values as bars, 26 records a page, oldest on the left, flat or
// three-dimensional, paged back and forward, printed in colour or monochrome.

#include <QStringList>
#include <QWidget>

#include "core/trend_graph_paging.h"
#include "shell/controls.h"

class QAction;
class QChart;
class QPainter;
class QPushButton;

namespace kestrova {

class ChartPane;
struct ChartLine;
struct FairValueBands;
struct FlatChartData;
class Host;
class TrendPaths;

// How the graph window shows the page.
enum class TrendChartStyle { None, Flat, ThreeD };
// Which window opened the graph window, which its exit goes back to.
enum class GraphCaller { Averages, TrendMenu }; // declared ahead in trend/trend_paths.h

class TrendGraphs : public QWidget {
    Q_OBJECT
public:
    TrendGraphs(Host& host, TrendPaths& paths, GraphCaller caller, QWidget* parent = nullptr);
    ~TrendGraphs() override;

    TrendChartStyle ChartStyle = TrendChartStyle::None;
    bool PrintInColour = false;
    GraphCaller Caller = GraphCaller::TrendMenu;

    const TrendGraphPage& page() const { return page_; }
    const QStringList& labels() const { return labels_; }
    const QList<double>& values() const { return values_; }
    QChart* chart() const;
    // The flat chart's context-menu toggle of the fair-value bands (off when the window opens).
    QAction* bandsAction() const { return bandsAction_; }
    bool showingBands() const { return showBands_; }
    // Why the last 3D request fell back to the flat chart; empty when it did not.
    const QString& bars3DProblem() const { return problem_; }
    QSize sizeHint() const override { return size(); }

    // Draws the chart as printed into `page` (device pixels of any painter).
    void paintPage(QPainter& painter, const QRectF& page);

public slots:
    void forwardClicked();
    void backClicked();
    void show2D();
    void show3D();
    void printClicked();
    void exitClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* button(const char* name) const;
    void updatePagingButtons();
    // Reads the page's points from the database; false (CannotCompleteGraph) at a value a chart cannot take.
    bool loadPoints();
    void draw();
    // The flat chart of the page: its bars, dates, scale and, when shown, the bands.
    FlatChartData flatData() const;
    void drawFlat();
    // The chart above the button strip, at the window's size.
    void arrange();
    bool draw3D();
    // Colour bars and band lines, or greys and black for a monochrome printout.
    void applyColour(bool colour);
    // Enables the bands toggle where the database holds earnings and a factor, else says why not.
    void updateBandsAction();
    // The band lines of the page's earnings years over the bars.
    QList<ChartLine> bandLines(const FairValueBands& bands) const;
    void setShowBands(bool on);

    Host& host_;
    TrendPaths& paths_;
    Controls controls_;
    ChartPane* pane_ = nullptr;
    TrendGraphPage page_;
    QStringList labels_;
    QList<double> values_;
    QList<int> years_; // the year of each point's date; 0 for a point without a record or date
    QString problem_;
    QAction* bandsAction_ = nullptr;
    bool showBands_ = false;
};

} // namespace kestrova
