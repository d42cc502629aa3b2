// The planner graph window: what each source puts into the chart, 2D/3D, printing, leaving.

#include <QApplication>
#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QLegendMarker>
#include <QChart>
#include <QPushButton>
#include <QValueAxis>
#include <QtTest>

#include "planners/planner_graph_window.h"
#include "screen_support.h"
#include "shell/main_window.h"
#include "shell/app_state.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;

namespace {

Currency C(double v) { return Currency::fromDouble(v); }

void FillYears(AppState& s, const std::vector<double>& values)
{
    s.PlanTable.assign(102, {});
    for (size_t i = 0; i < values.size(); ++i) {
        s.PlanTable[i + 1][1] = double(i + 1);
        s.PlanTable[i + 1][4] = values[i];
    }
}

int Click(QDialog& dialog, const char* button)
{
    QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    return dialog.result();
}

} // namespace

class PlannerGraphWindowTest : public QObject {
    Q_OBJECT
private slots:
    void eachSourceLoadsItsPoints()
    {
        struct Case {
            const char* name;
            std::function<void(AppState&)> fill;
            QStringList labels;
            QList<double> values;
            bool comparison;
            QString axisTitle;
        };
        const Case cases[] = {
            {"1 year table",
             [](AppState& s) { s.GraphSource = 1; s.GrowthMode = 1; FillYears(s, {120, 264, 436.8}); s.GraphPoints = 3; },
             {"1", "2", "3"}, {120, 264, 436.8}, false, ""},
            {"1 one year draws two points",
             [](AppState& s) {
                 s.GraphSource = 1; s.GrowthMode = 1; FillYears(s, {1200});
                 s.PlanTable[2] = {0, 1, 1000, 200, 1200, 0}; s.GraphPoints = 1;
             },
             {"1", "1"}, {1200, 0}, false, ""},
            {"1 comparisons",
             [](AppState& s) {
                 s.GraphSource = 1; s.GrowthMode = 2; s.CurrencySymbol = "€";
                 s.CompareLabels.assign(25, {}); s.CompareValues.assign(25, {});
                 s.CompareLabels[1][0] = "Row  1"; s.CompareValues[1][5] = C(436.8);
                 s.CompareLabels[2][0] = "Row  2"; s.CompareValues[2][5] = C(900);
                 s.GraphPoints = 2;
             },
             {"Row  1", "Row  2"}, {436.8, 900}, true, "Value €"},
            {"2 retirement percentage",
             [](AppState& s) { s.GraphSource = 2; FillYears(s, {105000, 110250}); s.GraphPoints = 2; },
             {"1", "2"}, {105000, 110250}, false, ""},
            {"3 retirement fixed amount starts with the capital",
             [](AppState& s) {
                 s.GraphSource = 3; FillYears(s, {480000, 455000, 0}); s.GraphPoints = 3;
                 s.PlanInputs.assign(6, {}); s.PlanInputs[1] = C(500000);
             },
             {"1", "2", "3"}, {500000, 480000, 455000}, false, ""},
            {"4 mortgage balances per year",
             [](AppState& s) {
                 s.GraphSource = 4; s.PlanTable.clear();
                 s.PlanInputs.assign(6, {}); s.PlanInputs[1] = C(1000);
                 s.Amort = {};
                 s.Amort.AmortRows.resize(4);
                 s.Amort.AmortRows[1].cells[4] = 700.0;
                 s.Amort.AmortRows[2].cells[4] = 350.0;
                 s.Amort.AmortRows[3].cells[4] = 0.0;
                 s.Amort.LastRow = 3; s.Amort.YearsToFinal = 3; s.Amort.PaymentView = 1;
                 s.Amort.PaymentsPerYear = 12; s.Amort.GraphPoints = 3;
                 s.GraphPoints = 3;
             },
             {"1", "2", "3"}, {1000, 700, 350}, false, ""},
            {"5 capital required",
             [](AppState& s) { s.GraphSource = 5; FillYears(s, {600}); s.PlanTable[2][1] = 2; s.GraphPoints = 1; },
             {"1", "2"}, {600, 0}, false, ""},
            {"6 compound growth comparisons",
             [](AppState& s) {
                 s.GraphSource = 6; s.GrowthMode = 0;
                 s.CompareLabels.assign(29, {}); s.CompareValues.assign(29, {});
                 s.CompareLabels[1][0] = "XYZ mutual fund."; s.CompareValues[1][5] = C(14.8698);
                 s.CompareLabels[2][0] = "House"; s.CompareValues[2][5] = C(10.9569);
                 s.CompareLabels[3][0] = ""; s.CompareValues[3][5] = C(-2.5);
                 s.GraphPoints = 3;
             },
             {"XYZ mutual fund.", "House", ""}, {14.8698, 10.9569, -2.5}, true, "Gain %"},
            {"7 401(k)",
             [](AppState& s) { s.GraphSource = 7; FillYears(s, {5000, 10800}); s.GraphPoints = 2; },
             {"1", "2"}, {5000, 10800}, false, ""},
        };
        for (const Case& c : cases) {
            ScriptedDialogs dialogs;
            MainWindow window(dialogs);
            AppState& s = window.state();
            c.fill(s);
            s.GraphTitle = "Title";
            PlannerGraphWindow graphs(window, nullptr);
            QVERIFY2(graphs.labels() == c.labels, c.name);
            QCOMPARE(graphs.values().size(), c.values.size());
            for (int i = 0; i < c.values.size(); ++i)
                QVERIFY2(qAbs(graphs.values()[i] - c.values[i]) < 1e-9, c.name);
            QVERIFY2(graphs.comparison() == c.comparison, c.name);
            QVERIFY2(graphs.valueAxisTitle() == c.axisTitle, c.name);
            QCOMPARE(graphs.kind(), c.comparison ? PlannerGraphWindow::Kind::FlatComparison : PlannerGraphWindow::Kind::FlatYears);
            QCOMPARE(graphs.chart()->title(), QString("Title"));
            const auto axes = graphs.chart()->axes(Qt::Vertical);
            QCOMPARE(axes.size(), 1);
            QCOMPARE(axes[0]->titleText(), c.axisTitle);
            // The comparison chart shows its labels as legend texts, one per point.
            if (c.comparison)
                QCOMPARE(graphs.chart()->legend()->markers().size(), c.labels.size());
            QVERIFY(!graphs.findChild<QPushButton*>("Sav2D")->isEnabled());
            QVERIFY(graphs.findChild<QPushButton*>("ThreeDee")->isEnabled());
        }
    }

