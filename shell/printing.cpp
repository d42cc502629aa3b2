#include "shell/printing.h"

#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>

#include <algorithm>

#include "core/report.h"
#include "shell/dialogs.h"
#include "shell/host.h"

namespace kestrova {

namespace {

QFont ReportFont(bool courier)
{
    if (courier) {
        // Liberation Mono stands in where Courier New itself is not installed: same metrics.
        QFont font(QStringLiteral("Courier New"));
        font.setStyleHint(QFont::TypeWriter);
        font.setFixedPitch(true);
        font.setPointSizeF(11);
        return font;
    }
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(10);
    return font;
}

size_t CharacterCount(const std::string& text)
{
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// One report line per printed line, one report page per printed page.
void RenderReport(QPagedPaintDevice& device, const Report& report)
{
    QPainter painter;
    if (!painter.begin(&device))
        return;
    painter.setFont(ReportFont(report.courier));
    const QFontMetricsF metrics(painter.font(), &device);
    const QRectF page = painter.viewport();
    const auto& pages = report.pages();
    size_t longest = 1;
    for (const auto& lines : pages)
        longest = std::max(longest, lines.size());
    // A long page is squeezed rather than spilt onto a page of its own.
    const double spacing = std::min(metrics.lineSpacing(), page.height() / double(longest));
    // So is a line that wide figures pushed past the page's width: squeezed, never clipped. The
    // font is fixed-pitch, so characters give the width.
    size_t widest = 0;
    for (const auto& lines : pages)
        for (const std::string& line : lines)
            widest = std::max(widest, CharacterCount(line));
    const double width = double(widest) * metrics.horizontalAdvance(QLatin1Char('0'));
    if (width > page.width())
        painter.scale(page.width() / width, 1);
    bool first = true;
    for (const auto& lines : pages) {
        if (!first)
            device.newPage();
        first = false;
        double baseline = metrics.ascent();
        for (const std::string& line : lines) {
            painter.drawText(QPointF(0, baseline), QString::fromStdString(line));
            baseline += spacing;
        }
    }
    painter.end();
}

void RenderImage(QPagedPaintDevice& device, const QImage& image)
{
    QPainter painter;
    if (!painter.begin(&device))
        return;
    const QRect page = painter.viewport();
    QSize size = image.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    painter.end();
}

void RunPreview(Host& host, const std::function<void(QPrinter*)>& render)
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, host.frame());
    preview.setObjectName("PrintPreview");
    preview.setWindowTitle("Print Preview");
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, render);
    host.dialogs().run(preview);
}

} // namespace

void PrintReport(Host& host, const Report& report)
{
    RunPreview(host, [&report](QPrinter* printer) { RenderReport(*printer, report); });
}

bool WriteReportPdf(const Report& report, const QString& path, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Kestrova"));
        writer.setCreator(QStringLiteral("Kestrova"));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);
        writer.setResolution(600);
        RenderReport(writer, report);
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void PrintImage(Host& host, const QImage& image)
{
    RunPreview(host, [&image](QPrinter* printer) { RenderImage(*printer, image); });
}

} // namespace kestrova
