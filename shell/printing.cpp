// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/printing.h"

#include <QFontDatabase>
#include <QImage>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QBuffer>

#include <algorithm>

#include "core/number_format.h"
#include "core/report.h"
#include "shell/dialogs.h"
#include "shell/file_io.h"
#include "shell/host.h"
#include "shell/save_failure.h"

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
    int widest = 0;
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

void RenderPage(QPagedPaintDevice& device, const PagePainter& paint)
{
    QPainter painter;
    if (!painter.begin(&device))
        return;
    paint(painter, QRectF(painter.viewport()));
    painter.end();
}

using Render = std::function<void(QPagedPaintDevice&)>;

// The PDF file's bytes, made in memory so that the file is written by the one safe save.
QByteArray RenderPdf(const Render& render, const QPageLayout& layout, int resolution)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Kestrova"));
        writer.setCreator(QStringLiteral("Kestrova"));
        writer.setPageLayout(layout);
        writer.setResolution(resolution);
        render(writer);
    }
    return bytes;
}

// The print dialog's "print to file": the printer would write the file itself, in place.
bool PrintsToPdfFile(QPrinter& printer)
{
    const QPaintEngine* engine = printer.paintEngine();
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty() &&
           engine && engine->type() == QPaintEngine::Pdf;
}

// True when the preview ended by printing or by writing its file.
bool RunPreview(Host& host, const Render& render, QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(orientation);
    QPrintPreviewDialog preview(&printer, host.frame());
    preview.setObjectName("PrintPreview");
    preview.setWindowTitle("Print Preview");
    // A file the safe save could not write is no printout.
    bool saved = true;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&host, &render, &saved](QPrinter* target) {
                         if (!PrintsToPdfFile(*target)) {
                             render(*target);
                             return;
                         }
                         const QString path = target->outputFileName();
                         const QString reason =
                             SaveFileSafely(path, RenderPdf(render, target->pageLayout(), target->resolution()));
                         if (!reason.isEmpty()) {
                             saved = false;
                             ShowSaveFailure(host, path, reason);
                         }
                     });
    if (host.dialogs().run(preview) != QDialog::Accepted)
        return false;
    // Without a printer the preview exports a PDF, and accepts even when no file was chosen.
    return saved && (printer.outputFormat() == QPrinter::NativeFormat || !printer.outputFileName().isEmpty());
}

} // namespace

bool PrintReport(Host& host, const Report& report)
{
    return RunPreview(host, [&report](QPagedPaintDevice& device) { RenderReport(device, report); });
}

bool WriteReportPdf(const Report& report, const QString& path, QString* error)
{
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                             QPageLayout::Point);
    const QByteArray bytes =
        RenderPdf([&report](QPagedPaintDevice& device) { RenderReport(device, report); }, letter, 600);
    const QString reason = SaveFileSafely(path, bytes);
    if (!reason.isEmpty() && error)
        *error = reason;
    return reason.isEmpty();
}

void PrintPage(Host& host, const PagePainter& paint)
{
    RunPreview(host, [&paint](QPagedPaintDevice& device) { RenderPage(device, paint); }, QPageLayout::Landscape);
}

void PrintImage(Host& host, const QImage& image)
{
    PrintPage(host, [&image](QPainter& painter, const QRectF& page) {
        QSizeF size = image.size();
        size.scale(page.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(page.topLeft(), size), image);
    });
}

} // namespace kestrova
