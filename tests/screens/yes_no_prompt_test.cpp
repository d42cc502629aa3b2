// SPDX-License-Identifier: GPL-3.0-or-later
// The yes/no prompt, driven through its real widgets.

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "screen_support.h"
#include "shell/main_window.h"
#include "shell/yes_no_prompt.h"
#include "shell/app_setup.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;

// Each test builds a main window of its own with scripted dialogs and calls AskYesNo() directly.
// The dialogs are declared before the window that refers to them, so they are destroyed after it.
class YesNoPromptTest : public QObject {
    Q_OBJECT
private slots:
    void questionsOfTheFourModes_data()
    {
        QTest::addColumn<YesNoQuestion>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("question");
        // The first two questions are fixed and take no text. The title goes in front of the
        // third, and the record goes at the end of the fourth.
        QTest::newRow("1") << YesNoQuestion::ContinuePrintout << "" << " Continue with Printout.";
        QTest::newRow("2") << YesNoQuestion::PrintInColour << "" << " Print in Color.";
        QTest::newRow("3") << YesNoQuestion::SaveDatabase << "Growth Fund"
                           << "Growth Fund file in memory will be erased. Do you wish to go back and save it to Disk?.";
        QTest::newRow("4") << YesNoQuestion::DeleteRecord << "12  3/1/1995  1234.50"
                           << "Are you sure you wish to delete the current record: 12  3/1/1995  1234.50";
    }

    void questionsOfTheFourModes()
    {
        QFETCH(YesNoQuestion, mode);
        QFETCH(QString, text);
        QFETCH(QString, question);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        QString shown;
        // The label is read while the prompt is being shown. The answer does not matter here, so
        // none is queued and the return value is ignored.
        dialogs.onShow = [&shown](QDialog& dialog) {
            shown = dialog.findChild<QLabel*>("Label1")->text();
        };
        AskYesNo(window, mode, text);
        QCOMPARE(dialogs.shown, QStringList{"AllYesNo"});
        QCOMPARE(shown, question);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<YesNoAnswer>("result");
        QTest::newRow("yes") << "AllYes" << YesNoAnswer::Yes;
        QTest::newRow("no") << "AllNo" << YesNoAnswer::No;
        // An empty button name closes the dialog without pressing either button. Callers can tell
        // this from a "No", which would give up the records.
        QTest::newRow("closed otherwise is neither") << "" << YesNoAnswer::Closed;
    }

    void answers()
    {
        QFETCH(QString, button);
        QFETCH(YesNoAnswer, result);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        dialogs.queue.push_back([button](QDialog& dialog) {
            if (button.isEmpty())
                dialog.close();
            else
                QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
            return dialog.result();
        });
        QCOMPARE(AskYesNo(window, YesNoQuestion::SaveDatabase, "Growth Fund"), result);
    }

    void accessKeysAnswer()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        dialogs.queue.push_back([](QDialog& dialog) {
            // The key press goes to the widget with the focus, and there may be none unless the
            // dialog is active.
            if (!testing::MakeActive(dialog))
                return -1;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
            // An access key presses the button with its short animation first.
            QDeadlineTimer deadline(2000);
            // Waits in steps of 20 ms while events are handled, so the animated press can finish
            // and close the dialog. The limit of two seconds keeps a key that does nothing from
            // hanging the test.
            while (dialog.isVisible() && !deadline.hasExpired())
                QTest::qWait(20);
            return dialog.result();
        });
        QCOMPARE(AskYesNo(window, YesNoQuestion::ContinuePrintout), YesNoAnswer::No);
    }
};

KESTROVA_SCREEN_TEST_MAIN(YesNoPromptTest)

#include "yes_no_prompt_test.moc"
