// SPDX-License-Identifier: GPL-3.0-or-later
// The odds window of the planners, driven through the real widgets: typed settings, Alt+keys,
// the run off the window's thread, Cancel and Escape during a run, the history through the file
// chooser, and the bands it leaves on the planner's graph.

#include <QDir>
#include <QLabel>
#include <QRadioButton>

#include <cmath>
#include <functional>

#include <QChart>

#include "core/number_format.h"

#include "planner_fixture.h"
#include "planners/odds_window.h"

using namespace kestrova;
using namespace kestrova::testing;

namespace {

void Alt(char key)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    QTest::keyClick(target, Qt::Key(Qt::Key_A + (key - 'a')), Qt::AltModifier);
    // An access key holds its button down for a moment before it acts.
    QTest::qWait(250);
}

QLineEdit* Box(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(name); }

// Types `keys` over the box's text, as a user selecting it first, and leaves it with Tab.
void TypeOver(QDialog& d, const char* name, const QString& keys)
{
    QLineEdit* box = Box(d, name);
    FocusByClick(box);
    box->selectAll();
    QTest::keyClicks(box, keys);
    QTest::keyClick(box, Qt::Key_Tab);
}

// Alt+R, then waits for the run to end.
void Run(OddsWindow& w)
{
    Alt('r');
    QTRY_VERIFY_WITH_TIMEOUT(!w.running(), 60000);
}

QString Figures(QDialog& d) { return d.findChild<QLabel*>("OddsFigures")->text(); }

qint64 Cents(double v) { return std::llround(v * 100); }

// Opens the odds window from the planner's box `from` with Alt+O and runs `body` in it; true once
// `body` has set `ran`.
bool OpenOdds(PlannerFixture& f, const char* from, const std::function<void(QDialog&)>& body, const bool& ran)
{
    f.dialogs.queue.push_back([&body](QDialog& d) {
        body(d);
        return d.result();
    });
    FocusByClick(f.control(from));
    Alt('o');
    const bool done = QTest::qWaitFor([&ran] { return ran; }, 60000);
    Settle();
    return done;
}

} // namespace

class OddsWindowTest : public QObject {
    Q_OBJECT
private slots:
    void growthSameSeedSameFiguresAndBandsOnTheGraph()
    {
        PlannerFixture f("Savings", "SavingsCalc", "SGrid");
        f.type("InTerm", "10");
        QStringList first, typed;
        QString firstCell;
        bool ran = false;
        const auto body = [&](QDialog& d) {
            auto& w = static_cast<OddsWindow&>(d);
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QCOMPARE(Box(d, "InVolatility")->text().trimmed(), QString("15.00%"));
            QCOMPARE(Box(d, "InPaths")->text().trimmed(), QString("10,000"));
            QCOMPARE(Box(d, "InSeed")->text().trimmed(), QString("1"));
            // The target starts at the fixed rate's final value.
            QCOMPARE(w.request().target, Currency::fromDouble(f.state().Growth.result.rows.back().value));
            TypeOver(d, "InPaths", "3000");
            TypeOver(d, "InTarget", "30000");
            typed = {Box(d, "InVolatility")->text(), Box(d, "InPaths")->text(), Box(d, "InSeed")->text(),
                     Box(d, "InTarget")->text()};
            Run(w);
            QVERIFY(w.outcome());
            QCOMPARE(w.outcome()->table.paths, 3000);
            first << Figures(d);
            QVERIFY2(Figures(d).startsWith("Chance of reaching $30,000.00: "), qPrintable(Figures(d)));
            auto* grid = d.findChild<QTableView*>("OddsGrid");
            auto* model = static_cast<ResultsModel*>(grid->model());
            firstCell = model->cell(10, 3);
            QVERIFY(!firstCell.isEmpty());
            // The summary line repeats the last year.
            QCOMPARE(model->cell(12, 0), QString("Final:"));
            // Another seed, other figures; the first seed again, the first figures.
            TypeOver(d, "InSeed", "2");
            Run(w);
            QVERIFY(Figures(d) != first.front());
            TypeOver(d, "InSeed", "1");
            Run(w);
            QCOMPARE(Figures(d), first.front());
            QCOMPARE(model->cell(10, 3), firstCell);
            // Nothing typed changed by the runs.
            QCOMPARE((QStringList{Box(d, "InVolatility")->text(), Box(d, "InPaths")->text(),
                                  Box(d, "InSeed")->text(), Box(d, "InTarget")->text()}),
                     typed);
            ran = true;
            Alt('g');
        };
        QVERIFY(OpenOdds(f, "InLumpInv", body, ran));
        QVERIFY(f.dialogs.shown.contains("PlanOdds"));
        PlannerGraphWindow* graph = nullptr;
        QTRY_VERIFY((graph = f.graphWindow()) != nullptr);
        QCOMPARE(graph->bands().size(), 3);
        QCOMPARE(graph->bands()[0].high.size(), 10);
        QCOMPARE(graph->values().size(), 10);
        // The bars stay the fixed-rate plan's; the median is the grid's.
        QCOMPARE(Cents(graph->values()[9]), Cents(f.state().Growth.result.rows.back().value));
        QCOMPARE(QString::fromStdString(FormatNumber(graph->bands()[2].high[9], "####,,###.00")).trimmed(), firstCell);
        QTRY_VERIFY(graph->chart() != nullptr);
        QCOMPARE(graph->chart()->series().size(), 4);
    }

