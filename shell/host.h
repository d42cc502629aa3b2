// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen needs from the main window. Screens receive a Host in their constructor.

#include <QString>
#include <QStringList>

class QWidget;

namespace kestrova {

struct AppState;
class DialogRunner;
enum class ChooserFileType;

// A tool window that holds unsaved work: the main window asks it before it closes.
class CloseGuard {
public:
    virtual ~CloseGuard() = default;
    // May ask the user; false keeps the program open.
    virtual bool mayCloseProgram() = 0;
};

class Host {
public:
    virtual ~Host() = default;
    virtual AppState& state() = 0;
    virtual DialogRunner& dialogs() = 0;
    // The main window: dialogs place themselves at offsets from its left and top edges.
    virtual QWidget* frame() = 0;
    // Adds a tool window (or a graph window beside its planner) inside the main window and shows it.
    virtual void showChild(QWidget* window) = 0;
    // Closes the current tool window (deleted later) and re-creates the main menu.
    virtual void returnToMenu(QWidget* closingTool) = 0;
    // Starts the help viewer on one of the two help documents ("use" or "rich").
    virtual void startHelp(const QString& document) = 0;
    // The data file the open tool shows (a name without folder, as FileNameText gives it), named
    // in the main window's title; empty for none. Opening another tool or the menu forgets it.
    virtual void showOpenFile(const QString& fileName) = 0;
    // The files of a chooser file type (ChooserFileType::Trend, ...) last opened or saved, newest
    // first, as full paths in FileNameText; a file opened or saved is remembered first in its
    // type's list.
    virtual QStringList recentFiles(ChooserFileType fileType) = 0;
    virtual void rememberFile(ChooserFileType fileType, const QString& path) = 0;
};

} // namespace kestrova
