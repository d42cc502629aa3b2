// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the planner screen tests: the main window with the tools registered, one planner
// opened from its menu button, and the keys and clicks a user gives it.

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "charts/planner_graph_window.h"
#include "screen_support.h"
#include "shell/app_state.h"
#include "shell/main_menu.h"
#include "shell/main_window.h"
#include "shell/results_model.h"

namespace kestrova::testing {

struct PlannerFixture {
    ScriptedDialogs dialogs;
    MainWindow window{dialogs};
    QWidget* screen = nullptr;
    QString gridName;

    // Opens the planner by clicking its main menu button.
    PlannerFixture(const char* menuButton, const char* windowName, const char* grid) : gridName(grid)
    {
        QVERIFY(StartWithTools(window));
        auto* button = window.findChild<QPushButton*>(menuButton);
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        Settle();
        screen = window.findChild<QWidget*>(windowName);
        QVERIFY(screen);
    }
    AppState& state() { return window.state(); }
    QWidget* control(const char* name) { return screen->findChild<QWidget*>(name); }
    // The text line of a plain or drop-down box.
    QLineEdit* box(const char* name)
    {
        QWidget* c = control(name);
        if (auto* combo = qobject_cast<QComboBox*>(c))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(c);
    }
    QPushButton* button(const char* name) { return screen->findChild<QPushButton*>(name); }
    void click(const char* name) { QTest::mouseClick(screen->findChild<QAbstractButton*>(name), Qt::LeftButton); }
    ResultsModel* model() { return static_cast<ResultsModel*>(screen->findChild<QTableView*>(gridName)->model()); }
    QString cell(int row, int column) { return model()->cell(row, column); }
    int gridRows() { return model()->gridRows(); }
    void focus(QWidget* widget) { FocusByClick(widget); }
    void type(const char* name, const QString& keys) { TypeAndLeave(control(name), keys); }
    // Answers the next print header dialog with `header` and its OK button.
    void answerHeader(const QString& header)
    {
        dialogs.queue.push_back([header](QDialog& d) {
            d.findChild<QLineEdit*>("InFName")->setText(header);
            QTest::mouseClick(d.findChild<QPushButton*>("Acept"), Qt::LeftButton);
            return d.result();
        });
    }
    PlannerGraphWindow* graphWindow() { return window.findChild<PlannerGraphWindow*>("GraphsAll"); }
    // Whether "To Printer" finds results to print (see AsksForPrintHeader).
    bool printable(const char* printButton)
    {
        return AsksForPrintHeader(dialogs, state().MessageNumber, screen->findChild<QPushButton*>(printButton));
    }

};

} // namespace kestrova::testing