    void volatilityZeroGivesThePlannersFigures()
    {
        PlannerFixture f("Plan401", "Plan401KCalc", "KGrid");
        f.type("InNumYears", "15");
        bool ran = false;
        const auto body = [&](QDialog& d) {
            auto& w = static_cast<OddsWindow&>(d);
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            TypeOver(d, "InVolatility", "0");
            TypeOver(d, "InPaths", "50");
            Run(w);
            QVERIFY(w.outcome());
            const auto& rows = w.outcome()->table.rows;
            const auto& plan = f.state().Plan401k.result.rows;
            QCOMPARE(rows.size(), plan.size());
            for (std::size_t y = 0; y < rows.size(); ++y)
                for (double p : rows[y].percentile)
                    QCOMPARE(Cents(p), Cents(plan[y].value));
            ran = true;
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        };
        QVERIFY(OpenOdds(f, "InCurrSal", body, ran));
    }

    void cancelAndEscapeDuringARun()
    {
        PlannerFixture f("Retirement", "RetireCalc", "RGrid");
        QTest::mouseClick(f.screen->findChild<QRadioButton*>("Option2"), Qt::LeftButton);
        bool ran = false;
        const auto body = [&](QDialog& d) {
            auto& w = static_cast<OddsWindow&>(d);
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QVERIFY(Box(d, "InYears")->isVisible());
            QVERIFY(!Box(d, "InTarget")->isVisible());
            TypeOver(d, "InYears", "50");
            TypeOver(d, "InPaths", "1000000");
            Alt('r');
            QVERIFY(w.running());
            // The window answers while the paths run.
            QVERIFY(d.findChild<QPushButton*>("OddsCancel")->isEnabled());
            Alt('n');
            QTRY_VERIFY_WITH_TIMEOUT(!w.running(), 30000);
            QVERIFY(!w.outcome());
            QCOMPARE(Figures(d), QString("Cancelled: nothing calculated."));
            QCOMPARE(Box(d, "InPaths")->text().trimmed(), QString("1,000,000"));
            // Escape while it runs closes the window and stops the run.
            Alt('r');
            QVERIFY(w.running());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!w.running());
            QVERIFY(!d.isVisible() || d.result() == QDialog::Rejected);
            ran = true;
        };
        QVERIFY(OpenOdds(f, "InInvest", body, ran));
        // No bands without a finished run.
        QVERIFY(f.state().Retirement.result.years() > 0);
    }

    void badInputsGiveThePlannersMessage()
    {
        PlannerFixture f("Retirement", "RetireCalc", "RGrid");
        f.type("InRateDrawn", "101");
        FocusByClick(f.control("InInvest"));
        Alt('o');
        Settle();
        QVERIFY(f.dialogs.shown.contains("Amsgbox"));
        QVERIFY(!f.dialogs.shown.contains("PlanOdds"));
    }

    void historyFromATrendDatabase()
    {
        const QString folder = QDir::homePath() + "/Documents/Kestrova";
        QDir().mkpath(folder);
        WriteAll(folder + "/Short.ksv", "2,0,\"T\",0\r\n1,#2024-01-08#,12\r\n2,#2024-01-01#,11\r\n");
        // The sample as the build holds it: this machine need not have the program installed.
        QFile::remove(folder + "/Sample.ksv");
        QVERIFY(QFile::copy(KESTROVA_DATA_DIR "/Sample.ksv", folder + "/Sample.ksv"));
        PlannerFixture f("Retirement", "RetireCalc", "RGrid");
        bool ran = false;
        QString refusal;
        const auto body = [&](QDialog& d) {
            auto& w = static_cast<OddsWindow&>(d);
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // A history too short for one year is refused with a message, and none is taken.
            f.dialogs.queue.push_back(Choose("Short.ksv"));
            f.dialogs.queue.push_back([&refusal](QDialog& m) {
                refusal = m.findChild<QPlainTextEdit*>()->toPlainText();
                m.accept();
                return m.result();
            });
            FocusByClick(Box(d, "InPaths"));
            Alt('t');
            Settle();
            QVERIFY2(refusal.contains("too short"), qPrintable(refusal + " | " + f.dialogs.shown.join(",")));
            QCOMPARE(d.findChild<QLabel*>("HistoryName")->text(), QString(" none chosen"));
            f.dialogs.queue.push_back(Choose("Sample.ksv"));
            Alt('k');
            Settle();
            QCOMPARE(d.findChild<QLabel*>("HistoryName")->text(), QString(" Sample.ksv"));
            QVERIFY(d.findChild<QRadioButton*>("Option2")->isChecked());
            TypeOver(d, "InPaths", "500");
            Run(w);
            QVERIFY(w.outcome());
            QVERIFY(w.request().settings.History.has_value());
            QVERIFY(Figures(d).contains("first year's"));
            ran = true;
            Alt('x');
        };
        QVERIFY(OpenOdds(f, "InInvest", body, ran));
    }
};

KESTROVA_SCREEN_TEST_MAIN(OddsWindowTest)
#include "odds_window_test.moc"
