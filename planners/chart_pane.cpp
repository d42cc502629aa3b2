// SPDX-License-Identifier: GPL-3.0-or-later
#include "planners/chart_pane.h"

#include <QAbstractBarSeries>
#include <QApplication>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDir>
#include <QGraphicsLayout>
#include <QLegend>
#include <QLibrary>
#include <QMessageBox>
#include <QPainter>
#include <QStackedLayout>

#include <algorithm>
#include <cmath>

#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/twips.h"

namespace kestrova {

namespace {

// Draws bar charts in one pane that holds a flat Qt chart and, once build3D has succeeded, a 3D
// one made by a library loaded at run time. A stacked layout shows one of the two at a time, and
// both stay alive while the other is in front. LoadBars3D looks for the library once per process
// and keeps the outcome, good or bad, for later calls. The free functions make and colour flat
// charts, which showFlat then takes over; paintPage draws whichever chart is in front.
CreateBars3DFunction LoadBars3D(QString* why)
{
    static CreateBars3DFunction create = nullptr;
    static QString failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const QString dir = QCoreApplication::applicationDirPath();
        const QStringList folders = {dir, dir + "/../bin", dir + "/../lib/kestrova"};
        for (const QString& folder : folders) {
            // Leaving the loop body does not unload the library: QLibrary's destructor keeps it in
            // memory, so the resolved function stays valid.
            QLibrary library(QDir(folder).filePath(QString::fromLatin1(Bars3DLibraryName)));
            if (!library.load()) {
                failure = library.errorString();
                continue;
            }
            create = reinterpret_cast<CreateBars3DFunction>(library.resolve(CreateBars3DSymbol));
            if (create)
                break;
            failure = library.errorString();
        }
        // `failure` is overwritten for each folder, so the message carries the error of the last
        // folder tried.
        if (!create)
            failure = QStringLiteral("The three-dimensional chart module could not be loaded (%1).").arg(failure);
    }
    if (!create && why)
        *why = failure;
    return create;
}

} // namespace

QFont ChartFont(int pixels, bool bold)
{
    QFont font = QApplication::font();
    // Rounds to whole pixels, 11 at a zoom of 1.25 giving 13.75 and so 14; the floor of 1 is there
    // because Qt refuses a pixel size of zero.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * Zoom()))));
    font.setBold(bold);
    return font;
}

QChart* NewBarChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTheme(QChart::ChartThemeLight);
    chart->setBackgroundBrush(Qt::white);
    chart->setTitle(title);
    chart->setTitleFont(ChartFont(ChartTitlePixels, true));
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(false);
    return chart;
}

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
    // Counts sets across all bar series of the chart, so a second series goes on in the palette
    // instead of starting again.
    int index = 0;
    for (QAbstractSeries* series : chart->series()) {
        auto* bars = qobject_cast<QAbstractBarSeries*>(series);
        if (!bars)
            continue;
        for (QBarSet* set : bars->barSets()) {
            const int k = tellApart ? index : 0;
            if (colour) {
                // Each further ten a lighter shade of the first ten.
                const QColor fill =
                    k < 10 ? palette[k] : palette[k % 10].lighter(100 + 35 * std::min(k / 10, 2));
                // With `tellApart`, set 13 gets palette[3] at lighter(135) and set 23 the same at
                // lighter(170); the step stops at 2, so set 33 looks like set 23.
                set->setBrush(fill);
                set->setPen(QPen(fill.darker(130)));
            } else {
                // Monochrome: hatching, and a lighter grey for each further ten, tell the 22 rows apart.
                const int tone = 40 + 60 * std::min(k / 10, 2);
                const QColor grey = tellApart ? QColor(tone, tone, tone) : QColor(110, 110, 110);
                set->setBrush(QBrush(grey, patterns[k % 10]));
                set->setPen(QPen(Qt::black));
            }
            ++index;
        }
    }
}

ChartPane::ChartPane(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("Graph1"));
    setGeometry(TwipsRect(0, 0, 9510, 6360));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    flat_ = new QChartView(this);
    flat_->setObjectName(QStringLiteral("FlatChart"));
    flat_->setRenderHint(QPainter::Antialiasing);
    stack_->addWidget(flat_);
}

ChartPane::~ChartPane() = default;

QChart* ChartPane::chart() const
{
    return flat_->chart();
}

bool ChartPane::showing3D() const
{
    return bars3d_ && stack_->currentWidget() == bars3d_->widget();
}

void ChartPane::showFlat(QChart* chart)
{
    // setChart hands ownership of the old chart back to the caller, hence the delete. `chart` must
    // therefore be a new one, not the chart already shown.
    QChart* old = flat_->chart();
    flat_->setChart(chart);
    delete old;
    stack_->setCurrentWidget(flat_);
}

bool ChartPane::build3D(const Bars3DData& data, QString* why)
{
    CreateBars3DFunction create = LoadBars3D(why);
    if (!create)
        return false;
    Bars3DData zoomed = data;
    zoomed.zoom = Zoom();
    std::unique_ptr<Bars3DView> view(create(zoomed, this, why));
    if (!view)
        return false;
    // A failure returns before this point, so the earlier 3D chart stays as it was.
    stack_->addWidget(view->widget());
    // The old chart goes once the new one stands.
    std::swap(bars3d_, view);
    show3D();
    // After the swap `view` holds the previous chart, or null on the first build. Its widget
    // belongs to the pane, not to the view, and is deleted separately.
    if (view) {
        stack_->removeWidget(view->widget());
        delete view->widget();
    }
    return true;
}

void ChartPane::show3D()
{
    // Before a successful build3D this does nothing and the flat chart stays.
    if (bars3d_)
        stack_->setCurrentWidget(bars3d_->widget());
}

void ChartPane::paintPage(QPainter& painter, const QRectF& page)
{
    QSizeF size = this->size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    // Centred across the page and set at its top: a 600 x 400 pane on a 1200 x 400 page keeps its
    // size and starts 300 from the left.
    const QRectF target(page.left() + (page.width() - size.width()) / 2, page.top(), size.width(), size.height());
    if (showing3D()) {
        bars3d_->paint(painter, target);
        return;
    }
    QChart* chart = flat_->chart();
    if (!chart)
        return;
    // Applies any pending layout now, since the bounding rectangle read below depends on it.
    if (chart->layout())
        chart->layout()->activate();
    flat_->scene()->render(&painter, target, chart->sceneBoundingRect(), Qt::KeepAspectRatio);
}

void ExplainFlatChart(Host& host, QWidget* window, const QString& why)
{
    QMessageBox box(QMessageBox::Information, window->windowTitle(),
                    QStringLiteral("The chart is shown flat: %1").arg(why), QMessageBox::Ok, window);
    box.setObjectName(QStringLiteral("Bars3DUnavailable"));
    host.dialogs().run(box);
}

} // namespace kestrova
