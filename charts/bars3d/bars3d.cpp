// SPDX-License-Identifier: GPL-3.0-or-later
#include "charts/bars3d/bars3d_api.h"

#include <Q3DBars>
#include <QBar3DSeries>
#include <QBarDataProxy>
#include <QCategory3DAxis>
#include <QLabel>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <QValue3DAxis>
#include <QWindow>
#include <QHBoxLayout>
#include <QValue3DAxisFormatter>
#include <QVBoxLayout>
#include <QWidget>

namespace kestrova {

namespace {

constexpr int TextPixels = 11;

// Pixels of the 100 % layout at the program's zoom.
int Zoomed(int pixels, double zoom)
{
    return std::max(1, static_cast<int>(std::lround(pixels * std::clamp(zoom, 1.0, 3.0))));
}

// Value labels as the flat chart writes them (grouped thousands, the currency symbol).
class ValueFormatter : public QValue3DAxisFormatter {
public:
    explicit ValueFormatter(std::function<QString(double)> text) : text_(std::move(text)) {}

protected:
    QValue3DAxisFormatter* createNewInstance() const override { return new ValueFormatter(text_); }
    void populateCopy(QValue3DAxisFormatter& copy) const override
    {
        QValue3DAxisFormatter::populateCopy(copy);
        static_cast<ValueFormatter&>(copy).text_ = text_;
    }
    QString stringForValue(qreal value, const QString& format) const override
    {
        return text_ ? text_(value) : QValue3DAxisFormatter::stringForValue(value, format);
    }

private:
    std::function<QString(double)> text_;
};

// The key beside a comparison chart: each bar's number and its row's text, in columns of 12.
class Key : public QWidget {
public:
    Key(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("Bars3DKey")); }

    void setTexts(const QStringList& texts, double zoom)
    {
        texts_ = texts;
        QFont font = this->font();
        font.setPixelSize(Zoomed(TextPixels, zoom));
        setFont(font);
        const QFontMetrics metrics(font);
        textWidth_ = 0;
        for (const QString& entry : entries())
            textWidth_ = std::max(textWidth_, metrics.horizontalAdvance(entry) + 2);
        textWidth_ = std::min(textWidth_, Zoomed(180, zoom));
        rowHeight_ = metrics.height() + 4;
        setFixedWidth(columns() * (textWidth_ + 12) + 8);
        update();
    }

    QStringList entries() const
    {
        QStringList all;
        for (int i = 0; i < texts_.size(); ++i)
            all << Entry(i + 1, texts_[i]);
        return all;
    }

    // Also used to put the key on paper, with the painter in this widget's coordinates.
    void draw(QPainter& painter, const QRectF& area) const
    {
        painter.save();
        painter.setFont(font());
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font());
        const int rows = (static_cast<int>(texts_.size()) + columns() - 1) / columns();
        const double top = area.top() + std::max(0.0, (area.height() - rows * rowHeight_) / 2);
        const QStringList all = entries();
        for (int i = 0; i < all.size(); ++i) {
            const QRectF cell(area.left() + 4 + (i / rows) * (textWidth_ + 12), top + (i % rows) * rowHeight_,
                              textWidth_ + 8, rowHeight_);
            painter.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(all[i], Qt::ElideRight, textWidth_));
        }
        painter.restore();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        draw(painter, rect());
    }

private:
    static QString Entry(int number, const QString& text)
    {
        return QStringLiteral("%1  %2").arg(number, 2).arg(text);
    }
    int columns() const { return texts_.size() > 12 ? 2 : 1; }

    QStringList texts_;
    int textWidth_ = 0;
    int rowHeight_ = 16;
};

