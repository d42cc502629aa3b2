// SPDX-License-Identifier: GPL-3.0-or-later
// The personal settings window, driven through its real widgets.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <sys/resource.h>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "../file_faults.h"
#include "screen_support.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "shell/app_setup.h"
#include "shell/app_state.h"
#include "shell/paths.h"

using namespace kestrova;
using kestrova::testing::MakeActive;
using kestrova::testing::ReadAll;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::ShowActive;
using kestrova::testing::Unchangeable;
using kestrova::testing::WriteAll;

namespace {

// Tests the personal settings window: what its boxes accept, what leaving them or pressing
// ExitFonts changes in the program state, and what ends up in the settings file. Most paths start
// at the menu's PtrFnt button, whose dialog is answered by a handler queued beforehand, and then
// compare the file, the state and the name label in the menu. The helpers make saving fail, by a
// file-size limit or by another HOME, and undo that in their destructors. Environment, limits and
// settings file are shared by the whole process, so each test has to put back what it changes.
template <class T>
T* Child(QWidget& dialog, const char* name)
{
    T* child = dialog.findChild<T*>(name);
    // Ends the program instead of failing the test: QVERIFY leaves with a plain return, which
    // doesn't suit a function that returns a pointer.
    if (!child)
        qFatal("missing control %s", name);
    return child;
}

// Ways to make a save fail, one per row of the failure test. The rows carry them as int, which
// spares registering the enum as a test data type.
enum class Fault { Folder, UnchangeableFile, UnchangeableFolder, UnwritableHome, MissingHome, NoHome, FileSizeLimit };

// A file-size limit of zero, with SIGXFSZ as the program has it: a program that did not ignore
// the signal would die at the first write.
class NoFileSize {
public:
    NoFileSize()
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Starting from a copy keeps the hard limit as it was. Only the soft limit drops to zero,
        // so the destructor can raise it again without special rights.
        rlimit none = old_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    // Runs also when a failed check leaves the test early; otherwise later tests in the process
    // couldn't write files either.
    ~NoFileSize() { ::setrlimit(RLIMIT_FSIZE, &old_); }
    // A copy would lift the limit as soon as it was destroyed, while the first object still
    // counted on it.
    NoFileSize(const NoFileSize&) = delete;
    NoFileSize& operator=(const NoFileSize&) = delete;

private:
    rlimit old_ {};
};

// Points HOME elsewhere (without the configuration folder of the test's home) for one test.
class HomeSwap {
public:
    // Remembers both variables at construction, so it has to be created before anything changes
    // them.
    HomeSwap() : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {}
    ~HomeSwap() { restore(); }
    // A null string leaves HOME set but empty, which is how the "no home" row is made. The method
    // is const because it changes the environment and not the saved values.
    void use(const QString& home) const
    {
        qputenv("HOME", home.toUtf8());
        // FreshHome points this variable to a folder in the test's own home; left set, it would go
        // on naming a folder that exists.
        qunsetenv("XDG_CONFIG_HOME");
    }
    // May be called more than once: the failure test calls it to look at the first home again, and
    // the destructor repeats it harmlessly.
    void restore() const
    {
        qputenv("HOME", home_);
        qputenv("XDG_CONFIG_HOME", config_);
    }

private:
    QByteArray home_;
    QByteArray config_;
};

} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each data row, so no settings
    // file is carried over. A file that isn't there is no problem, as the result is ignored.
    void init() { QFile::remove(SettingsFilePath()); }

    void opensWithTheCurrentSettings()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.state().CurrencySymbol = "$";
        window.state().PersonalName = "Lee Sample";
        window.state().PrintingFont = PrinterFont::Courier;
        // The state has to be filled in first, because the window takes its contents from it when
        // constructed.
        SettingsWindow settings(window);
        QCOMPARE(settings.objectName(), QString("ChangeFnt"));
        QCOMPARE(settings.windowTitle(), QString("Personalize"));
        // A symbol of one character is shown with a blank in front, making two characters.
        QCOMPARE(Child<QLineEdit>(settings, "InCurrency")->text(), QString(" $"));
        QCOMPARE(Child<QLineEdit>(settings, "InMyName")->text(), QString("Lee Sample"));
        QVERIFY(Child<QRadioButton>(settings, "Option2")->isChecked());
        QVERIFY(!Child<QRadioButton>(settings, "Option1")->isChecked());
        // The option buttons sit inside their frame.
        QCOMPARE(Child<QRadioButton>(settings, "Option1")->parentWidget()->objectName(),
                 QString("Frame1"));
    }

    void currencyBoxTypingRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("afterLeaving");
        // The box starts with " $". The first key replaces all of it, so E gives "E", and leaving
        // the box pads that to " E".
        QTest::newRow("first key empties the box") << "E" << "E" << " E";
        QTest::newRow("two letters") << "EU" << "EU" << "EU";
        QTest::newRow("a third letter is refused") << "EUR" << "EU" << "EU";
        // The settings file puts its texts in double quotes; the box doesn't let one in, so only
        // the F between them arrives.
        QTest::newRow("double quote refused") << "\"F\"" << "F" << " F";
        // The blank counts as the second character while typing. On leaving, "F " is trimmed to
        // "F" and then padded in front to " F".
        QTest::newRow("blank trimmed") << "F " << "F " << " F";
    }

    void currencyBoxTypingRules()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, afterLeaving);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        SettingsWindow settings(window);
        QVERIFY(ShowActive(settings));
        auto* currency = Child<QLineEdit>(settings, "InCurrency");
        auto* name = Child<QLineEdit>(settings, "InMyName");
        currency->setFocus();
        QTest::keyClicks(currency, typed);
        QCOMPARE(currency->text(), shown);
        // Enter is discarded and moves on to the name.
        QTest::keyClick(currency, Qt::Key_Return);
        // Checked before the final text, since it is leaving the box that trims and pads the
        // symbol.
        QCOMPARE(QApplication::focusWidget(), name);
        QCOMPARE(currency->text(), afterLeaving);
    }

    void clickIntoTheCurrencyBoxEmptiesIt()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        SettingsWindow settings(window);
        QVERIFY(ShowActive(settings));
        auto* currency = Child<QLineEdit>(settings, "InCurrency");
        QCOMPARE(currency->text(), QString(" $"));
        QTest::mouseClick(currency, Qt::LeftButton);
        QCOMPARE(currency->text(), QString());
        QTest::keyClicks(currency, "kr");
        QCOMPARE(currency->text(), QString("kr"));
    }

    void nameBoxRefusesQuotesAndHolds97Characters()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        SettingsWindow settings(window);
        QVERIFY(ShowActive(settings));
        auto* name = Child<QLineEdit>(settings, "InMyName");
        name->setFocus();
        QTest::keyClicks(name, "Al \"Q\" Smith");
        QCOMPARE(name->text(), QString("Al Q Smith"));
        name->clear();
        QTest::keyClicks(name, QString(120, 'n'));
        // 120 keys are sent and the first 97 stay; the rest are dropped without a message.
        QCOMPARE(name->text().size(), 97);
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Child<QPushButton>(settings, "ExitFonts"));
        // The state takes the name when the box is left, before ExitFonts is pressed and without
        // any file being written.
        QCOMPARE(window.state().PersonalName, std::string(97, 'n'));
    }

    void exitWritesTheFileAndUpdatesTheMenu_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("courier");
        // The expected bytes are the symbol, 1 for Courier or 0 for Standard, the name, and a
        // fourth field that must come through from the old file unchanged, ending in CR LF.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("nameShown");
        QTest::newRow("two letters, courier")
            << "EU" << "Kim Sample" << true << QByteArray("\"EU\",1,\"Kim Sample\",\"kept\"\r\n") << true;
        QTest::newRow("name cleared") << "$" << "" << false << QByteArray("\"$\",0,\"\",\"kept\"\r\n")
                                      << false;
        // A cleared symbol is saved as an empty text, while the running program goes on with "$".
        QTest::newRow("symbol cleared")
            << "" << "Kim" << false << QByteArray("\"\",0,\"Kim\",\"kept\"\r\n") << true;
    }

    void exitWritesTheFileAndUpdatesTheMenu()
    {
        QFETCH(QString, currency);
        QFETCH(QString, name);
        QFETCH(bool, courier);
        QFETCH(QByteArray, file);
        QFETCH(bool, nameShown);
        // Written before the main window exists, so that it starts with these values and its menu
        // shows the old name.
        WriteAll(SettingsFilePath(), "\"$\",0,\"Old Name\",\"kept\"\r\n");
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* menu = window.findChild<QWidget*>("MenuMain");
        QVERIFY(menu->findChild<QLabel*>("MyName")->isVisible());

        // Queued before the click on PtrFnt, because the click returns only after the dialog has
        // been answered. That also keeps the captured references valid while the handler runs.
        dialogs.queue.push_back([&](QDialog& dialog) {
            // QVERIFY can't be used in a handler that returns an int, so a window that doesn't
            // become active is rejected and the checks after the click fail instead.
            if (!MakeActive(dialog))
                return int(QDialog::Rejected);
            auto* box = Child<QLineEdit>(dialog, "InCurrency");
            box->setFocus();
            // Needed for the row with an empty symbol, where no further key is sent. One Backspace
            // is enough, as the first key empties the box.
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, currency);
            auto* nameBox = Child<QLineEdit>(dialog, "InMyName");
            nameBox->setFocus();
            nameBox->selectAll();
            // Likewise clears the selected old name even when the new one is empty.
            QTest::keyClick(nameBox, Qt::Key_Backspace);
            QTest::keyClicks(nameBox, name);
            QTest::mouseClick(Child<QRadioButton>(dialog, courier ? "Option2" : "Option1"),
                              Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(dialog, "ExitFonts"), Qt::LeftButton);
            return dialog.result();
        });
        QTest::mouseClick(menu->findChild<QPushButton*>("PtrFnt"), Qt::LeftButton);
        QCOMPARE(dialogs.shown, QStringList{"ChangeFnt"});

        QCOMPARE(ReadAll(SettingsFilePath()), file);
        QCOMPARE(window.state().PrintingFont, courier ? PrinterFont::Courier : PrinterFont::Standard);
        QCOMPARE(window.state().CurrencySymbol, currency.isEmpty() ? std::string("$") : currency.toStdString());
        auto* label = menu->findChild<QLabel*>("MyName");
        QCOMPARE(label->isVisible(), nameShown);
        if (nameShown)
            QCOMPARE(label->text(), name);
    }

    void closingWithoutExitWritesNothing()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        SettingsWindow settings(window);
        QVERIFY(ShowActive(settings));
        QTest::mouseClick(Child<QRadioButton>(settings, "Option2"),
                          Qt::LeftButton);
        settings.reject();
        QVERIFY(!QFile::exists(SettingsFilePath()));
        // The font choice applies to the running program at the click, even though closing without
        // ExitFonts leaves the disk alone.
        QCOMPARE(window.state().PrintingFont, PrinterFont::Courier);
    }

    void aFailedSaveByAccessKeyKeepsTheNameItOpenedWith()
    {
        const HomeSwap swap;
        QTemporaryDir other;
        // The folder "gone" is never created, so saving has no home folder to write to.
        swap.use(other.path() + "/gone");
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.state().PersonalName = "Old Name";
        SettingsWindow settings(window);
        QVERIFY(ShowActive(settings));
        auto* name = Child<QLineEdit>(settings, "InMyName");
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        name->selectAll();
        QTest::keyClicks(name, "New Name");
        // The name box still has the focus when the failure message takes it away.
        QTest::keyClick(name, Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(!settings.isVisible());
        // The settings window is shown directly here and not through the dialog runner, so the
        // failure message is the only dialog recorded. The runner accepts it by default.
        QCOMPARE(dialogs.shown, QStringList{"Amsgbox"});
        // The message takes the focus from the name box, and leaving that box normally stores its
        // text. After a failed save, "New Name" must not reach the state that way.
        QCOMPARE(window.state().PersonalName, std::string("Old Name"));
    }

    void aFailedSaveSaysWhyAndKeepsTheOldSettings_data()
    {
        QTest::addColumn<int>("fault");
        // The name the menu shows at the start: "Old Name" where the settings file can still be
        // read, empty where the path is a folder or HOME points elsewhere.
        QTest::addColumn<QString>("oldName");
        QTest::newRow("Personal.ksp is a folder") << int(Fault::Folder) << "";
        QTest::newRow("immutable file") << int(Fault::UnchangeableFile) << "Old Name";
        QTest::newRow("read-only folder") << int(Fault::UnchangeableFolder) << "Old Name";
        QTest::newRow("unwritable home") << int(Fault::UnwritableHome) << "";
        QTest::newRow("missing home") << int(Fault::MissingHome) << "";
        QTest::newRow("no home") << int(Fault::NoHome) << "";
        QTest::newRow("file-size limit") << int(Fault::FileSizeLimit) << "Old Name";
    }

    void aFailedSaveSaysWhyAndKeepsTheOldSettings()
    {
        QFETCH(int, fault);
        QFETCH(QString, oldName);
        const QByteArray oldFile = "\"Fr\",0,\"Old Name\",\"kept\"\r\n";
        // Written while HOME is still the test's own; the end of the test returns there to see
        // that these bytes are unchanged.
        WriteAll(SettingsFilePath(), oldFile);
        const HomeSwap swap;
        QTemporaryDir other;
        // Declared after the temporary folder so that it is destroyed first: the folder has to be
        // unlocked before it can be deleted.
        std::unique_ptr<Unchangeable> lock;
        QString reason;
        switch (Fault(fault)) {
        case Fault::Folder:
            QVERIFY(QFile::remove(SettingsFilePath()));
            // The inner folder serves as a witness: it must still be there after the failed save.
            QVERIFY(QDir().mkpath(SettingsFilePath() + "/inner"));
            reason = kestrova::testing::SystemReason(EISDIR);
            break;
        case Fault::UnchangeableFile:
        case Fault::UnchangeableFolder:
            lock = std::make_unique<Unchangeable>(Fault(fault) == Fault::UnchangeableFile
                                                      ? SettingsFilePath()
                                                      : ConfigFolder());
            if (!lock->ok())
                QSKIP("neither the immutable flag nor read-only rights hold here");
            // The reason stays empty, as it depends on how the lock was made: EPERM or EACCES. The
            // check of the message accepts either.
            break;
        case Fault::UnwritableHome:
            swap.use(other.path());
            lock = std::make_unique<Unchangeable>(other.path());
            if (!lock->ok())
                QSKIP("neither the immutable flag nor read-only rights hold here");
            break;
        case Fault::MissingHome:
            swap.use(other.path() + "/gone");
            reason = QString("The home folder %1/gone does not exist").arg(other.path());
            break;
        case Fault::NoHome:
            swap.use(QString());
            reason = "There is no home folder";
            break;
        // Only the expected reason is set here. The limit itself starts just before the click,
        // since it would stop other file writes of the process too.
        case Fault::FileSizeLimit:
            reason = kestrova::testing::SystemReason(EFBIG);
            break;
        }
        // What the menu reads now is what is on disk.
        const QString file = SettingsFilePath();

        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* menu = window.findChild<QWidget*>("MenuMain");
        auto* label = menu->findChild<QLabel*>("MyName");
        QCOMPARE(label->isVisible() ? label->text() : QString(), oldName);
        // A copy, not a reference, so that the values after the failed save can be compared with
        // those before it.
        const AppState before = window.state();

        QString message;
        dialogs.queue.push_back([&](QDialog& dialog) {
            if (!MakeActive(dialog))
                return int(QDialog::Rejected);
            auto* box = Child<QLineEdit>(dialog, "InCurrency");
            box->setFocus();
            QTest::keyClicks(box, "EU");
            auto* nameBox = Child<QLineEdit>(dialog, "InMyName");
            nameBox->setFocus();
            nameBox->selectAll();
            QTest::keyClicks(nameBox, "New Name");
            QTest::mouseClick(Child<QRadioButton>(dialog, "Option2"), Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(dialog, "ExitFonts"), Qt::LeftButton);
            return dialog.result();
        });
        // Answers the message that opens while the settings dialog is still being handled. The
        // runner takes a handler off the queue before calling it, so the nested dialog gets this
        // second one.
        dialogs.queue.push_back([&](QDialog& dialog) {
            message = Child<QPlainTextEdit>(dialog, "Textmsg")->toPlainText();
            dialog.accept();
            return dialog.result();
        });
        {
            // The inner block ends the limit right after the click, before the checks.
            std::unique_ptr<NoFileSize> limit;
            if (Fault(fault) == Fault::FileSizeLimit)
                limit = std::make_unique<NoFileSize>();
            QTest::mouseClick(menu->findChild<QPushButton*>("PtrFnt"), Qt::LeftButton);
        }
        // Names are recorded as dialogs open, so the settings window comes first although the
        // message closes before it.
        QCOMPARE(dialogs.shown, (QStringList{"ChangeFnt", "Amsgbox"}));

        // The message names the file and the system's reason.
        const QString named = file.isEmpty() ? QString("Personal.ksp") : file;
        QVERIFY2(message.startsWith("Cannot save " + named + ": "), qPrintable(message));
        QVERIFY2(message.endsWith("."), qPrintable(message));
        if (!reason.isEmpty())
            QCOMPARE(message, "Cannot save " + named + ": " + reason + ".");
        else
            QVERIFY2(message.contains(kestrova::testing::SystemReason(EPERM)) || message.contains(kestrova::testing::SystemReason(EACCES)),
                     qPrintable(message));
        // The menu and the settings stay what is on disk.
        QCOMPARE(label->isVisible() ? label->text() : QString(), oldName);
        // Symbol and font had already been changed in the dialog, so a failed save has to put them
        // back, not merely skip the file.
        QCOMPARE(window.state().PersonalName, before.PersonalName);
        QCOMPARE(window.state().CurrencySymbol, before.CurrencySymbol);
        QCOMPARE(window.state().PrintingFont, before.PrintingFont);
        // The lock goes first and HOME second; from then on the settings path means the test's own
        // home again, free to be read and cleaned up.
        lock.reset();
        swap.restore();
        if (Fault(fault) == Fault::Folder)
            QVERIFY(QFileInfo::exists(SettingsFilePath() + "/inner"));
        else
            QCOMPARE(ReadAll(SettingsFilePath()), oldFile);
        // Removes the folder of the first row, which the QFile::remove in init() could not. Where
        // the path is an ordinary file this does nothing.
        QDir(SettingsFilePath()).removeRecursively();
        QStringList left = QDir(ConfigFolder()).entryList(QDir::Files | QDir::Hidden);
        left.removeAll("Personal.ksp");
        // Apart from the settings file, nothing may stay behind in the configuration folder, such
        // as a half-written temporary file.
        QCOMPARE(left, QStringList());
    }

    void aLongFurtherFieldIsCutSoTheNextStartReadsTheFile()
    {
        WriteAll(SettingsFilePath(), "\"Fr\",1,\"Old Name\",\"" + QByteArray(65400, 'f') + "\"\r\n");
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* menu = window.findChild<QWidget*>("MenuMain");
        dialogs.queue.push_back([&](QDialog& dialog) {
            if (!MakeActive(dialog))
                return int(QDialog::Rejected);
            auto* nameBox = Child<QLineEdit>(dialog, "InMyName");
            nameBox->setFocus();
            // Moves the cursor behind the old name, so that the new keys are added to it and don't
            // replace it.
            QTest::keyClick(nameBox, Qt::Key_End);
            QTest::keyClicks(nameBox, QString(97, 'n'));
            QTest::mouseClick(Child<QPushButton>(dialog, "ExitFonts"), Qt::LeftButton);
            return dialog.result();
        });
        QTest::mouseClick(menu->findChild<QPushButton*>("PtrFnt"), Qt::LeftButton);
        QCOMPARE(dialogs.shown, QStringList{"ChangeFnt"});
        const QByteArray written = ReadAll(SettingsFilePath());
        QVERIFY(written.size() <= 64 * 1024);
        // "Old Name" has 8 characters and the box holds 97, so 89 of the 97 typed keys fit.
        const QString name = "Old Name" + QString(89, 'n');
        QVERIFY(written.startsWith("\"Fr\",1,\"" + name.toUtf8() + "\",\"fff"));

        // The next start reads every field the window showed.
        ScriptedDialogs next;
        // A second main window stands in for the next start, taking its settings from the file
        // just written.
        MainWindow again(next);
        QCOMPARE(again.state().PersonalName, name.toStdString());
        QCOMPARE(again.state().CurrencySymbol, std::string("Fr"));
        QCOMPARE(again.state().PrintingFont, PrinterFont::Courier);
        // The further field read back must equal the one the first window holds in memory, so the
        // state and the file agree after the save.
        QCOMPARE(again.state().SettingsFurtherField, window.state().SettingsFurtherField);
    }
};

// Also sets up the temporary home before any test runs, so the settings files written and removed
// here are never the user's own.
KESTROVA_SCREEN_TEST_MAIN(SettingsWindowTest)

#include "settings_window_test.moc"
