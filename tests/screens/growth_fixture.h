// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the investment growth screen tests: the main window with the tools registered and
// one growth screen open, and the boxes, buttons and grid a user reaches on it.

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "planners/growth_calculator.h"
#include "screen_support.h"
#include "shell/app_state.h"
#include "shell/main_window.h"
#include "shell/results_model.h"

namespace kestrova::testing {

struct GrowthFixture {
    ScriptedDialogs dialogs;
    MainWindow window{dialogs};
    QPointer<GrowthCalculator> screen; // null once the screen has gone back to the menu

    explicit GrowthFixture(const char* tool = "Savings")
    {
        QVERIFY(StartWithTools(window));
        screen = OpenTool<GrowthCalculator>(window, tool, "SavingsCalc");
        QVERIFY(screen);
    }
    AppState& state() { return window.state(); }
    QComboBox* combo(const QString& name) { return screen->findChild<QComboBox*>(name); }
    // The text line of a drop-down box.
    QLineEdit* box(const char* name)
    {
        auto* c = combo(name);
        return c ? c->lineEdit() : nullptr;
    }
    QPushButton* button(const char* name) { return screen->findChild<QPushButton*>(name); }
    ResultsModel* results() { return static_cast<ResultsModel*>(screen->findChild<QTableView*>("SGrid")->model()); }
    QString cell(int row, int column) { return results()->cell(row, column); }
    int gridRows() { return results()->gridRows(); }
    void focus(QWidget* widget) { FocusByClick(widget); }
    void type(const char* name, const QString& keys) { TypeAndLeave(combo(name), keys); }
    void calculate() { QTest::mouseClick(button("SCalc"), Qt::LeftButton); }
    // Whether "To Printer" finds results to print (see AsksForPrintHeader).
    bool printable(const char* printButton = "SPrinter")
    {
        return AsksForPrintHeader(dialogs, state().MessageNumber, screen->findChild<QPushButton*>(printButton));
    }

};

} // namespace kestrova::testing
