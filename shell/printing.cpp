// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/printing.h"

#include <QImage>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QGuiApplication>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>

#include "core/report.h"
#include "shell/dialogs.h"
#include "shell/file_io.h"
#include "shell/host.h"
#include "shell/paper.h"
#include "shell/report_render.h"
#include "shell/save_failure.h"

namespace kestrova {

namespace {

void RenderReport(QPagedPaintDevice& device, const Report& report)
{
    RenderReportPages(device, report.pages(), report.courier);
}

void RenderPage(QPagedPaintDevice& device, const PagePainter& paint)
{
    QPainter painter;
    if (!painter.begin(&device))
        return;
    paint(painter, QRectF(painter.viewport()));
    painter.end();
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
    // A printer brings its own paper; without one the PDF is on the locale's.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setPageSize(QPageSize(PaperOfLocale() == Paper::Letter ? QPageSize::Letter : QPageSize::A4));
    printer.setPageOrientation(orientation);
    // The name the print dialog offers for a PDF file: the tool and its file, as the title says.
    printer.setDocName(PrintDocumentName(host.frame() ? host.frame()->windowTitle() : QString()));
    QPrintPreviewDialog preview(&printer, host.frame());
    preview.setObjectName("PrintPreview");
    preview.setWindowTitle("Print Preview");
    // Most of the screen, so that a page is read without enlarging the window first.
    if (QScreen* screen = host.frame() && host.frame()->screen() ? host.frame()->screen() : QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        const QSize size = room.size() * 0.9;
        preview.setGeometry(QRect(room.topLeft() + QPoint((room.width() - size.width()) / 2, (room.height() - size.height()) / 2), size));
    }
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

QString PrintDocumentName(const QString& windowTitle)
{
    // "My house.umd - Mortgage Tables": the data file's extension is the file's, not the PDF's.
    QString name = windowTitle.simplified();
    static const QRegularExpression dataFile(QStringLiteral("\\.(ksv|umd|uld|csv) - "), QRegularExpression::CaseInsensitiveOption);
    name.replace(dataFile, QStringLiteral(" - "));
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    if (name.isEmpty())
        name = QStringLiteral("Kestrova");
    // The print dialog takes the name before its last extension.
    return name + QStringLiteral(".pdf");
}

bool WriteReportPdf(const Report& report, const QString& path, QString* error)
{
    const QString reason = SaveFileSafely(path, ReportPdf(report.pages(), report.courier, PaperOfLocale()));
    if (!reason.isEmpty() && error)
        *error = reason;
    return reason.isEmpty();
}

void PrintPage(Host& host, const PagePainter& paint)
{
    RunPreview(host, [&paint](QPagedPaintDevice& device) { RenderPage(device, paint); }, QPageLayout::Landscape);
}

void PaintChartPage(QPainter& painter, const QRectF& page, const Report& top, const PagePainter& chart)
{
    static const std::vector<std::string> none;
    const std::vector<std::string>& lines = top.pages().empty() ? none : top.pages().front();
    painter.save();
    painter.setFont(ReportFont(top.courier));
    const QFontMetricsF metrics(painter.font(), painter.device());
    qsizetype widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, QString::fromStdString(line).toUcs4().size());
    // The lines keep the printout's size; only lines that would take more than half the page
    // are drawn closer, so that the chart keeps room.
    const QRectF room(page.topLeft(), QSizeF(page.width(), page.height() / 2));
    const ReportPlacement placement = PlaceReport(room, metrics, lines.size(), static_cast<std::size_t>(widest));
    painter.translate(page.topLeft());
    if (placement.horizontalScale < 1)
        painter.scale(placement.horizontalScale, 1);
    double baseline = metrics.ascent();
    for (const std::string& line : lines) {
        painter.drawText(QPointF(0, baseline), QString::fromStdString(line));
        baseline += placement.lineSpacing;
    }
    painter.restore();
    // An empty line's room between the last line and the chart.
    const double used = lines.empty() ? 0 : baseline + metrics.descent();
    chart(painter, QRectF(page.left(), page.top() + used, page.width(), page.height() - used));
}

void PrintChartPage(Host& host, const Report& top, const PagePainter& chart)
{
    PrintPage(host, [&top, &chart](QPainter& painter, const QRectF& page) { PaintChartPage(painter, page, top, chart); });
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
