// SPDX-License-Identifier: GPL-3.0-or-later
// The file chooser, driven through its real widgets.

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/trend_database.h"
#include "screen_support.h"
#include "shell/app_state.h"
#include "shell/file_chooser.h"
#include "shell/file_names.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "trend_fixture.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;

// addColumn and QFETCH move each table value through Qt's meta-type system, so the enum must be
// registered before it can be a column. The macro specialises a Qt template and therefore stands
// outside every namespace, with the type's full name.
Q_DECLARE_METATYPE(kestrova::ChooserFileType)

namespace {

// Waits for the file system models, which list folders in the background; the caller checks.
template <class Condition>
void WaitUntil(Condition condition)
{
    // A timeout is not reported here. Callers read the widget again after the wait and compare
    // that value, so a list that never fills fails with the names it really held instead of a bare
    // "timed out".
    static_cast<void>(QTest::qWaitFor(condition, 5000));
}

// Makes a one-byte file. QVERIFY returns only from this helper when it fails, so the calling test
// runs on with the failure already recorded.
void Touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// The widgets are found by object name, so renaming one in the chooser breaks these tests at run
// time, not when they are built.
QLineEdit* NameBox(QDialog& dialog)
{
    return dialog.findChild<QLineEdit*>("TextBox");
}

void Click(QDialog& dialog, const char* button)
{
    // The mouse events are delivered before mouseClick returns, so the button's slot has run by
    // then, and callers can look at the dialog straight away.
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
}

// Replaces the text with key events instead of setText, so the box sees the same edits a user
// would cause. Selecting all first makes one Backspace enough to clear the filter or name already
// there.
void TypeName(QDialog& dialog, const QString& text)
{
    QLineEdit* box = NameBox(dialog);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// The names the file list shows, in its order.
QStringList ListedNames(QDialog& dialog)
{
    // Reads the model and not the view, so rows scrolled out of sight count as well. The files are
    // taken to be the model's top-level rows.
    const QAbstractItemModel* model = dialog.findChild<QListView*>("FileListBox")->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->index(row, 0).data().toString();
    return names;
}

// Gives the first row with that text, or an invalid index when there is none, which lets callers
// wait on isValid(). Where two files are shown alike it cannot reach the second; ClickRow takes a
// row number for that.
QModelIndex ListedIndex(QDialog& dialog, const QString& name)
{
    const QAbstractItemModel* model = dialog.findChild<QListView*>("FileListBox")->model();
    for (int row = 0; row < model->rowCount(); ++row)
        if (model->index(row, 0).data().toString() == name)
            return model->index(row, 0);
    return {};
}

// The entry of the directory list that shows `name`, anywhere in it.
QModelIndex FolderIndex(QTreeView* tree, const QString& name)
{
    // The search starts at the first top-level row, goes down into child rows and stops after one
    // hit. An absent name gives an invalid index.
    const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0), Qt::DisplayRole, name, 1,
                                                       Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? QModelIndex() : found.first();
}

// Writes `bytes` to the file whose name is exactly `name`.
void PutBytes(const QByteArray& name, const QByteArray& bytes)
{
    // The POSIX call takes the name as raw bytes. QFile would need a QString, and a byte that is
    // not UTF-8 does not survive that conversion. O_TRUNC lets a repeated run start from fresh
    // content.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
}

// Reads in pieces of up to 4096 bytes until read() gives zero or an error. A file that cannot be
// opened skips the loop and yields an empty array, so a comparison with real content fails.
QByteArray BytesOf(const QByteArray& name)
{
    QByteArray bytes;
    const int fd = ::open(name.constData(), O_RDONLY);
    char buffer[4096];
    for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, got);
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

// Removes a folder and all in it, whatever their names' bytes.
void RemoveTree(const QByteArray& folder)
{
    // A folder that cannot be opened skips the loop, and only the rmdir at the end is tried.
    // Errors are ignored throughout, as this is clean-up.
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray name = entry->d_name;
            // These two entries must be skipped: following "." would recurse into the same folder
            // without end, and ".." would climb out and delete what lies beside it.
            if (name == "." || name == "..")
                continue;
            const QByteArray path = folder + "/" + name;
            // lstat describes a link itself, not its target. A link to a folder is thus unlinked
            // like a file, and nothing outside the tree is touched.
            struct stat info {};
            if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode))
                RemoveTree(path);
            else
                ::unlink(path.constData());
        }
        ::closedir(dir);
    }
    ::rmdir(folder.constData());
}

// The names in a folder, by their bytes.
QList<QByteArray> NamesIn(const QByteArray& folder)
{
    // Skipping names that begin with a dot drops "." and ".." and hidden files too.
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(folder.constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                names << QByteArray(entry->d_name);
        ::closedir(dir);
    }
    // readdir promises no order. Sorting by bytes lets a caller compare with a fixed list, in
    // which the name with \xEA comes before the one with \xEB.
    std::sort(names.begin(), names.end());
    return names;
}

