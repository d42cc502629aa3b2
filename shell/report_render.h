// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Line-printer pages drawn with Qt Gui: by the print preview, and as PDF bytes by the print
// preview's file output and by kestrova-report's PDF module (which builds this file alone).

#include <QByteArray>
#include <QPageLayout>

#include <functional>
#include <string>
#include <vector>

class QPagedPaintDevice;

namespace kestrova {

// One line per printed line, one page per printed page, in the fixed-pitch font of the choice
// (Courier New 11 point, else the system's fixed font at 10 points); a long page or a wide line
// is squeezed to fit, never cut.
void RenderReportPages(QPagedPaintDevice& device, const std::vector<std::vector<std::string>>& pages, bool courier);

// The PDF bytes of what `render` draws, made in memory so that the file is written by the safe save.
using Render = std::function<void(QPagedPaintDevice&)>;
QByteArray RenderPdf(const Render& render, const QPageLayout& layout, int resolution);

// A printout as PDF bytes: US Letter, portrait, quarter-inch margins, 600 dots per inch.
QByteArray ReportPdf(const std::vector<std::vector<std::string>>& pages, bool courier);

} // namespace kestrova
