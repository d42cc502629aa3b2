// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line-printer pages drawn with Qt Gui: by the print preview, and as PDF bytes by the print
// preview's file output and by kestrova-report's PDF module (which builds this file alone).

#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QRectF>

#include <functional>
#include <string>
#include <vector>

#include "shell/paper.h"

class QPagedPaintDevice;

namespace kestrova {

// Where a printout's lines go on a page's printable rectangle: the distance from one baseline to
// the next and the horizontal scale, both the font's own where its lines fit (53 or 58 lines of
// 80 characters do on A4 and Letter), less for a longer page or a wider line, so nothing is cut.
struct ReportPlacement {
    double lineSpacing = 0;
    double horizontalScale = 1;
};
ReportPlacement PlaceReport(const QRectF& page, const QFontMetricsF& metrics, std::size_t lines, std::size_t columns);
// The fixed-pitch font of the choice: Courier New 11 point, else the system's fixed font at 10 points.
QFont ReportFont(bool courier);

// One line per printed line, one page per printed page, in the report font, placed by PlaceReport.
void RenderReportPages(QPagedPaintDevice& device, const std::vector<std::vector<std::string>>& pages, bool courier);

// The PDF bytes of what `render` draws, made in memory so that the file is written by the safe save.
using Render = std::function<void(QPagedPaintDevice&)>;
QByteArray RenderPdf(const Render& render, const QPageLayout& layout, int resolution);

// A printout's page: the paper, portrait, quarter-inch margins.
QPageLayout ReportPageLayout(Paper paper);
// A printout as PDF bytes on that page, 600 dots per inch.
QByteArray ReportPdf(const std::vector<std::vector<std::string>>& pages, bool courier, Paper paper);

} // namespace kestrova
