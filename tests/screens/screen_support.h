#pragma once
// Shared by the screen tests: a fresh temporary home folder per test program, and a dialog
// runner that answers modal dialogs without blocking.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <deque>
#include <functional>

#include "shell/app_setup.h"
#include "shell/dialogs.h"

namespace kestrova::testing {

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
    qputenv("LC_ALL", "C");
    qputenv("LANG", "C");
    return dir;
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

} // namespace kestrova::testing

// The main() of a screen test program: a fresh home, and the application set up as the program does.
#define KESTROVA_SCREEN_TEST_MAIN(TestClass)                                                        \
    int main(int argc, char** argv)                                                                 \
    {                                                                                               \
        kestrova::testing::FreshHome();                                                             \
        QApplication app(argc, argv);                                                               \
        kestrova::SetUpApplication(app);                                                            \
        TestClass test;                                                                             \
        return QTest::qExec(&test, argc, argv);                                                     \
    }
