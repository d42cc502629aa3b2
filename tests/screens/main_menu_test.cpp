// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and its menu, driven through the real widgets.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <xcb/xcb.h>

#include "app/tools.h"
#include "screen_support.h"
#include "shell/main_window.h"
#include "shell/help_viewer.h"
#include "shell/main_menu.h"
#include "shell/app_setup.h"
#include "shell/paths.h"
#include "shell/twips.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;
using kestrova::testing::WriteAll;

namespace {

// Drives a real MainWindow with simulated clicks and keys, then checks its menu, title, state,
// settings, help launching, layout and working folder. Tests that need a window hand it a
// ScriptedDialogs, which lists the dialogs opened and lets a hook inspect them. The menu and a
// tool replace each other inside the window: opening a tool destroys the menu and returning builds
// a new one, so menu widgets are looked up by object name at the time of use. Tests that make this
// swap call Settle() before they check the result. Settings are read when the window is made and
// again on return, so a test writes the file ahead of one of these moments.
void RemoveSettings()
{
    // With no file present remove() just returns false, which is ignored, so a clean start needs
    // no check.
    QFile::remove(SettingsFilePath());
}

// Returns null while a tool has taken the menu's place; the tests use that null as proof that the
// menu is closed.
QWidget* Menu(MainWindow& window)
{
    return window.findChild<QWidget*>("MenuMain");
}

// Gives null both for an unknown name and for a closed menu. Several callers pass the result
// straight to a click, so call it only while the menu is open.
QPushButton* Button(MainWindow& window, const char* name)
{
    QWidget* menu = Menu(window);
    return menu ? menu->findChild<QPushButton*>(name) : nullptr;
}

// Positions are in twips and are converted by TwipsRect when compared. Width and height are not
// stored because the buttons share one size, 3390 by 450.
struct ButtonRow {
    const char* name;
    const char* text;
    int left;
    int top;
};

// The order of the rows is the expected Tab order: down the left column, then down the right one.
// Moving a row changes what the Tab test demands, even if its position stays the same.
const ButtonRow Buttons[] = {
    {"Savings", "Planning your &Investment", 1200, 1500},
    {"Plan401", "Planning your &401(k)", 1200, 2100},
    {"Retirement", "Planning your &Retirement", 1200, 2700},
    {"SavComp", "Investment &Comparisons", 1200, 3300},
    {"CapReq", "Amount of Capital R&equired", 1200, 3900},
    {"LoanPmt", "&Payment on a Loan", 1200, 4500},
    {"Canadian", "&Mortgage", 1200, 5100},
    {"Ratios", "&Kestrova Menu", 4900, 1500},
    {"CompCompare", "&Find Annual Compound Growth", 4905, 2100},
    {"HowGetRich", "&How to Get Rich and Stay Rich", 4900, 2700},
    {"HowtoUse", "How to &Use the Program", 4920, 3300},
    {"About", "&About...", 4900, 3900},
    {"PtrFnt", "Persona&lize Settings", 4905, 4500},
    {"Exit", "E&xit Program", 4900, 5100},
};

// The title the X server holds for a window, as a window manager shows it.
QString NativeTitle(QWidget& window)
{
    // The interface is null when Qt does not run on X11. The title Qt holds is then returned, so a
    // comparison still works but no longer checks the X server.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return window.windowTitle();
    xcb_connection_t* c = x11->connection();
    const auto atom = [c](const char* name) {
        // The 0 asks the server to create the atom if it does not exist yet. The reply belongs to
        // the caller and must be freed; a failed request gives null and so XCB_ATOM_NONE.
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return a;
    };
    const xcb_atom_t name = atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    // Waits for the server's answer. The limit of 1024 counts 32-bit units, so up to 4096 bytes of
    // title are fetched, and a property of a type other than UTF8_STRING yields no text.
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window.winId()), name, utf8, 0, 1024), nullptr);
    QString title;
    if (reply) {
        // The value lies inside the reply and has no terminating zero, so its length is passed and
        // the text is copied before the reply is freed.
        title = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply)),
                                  xcb_get_property_value_length(reply));
        free(reply);
    }
    return title;
}

