// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the screen tests: a fresh temporary home folder per test program, a dialog runner
// that answers modal dialogs without blocking, and the main window and keys a user gives a tool.

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QAbstractScrollArea>
#include <QListView>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>

#include "app/tools.h"
#include "core/money.h"
#include "shell/app_setup.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"

namespace kestrova::testing {

inline Currency C(double v) { return Currency::fromDouble(v); }

// Call before the QApplication exists: points HOME and the XDG folders into a new temporary folder.
inline QTemporaryDir& FreshHome()
{
    static QTemporaryDir dir;
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (dir.path() + "/.local/share").toUtf8());
    qputenv("XDG_DOCUMENTS_DIR", (dir.path() + "/Documents").toUtf8());
    // The help viewer's socket goes here, so a viewer outside the tests is never reached.
    QDir().mkpath(dir.path() + "/runtime");
    QFile::setPermissions(dir.path() + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", (dir.path() + "/runtime").toUtf8());
    // The locale the run asks for (the second run of each screen test asks for a comma-decimal one).
    const QByteArray locale = qEnvironmentVariable("KESTROVA_TEST_LOCALE", "C").toUtf8();
    qputenv("LC_ALL", locale);
    qputenv("LANG", locale);
    return dir;
}

// The short date form the run's locale gives (the year widened to four digits): the C locale's
// has month names, which a box cannot take back, so it is the numeric year-month-day order.
inline QString TestDatePattern()
{
    return qEnvironmentVariable("KESTROVA_TEST_LOCALE").startsWith(QLatin1String("de_DE")) ? QStringLiteral("dd.MM.yyyy")
                                                                                          : QStringLiteral("yyyy-MM-dd");
}

// A date as the run's locale shows it.
inline QString ShortDate(int year, int month, int day)
{
    return QDate(year, month, day).toString(TestDatePattern());
}

// False, with the reason, when a run asked for a locale that did not take effect: without it
// generated, glibc would fall back to the C locale and the run would test nothing new.
inline bool TestLocaleInEffect(QString* reason)
{
    const QString wanted = qEnvironmentVariable("KESTROVA_TEST_LOCALE");
    if (wanted.isEmpty() || wanted == QLatin1String("C"))
        return true;
    const QString point = QString::fromLatin1(std::localeconv()->decimal_point);
    if (point != QLocale().decimalPoint()) {
        *reason = QStringLiteral("%1: the C library's decimal point is \"%2\", the locale's \"%3\"; "
                                 "generate the locale (scripts/test does)")
                      .arg(wanted, point, QLocale().decimalPoint());
        return false;
    }
    return true;
}

// Deleted windows go at the next turn of the event loop; this lets them go now.
inline void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Answers each modal dialog with the next queued handler (the default accepts), records the
// window name of each dialog shown, and never blocks.
class ScriptedDialogs : public DialogRunner {
public:
    using Handler = std::function<int(QDialog&)>;
    std::deque<Handler> queue;
    QStringList shown;
    std::function<void(QDialog&)> onShow; // inspects every dialog before it is answered

