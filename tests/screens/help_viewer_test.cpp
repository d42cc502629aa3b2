// SPDX-License-Identifier: GPL-3.0-or-later
// The help viewer's window: documents, links inside them, the history keys.

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "screen_support.h"
#include "shell/help_viewer.h"

using namespace kestrova;

class HelpViewerTest : public QObject {
    Q_OBJECT
private slots:
    void linksGoIntoTheHistoryAndAltLeftComesBack()
    {
        HelpViewer viewer;
        viewer.open(KESTROVA_DATA_DIR "/help-use.html");
        QVERIFY(testing::ShowActive(viewer));
        const QUrl start = viewer.source();
        QVERIFY(start.isLocalFile());
        QVERIFY(!viewer.windowTitle().isEmpty());

        // The first link of the contents, reached and followed with the keyboard.
        QTest::keyClick(&viewer, Qt::Key_Tab);
        QTest::keyClick(&viewer, Qt::Key_Return);
        const QUrl followed = viewer.source();
        QVERIFY(followed.hasFragment());
        QVERIFY(followed.matches(start, QUrl::RemoveFragment));

        QTest::keyClick(&viewer, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(viewer.source(), start);
        QVERIFY(!viewer.isBackwardAvailable());
        QTest::keyClick(&viewer, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(viewer.source(), followed);
    }

    void aSectionNamedAfterTheDocumentIsShown()
    {
        HelpViewer viewer;
        viewer.resize(400, 300);
        viewer.open(KESTROVA_DATA_DIR "/help-rich.html#DatabaseEditor");
        QCOMPARE(viewer.source().fragment(), QString("DatabaseEditor"));
        QCOMPARE(viewer.document(), QString(KESTROVA_DATA_DIR "/help-rich.html"));
        // Shown larger than it was opened, as the viewer shows itself maximised: the section's
        // heading stands at the top all the same.
        viewer.resize(900, 500);
        QVERIFY(testing::ShowActive(viewer));
        QTest::qWait(50);
        // Where the document holds the section's id: the text it names.
        int position = -1;
        for (QTextBlock block = viewer.QTextBrowser::document()->begin(); block.isValid() && position < 0;
             block = block.next())
            for (auto it = block.begin(); !it.atEnd() && position < 0; ++it)
                if (it.fragment().charFormat().anchorNames().contains("DatabaseEditor"))
                    position = it.fragment().position();
        QVERIFY(position >= 0);
        QTextCursor at(viewer.QTextBrowser::document());
        at.setPosition(position);
        const int top = viewer.cursorRect(at).top();
        QVERIFY2(top >= 0 && top < 60, qPrintable(QString::number(top)));
        QVERIFY(viewer.verticalScrollBar()->value() > 0);
        viewer.open(KESTROVA_DATA_DIR "/help-use.html");
        QVERIFY(!viewer.source().hasFragment());
    }

    void aMissingDocumentIsSaidSo()
    {
        HelpViewer viewer;
        viewer.open(QStringLiteral("/nonexistent/help-use.html"));
        QVERIFY(viewer.document().isEmpty());
        QVERIFY(viewer.toPlainText().contains("could not be found"));
        QVERIFY(viewer.toPlainText().contains("/nonexistent/help-use.html"));
    }
};

KESTROVA_SCREEN_TEST_MAIN(HelpViewerTest)

#include "help_viewer_test.moc"