// Builds the bytes of a small trend file whose content tells it apart from others: TrendFileOf(10)
// holds the values 10 and 9, TrendFileOf(20) holds 20 and 19. Records are filled from index 1,
// which is also the one the tests read back.
QByteArray TrendFileOf(double value)
{
    TrendDatabase db;
    ResetTrendDatabase(db, TrendCapacityOnStart);
    db.DatabaseTitle = "Bytes Fund";
    db.RecordCount = 2;
    db.TrendRecords[1] = {1, CalendarDate{2024, 1, 12}, value};
    db.TrendRecords[2] = {2, CalendarDate{2024, 1, 5}, value - 1};
    return QByteArray::fromStdString(WriteTrendFile(db));
}

// Picks by row number because two names may look the same on screen. The row is scrolled into view
// before its rectangle is asked for, since the click is aimed at a point in the viewport and would
// miss a row outside it.
void ClickRow(QDialog& dialog, int row, bool twice = false)
{
    auto* list = dialog.findChild<QListView*>("FileListBox");
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    const QPoint at = list->visualRect(index).center();
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

// Drives the chooser through scripted dialogs. A test queues one callback for each dialog it
// expects, in the order they will open, then calls ChooseFile or presses the button that leads to
// it; the callback works the widgets, copies what it saw into locals and hands back the dialog's
// result. The checks follow in the slot itself, because QVERIFY and QCOMPARE contain a plain
// return that does not fit a callback returning a value. The tests share one temporary folder,
// while each builds its own window and thus its own state.
class FileChooserTest : public QObject {
    Q_OBJECT
private:
    // Shared by every test and filled once. Tests that need further trend files put them in
    // subfolders, because the list tests count on exactly four .ksv files at the top level.
    QTemporaryDir folder_;
    QString path_;

    // A main window whose chooser starts in the test folder.
    void startIn(MainWindow& window)
    {
        // The state keeps the folder with a slash at its end, so that a file name can be appended
        // directly. The chooser's currentPath() has no such slash.
        window.state().ChooserDirectory = (path_ + "/").toStdString();
    }

private slots:
    // Runs after the last test and before the destructor of folder_, which then has nothing left
    // to delete.
    void cleanupTestCase()
    {
        // The temporary folder cannot remove names that are not UTF-8 by itself.
        RemoveTree(FileNameBytes(path_));
    }

    // The four trend files differ in case and in the number of dots; notes.txt and home.umd are
    // there to be filtered out, and sub to be entered. If a check fails in this function itself,
    // QtTest skips the tests.
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        // The temporary folder may be reached through a symbolic link. Resolving it once keeps the
        // plain string comparisons with the chooser's paths valid.
        path_ = QDir(folder_.path()).canonicalPath();
        Touch(path_ + "/Sample.ksv");
        Touch(path_ + "/lower.ksv");
        Touch(path_ + "/UPPER.KSV");
        Touch(path_ + "/fund.2024.ksv");
        Touch(path_ + "/notes.txt");
        Touch(path_ + "/home.umd");
        QVERIFY(QDir(path_).mkdir("sub"));
        Touch(path_ + "/sub/inner.ksv");
    }

    void opensWithTheTypesFilterAndLabel_data()
    {
        QTest::addColumn<ChooserFileType>("type");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("listed");
        // UPPER.KSV is expected under *.ksv, so the filter ignores case. So does the order: sorted
        // by bytes, Sample.ksv and UPPER.KSV would come before fund.2024.ksv.
        QTest::newRow("trend") << ChooserFileType::Trend << "*.ksv" << "Kestrova Data (*.ksv)"
                               << QStringList{"fund.2024.ksv", "lower.ksv", "Sample.ksv", "UPPER.KSV"};
        QTest::newRow("net worth") << ChooserFileType::NetWorth << "*.nwx" << "Net Worth Data (*.nwx)" << QStringList{};
        QTest::newRow("mortgage") << ChooserFileType::Mortgage << "*.umd" << "Mortgage Data (*.umd)" << QStringList{"home.umd"};
        QTest::newRow("loan") << ChooserFileType::Loan << "*.uld" << "Loan Database (*.uld)" << QStringList{};
    }

    void opensWithTheTypesFilterAndLabel()
    {
        QFETCH(ChooserFileType, type);
        QFETCH(QString, filter);
        QFETCH(QString, label);
        QFETCH(QStringList, listed);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        startIn(window);
        QString shownName, shownLabel, shownPath, caption;
        QStringList names;
        dialogs.queue.push_back([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            shownName = NameBox(dialog)->text();
            shownLabel = dialog.findChild<QLabel*>("FileTypes")->text();
            shownPath = dialog.findChild<QLabel*>("PathSpec")->toolTip();
            // The list is read again after the wait, so on a timeout the comparison below shows
            // what was really listed.
            WaitUntil([&] { return ListedNames(dialog) == listed; });
            names = ListedNames(dialog);
            Click(dialog, "DlgButton1");
            return dialog.result();
        });
        QVERIFY(!ChooseFile(window, type, {}, false));
        QCOMPARE(caption, QString("Open"));
        QCOMPARE(shownName, filter);
        QCOMPARE(shownLabel, label);
        QCOMPARE(shownPath, path_);
        QCOMPARE(names, listed);
        // ChooseFile puts the type back to None before it returns, whatever the dialog left there.
        // A caller learns of a cancel from the empty result.
        QCOMPARE(window.state().ChooserFileType, ChooserFileType::None);
    }

    void aNameWithAnotherExtensionIsRefused_data()
    {
        QTest::addColumn<ChooserFileType>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("filter");
        QTest::newRow("another extension") << ChooserFileType::Trend << "notes.txt" << "Must use .ksv" << "*.ksv";
        // Only the part after the last dot counts, so .ksv in the middle does not help. In the
        // next row "data." ends in a dot with nothing after it, and that counts as a wrong
        // extension, not as a missing one.
        QTest::newRow("extension not last") << ChooserFileType::Trend << "data.ksv.bak" << "Must use .ksv" << "*.ksv";
        QTest::newRow("a dot at the end") << ChooserFileType::Trend << "data." << "Must use .ksv" << "*.ksv";
        QTest::newRow("net worth") << ChooserFileType::NetWorth << "worth.ksv" << "Must use .NWX" << "*.nwx";
        QTest::newRow("mortgage") << ChooserFileType::Mortgage << "house.uld" << "Must use .UMD" << "*.umd";
        QTest::newRow("loan") << ChooserFileType::Loan << "car.umd" << "Must use .ULD" << "*.uld";
    }

    void aNameWithAnotherExtensionIsRefused()
    {
        QFETCH(ChooserFileType, type);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, filter);
        // Opening and saving must refuse alike. Each pass has its own window and dialogs, so
        // nothing carries over from the first to the second.
        for (bool save : {false, true}) {
            ScriptedDialogs dialogs;
            MainWindow window(dialogs);
            startIn(window);
            QString shownMessage, boxAfter;
            bool stillOpen = false;
            int boxWidth = 0, titleWidth = 0;
            dialogs.queue.push_back([&](QDialog& dialog) {
                TypeName(dialog, typed);
                // The message box opens while this key press is being handled, so the second
                // callback runs to its end inside this call. The lines after it see the chooser as
                // the refusal left it.
                QTest::keyClick(NameBox(dialog), Qt::Key_Return);
                // A result of 0 is QDialog::Rejected but also the value before any choice, so
                // visibility has to be checked as well.
                stillOpen = dialog.isVisible() && dialog.result() == 0;
                boxAfter = NameBox(dialog)->text();
                Click(dialog, "DlgButton1");
                return dialog.result();
            });
            dialogs.queue.push_back([&](QDialog& box) {
                shownMessage = static_cast<QMessageBox&>(box).text();
                // The title bar's own font is not available from the widget, so its text width is
                // estimated with the box's font in bold. With a title 100 pixels wide, the check
                // below asks for a box of at least 250.
                QFont title = box.font();
                title.setBold(true);
                titleWidth = QFontMetrics(title).horizontalAdvance(box.windowTitle());
                boxWidth = box.width();
                box.accept();
                return box.result();
            });
            QVERIFY(!ChooseFile(window, type, {}, save));
            QCOMPARE(dialogs.shown, (QStringList{"FileDir", "ChooserMessage"}));
            QCOMPARE(shownMessage, message);
            QVERIFY(stillOpen);
            // A refused name is not kept: the name box goes back to the filter of the chooser's
            // type.
            QCOMPARE(boxAfter, filter);
            // Beside its title a title bar holds an icon and buttons: the short message keeps room for them.
            QVERIFY2(boxWidth >= titleWidth + 150, qPrintable(QString("%1 for a title of %2").arg(boxWidth).arg(titleWidth)));
        }
    }

    void aNameWithoutAnExtensionGetsTheTypes_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<ChooserFileType>("type");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key"); // how the choice is made after typing
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("name"); // empty: the dialog stays open, the filter in its name box
        QTest::newRow("save a mortgage") << true << ChooserFileType::Mortgage << "My house" << int(Qt::Key_Return) << "" << "My house.umd";
        QTest::newRow("save a loan with Alt+S") << true << ChooserFileType::Loan << "car" << int(Qt::Key_S) << "" << "car.uld";
        QTest::newRow("save a trend file") << true << ChooserFileType::Trend << "fund" << int(Qt::Key_Return) << "" << "fund.ksv";
        // The typed text is split at its last slash. "sub" becomes the folder and "fresh" gets the
        // extension, giving fresh.ksv in the folder path_/sub/.
        QTest::newRow("save into a typed folder") << true << ChooserFileType::Trend << "sub/fresh" << int(Qt::Key_Return) << "/sub" << "fresh.ksv";
        QTest::newRow("open a file there") << false << ChooserFileType::Trend << "Sample" << int(Qt::Key_Return) << "" << "Sample.ksv";
        QTest::newRow("open with Alt+O") << false << ChooserFileType::Mortgage << "home" << int(Qt::Key_O) << "" << "home.umd";
        // notes.txt exists, but the type turns "notes" into notes.ksv, which does not. The
        // extension added is the chooser's own and not that of a similar file.
        QTest::newRow("open a file not there") << false << ChooserFileType::Trend << "notes" << int(Qt::Key_Return) << "" << "";
    }

    void aNameWithoutAnExtensionGetsTheTypes()
    {
        QFETCH(bool, save);
        QFETCH(ChooserFileType, type);
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(QString, directory);
        QFETCH(QString, name);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        startIn(window);
        QString boxAfter;
        bool active = false;
        dialogs.queue.push_back([&](QDialog& dialog) {
            // Access keys act in the active window.
            active = kestrova::testing::MakeActive(dialog);
            TypeName(dialog, typed);
            // Return goes in plain and the other keys with Alt, matching the access keys in the
            // captions "&Save" and "&Open".
            QTest::keyClick(NameBox(dialog), Qt::Key(key), key == Qt::Key_Return ? Qt::NoModifier : Qt::AltModifier);
            // An access key presses its button for a moment before it acts.
            auto* button = dialog.findChild<QPushButton*>("DlgButton0");
            static_cast<void>(QTest::qWaitFor([&] { return !button->isDown(); }, 2000));
            QCoreApplication::processEvents();
            boxAfter = NameBox(dialog)->text();
            // A dialog still open at this point has to be closed, or ChooseFile would never come
            // back. Escape makes the result empty, as the row with no expected name requires.
            if (dialog.isVisible())
                QTest::keyClick(NameBox(dialog), Qt::Key_Escape);
            return dialog.result();
        });
        const auto chosen = ChooseFile(window, type, {}, save);
        QVERIFY(active);
        // A single entry means that no message box came up, not even for the file that is missing.
        QCOMPARE(dialogs.shown, QStringList{"FileDir"});
        if (name.isEmpty()) {
            QVERIFY(!chosen);
            QCOMPARE(boxAfter, QString::fromUtf8(ChooserKind(type)->filter));
            return;
        }
        QVERIFY(chosen);
        QCOMPARE(chosen->directory, path_ + directory + "/");
        QCOMPARE(chosen->name, name);
    }

    // Each row also fixes the Tab order: the number of presses must land on the named control, so
    // adding or moving a control means changing this table.
    void escapeCancelsFromEveryControl_data()
    {
        QTest::addColumn<int>("tabs"); // Tab presses from the name box before Escape
        QTest::addColumn<QString>("focus");
        QTest::newRow("name box") << 0 << "TextBox";
        QTest::newRow("file list") << 1 << "FileListBox";
        QTest::newRow("directory list") << 2 << "DirsBox";
        QTest::newRow("drives") << 3 << "DriveDropDown";
        QTest::newRow("open button") << 4 << "DlgButton0";
        QTest::newRow("cancel button") << 5 << "DlgButton1";
    }

    void escapeCancelsFromEveryControl()
    {
        QFETCH(int, tabs);
        QFETCH(QString, focus);
        for (bool save : {false, true}) {
            ScriptedDialogs dialogs;
            MainWindow window(dialogs);
            startIn(window);
            window.state().ChooserDirectory = (path_ + "/").toStdString();
            QString focused;
            ChooserFileType typeWhenClosed = ChooserFileType::None;
            dialogs.queue.push_back([&](QDialog& dialog) {
                // Without an active window the key presses would not reach the right control.
                // Leaving early keeps `focused` empty, so the test fails instead of passing by
                // accident.
                if (!kestrova::testing::MakeActive(dialog))
                    return int(QDialog::Accepted);
                // Text is entered first, so that Escape has to cancel the dialog even with a
                // half-typed name in the box.
                QTest::keyClicks(NameBox(dialog), "typed");
                for (int k = 0; k < tabs; ++k)
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                // Must be read inside the callback. The chooser sets Cancelled when it closes, and
                // ChooseFile has reset it to None by the time the test goes on.
                typeWhenClosed = window.state().ChooserFileType;
                return dialog.result();
            });
            QVERIFY(!ChooseFile(window, ChooserFileType::Trend, {}, save));
            QCOMPARE(focused, focus);
            QCOMPARE(typeWhenClosed, ChooserFileType::Cancelled);
            QCOMPARE(window.state().ChooserFileType, ChooserFileType::None);
            // The folder shown stays the one to start in next time.
            QCOMPARE(window.state().ChooserDirectory, (path_ + "/").toStdString());
        }
    }

    void namesWithTheExtensionInAnyCaseAreAccepted_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("name");
        QTest::newRow("open lower case") << false << "lower.ksv" << "" << "lower.ksv";
        QTest::newRow("open upper case") << false << "UPPER.KSV" << "" << "UPPER.KSV";
        QTest::newRow("open dotted name") << false << "fund.2024.ksv" << "" << "fund.2024.ksv";
        QTest::newRow("open in a typed folder") << false << "sub/inner.ksv" << "/sub" << "inner.ksv";
        QTest::newRow("save a new name") << true << "new.ksv" << "" << "new.ksv";
        // The extension is compared without regard to case but the name is kept as typed:
        // Mixed.Ksv is neither changed to lower case nor given a second extension.
        QTest::newRow("save mixed case") << true << "Mixed.Ksv" << "" << "Mixed.Ksv";
        QTest::newRow("save into a typed folder") << true << "sub/fresh.ksv" << "/sub" << "fresh.ksv";
    }

    void namesWithTheExtensionInAnyCaseAreAccepted()
    {
        QFETCH(bool, save);
        QFETCH(QString, typed);
        QFETCH(QString, directory);
        QFETCH(QString, name);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        startIn(window);
        QString saveCaption;
        dialogs.queue.push_back([&](QDialog& dialog) {
            saveCaption = dialog.findChild<QPushButton*>("DlgButton0")->text();
            TypeName(dialog, typed);
            Click(dialog, "DlgButton0");
            return dialog.result();
        });
        const auto chosen = ChooseFile(window, ChooserFileType::Trend, {}, save);
        QVERIFY(chosen);
        QCOMPARE(dialogs.shown, QStringList{"FileDir"});
        QCOMPARE(saveCaption, save ? QString("&Save") : QString("&Open"));
        QCOMPARE(chosen->directory, path_ + directory + "/");
        QCOMPARE(chosen->name, name);
        // Accepting a name with a folder part moves the remembered folder too: after
        // "sub/inner.ksv" the next chooser starts in path_/sub/.
        QCOMPARE(window.state().ChooserDirectory, (path_ + directory + "/").toStdString());
        QCOMPARE(window.state().ChooserFileType, ChooserFileType::None);
    }

    // An absent file is handled without a message: the dialog stays open and the typed name gives
    // way to the filter. Saving differs, since there a new name is accepted.
    void openingANameThatIsNotThereKeepsTheDialogOpen()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        startIn(window);
        QString boxAfter;
        bool stillOpen = false;
        dialogs.queue.push_back([&](QDialog& dialog) {
            TypeName(dialog, "missing.ksv");
            Click(dialog, "DlgButton0");
            stillOpen = dialog.isVisible();
            boxAfter = NameBox(dialog)->text();
            Click(dialog, "DlgButton1");
            return dialog.result();
        });
        QVERIFY(!ChooseFile(window, ChooserFileType::Trend, {}, false));
        QVERIFY(stillOpen);
        QCOMPARE(boxAfter, QString("*.ksv"));
    }

    void aFilterTypedIntoTheNameBoxFiltersTheList_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }

    // Text with a wildcard is taken as a filter and not as a file name, in both modes. "?ower.ksv"
    // matches lower.ksv alone, as the question mark stands for exactly one character.
    void aFilterTypedIntoTheNameBoxFiltersTheList()
    {
        QFETCH(bool, save);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        startIn(window);
        QStringList before, after;
        bool stillOpen = false;
        QString boxAfter;
        dialogs.queue.push_back([&](QDialog& dialog) {
            // Four is the number of .ksv files at the top level of the test folder. The full list
            // is needed first, to show that Sample.ksv was there before the filter took it away.
            WaitUntil([&] { return ListedNames(dialog).size() == 4; });
            before = ListedNames(dialog);
            TypeName(dialog, "?ower.ksv");
            Click(dialog, "DlgButton0");
            stillOpen = dialog.isVisible();
            boxAfter = NameBox(dialog)->text();
            WaitUntil([&] { return ListedNames(dialog) == QStringList{"lower.ksv"}; });
            after = ListedNames(dialog);
            Click(dialog, "DlgButton1");
            return dialog.result();
        });
        QVERIFY(!ChooseFile(window, ChooserFileType::Trend, {}, save));
        QVERIFY(stillOpen);
        QCOMPARE(boxAfter, QString("?ower.ksv"));
        QCOMPARE(after, QStringList{"lower.ksv"});
        QVERIFY(before.contains("Sample.ksv"));
    }

    void aDoubleClickOnAFileAccepts_data()
    {
        QTest::addColumn<bool>("save");
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
    }

    void aDoubleClickOnAFileAccepts()
    {
        QFETCH(bool, save);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        startIn(window);
        QString boxAfterClick;
        dialogs.queue.push_back([&](QDialog& dialog) {
            auto* list = dialog.findChild<QListView*>("FileListBox");
            WaitUntil([&] { return ListedIndex(dialog, "Sample.ksv").isValid(); });
            const QModelIndex index = ListedIndex(dialog, "Sample.ksv");
            list->scrollTo(index);
            const QPoint at = list->visualRect(index).center();
            // The single click comes first so that its own effect can be seen: it copies the name
            // into the box and leaves the dialog open. The double click then accepts.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            boxAfterClick = NameBox(dialog)->text();
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            return dialog.result();
        });
        const auto chosen = ChooseFile(window, ChooserFileType::Trend, {}, save);
        QCOMPARE(boxAfterClick, QString("Sample.ksv"));
        QVERIFY(chosen);
        QCOMPARE(chosen->path(), path_ + "/Sample.ksv");
    }

    void cancelLeavesTypeSixAndTheDirectoryChosenLast()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        startIn(window);
        ChooserFileType typeSeen = ChooserFileType::None;
        dialogs.queue.push_back([&](QDialog& dialog) {
            Click(dialog, "DlgButton1");
            return dialog.result();
        });
        // The caller's view at the moment the dialog closed.
        window.state().ChooserFileType = ChooserFileType::Trend;
        {
            // The dialog is built directly and not through ChooseFile, which would reset the type
            // before the test could see Cancelled. The constructor takes no type, so the state had
            // to be given one beforehand.
            FileChooser dialog(window, ChooserMode::Open);
            dialogs.run(dialog);
            typeSeen = window.state().ChooserFileType;
        }
        QCOMPARE(typeSeen, ChooserFileType::Cancelled);
        QCOMPARE(window.state().ChooserDirectory, (path_ + "/").toStdString());

        // Escape and the close box are cancels too.
        for (bool escape : {true, false}) {
            dialogs.queue.push_back([escape](QDialog& dialog) {
                if (escape)
                    QTest::keyClick(NameBox(dialog), Qt::Key_Escape);
                else
                    dialog.close();
                return dialog.result();
            });
            // A suggested name that exists fills the name box, yet a cancel must still return
            // nothing.
            QVERIFY(!ChooseFile(window, ChooserFileType::Trend, "Sample.ksv", false));
            QCOMPARE(window.state().ChooserFileType, ChooserFileType::None);
        }
    }

    void theSuggestedNameIsShownWhenTheFolderHoldsIt_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("shown");
        QTest::newRow("present") << "Sample.ksv" << "Sample.ksv";
        QTest::newRow("absent") << "gone.ksv" << "*.ksv";
        // The suggestion is matched with its exact case, unlike the filter: with only Sample.ksv
        // in the folder, sample.ksv is not offered.
        QTest::newRow("another case") << "sample.ksv" << "*.ksv";
    }

    void theSuggestedNameIsShownWhenTheFolderHoldsIt()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, shown);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        startIn(window);
        QString box, selected;
        dialogs.queue.push_back([&](QDialog& dialog) {
            box = NameBox(dialog)->text();
            // The whole text must be selected, so that the first key typed replaces the suggestion
            // or the filter.
            selected = NameBox(dialog)->selectedText();
            Click(dialog, "DlgButton1");
            return dialog.result();
        });
        ChooseFile(window, ChooserFileType::Trend, suggested, false);
        QCOMPARE(box, shown);
        QCOMPARE(selected, shown);
    }

    void aFolderThatCannotBeEnteredGivesTheReasonAndStays()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        startIn(window);
        QString message, pathAfter;
        dialogs.queue.push_back([&](QDialog& dialog) {
            // notes.txt is a file, so entering it as a folder fails with ENOTDIR. The message must
            // carry the system's text for that error, and the chooser must stay where it was.
            TypeName(dialog, "notes.txt/inside.ksv");
            Click(dialog, "DlgButton0");
            pathAfter = static_cast<FileChooser&>(dialog).currentPath();
            Click(dialog, "DlgButton1");
            return dialog.result();
        });
        dialogs.queue.push_back([&](QDialog& box) {
            message = static_cast<QMessageBox&>(box).text();
            box.accept();
            return box.result();
        });
        QVERIFY(!ChooseFile(window, ChooserFileType::Trend, {}, true));
        QVERIFY2(message.contains(kestrova::testing::SystemReason(ENOTDIR)), qPrintable(message));
        QCOMPARE(pathAfter, path_);

        // File permissions do not stop the superuser, so the locked folder would open and no
        // message would appear. The checks above have already run by then.
        if (::geteuid() == 0)
            QSKIP("the superuser reads every folder");
        const QString locked = path_ + "/locked";
        QVERIFY(QDir().mkpath(locked));
        // With neither read nor execute permission the folder can be neither listed nor entered,
        // which gives EACCES.
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        dialogs.queue.push_back([&](QDialog& dialog) {
            TypeName(dialog, "locked/x.ksv");
            Click(dialog, "DlgButton0");
            pathAfter = static_cast<FileChooser&>(dialog).currentPath();
            Click(dialog, "DlgButton1");
            return dialog.result();
        });
        dialogs.queue.push_back([&](QDialog& box) {
            message = static_cast<QMessageBox&>(box).text();
            box.accept();
            return box.result();
        });
        ChooseFile(window, ChooserFileType::Trend, {}, true);
        // Permissions are given back before the checks, because a failing check leaves the
        // function at once and the folder would stay locked.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY2(message.contains(kestrova::testing::SystemReason(EACCES)), qPrintable(message));
        QCOMPARE(pathAfter, path_);
    }

    // Names that are not UTF-8: two files shown alike, and a folder, in a folder of their own.
    void namesThatAreNotUtf8AreChosenByTheirBytes_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("chosen"); // below the folder of its own
        // `how` is a small script: a verb and then the row to click, or "folder" for the way
        // through the directory list. The lone bytes \xEA and \xEB are not valid UTF-8 and are
        // both shown as U+FFFD, so only the row tells the two files apart.
        QTest::newRow("open the first") << false << "click 0" << QByteArray("Pr\xEAt.ksv");
        QTest::newRow("open the second shown alike") << false << "click 1" << QByteArray("Pr\xEBt.ksv");
        QTest::newRow("save over one") << true << "click 1" << QByteArray("Pr\xEBt.ksv");
        QTest::newRow("double click") << false << "double 0" << QByteArray("Pr\xEAt.ksv");
        QTest::newRow("inside such a folder") << true << "folder" << QByteArray("D\xE9p\xF4t/in.ksv");
    }

    void namesThatAreNotUtf8AreChosenByTheirBytes()
    {
        QFETCH(bool, save);
        QFETCH(QString, how);
        QFETCH(QByteArray, chosen);
        // This body runs once for each table row, so from the second row on the folders exist and
        // mkdir fails harmlessly. PutBytes rewrites both files each time.
        const QByteArray own = FileNameBytes(path_) + "/bytes";
        ::mkdir(own.constData(), 0755);
        ::mkdir((own + "/D\xE9p\xF4t").constData(), 0755);
        PutBytes(own + "/Pr\xEAt.ksv", TrendFileOf(10));
        PutBytes(own + "/Pr\xEBt.ksv", TrendFileOf(20));
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.state().ChooserDirectory = (own + "/").toStdString();
        QStringList listed, folders;
        dialogs.queue.push_back([&](QDialog& dialog) {
            listed = ListedNames(dialog);
            if (how == "folder") {
                auto* tree = dialog.findChild<QTreeView*>("DirsBox");
                // The tree can only be searched by the text it shows, in which each unreadable
                // byte has become U+FFFD.
                const QModelIndex inside = FolderIndex(tree, QString("D\uFFFDp\uFFFDt"));
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(inside).center());
                TypeName(dialog, "in");
                QTest::keyClick(NameBox(dialog), Qt::Key_Return);
            } else {
                // "click 1" gives row 1 and a single click; "double 0" gives row 0 and a double
                // click. The double click has already closed the dialog, so Return is sent only if
                // it is still open.
                ClickRow(dialog, how.back().digitValue(), how.startsWith("double"));
                if (dialog.isVisible())
                    QTest::keyClick(NameBox(dialog), Qt::Key_Return);
            }
            return dialog.result();
        });
        const auto result = ChooseFile(window, ChooserFileType::Trend, {}, save);
        QCOMPARE(listed, (QStringList{"Pr\uFFFDt.ksv", "Pr\uFFFDt.ksv"}));
        QVERIFY(result);
        // The path survives as a QString only through FileNameBytes, the way back to the exact
        // bytes. The state must hold the same bytes once its folder and name are joined.
        QCOMPARE(FileNameBytes(result->path()), own + "/" + chosen);
        QCOMPARE(QByteArray::fromStdString(window.state().ChooserDirectory + window.state().ChooserFileName),
                 own + "/" + chosen);
    }

    // Through the trend menu: the file clicked is the file read, and the file saved over.
    void aTrendFileNamedInBytesOpensAndSavesUnderItsName()
    {
        const QByteArray own = FileNameBytes(path_) + "/trend bytes";
        ::mkdir(own.constData(), 0755);
        const QByteArray first = "Pr\xEAt.ksv", second = "Pr\xEBt.ksv";
        PutBytes(own + "/" + first, TrendFileOf(10));
        PutBytes(own + "/" + second, TrendFileOf(20));
        ScriptedDialogs dialogs;
        auto window = kestrova::testing::OpenTrendMenu(dialogs, FileNameText(own));
        // Returns a callback for one row. The row is captured by value because the callback runs
        // from the queue, after this call has ended.
        auto clickAndAccept = [](int row) {
            return [row](QDialog& dialog) {
                ClickRow(dialog, row);
                Click(dialog, "DlgButton0");
                return dialog.result();
            };
        };
        auto* menu = window->findChild<QWidget*>("Trendmenu");
        dialogs.queue.push_back(clickAndAccept(1));
        QTest::mouseClick(menu->findChild<QPushButton*>("LoadaFile"), Qt::LeftButton);
        Settle();
        // Row 1 is the file with \xEB, written with 20. A chooser that mixed up the two names
        // would have loaded 10.
        QCOMPARE(window->state().Trend.TrendRecords[1].value, 20.0);
        window->state().Trend.TrendRecords[1].value = 30;
        // The data loaded from the second file, now changed to 30, is saved over row 0, the first
        // file. This shows that the target is the row clicked and not the file loaded before.
        dialogs.queue.push_back(clickAndAccept(0));
        QTest::mouseClick(menu->findChild<QPushButton*>("Saveafile"), Qt::LeftButton);
        Settle();
        QVERIFY(!window->state().Trend.DatabaseChanged);
        QCOMPARE(BytesOf(own + "/" + first), QByteArray::fromStdString(WriteTrendFile(window->state().Trend)));
        QCOMPARE(BytesOf(own + "/" + second), TrendFileOf(20));
        // Exactly two names may remain. A save that went through the displayed text would have
        // left a third file with U+FFFD in its name.
        QCOMPARE(NamesIn(own), (QList<QByteArray>{first, second}));
    }

    void theDirectoryListAndTheDrivesFollowTheFolder()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        startIn(window);
        QString pathAfter, drive;
        QStringList drives, names;
        dialogs.queue.push_back([&](QDialog& dialog) {
            auto* tree = dialog.findChild<QTreeView*>("DirsBox");
            const QModelIndex sub = FolderIndex(tree, "sub");
            tree->scrollTo(sub);
            // The click needs the row's rectangle, which is valid only once the tree has laid the
            // row out.
            WaitUntil([&] { return tree->visualRect(sub).isValid(); });
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(sub).center());
            pathAfter = static_cast<FileChooser&>(dialog).currentPath();
            WaitUntil([&] { return ListedNames(dialog) == QStringList{"inner.ksv"}; });
            names = ListedNames(dialog);
            auto* combo = dialog.findChild<QComboBox*>("DriveDropDown");
            for (int i = 0; i < combo->count(); ++i)
                drives << combo->itemData(i).toString();
            drive = combo->currentData().toString();
            Click(dialog, "DlgButton1");
            return dialog.result();
        });
        ChooseFile(window, ChooserFileType::Trend, {}, false);
        QCOMPARE(pathAfter, path_ + "/sub");
        QCOMPARE(names, QStringList{"inner.ksv"});
        QVERIFY(drives.contains(QDir::homePath()));
        QVERIFY(drives.contains("/"));
        // The drive selected must be a parent of the folder. The added slash stops a mere common
        // beginning from matching, as "/data" would with "/database/sub"; the root already ends in
        // one.
        QVERIFY(pathAfter.startsWith(drive == "/" ? drive : drive + "/"));
    }

    // "&Recent" lists the files of the chooser's type opened or saved last, newest first, kept
    // for the next start; a number opens one at once.
    void theRecentButtonOffersTheLastFilesOfItsType()
    {
        // Files remembered from earlier runs would show up in the menu, so the saved settings are
        // removed before the first window starts.
        QFile::remove(WindowSettingsPath());
        QTemporaryDir one, two;
        // The ampersand in the name is deliberate: menus read a single one as the mark of an
        // access key, so the entry has to double it.
        const QString first = one.path() + "/first.umd", second = two.path() + "/second & more.umd";
        QVERIFY(QFile::copy(KESTROVA_FIXTURES "/mortgage_extra.umd", first));
        QVERIFY(QFile::copy(KESTROVA_FIXTURES "/mortgage_extra.umd", second));
        QVERIFY(QFile::copy(KESTROVA_DATA_DIR "/Sample.ksv", one.path() + "/Fund.ksv"));
        {
            ScriptedDialogs dialogs;
            MainWindow window{dialogs};
            QVERIFY(testing::StartWithTools(window));
            // Opened one at a time, so the order is certain: second.umd's file is newer than
            // first.umd. The trend file comes last of all and must still be absent from the
            // mortgage list.
            for (const QString& path : {first, second, one.path() + "/Fund.ksv"})
                window.openFiles({path});
            Settle();
            window.close();
        }

        ScriptedDialogs dialogs;
        MainWindow window{dialogs};
        QVERIFY(testing::StartWithTools(window));
        QWidget* screen = testing::OpenTool(window, "Canadian", "MortgageCalc");
        QStringList entries;
        bool enabled = false;
        dialogs.queue.push_back([&entries, &enabled](QDialog& dialog) {
            enabled = dialog.findChild<QPushButton*>("DlgRecent")->isEnabled();
            // The keys go where the user's go: to the name box, once the chooser has the keyboard.
            testing::MakeActive(dialog);
            QTest::qWaitFor([&dialog] { return NameBox(dialog)->hasFocus(); });
            QTest::keyClick(NameBox(dialog), Qt::Key_R, Qt::AltModifier);
            QMenu* menu = nullptr;
            // The condition also stores the menu it finds. If none opens, the callback gives up
            // with `entries` empty, and the comparison below fails.
            if (!QTest::qWaitFor([&menu] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
                return int(QDialog::Rejected);
            for (QAction* action : menu->actions())
                entries << action->text();
            // The digit is the access key of the entry "&2", so first.umd is opened with no
            // further button pressed.
            QTest::keyClick(menu, Qt::Key_2);
            return dialog.result();
        });
        QTest::mouseClick(screen->findChild<QPushButton*>("MLoadFile"), Qt::LeftButton);
        Settle();
        QVERIFY(enabled);
        // The newest file comes first. The tab character sets the folder apart from the name, in
        // the column where menus show shortcuts.
        const QStringList expected = {"&1 second && more.umd\t" + two.path(), "&2 first.umd\t" + one.path()};
        QCOMPARE(entries, expected);
        QCOMPARE(window.windowTitle(), QString("first.umd - Mortgage Tables"));
        QVERIFY(window.state().Amort.LastRow > 0);

        // The loan files' list is its own, and empty: the button says so.
        QTest::mouseClick(screen->findChild<QPushButton*>("MExit"), Qt::LeftButton);
        Settle();
        screen = testing::OpenTool(window, "LoanPmt", "MortgageCalc");
        QString tip;
        dialogs.queue.push_back([&enabled, &tip](QDialog& dialog) {
            auto* recent = dialog.findChild<QPushButton*>("DlgRecent");
            enabled = recent->isEnabled();
            tip = recent->toolTip();
            dialog.reject();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(screen->findChild<QPushButton*>("MLoadFile"), Qt::LeftButton);
        QVERIFY(!enabled);
        QVERIFY(tip.contains("No file"));
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a source file and
// not in a header. The test slots are found through its meta-object, and without that include the
// program would not link.
KESTROVA_SCREEN_TEST_MAIN(FileChooserTest)
#include "file_chooser_test.moc"