class View : public Bars3DView {
public:
    View(Q3DBars* bars, QWidget* parent, const Bars3DData& data) : bars_(bars)
    {
        widget_ = new QWidget(parent);
        widget_->setObjectName(QStringLiteral("Bars3D"));
        auto* layout = new QVBoxLayout(widget_);
        layout->setContentsMargins(0, 0, 0, 0);
        title_ = new QLabel(widget_);
        title_->setObjectName(QStringLiteral("Bars3DTitle"));
        title_->setAlignment(Qt::AlignCenter);
        layout->addWidget(title_);
        auto* row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        container_ = QWidget::createWindowContainer(bars_, widget_);
        container_->setObjectName(QStringLiteral("Bars3DSurface"));
        row->addWidget(container_, 1);
        key_ = new Key(widget_);
        row->addWidget(key_);
        layout->addLayout(row, 1);

        series_ = new QBar3DSeries(new QBarDataProxy);
        series_->setMesh(QAbstract3DSeries::MeshBar);
        series_->setItemLabelFormat(QStringLiteral("@colLabel: @valueLabel"));
        bars_->addSeries(series_);
        QValue3DAxis* valueAxis = bars_->valueAxis();
        valueAxis->setTitleFixed(false);
        valueAxis->setSubSegmentCount(1);
        bars_->columnAxis()->setLabelAutoRotation(30);
        valueAxis->setLabelAutoRotation(30);
        bars_->rowAxis()->setLabels({QString()});
        bars_->setBarThickness(1.0f);
        bars_->setBarSpacing(QSizeF(0.3, 0.3));
        bars_->setShadowQuality(QAbstract3DGraph::ShadowQualityNone);
        // One row of bars seen from a little to the left and above, close enough to fill the view.
        bars_->setAspectRatio(1.6);
        bars_->setHorizontalAspectRatio(0);
        bars_->scene()->activeCamera()->setCameraPosition(-10.0f, 10.0f, 100.0f);
        // The camera looks at the floor, which would sit in the middle of the view with nothing
        // below it: the drawing area reaches below the view so that the floor sits near its foot.
        QObject::connect(bars_, &QWindow::heightChanged, bars_, [this] { frame(); });
        QObject::connect(bars_, &QWindow::widthChanged, bars_, [this] { frame(); });
        setData(data);
    }

    void setData(const Bars3DData& data) override
    {
        title_->setText(data.title);
        // Pixels, as in the flat chart, so that a printout keeps the screen's proportions.
        QFont font = title_->font();
        font.setBold(true);
        font.setPixelSize(Zoomed(15, data.zoom));
        title_->setFont(font);
        key_->setTexts(data.keyTexts, data.zoom);
        key_->setVisible(!data.keyTexts.isEmpty());

        auto* values = new QBarDataRow;
        for (double value : data.values)
            values->append(QBarDataItem(static_cast<float>(value)));
        series_->dataProxy()->resetArray(new QBarDataArray{values}, QStringList{QString()},
                                         data.axisLabels.isEmpty() ? data.labels : data.axisLabels);
        QValue3DAxis* valueAxis = bars_->valueAxis();
        valueAxis->setTitle(data.valueAxisTitle);
        valueAxis->setTitleVisible(!data.valueAxisTitle.isEmpty());
        valueAxis->setFormatter(new ValueFormatter(data.valueText));
        valueAxis->setRange(static_cast<float>(data.valueLow), static_cast<float>(data.valueHigh));
        valueAxis->setSegmentCount(std::max(1, data.valueSteps));
        bars_->scene()->activeCamera()->setZoomLevel(
            ZoomFor(static_cast<int>(data.values.size()), !data.valueAxisTitle.isEmpty(), WidestValueLabel(data)));
        setColour(data.colour);
    }

    QWidget* widget() override { return widget_; }

    void frame()
    {
        const qreal ratio = bars_->devicePixelRatio();
        const int width = qRound(bars_->width() * ratio);
        const int height = qRound(bars_->height() * ratio);
        if (width > 0 && height > 0)
            bars_->scene()->setPrimarySubViewport(QRect(0, 0, width, qRound(height * BelowView)));
    }

