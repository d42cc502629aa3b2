// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files from the print preview's "print to file": written by the one safe save, and a save
// that fails says so; the preview's size, the PDF's name and the paper.

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QBuffer>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <vector>

#include "../file_faults.h"
#include "core/report.h"
#include "screen_support.h"
#include "shell/main_window.h"
#include "shell/paper.h"
#include "shell/printing.h"
#include "shell/report_render.h"

using namespace kestrova;
using kestrova::testing::NoRoomForFiles;
using kestrova::testing::ReadAll;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::WriteAll;

namespace {

Report SmallReport()
{
    Report report;
    report.at(2, "Kestrova");
    report.endLine();
    report.figure(5, 10, "1,000.00");
    report.finish();
    return report;
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void printingToAPdfFile_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("message");
        QTest::newRow("a new file") << "report.pdf" << false << "";
        QTest::newRow("an old file replaced") << "old.pdf" << false << "";
        QTest::newRow("no room for files") << "old.pdf" << true << kestrova::testing::SystemReason(EFBIG);
        QTest::newRow("a FIFO") << "pipe" << false << "Not a regular file";
        QTest::newRow("a folder") << "folder" << false << kestrova::testing::SystemReason(EISDIR);
    }

    void printingToAPdfFile()
    {
        QFETCH(QString, target);
        QFETCH(bool, full);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(target);
        WriteAll(dir.filePath("old.pdf"), "old bytes");
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600) == 0);
        QVERIFY(QDir().mkpath(dir.filePath("folder")));

        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        QString shownText;
        dialogs.queue.push_back([&](QDialog& dialog) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
            if (!preview)
                return int(QDialog::Rejected);
            // What the print dialog's "print to file" sets before the preview prints.
            QPrinter* printer = preview->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            if (full) {
                NoRoomForFiles noRoom;
                emit preview->paintRequested(printer);
            } else {
                emit preview->paintRequested(printer);
            }
            dialog.accept();
            return dialog.result();
        });
        dialogs.queue.push_back([&](QDialog& dialog) {
            shownText = dialog.findChild<QPlainTextEdit*>("Textmsg")->toPlainText();
            dialog.accept();
            return dialog.result();
        });
        PrintReport(window, SmallReport());

        if (message.isEmpty()) {
            QCOMPARE(dialogs.shown, QStringList{"PrintPreview"});
            QVERIFY(ReadAll(path).startsWith("%PDF-"));
            return;
        }
        QCOMPARE(dialogs.shown, (QStringList{"PrintPreview", "Amsgbox"}));
        QCOMPARE(shownText, "Cannot save " + path + ": " + message + ".");
        QCOMPARE(ReadAll(dir.filePath("old.pdf")), QByteArray("old bytes"));
        QVERIFY(QFileInfo(dir.filePath("folder")).isDir());
        struct stat info {};
        QVERIFY(::lstat(QFile::encodeName(dir.filePath("pipe")).constData(), &info) == 0 && S_ISFIFO(info.st_mode));
    }

    // The preview fills most of the screen; a PDF is offered under the tool's and its file's
    // name, on the locale's paper where no printer says (A4 under both test locales).
    void thePreviewIsLargeAndNamesTheToolAndItsFile()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        window.setWindowTitle("Mortgage Tables");
        window.showOpenFile("My house.umd");
        QRect geometry;
        QString docName, offered;
        QPageSize::PageSizeId paper = QPageSize::Custom;
        dialogs.queue.push_back([&](QDialog& dialog) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
            if (!preview)
                return int(QDialog::Rejected);
            geometry = preview->geometry();
            docName = preview->printer()->docName();
            paper = preview->printer()->pageLayout().pageSize().id();
            // The platform's print dialog, as the preview's print button opens it: its file name.
            if (preview->printer()->outputFormat() == QPrinter::PdfFormat) {
                QPrintDialog print(preview->printer(), preview);
                if (auto* name = print.findChild<QLineEdit*>("filename"))
                    offered = name->text();
            }
            dialog.reject();
            return int(QDialog::Rejected);
        });
        PrintReport(window, SmallReport());
        const QRect room = window.screen()->availableGeometry();
        QVERIFY(room.contains(geometry));
        QVERIFY2(geometry.width() >= room.width() * 0.85 && geometry.height() >= room.height() * 0.85,
                 qPrintable(QString("%1x%2").arg(geometry.width()).arg(geometry.height())));
        QCOMPARE(docName, QString("My house - Mortgage Tables.pdf"));
        // Where no printer is set up the file is the one way out of the dialog, on the locale's paper.
        if (QPrinterInfo::defaultPrinter().isNull()) {
            QVERIFY2(offered.endsWith("/My house - Mortgage Tables.pdf"), qPrintable(offered));
            QCOMPARE(paper, PaperOfLocale() == Paper::Letter ? QPageSize::Letter : QPageSize::A4);
        }
        QCOMPARE(PrintDocumentName("Investment Growth Calculations"), QString("Investment Growth Calculations.pdf"));
        QCOMPARE(PrintDocumentName("v1.2 plan.ksv - Entry form for Database"),
                 QString("v1.2 plan - Entry form for Database.pdf"));
    }

    // A page of 80 characters a line on A4 and Letter, 53 lines in the standard font and 58 in
    // Courier: at the font's own line spacing and width, nothing squeezed, the last line on the page.
    void theLayoutsFitA4AndLetterWhole()
    {
        for (Paper paper : {Paper::A4, Paper::Letter}) {
            for (bool courier : {false, true}) {
                QBuffer sink;
                sink.open(QIODevice::WriteOnly);
                QPdfWriter writer(&sink);
                writer.setPageLayout(ReportPageLayout(paper));
                writer.setResolution(600);
                QPainter painter(&writer);
                painter.setFont(ReportFont(courier));
                const QFontMetricsF metrics(painter.font(), &writer);
                const QRectF page = painter.viewport();
                // 58 lines a page go with the Courier choice, 53 with the standard font.
                for (std::size_t lines : courier ? std::vector<std::size_t>{53, 58} : std::vector<std::size_t>{53}) {
                    const QString at = QString("%1 %2 %3 lines").arg(PaperName(paper)).arg(courier ? "Courier" : "fixed").arg(lines);
                    const ReportPlacement placement = PlaceReport(page, metrics, lines, 80);
                    QVERIFY2(placement.lineSpacing == metrics.lineSpacing(), qPrintable(at));
                    QVERIFY2(placement.horizontalScale == 1, qPrintable(at));
                    QVERIFY2(metrics.ascent() + (lines - 1) * placement.lineSpacing + metrics.descent() <= page.height(),
                             qPrintable(at));
                }
                // A page longer than the paper is squeezed onto it, never cut.
                const ReportPlacement squeezed = PlaceReport(page, metrics, 200, 160);
                QVERIFY(metrics.ascent() + 199 * squeezed.lineSpacing + metrics.descent() <= page.height() + 0.01);
                QVERIFY(squeezed.horizontalScale * 160 * metrics.horizontalAdvance('0') <= page.width() + 0.01);
                painter.end();
            }
        }
        QCOMPARE(PaperOfLocale("de_DE.UTF-8"), Paper::A4);
        QCOMPARE(PaperOfLocale("en_US.UTF-8"), Paper::Letter);
        QCOMPARE(PaperOfLocale("C"), Paper::A4);
    }

    void theReportToolsPdfIsAWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.pdf");
        QString error;
        QVERIFY(WriteReportPdf(SmallReport(), path, &error));
        QVERIFY(ReadAll(path).startsWith("%PDF-"));
        QVERIFY(ReadAll(path).trimmed().endsWith("%%EOF"));
        WriteAll(path, "old bytes");
        {
            NoRoomForFiles noRoom;
            QVERIFY(!WriteReportPdf(SmallReport(), path, &error));
        }
        QCOMPARE(error, kestrova::testing::SystemReason(EFBIG));
        QCOMPARE(ReadAll(path), QByteArray("old bytes"));
    }
};

KESTROVA_SCREEN_TEST_MAIN(PrintingTest)

#include "printing_test.moc"
