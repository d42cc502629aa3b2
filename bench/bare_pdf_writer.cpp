// SPDX-License-Identifier: GPL-3.0-or-later
// The limit of kestrova-report's PDF output: a Qt program that writes the text it is given (in
// KESTROVA_BARE_TEXT, pages split at form feeds) to the PDF file named on its command line with
// QPdfWriter, on the page, at the resolution and in the font the printouts use.
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>

int main(int argc, char** argv)
{
    const char* text = std::getenv("KESTROVA_BARE_TEXT");
    if (argc != 2 || !text)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                     QPageLayout::Point));
    writer.setResolution(600);
    QPainter painter(&writer);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(10);
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), &writer);
    const QStringList pages = QString::fromUtf8(text).split(QLatin1Char('\f'));
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        double baseline = metrics.ascent();
        QStringList lines = pages[p].split(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
        for (const QString& line : lines) {
            painter.drawText(QPointF(0, baseline), line);
            baseline += metrics.lineSpacing();
        }
    }
    return painter.end() ? 0 : 1;
}