    int run(QDialog& dialog) override
    {
        shown << dialog.objectName();
        dialog.show();
        if (onShow)
            onShow(dialog);
        int result = QDialog::Rejected;
        if (!queue.empty()) {
            Handler handler = std::move(queue.front());
            queue.pop_front();
            result = handler(dialog);
        } else {
            dialog.accept();
            result = dialog.result();
        }
        dialog.hide();
        return result;
    }
};

// The system's reason for an error number, in the language of the run's locale.
inline QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The whole file, or nothing when it cannot be read.
inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Leaving a box reads it back: the window must hold the keyboard focus as the user's does.
inline bool MakeActive(QWidget& window)
{
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

inline bool ShowActive(QWidget& window)
{
    window.show();
    return MakeActive(window);
}

// The main window as the program starts it: the tools registered, then the window shown and active.
inline bool StartWithTools(MainWindow& window)
{
    RegisterTools(window);
    return ShowActive(window);
}

// Opens a tool as its menu entry does and finds its window by name.
template <class T = QWidget>
T* OpenTool(MainWindow& window, const char* tool, const char* windowName)
{
    window.openTool(tool);
    Settle();
    return window.findChild<T*>(QString::fromLatin1(windowName));
}

// Gives the box the focus as a click does, and waits until it has it.
inline void FocusByClick(QWidget* box)
{
    box->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(box->hasFocus());
}

// Types into a box and leaves it with Tab, as the keyboard delivers keys to the focused box.
inline void TypeAndLeave(QWidget* box, const QString& keys)
{
    FocusByClick(box);
    QTest::keyClicks(box, keys);
    QTest::keyClick(box, Qt::Key_Tab);
}

// Whether pressing `printButton` finds results to print: it asks for the header (closed
// unanswered) instead of showing message 1. What it showed is taken out of `dialogs.shown` and
// `messageNumber` is kept.
inline bool AsksForPrintHeader(ScriptedDialogs& dialogs, int& messageNumber, QPushButton* printButton)
{
    const qsizetype before = dialogs.shown.size();
    const int message = messageNumber;
    dialogs.queue.push_back([](QDialog& d) {
        d.reject();
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(printButton, Qt::LeftButton);
    const bool asked = dialogs.shown.mid(before) == QStringList{"PrinterHeaderInput"};
    dialogs.shown = dialogs.shown.mid(0, before);
    messageNumber = message;
    return asked;
}

// Answers a dialog with a click on its button of that name.
inline ScriptedDialogs::Handler Press(const QString& button)
{
    return [button](QDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
        return dialog.result();
    };
}

// Answers the file chooser by typing `text` into its name box and pressing its accept button;
// `listed` receives the names its file list showed.
inline ScriptedDialogs::Handler Choose(const QString& text, QStringList* listed = nullptr)
{
    return [text, listed](QDialog& dialog) {
        if (listed) {
            listed->clear();
            auto* list = dialog.findChild<QListView*>("FileListBox");
            for (int row = 0; list && row < list->model()->rowCount(); ++row)
                *listed << list->model()->index(row, 0).data().toString();
        }
        auto* box = dialog.findChild<QLineEdit*>("TextBox");
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
        QTest::mouseClick(dialog.findChild<QPushButton*>("DlgButton0"), Qt::LeftButton);
        return dialog.result();
    };
}

// Answers the print header dialog as a user does: types `header`, then Enter, which moves to
// "Continue Printout", and Enter again, which presses it.
inline ScriptedDialogs::Handler TypeHeader(const QString& header)
{
    return [header](QDialog& dialog) {
        MakeActive(dialog);
        auto* box = dialog.findChild<QLineEdit*>("InFName");
        box->setFocus();
        QTest::keyClicks(box, header);
        QTest::keyClick(box, Qt::Key_Return);
        if (dialog.isVisible() && dialog.focusWidget() != box)
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Return);
        return dialog.result();
    };
}

// Answers a print preview as its print-to-file does: the pages go to the PDF file at `path`.
inline ScriptedDialogs::Handler PrintToPdf(const QString& path)
{
    return [path](QDialog& dialog) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&dialog);
        if (!preview)
            return int(QDialog::Rejected);
        QPrinter* printer = preview->printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        emit preview->paintRequested(printer);
        return int(QDialog::Accepted);
    };
}

// Opens the widget's context menu as a right click does and chooses the entry of that text with
// the keyboard (an empty `entry` closes the menu); `entries` receives the texts the menu held
// (separators as ""), `disabled` those of its disabled entries. False when nothing was chosen.
inline bool OpenContextMenu(QWidget* widget, const QString& entry, QStringList* entries = nullptr,
                            QStringList* disabled = nullptr)
{
    struct Answer {
        QString entry;
        bool chosen = false, over = false;
        QStringList texts, disabled;
    };
    auto state = std::make_shared<Answer>();
    state->entry = entry;
    // The menu runs a loop of its own; it is answered from inside that loop once it is up.
    std::function<void(int)> answer = [state, &answer](int triesLeft) {
        if (state->over)
            return;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            if (triesLeft > 0)
                QTimer::singleShot(10, [state, &answer, triesLeft] {
                    if (!state->over)
                        answer(triesLeft - 1);
                });
            return;
        }
        QAction* wanted = nullptr;
        for (QAction* action : menu->actions()) {
            state->texts << (action->isSeparator() ? QString() : action->text());
            if (!action->isSeparator() && !action->isEnabled())
                state->disabled << action->text();
            if (!action->isSeparator() && action->text() == state->entry)
                wanted = action;
        }
        state->over = true;
        if (!wanted || !wanted->isEnabled()) {
            menu->close();
            return;
        }
        state->chosen = true;
        menu->setActiveAction(wanted);
        QTest::keyClick(menu, Qt::Key_Return);
    };
    QTimer::singleShot(0, [state, &answer] {
        if (!state->over)
            answer(100);
    });
    QWidget* target = widget;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
        target = area->viewport();
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    state->over = true;
    if (entries)
        *entries = state->texts;
    if (disabled)
        *disabled = state->disabled;
    return state->chosen;
}

// Chooses an enabled entry of the widget's context menu, as OpenContextMenu does.
inline void ChooseFromContextMenu(QWidget* widget, const QString& entry, QStringList* entries = nullptr)
{
    QStringList texts;
    const bool chosen = OpenContextMenu(widget, entry, &texts);
    if (entries)
        *entries = texts;
    QVERIFY2(chosen, qPrintable(entry + " not an enabled entry of: " + texts.join(", ")));
}

// Records the text of every message window shown, in order.
inline void RecordMessages(ScriptedDialogs& dialogs, QStringList& messages)
{
    dialogs.onShow = [&messages](QDialog& dialog) {
        if (auto* text = dialog.findChild<QPlainTextEdit*>("Textmsg"))
            messages << text->toPlainText();
    };
}

} // namespace kestrova::testing

// The main() of a screen test program: a fresh home, and the application set up as the program does.
#define KESTROVA_SCREEN_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char** argv)                                                                 \
    {                                                                                               \
        kestrova::testing::FreshHome();                                                             \
        QApplication app(argc, argv);                                                               \
        kestrova::SetUpApplication(app);                                                            \
        QString localeProblem;                                                                      \
        if (!kestrova::testing::TestLocaleInEffect(&localeProblem)) {                              \
            qCritical("%s", qPrintable(localeProblem));                                             \
            return 1;                                                                               \
        }                                                                                           \
        TestClass test;                                                                             \
        return QTest::qExec(&test, argc, argv);                                                     \
    }
