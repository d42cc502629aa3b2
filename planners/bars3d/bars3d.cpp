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
        QFont font = title_->font();
        font.setBold(true);
        font.setPointSizeF(font.pointSizeF() * 1.3);
        title_->setFont(font);
        layout->addWidget(title_);
        QWidget* container = QWidget::createWindowContainer(bars_, widget_);
        container->setObjectName(QStringLiteral("Bars3DSurface"));
        layout->addWidget(container, 1);

        auto* proxy = new QBarDataProxy;
        auto* row = new QBarDataRow;
        for (double value : data.values)
            row->append(QBarDataItem(static_cast<float>(value)));
        proxy->resetArray(new QBarDataArray{row}, QStringList{QString()}, data.labels);
        series_ = new QBar3DSeries(proxy);
        series_->setMesh(QAbstract3DSeries::MeshBar);
        series_->setItemLabelFormat(QStringLiteral("@colLabel: @valueLabel"));
        bars_->addSeries(series_);
        bars_->valueAxis()->setTitle(data.valueAxisTitle);
        bars_->valueAxis()->setTitleVisible(!data.valueAxisTitle.isEmpty());
        bars_->valueAxis()->setLabelFormat(QStringLiteral("%.0f"));
        bars_->rowAxis()->setLabels({QString()});
        bars_->setBarThickness(1.0f);
        bars_->setBarSpacing(QSizeF(0.3, 0.3));
        // One row of bars reads best from slightly in front and above.
        bars_->scene()->activeCamera()->setCameraPreset(Q3DCamera::CameraPresetFrontHigh);
        bars_->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
        setColour(data.colour);
    }

    QWidget* widget() override { return widget_; }

    void setColour(bool colour) override
    {
        auto* theme = bars_->activeTheme();
        theme->setType(colour ? Q3DTheme::ThemeQt : Q3DTheme::ThemePrimaryColors);
        theme->setBackgroundColor(Qt::white);
        theme->setWindowColor(Qt::white);
        theme->setLabelBackgroundColor(Qt::white);
        theme->setLabelTextColor(Qt::black);
        theme->setGridLineColor(QColor(160, 160, 160));
        if (colour) {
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

    QImage render(const QSize& size) override
    {
        // The title sits above the bars, as on the screen.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(title_->font());
        const int titleHeight = title_->sizeHint().height() + 4;
        painter.drawText(QRect(0, 0, size.width(), titleHeight), Qt::AlignCenter, title_->text());
        const QSize chartSize(size.width(), std::max(1, size.height() - titleHeight));
        painter.drawImage(QPoint(0, titleHeight), bars_->renderToImage(0, chartSize));
        return image;
    }

private:
    Q3DBars* bars_;
    QBar3DSeries* series_ = nullptr;
    QWidget* widget_ = nullptr;
    QLabel* title_ = nullptr;
};

} // namespace

} // namespace kestrova

extern "C" Q_DECL_EXPORT kestrova::Bars3DView* kestrova_create_bars3d(const kestrova::Bars3DData& data,
                                                                   QWidget* parent, QString* why)
{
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
        delete bars;
        if (why)
            *why = QStringLiteral("The three-dimensional chart could not start its OpenGL rendering.");
        return nullptr;
    }
    return new kestrova::View(bars, parent, data);
}
