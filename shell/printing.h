// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt printer backend of line-printer reports and window images.

#include <QString>

#include <functional>

class QImage;
class QPainter;
class QRectF;

namespace kestrova {

class Host;
class Report;

// Shows the report in a print preview (through the host's dialog runner), from which the
// platform's print dialog and PDF export are reached. True when it was printed or saved, false
// when the preview was closed without either.
bool PrintReport(Host& host, const Report& report);
// The name a PDF of the printout is offered under: the main window's title (the tool, and the
// file it shows) without the data file's extension, ending in ".pdf".
QString PrintDocumentName(const QString& windowTitle);
// Writes the report to a PDF file on the locale's paper; false (and `error`) when the file
// cannot be written.
bool WriteReportPdf(const Report& report, const QString& path, QString* error = nullptr);
// Draws one landscape page through a print preview: `paint` draws with the printer's own painter,
// at the printer's resolution, into the page's printable rectangle (device pixels), so that
// texts and lines stay sharp.
using PagePainter = std::function<void(QPainter& painter, const QRectF& page)>;
void PrintPage(Host& host, const PagePainter& paint);
// A printed chart's page: the lines of `top` (the print header, the tool's title and inputs) at
// the page's top in the printout's fixed font, then `chart` drawing into the room left below.
void PaintChartPage(QPainter& painter, const QRectF& page, const Report& top, const PagePainter& chart);
// Prints that page through PrintPage.
void PrintChartPage(Host& host, const Report& top, const PagePainter& chart);
// Sends an image as one page, scaled to fit, through PrintPage.
void PrintImage(Host& host, const QImage& image);

} // namespace kestrova