    void threeDimensionalViewOrAPlainReason()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        AppState& s = window.state();
        s.GraphSource = 1;
        s.GrowthMode = 1;
        FillYears(s, {120, 264, 436.8});
        s.GraphPoints = 3;
        PlannerGraphWindow graphs(window, nullptr);
        graphs.show();
        QTest::mouseClick(graphs.findChild<QPushButton*>("ThreeDee"), Qt::LeftButton);
        if (graphs.kind() == PlannerGraphWindow::Kind::Bars3D) {
            QVERIFY(dialogs.shown.isEmpty());
            QVERIFY(graphs.findChild<QPushButton*>("Sav2D")->isEnabled());
            QVERIFY(!graphs.findChild<QPushButton*>("ThreeDee")->isEnabled());
            QVERIFY(graphs.findChild<QWidget*>("Bars3D"));
            QVERIFY(!graphs.chartImage().isNull());
            QTest::mouseClick(graphs.findChild<QPushButton*>("Sav2D"), Qt::LeftButton);
            QCOMPARE(graphs.kind(), PlannerGraphWindow::Kind::FlatYears);
        } else {
            QCOMPARE(dialogs.shown, QStringList{"Bars3DUnavailable"});
            QVERIFY(!graphs.bars3DProblem().isEmpty());
            QCOMPARE(graphs.kind(), PlannerGraphWindow::Kind::FlatYears);
        }
    }

    void printingAsksTwiceAndRedrawsInTheChosenStyle_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("colour");
        QTest::newRow("no printout") << "AllNo" << "" << QStringList{"AllYesNo"} << false;
        QTest::newRow("monochrome") << "AllYes" << "AllNo" << QStringList{"AllYesNo", "AllYesNo", "PrintPreview"}
                                    << false;
        QTest::newRow("colour") << "AllYes" << "AllYes" << QStringList{"AllYesNo", "AllYesNo", "PrintPreview"}
                                << true;
    }
    void printingAsksTwiceAndRedrawsInTheChosenStyle()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, shown);
        QFETCH(bool, colour);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        AppState& s = window.state();
        s.GraphSource = 1;
        s.GrowthMode = 1;
        FillYears(s, {120, 264});
        s.GraphPoints = 2;
        PlannerGraphWindow graphs(window, nullptr);
        graphs.show();
        QChart* before = graphs.chart();
        QImage printed;
        dialogs.queue.push_back([first](QDialog& d) { return Click(d, first.toLatin1()); });
        if (!second.isEmpty())
            dialogs.queue.push_back([second](QDialog& d) { return Click(d, second.toLatin1()); });
        QTest::mouseClick(graphs.findChild<QPushButton*>("Ptr"), Qt::LeftButton);
        QCOMPARE(dialogs.shown, shown);
        QCOMPARE(graphs.colour(), colour);
        if (shown.size() > 1) {
            QVERIFY(graphs.chart() != before);
            const auto* bars = qobject_cast<QAbstractBarSeries*>(graphs.chart()->series().at(0));
            const QColor brush = bars->barSets().at(0)->brush().color();
            QCOMPARE(brush.red() == brush.green() && brush.green() == brush.blue(), !colour);
        }
    }

    void exitBringsThePlannerBackAndClearsTheSource()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        AppState& s = window.state();
        s.GraphSource = 5;
        FillYears(s, {600});
        s.GraphPoints = 1;
        QWidget planner;
        auto* graphs = new PlannerGraphWindow(window, &planner);
        graphs->show();
        QPointer<PlannerGraphWindow> alive = graphs;
        QTest::mouseClick(graphs->findChild<QPushButton*>("ExitBut"), Qt::LeftButton);
        QCOMPARE(s.GraphSource, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive);
    }
};

KESTROVA_SCREEN_TEST_MAIN(PlannerGraphWindowTest)

#include "planner_graph_window_test.moc"