// The program's tools on the menu, with `factory` behind `button`.
void WithTool(MainWindow& window, const QString& button, MainWindow::ToolFactory factory)
{
    // Registers first, so that the factory set afterwards is the one behind the button. Calling
    // this repeatedly on one window works, because registering a known button again leaves it as
    // it was.
    RegisterTools(window);
    window.replaceTool(button, std::move(factory));
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data instead fills the rows for the
// test of the same name. A failed QCOMPARE or QVERIFY returns from the slot at once, so later
// lines may rely on what was checked before them.
class MainMenuTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test and before every data row, so settings written by one
    // row cannot reach the next.
    void init() { RemoveSettings(); }

    void fourteenButtonsAtTheirPlacesInTabOrder()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        RegisterTools(window);
        QVERIFY(testing::ShowActive(window));
        QCOMPARE(window.windowTitle(), QString("Kestrova Menu"));
        QVERIFY(Menu(window));
        QCOMPARE(Menu(window)->size(), TwipsSize(9495, 6825));

        // The number is written out instead of being taken from the table, so a button that exists
        // on the menu but has no row is noticed too.
        QCOMPARE(Menu(window)->findChildren<QPushButton*>().size(), 14);
        for (const ButtonRow& row : Buttons) {
            QPushButton* button = Button(window, row.name);
            QVERIFY2(button, row.name);
            QCOMPARE(button->text(), QString(row.text));
            QCOMPARE(button->geometry(), TwipsRect(row.left, row.top, 3390, 450));
        }

        // Tab from the first button walks the table order.
        Button(window, "Savings")->setFocus();
        // Starts at 1 because the first row already has the focus: after i presses of Tab the
        // focus must be on row i.
        for (size_t i = 1; i < std::size(Buttons); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString(Buttons[i].name));
        }
    }

    // Adds a tool while the window is already showing, and checks that its button is usable at
    // once and sits in the right place in the Tab order.
    void aToolsButtonAppearsWhenItIsRegisteredBeforeTheMenusOwn()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        QVERIFY(testing::ShowActive(window));
        // Without any tool the menu holds five buttons of its own, HowGetRich, HowtoUse, About and
        // Exit among them.
        QCOMPARE(Menu(window)->findChildren<QPushButton*>().size(), 5);
        // The button is never clicked here, so this factory does not run and creates no widget.
        window.registerTool({"CapReq", "Amount of Capital R&equired", 1200, 3900}, [](Host&) { return new QWidget; });
        QPushButton* button = Button(window, "CapReq");
        QVERIFY(button);
        QVERIFY(button->isVisible() && button->isEnabled());
        QCOMPARE(button->geometry(), TwipsRect(1200, 3900, 3390, 450));
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Tab);
        // HowGetRich is one of the menu's own buttons and existed earlier. Tab reaching it from
        // CapReq shows that the late button was put ahead of it and not at the end.
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("HowGetRich"));
        // A second registration of the same button changes nothing.
        window.registerTool({"CapReq", "Other", 0, 0}, [](Host&) { return new QWidget; });
        QCOMPARE(Menu(window)->findChildren<QPushButton*>().size(), 6);
        QCOMPARE(button->text(), QString("Amount of Capital R&equired"));
    }

    // At most one of the two modes is set in a row. Ratios sets neither, which covers a tool that
    // needs no mode.
    void toolButtonSetsItsModeAndReplacesTheMenu_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<GrowthMode>("growthMode");
        QTest::addColumn<TableMode>("tableMode");
        QTest::newRow("Savings") << "Savings" << GrowthMode::YearTable << TableMode::None;
        QTest::newRow("SavComp") << "SavComp" << GrowthMode::Comparisons << TableMode::None;
        QTest::newRow("Canadian") << "Canadian" << GrowthMode::None << TableMode::Mortgage;
        QTest::newRow("LoanPmt") << "LoanPmt" << GrowthMode::None << TableMode::PersonalLoan;
        QTest::newRow("Ratios") << "Ratios" << GrowthMode::None << TableMode::None;
    }

    void toolButtonSetsItsModeAndReplacesTheMenu()
    {
        QFETCH(QString, button);
        QFETCH(GrowthMode, growthMode);
        QFETCH(TableMode, tableMode);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QWidget* opened = nullptr;
        // The factory hands out a plain widget and keeps its address, so the test can tell that
        // the window shows this very widget and did not build another.
        WithTool(window, button, [&opened](Host&) {
            opened = new QWidget;
            opened->setObjectName("ToolUnderTest");
            opened->setFixedSize(TwipsSize(9510, 6825));
            return opened;
        });
        // toLatin1() makes a temporary that lives until the whole statement ends, long enough for
        // the name lookup inside Button().
        QTest::mouseClick(Button(window, button.toLatin1()), Qt::LeftButton);
        Settle();
        QVERIFY(opened);
        // A null menu means that it was destroyed and not merely hidden, since findChild would
        // still find a hidden widget.
        QVERIFY(!Menu(window));
        QCOMPARE(window.findChild<QWidget*>("ToolUnderTest"), opened);
        QCOMPARE(window.state().GrowthMode, growthMode);
        QCOMPARE(window.state().TableMode, tableMode);
        // One subwindow is left, the tool's, so the menu's frame went away together with the menu.
        QCOMPARE(window.area()->subWindowList().size(), 1);
    }

    void theTitleNamesTheOpenToolAndNothingMore_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("Savings") << "Savings" << "Investment Growth Calculations";
        QTest::newRow("SavComp") << "SavComp" << "Investment Growth Comparisons";
    }

    void theTitleNamesTheOpenToolAndNothingMore()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        RegisterTools(window);
        window.show();
        // The title is read back from the X server, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(NativeTitle(window), QString("Kestrova Menu"));

        QTest::mouseClick(Button(window, button.toLatin1()), Qt::LeftButton);
        Settle();
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(NativeTitle(window), title);

        QTest::mouseClick(window.findChild<QPushButton*>("SExit"), Qt::LeftButton);
        Settle();
        QVERIFY(Menu(window));
        // After the tool is left the title must go back to the menu's, with nothing of the tool
        // remaining.
        QCOMPARE(NativeTitle(window), QString("Kestrova Menu"));
    }

    // The quoted fields are the currency symbol, a number, the personal name and a further text.
    // An empty symbol falls back to "$", while an empty name hides the label.
    void nameShownOnlyWhenTheSettingsGiveOne_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("currency");
        // A default-constructed QByteArray is null, which the test takes to mean that no file is
        // written. QByteArray("") would be empty but not null, and would give an empty file.
        QTest::newRow("no file") << QByteArray() << false << "" << "$";
        QTest::newRow("name and symbol")
            << QByteArray("\"EU\",0,\"Pat Example\",\"\"\r\n") << true << "Pat Example" << "EU";
        QTest::newRow("empty symbol")
            << QByteArray("\"\",0,\"Pat Example\",\"\"\r\n") << true << "Pat Example" << "$";
        QTest::newRow("empty name") << QByteArray("\"$\",1,\"\",\"\"\r\n") << false << "" << "$";
    }

    void nameShownOnlyWhenTheSettingsGiveOne()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, shown);
        QFETCH(QString, name);
        QFETCH(QString, currency);
        if (!file.isNull())
            WriteAll(SettingsFilePath(), file);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* label = Menu(window)->findChild<QLabel*>("MyName");
        QVERIFY(label);
        // isVisible() is true only if the parents are visible as well, so this check depends on
        // the window having been shown above.
        QCOMPARE(label->isVisible(), shown);
        QCOMPARE(QString::fromStdString(window.state().PersonalName), name);
        QCOMPARE(QString::fromStdString(window.state().CurrencySymbol), currency);
        if (shown) {
            QCOMPARE(label->text(), name);
            // At its left edge and not clipped.
            QVERIFY(label->width() >= label->sizeHint().width());
            QCOMPARE(label->x(), Px(4740));
        }
    }

    // Covers files that end early, hold arbitrary bytes or are far too long. None of them may stop
    // the window from opening or raise a dialog.
    void badSettingsFilesGiveTheDefaultsQuietly_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Eight MiB of filler follow an opening quote that is never closed, so the last field runs
        // to the end of the file.
        QByteArray large(8 * 1024 * 1024, 'x');
        large.prepend("\"EU\",1,\"Big\",\"");
        QByteArray binary;
        // As 37 is odd, the products modulo 256 run through all byte values, 0, 37, 74 and so on,
        // and 4096 steps give each value 16 times. Quotes, commas, line ends and zero bytes are
        // therefore all present.
        for (int i = 0; i < 4096; ++i)
            binary.append(char((i * 37) & 0xff));
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("truncated in a text") << QByteArray("\"EU");
        QTest::newRow("too few fields") << QByteArray("\"EU\",1");
        QTest::newRow("binary") << binary;
        QTest::newRow("very large") << large;
        QTest::newRow("stray quotes and commas") << QByteArray("\"\"\"\",,,,\r\n");
    }

    // The checks are loose on purpose, as a row may still supply a usable field: the symbol must
    // not be empty, the name must stay under 1000 characters and no dialog may appear.
    void badSettingsFilesGiveTheDefaultsQuietly()
    {
        QFETCH(QByteArray, file);
        WriteAll(SettingsFilePath(), file);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(Menu(window));
        QVERIFY(!window.state().CurrencySymbol.empty());
        QVERIFY(window.state().PersonalName.size() < 1000);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Changes the settings file while a tool is open, so the new values can reach the menu and the
    // state only by being read again on return.
    void returningFromAToolRereadsTheSettings()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        // A QPointer turns null when its widget is deleted, which is how the test sees later that
        // returning destroyed the tool.
        QPointer<QWidget> tool;
        WithTool(window, "Retirement", [&tool](Host& host) {
            tool = new QWidget;
            auto* exit = new QPushButton("E&xit to Menu", tool);
            exit->setObjectName("ToolExit");
            // The tool is the context object, so the connection ends with it. The plain pointer w
            // is copied into the handler, which does not touch the local QPointer.
            QObject::connect(exit, &QPushButton::clicked, tool,
                             [&host, w = tool.data()] { host.returnToMenu(w); });
            return tool.data();
        });
        // No settings file exists yet, so the name label starts hidden and its later appearance
        // must come from the file written below.
        QVERIFY(!Menu(window)->findChild<QLabel*>("MyName")->isVisible());

        QTest::mouseClick(Button(window, "Retirement"), Qt::LeftButton);
        Settle();
        WriteAll(SettingsFilePath(), "\"Fr\",1,\"Sam Sample\",\"kept\"\r\n");
        QTest::mouseClick(tool->findChild<QPushButton*>("ToolExit"), Qt::LeftButton);
        Settle();

        QVERIFY(!tool);
        QVERIFY(Menu(window));
        auto* label = Menu(window)->findChild<QLabel*>("MyName");
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QString("Sam Sample"));
        QCOMPARE(window.state().CurrencySymbol, std::string("Fr"));
        // The 1 in the second field selects Courier.
        QCOMPARE(window.state().PrintingFont, PrinterFont::Courier);
        QCOMPARE(window.state().SettingsFurtherField, std::string("kept"));
        QCOMPARE(window.area()->subWindowList().size(), 1);
    }

    // An empty button name leaves the focus where the window put it. The last two rows name
    // dialogs, which open over the menu and do not replace it.
    void opensWithTheFocusOnTheFirstButtonAndEnterPressesIt_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("opened");
        QTest::newRow("first button, as focused") << "" << "ToolUnderTest";
        QTest::newRow("a tool reached with Tab") << "Retirement" << "ToolUnderTest";
        QTest::newRow("about") << "About" << "AboutWindow";
        QTest::newRow("settings") << "PtrFnt" << "ChangeFnt";
    }
    void opensWithTheFocusOnTheFirstButtonAndEnterPressesIt()
    {
        QFETCH(QString, button);
        QFETCH(QString, opened);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        // As the program starts: tools registered, then the window shown.
        for (const ButtonRow& row : Buttons)
            WithTool(window, row.name, [](Host&) {
                // The loop also passes the names of the menu's own buttons. The About and PtrFnt
                // rows still expect their dialogs, so a factory given under those names must not
                // take them over.
                auto* tool = new QWidget;
                tool->setObjectName("ToolUnderTest");
                return tool;
            });
        QVERIFY(testing::ShowActive(window));
        // The focus may arrive only after the window is activated, so this retries for a while.
        // The cast gives both sides the same type, which QCOMPARE requires.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Button(window, "Savings")));
        if (!button.isEmpty()) {
            // Presses Tab until the wanted button has the focus, for Retirement twice: Savings,
            // Plan401, Retirement. The loop has no other end, so a row must name a button that Tab
            // can reach.
            while (QApplication::focusWidget()->objectName() != button)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();
        // A tool is found inside the window once the menu is gone, whereas a dialog is already
        // finished here and is known only by its recorded name.
        if (opened == "ToolUnderTest") {
            QVERIFY(!Menu(window));
            QVERIFY(window.findChild<QWidget*>(opened));
        } else {
            QCOMPARE(dialogs.shown, QStringList{opened});
        }
    }

    // Opens a tool and leaves it again, so the focus is checked on a second menu and not on the
    // one the window was shown with.
    void aRecreatedMenuHasTheFocusOnItsFirstButton()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        WithTool(window, "Savings", [](Host& host) {
            auto* tool = new QWidget;
            auto* exit = new QPushButton("E&xit to Menu", tool);
            exit->setObjectName("ToolExit");
            // The tool is captured by value, as the local pointer is gone by the time the button
            // is clicked; the host is the window and outlives the handler.
            QObject::connect(exit, &QPushButton::clicked, tool, [&host, tool] { host.returnToMenu(tool); });
            return tool;
        });
        QVERIFY(testing::ShowActive(window));
        QTest::keyClick(Button(window, "Savings"), Qt::Key_Return);
        Settle();
        QVERIFY(!Menu(window));
        QTest::mouseClick(window.findChild<QPushButton*>("ToolExit"), Qt::LeftButton);
        Settle();
        QVERIFY(Menu(window));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Button(window, "Savings")));
    }

    void helpButtonsStartTheViewerWithTheirDocument_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("document");
        QTest::newRow("rich") << "HowGetRich" << "help-rich.html";
        QTest::newRow("use") << "HowtoUse" << "help-use.html";
    }

    void helpButtonsStartTheViewerWithTheirDocument()
    {
        QFETCH(QString, button);
        QFETCH(QString, document);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        QStringList started;
        // Takes the place of the real start, so no process runs. Program and arguments go into one
        // flat list, program first, and returning true reports a successful start.
        window.setHelpLauncher([&started](const QString& program, const QStringList& args) {
            started << program << args;
            return true;
        });
        QTest::mouseClick(Button(window, button.toLatin1()), Qt::LeftButton);
        QCOMPARE(started.size(), 2);
        QVERIFY(started[0].endsWith("/kestrova-help"));
        QCOMPARE(QFileInfo(started[1]).fileName(), document);
        // Checks the disk as well, so a correct file name in a wrong folder fails.
        QVERIFY2(QFileInfo::exists(started[1]), qPrintable(started[1]));
        QVERIFY(Menu(window)); // the menu stays open
    }

    // F1 is sent to a single button, yet the guide opens at the section of the whole menu: the
    // part after # is the menu's object name.
    void f1OpensTheGuide()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QStringList started;
        window.setHelpLauncher([&started](const QString&, const QStringList& args) {
            started << args;
            return true;
        });
        QTest::keyClick(Button(window, "About"), Qt::Key_F1);
        QCOMPARE(started.size(), 1);
        QVERIFY2(started[0].endsWith("help-use.html#MenuMain"), qPrintable(started[0]));
    }

    // An empty program name asks the test to create a file that exists but has no execute
    // permission.
    void aViewerThatCannotStartIsSaidSo_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("missing") << "/nonexistent/kestrova-help";
        QTest::newRow("not executable") << "";
    }
    void aViewerThatCannotStartIsSaidSo()
    {
        QFETCH(QString, program);
        QTemporaryDir dir;
        if (program.isEmpty()) {
            program = dir.filePath("kestrova-help");
            // The file object ends with this block, which writes out and closes the file before
            // anyone tries to start it. A newly created file gets no execute permission, so the
            // start fails despite the valid first line.
            QFile file(program);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
        }
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        // The real start, of a program that is not there or cannot run.
        window.setHelpLauncher([program](const QString&, const QStringList& args) {
            return QProcess::startDetached(program, args);
        });
        QString text;
        // The text is taken while the box is showing, since only the dialog's name is looked at
        // after the click returns.
        dialogs.onShow = [&text](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                text = box->text();
        };
        QTest::mouseClick(Button(window, "HowtoUse"), Qt::LeftButton);
        QCOMPARE(dialogs.shown, QStringList{"HelpUnavailable"});
        QVERIFY(text.contains("could not be started"));
        QTest::keyClick(Button(window, "About"), Qt::Key_F1);
        // The second failure is reported again, so an earlier message does not silence later ones.
        QCOMPARE(dialogs.shown, (QStringList{"HelpUnavailable", "HelpUnavailable"}));
        QVERIFY(Menu(window));
    }

    // Runs the real viewer program several times. The first process must stay and take over the
    // later documents, while every later process passes its request on and ends.
    void everyHelpRequestReusesOneViewer()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QList<qint64> started;
        // Viewers left running would hold the test runner's output open; none outlives the test.
        const auto stopViewers = qScopeGuard([&started] {
            // A failed start is recorded as 0 and must be skipped, because kill() with 0 signals
            // the whole process group, the test itself included.
            for (qint64 pid : started)
                if (pid > 0)
                    ::kill(pid_t(pid), SIGKILL);
        });
        window.setHelpLauncher([&started](const QString&, const QStringList& args) {
            QProcess viewer;
            // Uses the viewer from the build folder and ignores the program the window asks for.
            viewer.setProgram(KESTROVA_BIN_DIR "/kestrova-help");
            viewer.setArguments(args);
            viewer.setStandardOutputFile(QProcess::nullDevice());
            viewer.setStandardErrorFile(QProcess::nullDevice());
            qint64 pid = 0;
            const bool ok = viewer.startDetached(&pid);
            started << pid;
            return ok;
        });
        // Asks the running viewer who it is and what it shows.
        const auto ask = [] {
            // A viewer just started may not be listening yet, so connecting is retried up to 100
            // times with 50 ms between tries. The reply is one line with tabs between process id,
            // document and a maximised flag; if nobody answers the list is empty.
            for (int attempt = 0; attempt < 100; ++attempt) {
                QLocalSocket socket;
                socket.connectToServer(HelpServerName());
                if (socket.waitForConnected(100)) {
                    socket.write("\n");
                    if (socket.waitForReadyRead(2000))
                        return QString::fromUtf8(socket.readLine()).trimmed().split('\t');
                }
                QTest::qWait(50);
            }
            return QStringList();
        };
        // A detached process that has ended may wait a while to be reaped: its state is then Z.
        const auto running = [](qint64 pid) {
            QFile stat(QString("/proc/%1/stat").arg(pid));
            // Without a stat file the process is gone and already reaped.
            if (!stat.open(QIODevice::ReadOnly))
                return false;
            // The line looks like "123 (kestrova-help) S 1". The name may itself contain brackets
            // or blanks, so the last ")" is searched for; here it is at index 18, and the state
            // letter follows at 20.
            const QByteArray fields = stat.readAll();
            const qsizetype close = fields.lastIndexOf(')');
            return close >= 0 && fields.mid(close + 2, 1) != "Z";
        };
        const auto ended = [&running](qint64 pid) {
            // Generous: a loaded or sanitized machine starts and ends the viewer slowly.
            for (int attempt = 0; attempt < 1500 && running(pid); ++attempt)
                QTest::qWait(20);
            // Asks once more after the loop, so running out of the 1500 waits of 20 ms, at least
            // 30 seconds, gives false.
            return !running(pid);
        };

        QTest::mouseClick(Button(window, "HowtoUse"), Qt::LeftButton);
        QStringList answer = ask();
        // An empty list from ask() stops the test here, before the fields are indexed.
        QCOMPARE(answer.size(), 3);
        const QString viewer = answer[0];
        // The answering process must be the one just started, not a viewer left over from
        // elsewhere.
        QCOMPARE(viewer, QString::number(started[0]));
        QVERIFY(answer[1].endsWith("help-use.html"));
        QCOMPARE(answer[2], QString("1")); // maximised

        // Each new start hands over and ends before the next, so the last document asked for wins.
        QTest::keyClick(Button(window, "About"), Qt::Key_F1);
        QCOMPARE(started.size(), 2);
        QVERIFY(ended(started[1]));
        QTest::mouseClick(Button(window, "HowGetRich"), Qt::LeftButton);
        QCOMPARE(started.size(), 3);
        QVERIFY(ended(started[2]));
        answer = ask();
        // value() returns an empty string for a missing field, so a short answer fails the
        // comparison instead of reading past the end. The same process id as before shows that the
        // first viewer took over the new document.
        QCOMPARE(answer.value(0), viewer);
        QVERIFY(answer.value(1).endsWith("help-rich.html"));
        QCOMPARE(answer.value(2), QString("1"));
        QVERIFY(dialogs.shown.isEmpty());

        ::kill(pid_t(started[0]), SIGTERM);
        QVERIFY(ended(started[0]));
    }

    void aboutWindowOpensModallyAndExitClosesTheProgram()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QString aboutText;
        // Copies the text while the dialog is showing, because the click below returns only after
        // the dialog is done.
        dialogs.onShow = [&aboutText](QDialog& dialog) {
            if (auto* text = dialog.findChild<QLabel*>("AboutText"))
                aboutText = text->text();
        };
        QTest::mouseClick(Button(window, "About"), Qt::LeftButton);
        QCOMPARE(dialogs.shown, QStringList{"AboutWindow"});
        QVERIFY(aboutText.contains("Kestrova"));
        QVERIFY(Menu(window));

        QTest::mouseClick(Button(window, "Exit"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void windowsFollowTheLayoutHeight()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), TwipsSize(9630, 7230));
        QCOMPARE(window.state().LayoutHeight, 6810);
        // QMdiArea wraps each widget in a QMdiSubWindow, so positions within the area belong to
        // the parent and not to the menu itself.
        auto* sub = qobject_cast<QMdiSubWindow*>(Menu(window)->parentWidget());
        QVERIFY(sub);
        QCOMPARE(sub->pos(), QPoint(Px(-15), Px(-15)));

        // A planner with a graph window over it: both follow when the graph is active.
        QWidget* planner = nullptr;
        WithTool(window, "CapReq", [&planner](Host&) {
            planner = new QWidget;
            planner->setFixedSize(TwipsSize(9510, 6825));
            return planner;
        });
        QTest::mouseClick(Button(window, "CapReq"), Qt::LeftButton);
        Settle();
        auto* graph = new QWidget;
        graph->resize(300, 200);
        // Marks the planner as the graph's owner, which ties the two windows together. The value
        // is stored as QObject*, so a reader must ask for that exact type.
        graph->setProperty(OwnerProperty, QVariant::fromValue<QObject*>(planner));
        window.showChild(graph);

        window.resize(TwipsSize(9630, 9000));
        // Lets pending resize and layout events run before the new height and positions are
        // compared.
        QCoreApplication::processEvents();
        QCOMPARE(window.state().LayoutHeight, 8670);
        // In the taller window both frames move from the corner to 1000, 1000 twips, the planner
        // too although the graph was shown last.
        QCOMPARE(planner->parentWidget()->pos(), QPoint(Px(1000), Px(1000)));
        QCOMPARE(graph->parentWidget()->pos(), QPoint(Px(1000), Px(1000)));

        window.resize(TwipsSize(9630, 7230));
        QCoreApplication::processEvents();
        QCOMPARE(window.state().LayoutHeight, 6810);
        // Shrinking back restores the corner position, so the placement depends on the current
        // height and not on the earlier one.
        QCOMPARE(planner->parentWidget()->pos(), QPoint(Px(-15), Px(-15)));
    }

    void firstStartCreatesTheWorkingFolderWithTheSample()
    {
        const QString folder = WorkingFolder();
        // Deletes the real working folder with all its contents, so that the next call meets the
        // state of a first start.
        QDir(folder).removeRecursively();
        QCOMPARE(PrepareWorkingFolder(), folder);
        QVERIFY(QFileInfo(folder).isDir());
        QFile sample(folder + "/Sample.ksv");
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray first = sample.readLine();
        QVERIFY(first.endsWith("\r\n"));
        QVERIFY(first.contains("\"Sample Growth Fund\""));

        // A sample the user deleted later is not put back.
        sample.close();
        QVERIFY(QFile::remove(folder + "/Sample.ksv"));
        // This time the folder already exists, and that must be enough to keep the sample from
        // being written again.
        PrepareWorkingFolder();
        QVERIFY(!QFileInfo::exists(folder + "/Sample.ksv"));
    }
};

KESTROVA_SCREEN_TEST_MAIN(MainMenuTest)

#include "main_menu_test.moc"
