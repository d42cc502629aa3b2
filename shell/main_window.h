// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TMDICNTR: the main window. It hosts the main menu or one tool at a time in its window area,
// owns the shared state and the dialog runner, and keeps child windows placed by LayoutHeight.

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "core/window_settings.h"
#include "shell/app_state.h"
#include "shell/dialogs.h"
#include "shell/file_chooser.h"
#include "shell/host.h"
#include "shell/twips.h"

class QMdiArea;

namespace kestrova {

class MainMenu;

// A tool's button on the main menu: its objectName, caption and top-left corner in twips.
struct ToolButton {
    const char* name;
    const char* caption;
    int left, top;
};

// Name of the dynamic property a child window carries to name the window that must move with it
// (a graph window names its planner): a QObject* (QPointer-safe) stored as a QVariant.
inline constexpr const char* OwnerProperty = "kestrovaOwner";

class MainWindow : public QMainWindow, public Host {
    Q_OBJECT
public:
    // Without a runner the real modal exec() is used.
    explicit MainWindow(std::unique_ptr<DialogRunner> dialogs = nullptr, QWidget* parent = nullptr);
    // Tests pass a runner they keep.
    explicit MainWindow(DialogRunner& dialogs, QWidget* parent = nullptr);
    ~MainWindow() override;

    using ToolFactory = std::function<QWidget*(Host&)>;
    // Puts the tool's button on the menu, after the buttons of the tools registered before it (their
    // tab order); clicking it closes the menu and shows factory(host).
    void registerTool(const ToolButton& button, ToolFactory factory);
    // Another tool behind a button already on the menu.
    void replaceTool(const QString& buttonName, ToolFactory factory);
    bool hasTool(const QString& buttonName) const { return tools_.contains(buttonName); }
    const QList<ToolButton>& toolButtons() const { return toolButtons_; }
    // What a tool button does: sets the tool's mode, closes the menu and opens the tool (returned).
    QWidget* openTool(const QString& buttonName);

    // How a tool opens a data file it was not asked for through its chooser (given on the
    // command line): the extension (".umd"), the menu button that opens the tool, and the step.
    using FileOpener = std::function<void(QWidget* tool, const ChosenFile& file)>;
    void registerFileType(const QString& extension, const QString& buttonName, FileOpener opener);
    // The files of `kestrova FILE...` (paths as FileNameText gives them): the first is opened in
    // the tool of its type, with that tool's own messages; a file of no known type, and every
    // further file, is named in one message.
    void openFiles(const QStringList& paths);

    // Starts the help viewer: program and its one argument. Tests replace it.
    using HelpLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
    void setHelpLauncher(HelpLauncher launcher) { helpLauncher_ = std::move(launcher); }

    // Creates the main menu anew (a fresh reading of the settings) and shows it.
    void showMenu();
    MainMenu* menu() const;
    QMdiArea* area() const { return area_; }

    // Host
    AppState& state() override { return state_; }
    DialogRunner& dialogs() override { return *dialogs_; }
    QWidget* frame() override { return this; }
    void showChild(QWidget* window) override;
    void returnToMenu(QWidget* closingTool) override;
    void startHelp(const QString& document) override;
    void showOpenFile(const QString& fileName) override;
    QStringList recentFiles(ChooserFileType fileType) override;
    void rememberFile(ChooserFileType fileType, const QString& path) override;
    // F1: the help at the section of the window in use (that of `from`, a dialog, else the tool
    // under it), at the top where the help has none.
    void startHelpFor(QWidget* from);

    // The repositioning step: LayoutHeight from the window's height, then the active window and
    // the windows that move with it go to the layout's place.
    void reposition();

    // Ctrl++, Ctrl+- and Ctrl+0: every window at the new zoom (a step from 100 % to 300 %, and no
    // larger than largestZoomStep), the main window grown or shrunk with it inside the screen, and
    // the zoom remembered. It ends the fit to the window.
    void setZoom(double zoom);
    // The largest zoom step at which a tool, in the main window's frame, fits the screen's
    // available area (100 % on a screen too small even for that).
    double largestZoomStep() const;
    // Ctrl+9: the tools at the largest size the window's area holds, following every change of
    // the window's size, until a zoom step is chosen; off again, the zoom step before. Remembered.
    void setFitToWindow(bool fit);
    bool fitsToWindow() const { return fit_; }
    // The zoom and this window's size and place, in Window.conf. A write that fails says so, once
    // a session: the zoom keys write it at every step.
    void rememberWindow();

signals:
    // The menu has been painted for the first time (start-up measurement).
    void menuPainted();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Once the window manager has framed the window, the frame it gave is kept on the screen.
    void moveEvent(QMoveEvent* event) override;
    // Every open tool that guards unsaved work is asked first; one refusal keeps the program open.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A title set from anywhere (a tool, the menu) is the tool's; the open file's name goes before it.
    void changeEvent(QEvent* event) override;

private:
    void init();
    void closeChild(QWidget* window);
    // The zoom and the window's size and place of the last run, the window kept on the screen.
    void restoreWindow();
    // Resizes the window to `size`, kept inside the screen.
    void fitOnScreen(QSize size);
    // Scroll bars only when the open tool is larger than the window's area.
    void updateScrollBars();
    bool zoomKey(const QKeyEvent& key);
    // The windows of the area at the zoom just set, `ratio` times their size before.
    void rescaleWindows(double ratio);
    // In the fit to the window: the zoom at which the open tool fills the window's area.
    void fitZoomToWindow();
    // Ctrl+P, Ctrl+S and Ctrl+O: the screen in use presses its button of that work, if it has one.
    void pressScreenButton(const QStringList& buttonNames);
    // The tool window (a window of the area) that holds the keyboard focus, else the active one.
    QWidget* screenInUse() const;
    void showTitle();
    // Starts the help viewer on a document, or on "FILE#section".
    void launchHelp(const QString& address);

    AppState state_;
    std::unique_ptr<DialogRunner> ownedDialogs_;
    DialogRunner* dialogs_ = nullptr;
    QMdiArea* area_ = nullptr;
    QPointer<MainMenu> menu_;
    QHash<QString, ToolFactory> tools_;
    QList<ToolButton> toolButtons_;
    struct FileType {
        QString buttonName;
        FileOpener opener;
    };
    QHash<QString, FileType> fileTypes_; // by extension, in lower case
    HelpLauncher helpLauncher_;
    bool menuPaintReported_ = false;
    bool windowNotSavedReported_ = false;
    bool frameKnown_ = false;
    // The title the open tool gave and the file it shows.
    QString toolTitle_;
    QString openFile_;
    bool showingTitle_ = false;
    // Window.conf as read at the start, with what this run changed: the recent files.
    WindowSettings settings_;
    bool fit_ = false;
    bool fitting_ = false;
    // The zoom step the keys step from, and the fit to the window goes back to.
    double stepZoom_ = MinimumZoom;
    // The window's size at 100 % and the size the last zoom gave it.
    QSizeF unzoomedSize_;
    QSize zoomedSize_;
};

} // namespace kestrova
