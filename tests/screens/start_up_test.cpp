// SPDX-License-Identifier: GPL-3.0-or-later
// The start of the program against odd settings files and homes, through the real windows.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

#include "../file_faults.h"
#include "screen_support.h"
#include "shell/app_setup.h"
#include "shell/app_state.h"
#include "shell/main_window.h"
#include "shell/paths.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::WriteAll;

namespace {

// Starts the main window with a settings path or home folder in an odd state and checks what it
// shows and which dialogs it runs. The state is set before the window is built, and the checks
// read the window's state, its name label and the names that ScriptedDialogs collects. The two
// data functions supply the rows for their tests, and cleanup clears the settings path between
// runs. The home test also changes the process environment, so it saves HOME and puts it back
// before its last checks.
QLabel* NameLabel(MainWindow& window)
{
    return window.findChild<QWidget*>("MenuMain")->findChild<QLabel*>("MyName");
}

} // namespace

class StartUpTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // A test may leave a folder, a FIFO or a file here. The first call removes a folder with
        // its contents, the second removes the other kinds, and the call that does not fit does
        // nothing.
        QDir(SettingsFilePath()).removeRecursively();
        QFile::remove(SettingsFilePath());
    }

    void aFifoOrFolderInPlaceOfTheSettingsGivesTheDefaults_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("FIFO") << true;
        QTest::newRow("folder") << false;
    }

    void aFifoOrFolderInPlaceOfTheSettingsGivesTheDefaults()
    {
        QFETCH(bool, fifo);
        const QByteArray path = QFile::encodeName(SettingsFilePath());
        // Opening a FIFO for plain reading waits until a writer comes, so a start that did so
        // would hang here instead of failing a check.
        QVERIFY(fifo ? ::mkfifo(path.constData(), 0600) == 0 : QDir().mkpath(SettingsFilePath()));
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(!NameLabel(window)->isVisible());
        QCOMPARE(window.state().CurrencySymbol, std::string("$"));
        QCOMPARE(window.state().PrintingFont, PrinterFont::Standard);
        // An empty list means that the start fell back to the defaults without a dialog.
        QCOMPARE(dialogs.shown, QStringList());
    }

    void settingsOfAnOlderCodePageAreShownAsWritten()
    {
        // Alone, the bytes A3 and EB are not valid UTF-8; in Latin-1 they are the pound sign and e
        // with diaeresis. The checks below expect their two-byte UTF-8 forms, C2 A3 and C3 AB.
        WriteAll(SettingsFilePath(), "\"\xa3\",0,\"Zo\xeb Sample\",\"\"\r\n");
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(NameLabel(window)->text(), QString::fromUtf8("Zo\xc3\xab Sample"));
        QCOMPARE(window.state().CurrencySymbol, std::string("\xc2\xa3"));
        QString symbol;
        // The answer is queued before the click because the dialog runs during it. It copies the
        // text while the box exists, then rejects the dialog.
        dialogs.queue.push_back([&](QDialog& dialog) {
            symbol = dialog.findChild<QLineEdit*>("InCurrency")->text();
            dialog.reject();
            return dialog.result();
        });
        QTest::mouseClick(window.findChild<QWidget*>("MenuMain")->findChild<QPushButton*>("PtrFnt"),
                          Qt::LeftButton);
        QCOMPARE(symbol, QString::fromUtf8(" \xc2\xa3"));
    }

    void aHomeProblemIsNamedOnceAtTheStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        // The %1 and %2 in the rows are filled in by the test, once the temporary path and the
        // system's reason are known.
        const QString consequence = ", so the personal settings can be neither read nor saved. The defaults are used.";
        QTest::newRow("HOME not set") << "unset" << "There is no home folder (HOME is not set)" + consequence;
        QTest::newRow("HOME a file") << "file" << "The home folder %1 is not a folder" + consequence;
        QTest::newRow("HOME read-only") << "read-only"
                                        << "The home folder %1 cannot be written to (%2), so the personal settings "
                                           "and the window's size and place cannot be saved.";
    }

    void aHomeProblemIsNamedOnceAtTheStart()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        const QByteArray home = qgetenv("HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        // Without HOME, Qt takes the root folder as home. The state beforehand is kept because the
        // machine may already have these folders; the test checks that the start adds neither.
        const bool rootHadConfig = QFileInfo::exists("/.config");
        const bool rootHadDocuments = QFileInfo::exists("/Documents");
        QTemporaryDir other;
        const QString odd = other.path() + "/home";
        // Declared after the temporary folder and so destroyed before it: an early return lifts
        // the lock before the folder is deleted.
        std::unique_ptr<testing::Unchangeable> lock;
        // If set, this variable would name the configuration folder without regard to HOME.
        qunsetenv("XDG_CONFIG_HOME");
        if (kind == "unset") {
            qunsetenv("HOME");
        } else if (kind == "file") {
            WriteAll(odd, "x");
            qputenv("HOME", QFile::encodeName(odd));
        } else {
            QVERIFY(QDir().mkpath(odd));
            qputenv("HOME", QFile::encodeName(odd));
            lock = std::make_unique<testing::Unchangeable>(odd);
            if (!lock->ok()) {
                qputenv("HOME", home);
                QSKIP("neither the immutable flag nor read-only rights hold here");
            }
        }
        PrepareUserFolders();
        ScriptedDialogs dialogs;
        QString message;
        dialogs.onShow = [&](QDialog& dialog) {
            if (auto* text = dialog.findChild<QPlainTextEdit*>("Textmsg"))
                message = text->toPlainText();
        };
        {
            // The inner scope destroys the window while HOME is still odd, so its closing runs
            // under the same conditions as its start.
            MainWindow window(dialogs);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(ShowHomeFolderProblem(window));
            QCOMPARE(window.state().CurrencySymbol, std::string("$"));
            QVERIFY(!NameLabel(window)->isVisible());
        }
        lock.reset();
        // Restored ahead of the comparisons below, because a failed comparison leaves the function
        // at once.
        qputenv("HOME", home);
        qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(dialogs.shown, QStringList{"Amsgbox"});
        if (kind == "read-only") {
            // An immutable folder refuses writing with EPERM, read-only rights with EACCES, so
            // either reason is accepted. The two-argument arg fills both places in one pass, so a
            // percent sign in the path is not replaced again.
            const bool known = message == expected.arg(odd, testing::SystemReason(EPERM)) ||
                               message == expected.arg(odd, testing::SystemReason(EACCES));
            QVERIFY2(known, qPrintable(message));
        } else {
            QCOMPARE(message, kind == "file" ? expected.arg(odd) : expected);
        }
        QCOMPARE(QFileInfo::exists("/.config"), rootHadConfig);
        QCOMPARE(QFileInfo::exists("/Documents"), rootHadDocuments);
        // With a home all is well and nothing is said.
        ScriptedDialogs quiet;
        MainWindow window(quiet);
        QVERIFY(!ShowHomeFolderProblem(window));
        QCOMPARE(quiet.shown, QStringList());
    }
};

KESTROVA_SCREEN_TEST_MAIN(StartUpTest)

#include "start_up_test.moc"