    // How close the camera comes so that the bars and their labels fill the view: few bars make
    // a deep scene that needs it farther, an axis title needs room at the left, and wide value
    // labels, written at both sides, need it farther so that none runs out of the view.
    static float ZoomFor(int bars, bool axisTitle, double labelWidth)
    {
        float zoom = bars <= 3 ? 115.0f : bars <= 8 ? 125.0f : bars <= 30 ? 140.0f : 125.0f;
        if (axisTitle)
            zoom -= 5.0f;
        return std::min(zoom, static_cast<float>(LabelFit / (SceneWidth + labelWidth)));
    }

    // The widest value label, in pixels of the labels' font.
    static double WidestValueLabel(const Bars3DData& data)
    {
        const QFontMetricsF metrics(LabelFont(QFont()));
        const int steps = std::max(1, data.valueSteps);
        double widest = 0;
        for (int k = 0; k <= steps; ++k) {
            const double value = data.valueLow + (data.valueHigh - data.valueLow) * k / steps;
            const QString text = data.valueText ? data.valueText(value) : QString::number(value, 'f', 2);
            widest = std::max(widest, metrics.horizontalAdvance(text));
        }
        return widest;
    }

    static QFont LabelFont(QFont font)
    {
        font.setFamily(QStringLiteral("Liberation Sans"));
        font.setPointSizeF(LabelPoints);
        return font;
    }

    void setColour(bool colour) override
    {
        auto* theme = bars_->activeTheme();
        theme->setType(colour ? Q3DTheme::ThemeQt : Q3DTheme::ThemePrimaryColors);
        theme->setBackgroundColor(Qt::white);
        theme->setWindowColor(Qt::white);
        theme->setLabelBackgroundColor(Qt::white);
        theme->setLabelTextColor(Qt::black);
        theme->setGridLineColor(QColor(160, 160, 160));
        // Even light, so that the bars far from the light keep their colour.
        theme->setAmbientLightStrength(0.55f);
        theme->setLightStrength(2.5f);
        theme->setFont(LabelFont(theme->font()));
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

    void paint(QPainter& painter, const QRectF& target) override
    {
        const QSizeF shown = widget_->size();
        if (shown.isEmpty() || target.isEmpty())
            return;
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
        const double fine = std::clamp(scale, 1.0, 3.0);
        // The image reaches below the view as the screen's drawing area does; its top is the view.
        const QSize size = (QSizeF(surface.size()) * fine).toSize();
        const QImage bars = bars_->renderToImage(4, QSize(size.width(), qRound(size.height() * BelowView)));
        painter.drawImage(QRectF(surface), bars, QRectF(QPointF(0, 0), QSizeF(size)));
        if (!key_->isHidden())
            key_->draw(painter, QRectF(key_->geometry()));
        painter.restore();
    }

private:
    Q3DBars* bars_;
    QBar3DSeries* series_ = nullptr;
    QWidget* widget_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* container_ = nullptr;
    Key* key_ = nullptr;
    // The labels' size inside the 3D scene: large enough to read in a chart of 50 bars.
    static constexpr float LabelPoints = 32;
    // The view holds zoom levels up to LabelFit / (SceneWidth + widest value label in pixels).
    static constexpr double LabelFit = 85000;
    static constexpr double SceneWidth = 450;
    // How far the drawing area reaches, in view heights.
    static constexpr double BelowView = 1.6;
};

} // namespace

} // namespace kestrova

extern "C" Q_DECL_EXPORT kestrova::Bars3DView* kestrova_create_bars3d(const kestrova::Bars3DData& data,
                                                                   QWidget* parent, QString* why)
{
    // The graph makes its own OpenGL context; without one there is no 3D chart on this machine.
    auto* bars = new Q3DBars;
    if (!bars->hasContext()) {
        delete bars;
        if (why)
            *why = QStringLiteral("The three-dimensional chart could not start its OpenGL rendering.");
        return nullptr;
    }
    return new kestrova::View(bars, parent, data);
}
