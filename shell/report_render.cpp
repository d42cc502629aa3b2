// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/report_render.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace kestrova {

// Draws pages of text lines onto a paged Qt device, or into PDF bytes held in memory. ReportPdf
// hands RenderReportPages to RenderPdf as the callback; that function measures the whole report in
// the chosen font, gets one placement from PlaceReport and draws every page with it.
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

ReportPlacement PlaceReport(const QRectF& page, const QFontMetricsF& metrics, std::size_t lines, std::size_t columns)
{
    ReportPlacement placement;
    // A long page is squeezed rather than spilt onto a page of its own; the last line's descent
    // stays on the page.
    const double room = page.height() - metrics.descent();
    // With height 1000, ascent 8, descent 2 and 100 lines, room is 998 and the spacing at most
    // (998 - 8) / 99 = 10, which puts the last baseline at 998. One line or none takes the font's
    // spacing, as there is no gap to divide by.
    placement.lineSpacing = lines > 1 ? std::min(metrics.lineSpacing(), (room - metrics.ascent()) / double(lines - 1))
                                      : metrics.lineSpacing();
    // So is a line that wide figures pushed past the page's width: squeezed, never clipped. The
    // font is fixed-pitch, so characters give the width.
    const double width = double(columns) * metrics.horizontalAdvance(QLatin1Char('0'));
    if (width > page.width())
        placement.horizontalScale = page.width() / width;
    return placement;
}

void RenderReportPages(QPagedPaintDevice& device, const std::vector<std::vector<std::string>>& pages, bool courier)
{
    QPainter painter;
    if (!painter.begin(&device))
        return;
    painter.setFont(ReportFont(courier));
    // Measured for the device, so that the metrics are in the same units as the viewport.
    const QFontMetricsF metrics(painter.font(), &device);
    const QRectF page = painter.viewport();
    // The longest page sets the spacing of all, so a short page is not spaced wider than a full
    // one.
    size_t longest = 1;
    for (const auto& lines : pages)
        longest = std::max(longest, lines.size());
    qsizetype widest = 0;
    for (const auto& lines : pages)
        for (const std::string& line : lines)
            widest = std::max(widest, QString::fromStdString(line).toUcs4().size());
    const ReportPlacement placement = PlaceReport(page, metrics, longest, static_cast<std::size_t>(widest));
    const double spacing = placement.lineSpacing;
    // Set once before the first page and kept across newPage. Baselines stay put, since the
    // vertical scale is 1.
    if (placement.horizontalScale < 1)
        painter.scale(placement.horizontalScale, 1);
    bool first = true;
    for (const auto& lines : pages) {
        // begin has already opened the first page, so a break here would leave a blank sheet in
        // front.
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

QByteArray RenderPdf(const Render& render, const QPageLayout& layout, int resolution)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer while its buffer still exists, before the bytes are
        // returned.
        QPdfWriter writer(&buffer);
        writer.setTitle(QStringLiteral("Kestrova"));
        writer.setCreator(QStringLiteral("Kestrova"));
        writer.setPageLayout(layout);
        writer.setResolution(resolution);
        render(writer);
    }
    return bytes;
}

QPageLayout ReportPageLayout(Paper paper)
{
    // 18 points of 72 to the inch make the quarter inch.
    return QPageLayout(QPageSize(paper == Paper::Letter ? QPageSize::Letter : QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(18, 18, 18, 18), QPageLayout::Point);
}

QByteArray ReportPdf(const std::vector<std::vector<std::string>>& pages, bool courier, Paper paper)
{
    return RenderPdf([&](QPagedPaintDevice& device) { RenderReportPages(device, pages, courier); },
                     ReportPageLayout(paper), 600);
}

} // namespace kestrova
