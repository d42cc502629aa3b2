/*
 * Draws one row of values as three-dimensional bars under a title, on the screen and on a painter.
 * The exported function at the end first tries whether OpenGL works, then builds the Qt graph and
 * hands it to a View, which puts it into a widget and fills it with the data. After that the
 * caller works through the Bars3DView interface: it places the widget, switches between colour and
 * grey, and paints the chart at another size. Painting reads the widget's current layout, so the
 * printed picture follows what the screen shows.
 */
#include "planners/bars3d/bars3d_api.h"

#include <Q3DBars>
#include <QBar3DSeries>
#include <QBarDataProxy>
#include <QCategory3DAxis>
#include <QLabel>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QPainter>

#include <algorithm>
#include <QValue3DAxis>
#include <QVBoxLayout>
#include <QWidget>

namespace kestrova {

namespace {

// Holds plain pointers to objects that Qt's parents own: the widget belongs to `parent`, the label
// and the container to the widget, and the graph to its container. Once the widget is destroyed,
// no method here may be called.
class View : public Bars3DView {
public:
    View(Q3DBars* bars, QWidget* parent, const Bars3DData& data) : bars_(bars)
    {
        widget_ = new QWidget(parent);
        widget_->setObjectName(QStringLiteral("Bars3D"));
        auto* layout = new QVBoxLayout(widget_);
        layout->setContentsMargins(0, 0, 0, 0);
        title_ = new QLabel(data.title, widget_);
        title_->setObjectName(QStringLiteral("Bars3DTitle"));
        title_->setAlignment(Qt::AlignCenter);
        // Pixels, as in the flat chart, so that a printout keeps the screen's proportions.
        QFont font = title_->font();
        font.setBold(true);
        font.setPixelSize(15);
        title_->setFont(font);
        layout->addWidget(title_);
        // The container takes ownership of the graph window, so nothing here deletes bars_. The
        // stretch of 1 gives it all the height the title leaves.
        container_ = QWidget::createWindowContainer(bars_, widget_);
        container_->setObjectName(QStringLiteral("Bars3DSurface"));
        layout->addWidget(container_, 1);

        // Ownership passes up step by step: the row to the array, the array to the proxy, the
        // proxy to the series and the series to the graph.
        auto* proxy = new QBarDataProxy;
        auto* row = new QBarDataRow;
        for (double value : data.values)
            row->append(QBarDataItem(static_cast<float>(value)));
        // The labels go in with the array: one empty name for the single row, and data.labels for
        // its columns.
        proxy->resetArray(new QBarDataArray{row}, QStringList{QString()}, data.labels);
        series_ = new QBar3DSeries(proxy);
        series_->setMesh(QAbstract3DSeries::MeshBar);
        series_->setItemLabelFormat(QStringLiteral("@colLabel: @valueLabel"));
        bars_->addSeries(series_);
        bars_->valueAxis()->setTitle(data.valueAxisTitle);
        bars_->valueAxis()->setTitleVisible(!data.valueAxisTitle.isEmpty());
        // The value axis format also shapes @valueLabel in the item labels, so 1234.56 reads as
        // 1235 there.
        bars_->valueAxis()->setLabelFormat(QStringLiteral("%.0f"));
        bars_->rowAxis()->setLabels({QString()});
        bars_->setBarThickness(1.0f);
        bars_->setBarSpacing(QSizeF(0.3, 0.3));
        // One row of bars reads best from slightly in front and above.
        bars_->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetFrontHigh);
        bars_->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
        // Needs series_ and the graph's theme, so it comes after the series is made and added.
        setColour(data.colour);
    }

    QWidget* widget() override { return widget_; }

    void setColour(bool colour) override
    {
        auto* theme = bars_->activeTheme();
        // Setting the type loads that theme's own colours, so it must come before the white
        // background and the other colours below, or they would be lost.
        theme->setType(colour ? Q3DTheme::ThemeQt : Q3DTheme::ThemePrimaryColors);
        theme->setBackgroundColor(Qt::white);
        theme->setWindowColor(Qt::white);
        theme->setLabelBackgroundColor(Qt::white);
        theme->setLabelTextColor(Qt::black);
        theme->setGridLineColor(QColor(160, 160, 160));
        if (colour) {
            // A range gradient is spread over the whole value axis, not over each bar: on an axis
            // from zero, a bar of half its height ends in green and only one near the top reaches
            // red.
            series_->setColorStyle(Q3DTheme::ColorStyleRangeGradient);
            QLinearGradient gradient;
            gradient.setColorAt(0.0, QColor(0, 90, 200));
            gradient.setColorAt(0.5, QColor(0, 170, 90));
            gradient.setColorAt(1.0, QColor(230, 60, 30));
            series_->setBaseGradient(gradient);
        } else {
            series_->setColorStyle(Q3DTheme::ColorStyleUniform);
            series_->setBaseColor(QColor(120, 120, 120));
        }
    }

    void paint(QPainter& painter, const QRectF& target) override
    {
        const QSizeF shown = widget_->size();
        if (shown.isEmpty() || target.isEmpty())
            return;
        // The smaller ratio keeps the proportions: a 400 by 300 widget in an 800 by 900 target is
        // drawn at 2, from the top left corner, and the height left over stays empty.
        const double scale = std::min(target.width() / shown.width(), target.height() / shown.height());
        painter.save();
        painter.translate(target.topLeft());
        painter.scale(scale, scale);
        painter.fillRect(QRectF(QPointF(0, 0), shown), Qt::white);
        painter.setFont(title_->font());
        painter.setPen(Qt::black);
        painter.drawText(title_->geometry(), Qt::AlignCenter, title_->text());
        // The bars as pixels, up to three times finer than on the screen.
        const QRect surface = container_->geometry();
        // Only the bars need this, since the title is drawn as text. At a scale of 5 the image is
        // rendered three times as large and stretched the rest of the way; at 0.5 it is rendered
        // at screen size and shrunk.
        const double fine = std::clamp(scale, 1.0, 3.0);
        const QImage bars = bars_->renderToImage(4, (QSizeF(surface.size()) * fine).toSize());
        painter.drawImage(QRectF(surface), bars);
        painter.restore();
    }

private:
    Q3DBars* bars_;
    QBar3DSeries* series_ = nullptr;
    QWidget* widget_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* container_ = nullptr;
};

} // namespace

} // namespace kestrova

extern "C" Q_DECL_EXPORT kestrova::Bars3DView* kestrova_create_bars3d(const kestrova::Bars3DData& data,
                                                                   QWidget* parent, QString* why)
{
    // Tried before the graph is built, so that a computer without OpenGL gets a null result and a
    // reason. `why` may be null, and is left untouched on success.
    QOpenGLContext probe;
    QOffscreenSurface surface;
    surface.create();
    if (!probe.create() || !probe.makeCurrent(&surface)) {
        if (why)
            *why = QStringLiteral("This computer offers no OpenGL rendering, which three-dimensional charts need.");
        return nullptr;
    }
    probe.doneCurrent();
    auto* bars = new Q3DBars;
    if (!bars->hasContext()) {
        // No container has taken the graph yet, so it has to be deleted here.
        delete bars;
        if (why)
            *why = QStringLiteral("The three-dimensional chart could not start its OpenGL rendering.");
        return nullptr;
    }
    return new kestrova::View(bars, parent, data);
}
