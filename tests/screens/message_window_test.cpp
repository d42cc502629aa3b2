// SPDX-License-Identifier: GPL-3.0-or-later
// The message window, driven through its real widgets.

#include <QApplication>
#include <QDate>
#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "screen_support.h"
#include "shell/main_window.h"
#include "shell/message_window.h"
#include "shell/app_setup.h"
#include "shell/twips.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;

namespace {

// Shows a message and returns the window's text, answered by clicking its exit button.
QString Shown(MainWindow& window, ScriptedDialogs& dialogs, int number)
{
    QString text;
    // The queued answer runs while ShowMessage is still busy with the dialog, so capturing the
    // local text by reference is valid. A missing widget gives -1 and leaves the text empty.
    dialogs.queue.push_back([&text](QDialog& dialog) {
        auto* area = dialog.findChild<QPlainTextEdit*>("Textmsg");
        auto* exit = dialog.findChild<QPushButton*>("AmsgExit");
        if (!area || !exit)
            return -1;
        // Read before the click, which closes the dialog.
        text = area->toPlainText();
        QTest::mouseClick(exit, Qt::LeftButton);
        return dialog.result();
    });
    // The cast lets numbers through that have no enumerator, which the rows for unknown and
    // negative numbers need.
    ShowMessage(window, static_cast<Message>(number));
    return text;
}

} // namespace

// Opens messages on a real MainWindow and answers them through ScriptedDialogs: an entry in its
// queue acts as the user and supplies the result, while onShow only looks at the dialog.
class MessageWindowTest : public QObject {
    Q_OBJECT
private slots:
    void textsWithTheirVariableParts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("expected");
        // The bounds go in unchanged: "between " followed by " 1" gives two blanks, and trimming
        // either bound would fail this row.
        QTest::newRow("43 keeps the bounds' blanks")
            << 43 << " 1" << " 250" << "Must be between  1 and  250";
        QTest::newRow("43 adds none") << 43 << "1" << "250" << "Must be between 1 and 250";
        QTest::newRow("19 appends the detail")
            << 19 << "" << "12..5" << "Wrong Value entry: 12..5";
        QTest::newRow("3 plain") << 3 << "" << "" << "Wrong or missing entry, try again.";
        // The detail is set but must not show up, since an unknown number has no text to attach it
        // to.
        QTest::newRow("unknown number is empty") << 9 << "" << "x" << "";
        QTest::newRow("negative number is empty") << -1 << "" << "" << "";
    }

    void textsWithTheirVariableParts()
    {
        QFETCH(int, number);
        QFETCH(QString, low);
        QFETCH(QString, detail);
        QFETCH(QString, expected);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        // The variable parts travel in the window's state and not as arguments, so they are set
        // before the message is shown.
        window.state().Message.lowLimit = low.toStdString();
        window.state().Message.detail = detail.toStdString();
        QCOMPARE(Shown(window, dialogs, number), expected);
        // The window opens for unknown numbers as well, just with an empty text.
        QCOMPARE(dialogs.shown, QStringList{"Amsgbox"});
        QCOMPARE(window.state().MessageNumber, number);
    }

    void message30ShowsTodayInTheShortDateFormat()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        const QString text = Shown(window, dialogs, 30);
        const QString prefix = "Wrong date entry. Correct date format is ";
        QVERIFY2(text.startsWith(prefix), qPrintable(text));
        QCOMPARE(text.mid(prefix.size()), QDate::currentDate().toString(kestrova::testing::TestDatePattern()));
    }

    void windowLooksAndBehavesAsAMessage()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        // Moves the window off the screen's corner, so a dialog placed relative to the screen
        // instead of the window would be noticed.
        window.move(40, 30);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int outcome = 0;
        dialogs.queue.push_back([&window, &outcome](QDialog& dialog) {
            // The inner lambda lets each check leave early with its own number, -1 to -4, so a
            // failure tells which one it was. The number is kept in outcome for the test and also
            // returned as the dialog's result.
            outcome = [&]() -> int {
            auto* area = dialog.findChild<QPlainTextEdit*>("Textmsg");
            const QString before = area->toPlainText();
            // Keys typed into the text are discarded.
            QTest::keyClicks(area, "typed");
            QTest::keyClick(area, Qt::Key_Backspace);
            if (area->toPlainText() != before || dialog.windowTitle() != "Help")
                return -1;
            if (dialog.size() != TwipsSize(2640, 2070))
                return -2;
            // Measured from the outer frame of the main window, title bar included, and not from
            // its contents.
            const QPoint offset = dialog.pos() - window.frameGeometry().topLeft();
            if (offset != QPoint(Px(3600), Px(2000)))
                return -3;
            QTest::mouseClick(dialog.findChild<QPushButton*>("AmsgExit"), Qt::LeftButton);
            return dialog.isVisible() ? -4 : dialog.result();
            }();
            return outcome;
        });
        ShowMessage(window, Message::WrongOrMissingEntry);
        QCOMPARE(outcome, int(QDialog::Accepted));
    }

    void theLongestTextIsNotCutOff()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        // Stays false if the dialog never appears, so the test cannot pass without having measured
        // anything.
        bool fits = false;
        dialogs.onShow = [&fits](QDialog& dialog) {
            auto* area = dialog.findChild<QPlainTextEdit*>("Textmsg");
            auto* exit = dialog.findChild<QPushButton*>("AmsgExit");
            // For a QPlainTextEdit the document height is a number of lines, wrapped ones
            // included, and not pixels. The next line turns the visible area into lines too, and
            // its integer division leaves out a line that is only partly visible.
            const int lines = area->document()->documentLayout()->documentSize().height();
            const int visible = area->viewport()->height() / area->fontMetrics().lineSpacing();
            fits = lines <= visible && exit->geometry().top() >= area->geometry().bottom() &&
                   exit->geometry().bottom() <= dialog.height();
        };
        ShowMessage(window, Message::NoDatabase);
        QVERIFY(fits);
    }
};

KESTROVA_SCREEN_TEST_MAIN(MessageWindowTest)

#include "message_window_test.moc"
