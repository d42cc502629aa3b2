// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files from the print preview's "print to file": written by the one safe save, and a save
// that fails says so.

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include "../file_faults.h"
#include "core/report.h"
#include "screen_support.h"
#include "shell/main_window.h"
#include "shell/printing.h"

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
