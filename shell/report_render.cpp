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

} // namespace

void RenderReportPages(QPagedPaintDevice& device, const std::vector<std::vector<std::string>>& pages, bool courier)
{
    QPainter painter;
    if (!painter.begin(&device))
        return;
    painter.setFont(ReportFont(courier));
    const QFontMetricsF metrics(painter.font(), &device);
    const QRectF page = painter.viewport();
    size_t longest = 1;
    for (const auto& lines : pages)
        longest = std::max(longest, lines.size());
    // A long page is squeezed rather than spilt onto a page of its own.
    const double spacing = std::min(metrics.lineSpacing(), page.height() / double(longest));
    // So is a line that wide figures pushed past the page's width: squeezed, never clipped. The
    // font is fixed-pitch, so characters give the width.
    qsizetype widest = 0;
    for (const auto& lines : pages)
        for (const std::string& line : lines)
            widest = std::max(widest, QString::fromStdString(line).toUcs4().size());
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

QByteArray ReportPdf(const std::vector<std::vector<std::string>>& pages, bool courier)
{
    const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                             QPageLayout::Point);
    return RenderPdf([&](QPagedPaintDevice& device) { RenderReportPages(device, pages, courier); }, letter, 600);
}

} // namespace kestrova
