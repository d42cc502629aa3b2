// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A printer that keeps what is drawn on its page, for the tests of printed pages: the texts where
// they stand and the pictures' rectangles, in device pixels.

#include <QDialog>
#include <QPaintEngine>
#include <QPaintDevice>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTransform>

#include <climits>
#include <functional>

namespace kestrova::testing {

// A printer-like page that records what is drawn on it: texts where they stand, and pictures.
class RecordingEngine : public QPaintEngine {
public:
    struct Text {
        QString text;
        QPointF at;
    };
    QList<Text> texts;
    QList<QRectF> images;

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform_ = state.transform();
    }
    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { images << transform_.mapRect(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        images << transform_.mapRect(r);
    }
    void drawTextItem(const QPointF& p, const QTextItem& item) override { texts << Text{item.text(), transform_.map(p)}; }
    // Lines, shapes and fills are drawn as such; only texts and pictures are looked at.
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

private:
    QTransform transform_;
};

// A landscape letter page at 1200 dots per inch, as the high-resolution printer has it.
class RecordingPage : public QPaintDevice {
public:
    static constexpr int Dpi = 1200;
    mutable RecordingEngine engine;
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 11 * Dpi;
        case PdmHeight: return 17 * Dpi / 2;
        case PdmWidthMM: return 279;
        case PdmHeightMM: return 216;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return Dpi;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }
};


// The first text drawn that holds `part`, or nullptr.
inline const RecordingEngine::Text* FindText(const RecordingEngine& engine, const QString& part)
{
    for (const RecordingEngine::Text& text : engine.texts)
        if (text.text.contains(part))
            return &text;
    return nullptr;
}

// The print preview's printer with its page layout, drawing on a recording engine instead of
// the printer's own; what a preview's "Print" draws is then read back from `engine`.
class RecordingPrinter : public QPrinter {
public:
    explicit RecordingPrinter() : QPrinter(QPrinter::HighResolution) {}
    mutable RecordingEngine engine;
    QPaintEngine* paintEngine() const override { return &engine; }
    // The page's printable rectangle in device pixels, as the painter's viewport has it.
    QRectF page() const { return QRectF(0, 0, width(), height()); }
};

// Answers a print preview by printing its page on `printer`, in the preview printer's layout.
inline std::function<int(QDialog&)> PrintToRecorder(RecordingPrinter& printer)
{
    return [&printer](QDialog& dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        printer.setPageLayout(preview->printer()->pageLayout());
        emit preview->paintRequested(&printer);
        return int(QDialog::Accepted);
    };
}

} // namespace kestrova::testing
