// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trend tool as the program runs it: a main window with the tools registered, its trend
// menu open, dialogs answered by script, the message numbers shown recorded.

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "core/trend_database.h"
#include "screen_support.h"
#include "shell/app_state.h"
#include "shell/main_window.h"
#include "trend/trend_menu.h"

namespace kestrova::testing {

// The main menu's trend button, clicked.
inline void ClickTrendButton(MainWindow& window)
{
    QTest::mouseClick(window.findChild<QWidget*>("MenuMain")->findChild<QPushButton*>("Ratios"), Qt::LeftButton);
    Settle();
}

// A main window with the tools registered, shown, the chooser starting in `folder`, its trend menu open.
inline std::unique_ptr<MainWindow> OpenTrendMenu(ScriptedDialogs& dialogs, const QString& folder)
{
    auto window = std::make_unique<MainWindow>(dialogs);
    RegisterTools(*window);
    window->show();
    window->state().ChooserDirectory = (folder + "/").toStdString();
    ClickTrendButton(*window);
    return window;
}

class TrendWorld {
public:
    ScriptedDialogs dialogs;
    QList<int> messages;
    std::unique_ptr<MainWindow> window;

    TrendWorld()
    {
        window = std::make_unique<MainWindow>(dialogs);
        StartWithTools(*window);
        dialogs.onShow = [this](QDialog& dialog) {
            if (dialog.objectName() == QLatin1String("Amsgbox"))
                messages << window->state().MessageNumber;
        };
        ClickTrendButton(*window);
    }

    AppState& state() { return window->state(); }
    TrendDatabase& db() { return window->state().Trend; }
    TrendMenu* menu() { return window->findChild<TrendMenu*>("Trendmenu"); }

    template <class T = QWidget>
    T* find(const char* name) { return window->findChild<T*>(QString::fromLatin1(name)); }

    // Clicks a button of the window of that name; false when it is missing or cannot be clicked.
    bool click(const char* windowName, const char* button)
    {
        QWidget* screen = find(windowName);
        auto* b = screen ? screen->findChild<QPushButton*>(QString::fromLatin1(button)) : nullptr;
        if (!b || !b->isEnabled() || !b->isVisible())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        Settle();
        return true;
    }

    // `n` weekly records newest first, the newest dated 27 December 2024; record i holds 100 + i.
    void fill(int n, const char* title = "Growth Fund")
    {
        TrendDatabase& d = db();
        ResetTrendDatabase(d, n > TrendCapacityOnOpen ? TrendCapacityOnStart : TrendCapacityOnOpen);
        d.DatabaseTitle = title;
        CalendarDate date{2024, 12, 27};
        for (int i = 1; i <= n; ++i) {
            d.TrendRecords[static_cast<std::size_t>(i)] = TrendRecord{i, date, 100.0 + i};
            date = date.addDays(-7);
        }
        d.RecordCount = n;
        menu()->ShowFileInMemory();
    }
};

// Types into a box as the user does: the click that gives the focus, then the keys.
inline void TypeInto(QLineEdit* box, const QString& text, bool replace = true)
{
    box->setFocus();
    QTest::qWait(1);
    if (replace) {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
    }
    QTest::keyClicks(box, text);
}

} // namespace kestrova::testing
