// SPDX-License-Identifier: GPL-3.0-or-later
// The zoom keys: every fixed layout, its fonts and grids scale together, what the user typed and
// calculated stays, figures stay whole at 300 %, and the zoom and the main window's place are
// remembered for the next start and kept on the screen.

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QtTest>

#include <cmath>
#include <memory>

#include "growth_fixture.h"
#include "loans/loan_screen.h"
#include "shell/results_model.h"
#include "screen_support.h"
#include "app/tools.h"
#include "shell/main_menu.h"
#include "shell/paths.h"
#include "shell/twips.h"

using namespace kestrova;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;

namespace {

void PressZoom(QWidget* target, Qt::Key key, int times = 1)
{
    for (int i = 0; i < times; ++i)
        QTest::keyClick(target, key, Qt::ControlModifier);
    Settle();
}

// Within the pixel the truncation of twips may take.
bool Near(int actual, double expected)
{
    return std::abs(actual - expected) <= 1.0;
}

// What a screen shows of one control and its grid, to compare before and after a zoom.
struct Picture {
    QRect box;
    QRect label;
    double labelPoints = 0;
    double boxPoints = 0;
    double gridPoints = 0;
    int column = 0;
    int row = 0;
    int heading = 0;
    QSize screen;
    QSize frame;
    bool operator==(const Picture&) const = default;
};

Picture Take(QWidget* screen)
{
    Picture p;
    auto* box = screen->findChild<QComboBox*>("InInvest");
    auto* label = screen->findChild<QLabel*>("Label2");
    auto* grid = screen->findChild<QTableView*>("SGrid");
    p.box = box->geometry();
    p.label = label->geometry();
    p.labelPoints = label->font().pointSizeF();
    p.boxPoints = box->lineEdit()->font().pointSizeF();
    p.gridPoints = grid->font().pointSizeF();
    p.column = grid->columnWidth(1);
    p.row = grid->verticalHeader()->defaultSectionSize();
    p.heading = grid->horizontalHeader()->height();
    p.screen = screen->size();
    p.frame = ToolFrame(screen)->size();
    return p;
}

// The room SetFigureText fits a label's figure into.
int LabelRoom(const QLabel* label)
{
    return label->contentsRect().width() - 2 * label->margin() - label->indent() - 2;
}

} // namespace

class ZoomTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        QFile::remove(WindowSettingsPath());
        SetZoom(MinimumZoom);
    }

    void ctrlPlusThreeTimesThenCtrlZero()
    {
        testing::GrowthFixture f;
        f.type("InInvest", "100");
        f.type("InTerm", "3");
        f.calculate();
        const QString typed = f.box("InInvest")->text();
        const QString figure = f.cell(3, 3);
        QCOMPARE(figure, QString("436.80"));
        const Picture before = Take(f.screen);
        const QSize window = f.window.size();

        f.focus(f.combo("InTerm"));
        PressZoom(f.combo("InTerm")->lineEdit(), Qt::Key_Plus, 3);
        QCOMPARE(Zoom(), 1.75);
        const Picture zoomed = Take(f.screen);
        QVERIFY(Near(zoomed.box.x(), before.box.x() * 1.75));
        QVERIFY(Near(zoomed.box.y(), before.box.y() * 1.75));
        QVERIFY(Near(zoomed.box.width(), before.box.width() * 1.75));
        QVERIFY(Near(zoomed.label.height(), before.label.height() * 1.75));
        QCOMPARE(zoomed.labelPoints, before.labelPoints * 1.75);
        QCOMPARE(zoomed.boxPoints, before.boxPoints * 1.75);
        QCOMPARE(zoomed.gridPoints, 8 * 1.75);
        QVERIFY(Near(zoomed.column, before.column * 1.75));
        QVERIFY(Near(zoomed.heading, before.heading * 1.75));
        QVERIFY(zoomed.row >= f.screen->findChild<QTableView*>("SGrid")->fontMetrics().height());
        QCOMPARE(zoomed.screen, TwipsSize(9510, 6825));
        QCOMPARE(zoomed.frame, zoomed.screen);
        // The main window grows with each step (rounded at each one).
        QVERIFY2(std::abs(f.window.width() - window.width() * 1.75) <= 3, qPrintable(QString::number(f.window.width())));
        // What was typed and calculated stays; the screen is the same one.
        QCOMPARE(f.box("InInvest")->text(), typed);
        QCOMPARE(f.cell(3, 3), figure);
        QVERIFY(f.screen->hasResults());
        QVERIFY(f.combo("InTerm")->lineEdit()->hasFocus());

        PressZoom(f.combo("InTerm")->lineEdit(), Qt::Key_0);
        QCOMPARE(Zoom(), 1.0);
        QCOMPARE(Take(f.screen), before);
        QCOMPARE(f.window.size(), window);
        // The tool fits the window again: no scroll bars.
        QCOMPARE(f.window.area()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(f.window.area()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

        // The range ends at 100 % and at the largest step whose tool the screen holds (300 % on
        // a screen large enough); Ctrl+= is Ctrl++ without the shift key.
        PressZoom(f.combo("InTerm")->lineEdit(), Qt::Key_Minus);
        QCOMPARE(Zoom(), 1.0);
        PressZoom(f.combo("InTerm")->lineEdit(), Qt::Key_Equal, 9);
        const double largest = f.window.largestZoomStep();
        QCOMPARE(Zoom(), largest);
        QVERIFY(largest >= 1.75 && largest <= 3.0);
        // Every button of the tool in sight on the screen, none past its edge.
        const QRect room = f.window.screen()->availableGeometry();
        for (QPushButton* button : f.screen->findChildren<QPushButton*>()) {
            const QRect at(button->mapToGlobal(QPoint(0, 0)), button->size());
            QVERIFY2(room.contains(at), qPrintable(button->objectName()));
        }
        PressZoom(f.combo("InTerm")->lineEdit(), Qt::Key_Minus);
        QCOMPARE(Zoom(), largest - 0.25);
        QCOMPARE(f.cell(3, 3), figure);
    }

    // Ctrl+9: the tool as large as the window's area holds, at any size between the steps,
    // following the window as it is resized; remembered; Ctrl+9 again or a zoom step ends it.
    void fitToWindowFollowsTheWindowsSize()
    {
        QFile::remove(WindowSettingsPath());
        double fitted = 0;
        {
            testing::GrowthFixture f;
            f.type("InInvest", "100");
            f.type("InTerm", "3");
            f.calculate();
            const QString typed = f.box("InInvest")->text();
            const QString figure = f.cell(3, 3);
            QWidget* frame = ToolFrame(f.screen);
            QWidget* room = f.window.area()->viewport();
            // The tool fills the room in one direction and lies inside it in both.
            const auto fills = [&] {
                const QRect tool = frame->geometry();
                const bool inside = tool.left() >= -3 && tool.top() >= -3 && tool.right() <= room->width() &&
                                    tool.bottom() <= room->height();
                const bool full = room->width() - tool.right() <= 8 || room->height() - tool.bottom() <= 8;
                return inside && full;
            };
            for (const QSize size : {QSize(1100, 700), QSize(800, 900), QSize(1200, 980)}) {
                f.window.resize(size);
                Settle();
                if (size == QSize(1100, 700)) {
                    f.focus(f.combo("InTerm"));
                    PressZoom(f.combo("InTerm")->lineEdit(), Qt::Key_9);
                    QVERIFY(f.window.fitsToWindow());
                }
                QVERIFY2(fills(), qPrintable(QString("%1x%2 at %3: tool %4,%5 %6x%7 in %8x%9").arg(size.width()).arg(size.height()).arg(Zoom())
                    .arg(frame->x()).arg(frame->y()).arg(frame->width()).arg(frame->height()).arg(room->width()).arg(room->height())));
                QVERIFY(Zoom() > 1.0);
                QCOMPARE(f.screen->size(), TwipsSize(9510, 6825));
            }
            // Past 100 % the window's least size holds the tool whole.
            f.window.resize(200, 150);
            Settle();
            QCOMPARE(Zoom(), 1.0);
            QVERIFY(f.window.area()->width() >= 634);
            f.window.resize(1200, 980);
            Settle();
            fitted = Zoom();
            QVERIFY(fitted > 1.75 && fitted != ValidZoom(fitted));
            QCOMPARE(f.box("InInvest")->text(), typed);
            QCOMPARE(f.cell(3, 3), figure);
            QVERIFY(f.combo("InTerm")->lineEdit()->hasFocus());
            f.window.close();
        }
        SetZoom(MinimumZoom); // as a new program starts
        {
            ScriptedDialogs dialogs;
            MainWindow window{dialogs};
            QVERIFY(testing::StartWithTools(window));
            QVERIFY(window.fitsToWindow());
            QCOMPARE(Zoom(), fitted);
            // Ctrl+9 again: back to the step it was started from.
            PressZoom(window.menu()->findChild<QPushButton*>("Savings"), Qt::Key_9);
            QVERIFY(!window.fitsToWindow());
            QCOMPARE(Zoom(), 1.0);
            PressZoom(window.menu()->findChild<QPushButton*>("Savings"), Qt::Key_9);
            QCOMPARE(Zoom(), fitted);
            // A step from the fitted zoom: the next one up, the window as it was.
            const QSize size = window.size();
            PressZoom(window.menu()->findChild<QPushButton*>("Savings"), Qt::Key_Plus);
            QVERIFY(!window.fitsToWindow());
            QCOMPARE(Zoom(), std::min(std::ceil(fitted / ZoomStep) * ZoomStep, window.largestZoomStep()));
            QCOMPARE(window.size(), size);
            window.close();
        }
        QVERIFY(!QString::fromUtf8(testing::ReadAll(WindowSettingsPath())).contains("fit=true"));
    }

    void noFigureIsCutAt300Percent()
    {
        ScriptedDialogs dialogs;
        MainWindow window{dialogs};
        QVERIFY(testing::StartWithTools(window));
        auto* screen = testing::OpenTool<LoanScreen>(window, "Canadian", "MortgageCalc");
        QVERIFY(screen);
        testing::TypeAndLeave(screen->findChild<QLineEdit*>("InPrincipal"), "987654321");
        QTest::mouseClick(screen->findChild<QPushButton*>("MCalc"), Qt::LeftButton);
        const double paymentPoints = screen->findChild<QLabel*>("InMonthPI")->font().pointSizeF();

        // 300 % whatever this screen holds: the layout itself, not the window around it.
        SetZoom(3.0);
        Settle();
        QCOMPARE(screen->size(), TwipsSize(9510, 6825));
        for (const char* name : {"InDays", "PeriodicR", "NumPmtsYear", "EndMortYear", "InMonthPI", "AllPayments", "TotSavd"}) {
            auto* label = screen->findChild<QLabel*>(name);
            QVERIFY2(QFontMetricsF(label->font()).horizontalAdvance(label->text()) + 1 <= LabelRoom(label), name);
        }
        // The summary's figures are shown larger, not left at their 100 % size.
        QVERIFY(screen->findChild<QLabel*>("InMonthPI")->font().pointSizeF() > 2 * paymentPoints);
        QLineEdit* principal = screen->findChild<QLineEdit*>("InPrincipal");
        QVERIFY(QFontMetricsF(principal->font()).horizontalAdvance(principal->text()) < principal->width());
        QVERIFY(principal->font().pointSizeF() > 2 * 8.25);
        QTableView* grid = screen->grid();
        const QFontMetricsF metrics(grid->font());
        for (int c = 0; c < 6; ++c) {
            const QString widest = screen->widestText(c);
            QVERIFY2(metrics.horizontalAdvance(widest) + 1 <= grid->columnWidth(c), qPrintable(widest));
        }
        QVERIFY(grid->verticalHeader()->defaultSectionSize() >= grid->fontMetrics().height());
    }

    void anOpenGraphWindowGrowsWithItsChartAndButtons_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }
    void anOpenGraphWindowGrowsWithItsChartAndButtons()
    {
        QFETCH(bool, maximised);
        testing::GrowthFixture f;
        f.type("InInvest", "100");
        f.type("InTerm", "3");
        f.calculate();
        QTest::mouseClick(f.button("SGraphs"), Qt::LeftButton);
        Settle();
        auto* graphs = f.window.findChild<QWidget*>("GraphsAll");
        QVERIFY(graphs);
        auto* sub = qobject_cast<QMdiSubWindow*>(graphs->parentWidget());
        if (maximised) {
            // The window and its frame already fill the screen: the zoom cannot grow it, nor the graph.
            const QSize frame = WindowFrame(&f.window).size() - f.window.size();
            f.window.resize(f.window.screen()->availableGeometry().size() - frame);
            sub->showMaximized();
        }
        Settle();
        const QSize before = graphs->size();
        auto* exit = graphs->findChild<QPushButton*>("ExitBut");
        const double exitPoints = exit->font().pointSizeF();

        f.window.setZoom(2.0);
        Settle();
        if (maximised)
            QCOMPARE(graphs->size(), before);
        else
            QVERIFY(Near(graphs->width(), before.width() * 2.0) && Near(graphs->height(), before.height() * 2.0));
        auto* chart = graphs->findChild<QWidget*>("Graph1");
        QCOMPARE(chart->width(), graphs->width());
        // The buttons stay under the chart, inside the window, in the zoomed font.
        QCOMPARE(exit->y(), chart->geometry().bottom() + 1 + Px(6390 - 6360));
        QVERIFY(exit->geometry().bottom() < graphs->height());
        QCOMPARE(exit->size(), TwipsSize(1455, 375));
        QCOMPARE(exit->font().pointSizeF(), exitPoints * 2);
    }

    void dialogsOpenAtTheZoom()
    {
        testing::GrowthFixture f;
        f.window.setZoom(2.0);
        QSize size;
        double points = 0;
        f.dialogs.onShow = [&](QDialog& dialog) {
            size = dialog.size();
            points = dialog.font().pointSizeF();
        };
        QTest::mouseClick(f.button("SPrinter"), Qt::LeftButton); // nothing calculated: a message
        QCOMPARE(f.dialogs.shown, QStringList({"Amsgbox"}));
        QCOMPARE(size.width(), Px(2640));
        QCOMPARE(points, 8.25 * 2);
    }

    void zoomAndWindowAreRestoredOnTheNextStart()
    {
        double buttonPoints = 0;
        {
            ScriptedDialogs dialogs;
            MainWindow window{dialogs};
            QVERIFY(testing::StartWithTools(window));
            buttonPoints = window.menu()->findChild<QPushButton*>("Savings")->font().pointSizeF();
            PressZoom(window.menu()->findChild<QPushButton*>("Savings"), Qt::Key_Plus, 2);
            window.move(60, 40);
            window.resize(1000, 760);
            Settle();
            window.close();
        }
        QVERIFY(QFile::exists(WindowSettingsPath()));
        // Personal.ksp keeps its own contents: the window's are in a file of their own.
        QVERIFY(!QFile::exists(SettingsFilePath()));
        SetZoom(MinimumZoom); // as a new program starts

        ScriptedDialogs dialogs;
        MainWindow window{dialogs};
        RegisterTools(window);
        QCOMPARE(Zoom(), 1.5);
        QCOMPARE(window.pos(), QPoint(60, 40));
        QCOMPARE(window.size(), QSize(1000, 760));
        QCOMPARE(window.menu()->size(), TwipsSize(9495, 6825));
        QCOMPARE(window.menu()->findChild<QPushButton*>("Savings")->font().pointSizeF(), buttonPoints * 1.5);
    }

    void aWindowPlaceThatCannotBeSavedSaysSoOnce()
    {
        // A folder where the file belongs: every write of it fails.
        QVERIFY(QDir().mkpath(WindowSettingsPath()));
        ScriptedDialogs dialogs;
        {
            MainWindow window{dialogs};
            QVERIFY(testing::StartWithTools(window));
            PressZoom(window.menu()->findChild<QPushButton*>("Savings"), Qt::Key_Plus, 2);
            QCOMPARE(Zoom(), 1.5);
            window.close();
        }
        const bool removed = QDir(WindowSettingsPath()).removeRecursively();
        QCOMPARE(dialogs.shown, QStringList({"WindowNotSaved"}));
        QVERIFY(removed);
    }

    void aRememberedPlaceOutsideTheScreenIsBroughtInside_data()
    {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<double>("expectedZoom");
        QTest::newRow("far right and below") << "@Point(9000 7000)" << "@Size(700 500)" << "1.25" << 1.25;
        QTest::newRow("above and left") << "@Point(-3000 -2000)" << "@Size(700 500)" << "2" << 2.0;
        QTest::newRow("larger than the screen") << "@Point(10 10)" << "@Size(20000 15000)" << "1" << 1.0;
        QTest::newRow("at the bottom") << "@Point(100 900)" << "@Size(700 500)" << "1" << 1.0;
        QTest::newRow("highest integers") << "@Point(2147483647 2147483647)" << "@Size(2147483647 2147483647)"
                                          << "1" << 1.0;
        QTest::newRow("lowest integers") << "@Point(-2147483648 -2147483648)" << "@Size(700 500)" << "1" << 1.0;
        QTest::newRow("past 32 bits") << "@Point(99999999999 -99999999999)" << "@Size(99999999999 5)" << "1" << 1.0;
        QTest::newRow("past 64 bits") << "@Point(99999999999999999999 1)" << "@Size(-5 -5)" << "1" << 1.0;
        // The largest step this screen holds the tool at (-1).
        QTest::newRow("zoom beyond the range") << "@Point(0 0)" << "@Size(700 500)" << "7" << -1.0;
        QTest::newRow("zoom between steps") << "@Point(0 0)" << "@Size(700 500)" << "1.3" << 1.25;
        QTest::newRow("zoom unreadable") << "@Point(0 0)" << "@Size(700 500)" << "big" << 1.0;
    }
    void aRememberedPlaceOutsideTheScreenIsBroughtInside()
    {
        QFETCH(QString, position);
        QFETCH(QString, size);
        QFETCH(QString, zoom);
        QFETCH(double, expectedZoom);
        testing::WriteAll(WindowSettingsPath(), QString("[General]\nposition=%1\nsize=%2\nzoom=%3\n")
                                                    .arg(position, size, zoom)
                                                    .toUtf8());
        ScriptedDialogs dialogs;
        MainWindow window{dialogs};
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(Zoom(), expectedZoom < 0 ? window.largestZoomStep() : expectedZoom);
        const QRect room = window.screen()->availableGeometry();
        // The frame inside the screen, with room for a title bar above the window where no window
        // manager gave it a frame.
        const QRect frame = WindowFrame(&window);
        QVERIFY2(room.contains(frame),
                 qPrintable(QString("%1,%2 %3x%4").arg(window.x()).arg(window.y()).arg(window.width()).arg(window.height())));
    }
};

KESTROVA_SCREEN_TEST_MAIN(ZoomTest)
#include "zoom_test.moc"
