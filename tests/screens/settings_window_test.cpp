// The personal settings window, driven through its real widgets.

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "screen_support.h"
#include "shell/main_window.h"
#include "shell/settings_window.h"
#include "shell/app_setup.h"
#include "shell/paths.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;

namespace {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

template <class T>
T* Child(QWidget& dialog, const char* name)
{
    T* child = dialog.findChild<T*>(name);
    if (!child)
        qFatal("missing control %s", name);
    return child;
}

bool Activate(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class SettingsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() { QFile::remove(SettingsFilePath()); }

    void opensWithTheCurrentSettings()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.state().CurrencySymbol = "$";
        window.state().PersonalName = "Lee Sample";
        window.state().PrinterFontChoice = 1;
        SettingsWindow settings(window);
        QCOMPARE(settings.objectName(), QString("ChangeFnt"));
        QCOMPARE(settings.windowTitle(), QString("Personalize"));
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
        QTest::newRow("first key empties the box") << "E" << "E" << " E";
        QTest::newRow("two letters") << "EU" << "EU" << "EU";
        QTest::newRow("a third letter is refused") << "EUR" << "EU" << "EU";
        QTest::newRow("double quote refused") << "\"F\"" << "F" << " F";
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
        settings.show();
        QVERIFY(Activate(settings));
        auto* currency = Child<QLineEdit>(settings, "InCurrency");
        auto* name = Child<QLineEdit>(settings, "InMyName");
        currency->setFocus();
        QTest::keyClicks(currency, typed);
        QCOMPARE(currency->text(), shown);
        // Enter is discarded and moves on to the name.
        QTest::keyClick(currency, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), name);
        QCOMPARE(currency->text(), afterLeaving);
    }

    void clickIntoTheCurrencyBoxEmptiesIt()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        SettingsWindow settings(window);
        settings.show();
        QVERIFY(Activate(settings));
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
        settings.show();
        QVERIFY(Activate(settings));
        auto* name = Child<QLineEdit>(settings, "InMyName");
        name->setFocus();
        QTest::keyClicks(name, "Al \"Q\" Smith");
        QCOMPARE(name->text(), QString("Al Q Smith"));
        name->clear();
        QTest::keyClicks(name, QString(120, 'n'));
        QCOMPARE(name->text().size(), 97);
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), Child<QPushButton>(settings, "ExitFonts"));
        QCOMPARE(window.state().PersonalName, std::string(97, 'n'));
    }

    void exitWritesTheFileAndUpdatesTheMenu_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("courier");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("nameShown");
        QTest::newRow("two letters, courier")
            << "EU" << "Kim Sample" << true << QByteArray("\"EU\",1,\"Kim Sample\",\"kept\"\r\n") << true;
        QTest::newRow("name cleared") << "$" << "" << false << QByteArray("\"$\",0,\"\",\"kept\"\r\n")
                                      << false;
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
        WriteFile(SettingsFilePath(), "\"$\",0,\"Old Name\",\"kept\"\r\n");
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* menu = window.findChild<QWidget*>("MenuMain");
        QVERIFY(menu->findChild<QLabel*>("MyName")->isVisible());

        dialogs.queue.push_back([&](QDialog& dialog) {
            if (!Activate(dialog))
                return int(QDialog::Rejected);
            auto* box = Child<QLineEdit>(dialog, "InCurrency");
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, currency);
            auto* nameBox = Child<QLineEdit>(dialog, "InMyName");
            nameBox->setFocus();
            nameBox->selectAll();
            QTest::keyClick(nameBox, Qt::Key_Backspace);
            QTest::keyClicks(nameBox, name);
            QTest::mouseClick(Child<QRadioButton>(dialog, courier ? "Option2" : "Option1"),
                              Qt::LeftButton);
            QTest::mouseClick(Child<QPushButton>(dialog, "ExitFonts"), Qt::LeftButton);
            return dialog.result();
        });
        QTest::mouseClick(menu->findChild<QPushButton*>("PtrFnt"), Qt::LeftButton);
        QCOMPARE(dialogs.shown, QStringList{"ChangeFnt"});

        QCOMPARE(ReadFile(SettingsFilePath()), file);
        QCOMPARE(window.state().PrinterFontChoice, courier ? 1 : 0);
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
        settings.show();
        QVERIFY(Activate(settings));
        QTest::mouseClick(Child<QRadioButton>(settings, "Option2"),
                          Qt::LeftButton);
        settings.reject();
        QVERIFY(!QFile::exists(SettingsFilePath()));
        QCOMPARE(window.state().PrinterFontChoice, 1);
    }

    void aFileThatCannotBeWrittenIsIgnored()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        // A folder stands where the file should go, so the save cannot replace it.
        const QString blocked = SettingsFilePath() + ".blocked";
        QVERIFY(QDir().mkpath(blocked + "/inner"));
        SettingsWindow settings(window, blocked);
        settings.show();
        QTest::mouseClick(Child<QPushButton>(settings, "ExitFonts"), Qt::LeftButton);
        QCOMPARE(settings.result(), int(QDialog::Accepted));
        QVERIFY(QFileInfo(blocked).isDir());
        QVERIFY(QFileInfo::exists(blocked + "/inner"));
    }
};

KESTROVA_SCREEN_TEST_MAIN(SettingsWindowTest)

#include "settings_window_test.moc"
