// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The ways between the trend tool's screens: the menu, the editor, the averages screen, the
// graph and the extraction. One object per open trend menu; it keeps at most one of each screen.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kestrova {

class Host;
class DatabaseEditor;
class AveragesScreen;
class TrendGraphs;
enum class GraphCaller;
struct TrendScreens;

class TrendPaths : public QObject {
    Q_OBJECT
public:
    // `menu` is the trend menu the screens return to (none when a screen is tried alone).
    TrendPaths(Host& host, QWidget* menu, QObject* parent = nullptr);

    // The menu's file label (ShowFileInMemory); the editor's exit and "&Delete All" update it.
    std::function<void()> showFileInMemory;

    // Back to the trend menu: the file label updated, the main window's caption "Kestrova Menu".
    void showMenu();
    // Each opens its screen (or brings the open one to the front, its figures renewed).
    DatabaseEditor* openEditor();
    AveragesScreen* openAverages();
    // `caller`: 1 the averages screen, 2 the trend menu; the graph returns there.
    TrendGraphs* openGraph(GraphCaller caller);
    // The extraction window, waited for; true when the records were extracted.
    bool runExtraction();
    // Blanks the figures of an open averages screen (the database was emptied).
    void clearAverages();

    DatabaseEditor* editor() const;
    AveragesScreen* averages() const;
    TrendGraphs* graph() const;
    Host& host() const { return host_; }

private:
    Host& host_;
    QPointer<QWidget> menu_;
    QPointer<QWidget> editor_;
    QPointer<QWidget> averages_;
    QPointer<QWidget> graph_;
};

// The trend menu's openers of the editor, averages, graph and extraction.
TrendScreens TrendScreenOpeners();

} // namespace kestrova
