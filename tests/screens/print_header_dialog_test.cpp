// SPDX-License-Identifier: GPL-3.0-or-later
// The print header dialog, driven through its real widgets.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "screen_support.h"
#include "shell/print_header_dialog.h"
#include "shell/main_window.h"
#include "shell/app_setup.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;

// Runs AskPrintHeader against a real main window while a queued function types into the dialog and
// leaves it by a button, a key or a close. One test goes through a table of texts and ways out;
// the other follows the keyboard focus from the text box to the continue button.
class PrintHeaderDialogTest : public QObject {
    Q_OBJECT
private slots:
    void header_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::optional<QString>>("header");
        // An empty optional stands for cancelled, which differs from an accepted empty string: the
        // row below expects a header of no characters.
        const std::optional<QString> cancelled;
        QTest::newRow("typed and continued") << "Plan for 2025" << "Acept" << std::optional<QString>("Plan for 2025");
        QTest::newRow("empty header prints") << "" << "Acept" << std::optional<QString>("");
        // Only the two quote characters are lost; the rest of the typed text stays in order.
        QTest::newRow("double quote refused") << "My \"best\" plan" << "Acept" << std::optional<QString>("My best plan");
        // A header of "1" is a header like any other.
        QTest::newRow("the header 1") << "1" << "Acept" << std::optional<QString>("1");
        QTest::newRow("cancel") << "anything" << "NAcept" << cancelled;
        QTest::newRow("Escape") << "anything" << "Escape" << cancelled;
        // An empty button name makes the test close the dialog itself instead of clicking.
        QTest::newRow("closed by the window") << "anything" << "" << cancelled;
    }

    void header()
    {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(std::optional<QString>, header);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        bool startedEmpty = false;
        dialogs.queue.push_back([&](QDialog& dialog) {
            auto* box = dialog.findChild<QLineEdit*>("InFName");
            // Read before typing and checked after the dialog is done, because QVERIFY returns
            // without a value and cannot be used in a function that returns int.
            startedEmpty = box->text().isEmpty();
            QTest::keyClicks(box, typed);
            if (button.isEmpty())
                dialog.close();
            else if (button == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
            return dialog.result();
        });
        QCOMPARE(AskPrintHeader(window), header);
        QCOMPARE(dialogs.shown, QStringList{"PrinterHeaderInput"});
        QVERIFY(startedEmpty);
    }

    void enterMovesToContinueAndAnotherEnterPrints()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        bool focusMoved = false;
        dialogs.queue.push_back([&](QDialog& dialog) {
            // Focus can only be followed in an active window; without one the script gives up with
            // -1, and the checks below fail.
            if (!testing::MakeActive(dialog))
                return -1;
            auto* box = dialog.findChild<QLineEdit*>("InFName");
            box->setFocus();
            QTest::keyClicks(box, "Header");
            QTest::keyClick(box, Qt::Key_Return);
            focusMoved = QApplication::focusWidget() == dialog.findChild<QPushButton*>("Acept");
            // Had the first Enter already closed the dialog, there would be no button to press;
            // focusMoved then reports the failure.
            if (dialog.isVisible())
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            return dialog.result();
        });
        QCOMPARE(AskPrintHeader(window), std::optional<QString>("Header"));
        QVERIFY(focusMoved);
    }
};

KESTROVA_SCREEN_TEST_MAIN(PrintHeaderDialogTest)

#include "print_header_dialog_test.moc"
