// SPDX-License-Identifier: GPL-3.0-or-later
#include "trend/trend_paths.h"

#include "shell/app_state.h"
#include "shell/dialogs.h"
#include "shell/host.h"
#include "shell/main_window.h"
#include "shell/twips.h"
#include "trend/averages_screen.h"
#include "trend/database_editor.h"
#include "trend/extract_window.h"
#include "trend/trend_graphs.h"
#include "trend/trend_menu.h"

namespace kestrova {

TrendPaths::TrendPaths(Host& host, QWidget* menu, QObject* parent) : QObject(parent), host_(host), menu_(menu) {}

DatabaseEditor* TrendPaths::editor() const { return static_cast<DatabaseEditor*>(editor_.data()); }
AveragesScreen* TrendPaths::averages() const { return static_cast<AveragesScreen*>(averages_.data()); }
TrendGraphs* TrendPaths::graph() const { return static_cast<TrendGraphs*>(graph_.data()); }

void TrendPaths::showMenu()
{
    if (showFileInMemory)
        showFileInMemory();
    if (QWidget* frame = host_.frame())
        frame->setWindowTitle(QStringLiteral("Kestrova Menu"));
    if (menu_)
        BringToFront(menu_);
}

DatabaseEditor* TrendPaths::openEditor()
{
    if (DatabaseEditor* open = editor()) {
        open->showAll();
        BringToFront(open);
        if (QWidget* frame = host_.frame())
            frame->setWindowTitle(open->windowTitle());
        return open;
    }
    auto* created = new DatabaseEditor(host_, *this);
    editor_ = created;
    host_.showChild(created);
    return created;
}

AveragesScreen* TrendPaths::openAverages()
{
    AveragesScreen* screen = averages();
    if (!screen) {
        screen = new AveragesScreen(host_, *this);
        averages_ = screen;
        host_.showChild(screen);
    } else {
        BringToFront(screen);
        if (QWidget* frame = host_.frame())
            frame->setWindowTitle(screen->windowTitle());
    }
    screen->computeAndShow();
    return screen;
}

TrendGraphs* TrendPaths::openGraph(GraphCaller caller)
{
    if (graph_)
        ToolFrame(graph_)->close();
    QWidget* owner = caller == GraphCaller::Averages ? averages_.data() : menu_.data();
    auto* window = new TrendGraphs(host_, *this, caller);
    graph_ = window;
    if (owner)
        window->setProperty(OwnerProperty, QVariant::fromValue<QObject*>(owner));
    host_.showChild(window);
    return window;
}

bool TrendPaths::runExtraction()
{
    ExtractWindow window(host_);
    host_.dialogs().run(window);
    return window.extracted();
}

void TrendPaths::clearAverages()
{
    if (AveragesScreen* screen = averages())
        screen->ClearAverages();
}

namespace {

// The paths of one trend menu live as long as the menu.
TrendPaths& PathsOf(Host& host, TrendMenu& menu)
{
    auto* paths = menu.findChild<TrendPaths*>(QString(), Qt::FindDirectChildrenOnly);
    if (!paths) {
        paths = new TrendPaths(host, &menu, &menu);
        QPointer<TrendMenu> guarded(&menu);
        paths->showFileInMemory = [guarded] {
            if (guarded)
                guarded->ShowFileInMemory();
        };
    }
    return *paths;
}

} // namespace

TrendScreens TrendScreenOpeners()
{
    TrendScreens screens;
    screens.editor = [](Host& host, TrendMenu& menu) { PathsOf(host, menu).openEditor(); };
    screens.averages = [](Host& host, TrendMenu& menu) { PathsOf(host, menu).openAverages(); };
    screens.graph = [](Host& host, TrendMenu& menu) { PathsOf(host, menu).openGraph(GraphCaller::TrendMenu); };
    screens.extraction = [](Host& host, TrendMenu& menu) { PathsOf(host, menu).runExtraction(); };
    return screens;
}

} // namespace kestrova
