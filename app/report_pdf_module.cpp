// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF module of kestrova-report: a printout's pages as PDF bytes, through Qt Gui without a
// display. Loaded only for --pdf, so that the tool's other outputs start without Qt.

#include <QGuiApplication>
#include <QtGlobal>

#include "app/report_modules.h"
#include "shell/report_render.h"

namespace {

std::string* firstProblem = nullptr;

// The tool reports its own failures in one line; Qt's warnings would come before it.
void KeepQtQuiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && firstProblem && firstProblem->empty())
        *firstProblem = message.toStdString();
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool
kestrova_render_report_pdf(const kestrova::report::ReportPdfPages& in, std::string& pdf, std::string& error)
{
    // A PDF needs an application object and fonts, never a display: whatever platform the
    // environment names, none is started.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    firstProblem = &error;
    qInstallMessageHandler(KeepQtQuiet);
    static int argc = 1;
    static char name[] = "kestrova-report";
    static char* argv[] = {name, nullptr};
    {
        QGuiApplication app(argc, argv);
        const QByteArray bytes =
            kestrova::ReportPdf(*in.pages, in.courier, kestrova::PaperNamed(in.paper).value_or(kestrova::Paper::A4));
        pdf.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    }
    qInstallMessageHandler(nullptr);
    firstProblem = nullptr;
    if (pdf.empty() && error.empty())
        error = "the PDF could not be made";
    return !pdf.empty();
}
