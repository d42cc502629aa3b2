#pragma once
// The Qt printer backend of line-printer reports and window images.

#include <QString>

class QImage;

namespace kestrova {

class Host;
class Report;

// Shows the report in a print preview (through the host's dialog runner), from which the
// platform's print dialog and PDF export are reached. True when it was printed or saved, false
// when the preview was closed without either.
bool PrintReport(Host& host, const Report& report);
// Writes the report to a PDF file; false (and `error`) when the file cannot be written.
bool WriteReportPdf(const Report& report, const QString& path, QString* error = nullptr);
// Sends an image (a window rendered for the printer) as one page, through a print preview.
void PrintImage(Host& host, const QImage& image);

} // namespace kestrova
