// The trend graph through its real widgets: pages of 26 bars, oldest left, paging back and
// forward, one-record pages, flat and 3D, the printout, the return to the caller.

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "screen_support.h"
#include "trend/trend_graphs.h"
#include "trend_fixture.h"

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The values of the flat chart's bars, left to right.
QList<double> Bars(TrendGraphs& graphs)
{
    QList<double> values;
    for (QAbstractSeries* series : graphs.chart()->series())
        if (auto* bars = qobject_cast<QBarSeries*>(series))
            for (int i = 0; i < bars->barSets().first()->count(); ++i)
                values << bars->barSets().first()->at(i);
    return values;
}

} // namespace

class TrendGraphsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TrendWorld> world_;

    TrendGraphs* graphs() { return world_->find<TrendGraphs>("TrendGraph"); }
    bool enabled(const char* name) { return graphs()->findChild<QPushButton*>(name)->isEnabled(); }
    void open(int n)
    {
        world_->fill(n);
        QVERIFY(world_->click("Trendmenu", "ShowTGraph"));
        QVERIFY(graphs());
    }

private slots:
    void init() { world_ = std::make_unique<TrendWorld>(); }
    void cleanup()
    {
        world_.reset();
        Settle();
    }

    void sixtyRecordsPageBackAndForward()
    {
        open(60);
        TrendGraphs& g = *graphs();
        QCOMPARE(g.chart()->title(), QString("Growth Fund"));
        QCOMPARE(g.values().size(), 26);
        // Record 26 on the left, record 1 (27 December 2024) on the right.
        QCOMPARE(g.values().first(), 126.0);
        QCOMPARE(g.values().last(), 101.0);
        QCOMPARE(g.labels().last(), QString("27-12-24"));
        QCOMPARE(Bars(g), g.values());
        QVERIFY(!enabled("Forward"));
        QVERIFY(enabled("Prev"));
        QVERIFY(!enabled("Oned"));
        QVERIFY(enabled("ThreeD"));

        QVERIFY(world_->click("TrendGraph", "Prev"));
        QCOMPARE(g.values().first(), 152.0);
        QCOMPARE(g.values().last(), 127.0);
        QVERIFY(enabled("Forward"));
        QVERIFY(world_->click("TrendGraph", "Prev"));
        QCOMPARE(g.values().size(), 8);
        QCOMPARE(g.values().first(), 160.0);
        QCOMPARE(g.values().last(), 153.0);
        QCOMPARE(Bars(g).size(), 8);
        QVERIFY(world_->click("TrendGraph", "Prev"));
        QVERIFY(!enabled("Prev"));
        QCOMPARE(g.values().size(), 8);
        QVERIFY(world_->click("TrendGraph", "Forward"));
        QCOMPARE(g.values().first(), 152.0);
        QVERIFY(enabled("Prev"));
        QVERIFY(world_->click("TrendGraph", "Forward"));
        QVERIFY(world_->click("TrendGraph", "Forward"));
        QVERIFY(!enabled("Forward"));
        QCOMPARE(g.values().last(), 101.0);

        // Back to the menu that opened it.
        QVERIFY(world_->click("TrendGraph", "ExitBut"));
        QVERIFY(!graphs());
        QCOMPARE(world_->window->windowTitle(), QString("Kestrova Menu"));
    }

    void shortSeries()
    {
        // 27 records: the last page is record 27 and one empty point.
        open(27);
        QVERIFY(world_->click("TrendGraph", "Prev"));
        QCOMPARE(graphs()->values(), (QList<double>{0, 127}));
        QCOMPARE(graphs()->labels().first(), QString());
        QVERIFY(world_->click("TrendGraph", "ExitBut"));

        open(10);
        QVERIFY(!enabled("Forward"));
        QVERIFY(!enabled("Prev"));
        QVERIFY(world_->click("TrendGraph", "ExitBut"));

        // One record: two points, only the first with a label and a value.
        open(1);
        QCOMPARE(graphs()->values(), (QList<double>{101, 0}));
        QCOMPARE(graphs()->labels(), (QStringList{"27-12-24", ""}));
        QVERIFY(world_->click("TrendGraph", "ExitBut"));

        world_->fill(0);
        QVERIFY(world_->click("Trendmenu", "ShowTGraph"));
        QCOMPARE(world_->messages, QList<int>{28});
        QVERIFY(!graphs());
    }

    void threeDKeepsItsStyleWhilePaging()
    {
        open(60);
        QVERIFY(world_->click("TrendGraph", "ThreeD"));
        if (graphs()->ChartStyle != 2)
            QSKIP("no 3D rendering here");
        QVERIFY(!enabled("ThreeD"));
        QVERIFY(enabled("Oned"));
        QVERIFY(world_->click("TrendGraph", "Prev"));
        QCOMPARE(graphs()->ChartStyle, 2);
        QCOMPARE(graphs()->values().first(), 152.0);
        QVERIFY(world_->click("TrendGraph", "Oned"));
        QCOMPARE(graphs()->ChartStyle, 1);
        QCOMPARE(Bars(*graphs()).first(), 152.0);
    }

    void threeDBarsStandOnTheFlatChartsScale()
    {
        // Values of 101 to 126 on a scale to 150: the tallest bar stops well below the chart's top.
        open(60);
        QVERIFY(world_->click("TrendGraph", "ThreeD"));
        if (graphs()->ChartStyle != 2)
            QSKIP("no 3D rendering here");
        QImage page(900, 600, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            graphs()->paintPage(painter, QRectF(0, 0, page.width(), page.height()));
        }
        // Bars are coloured, the walls, grid lines and labels grey.
        const auto colouredIn = [&page](int top, int bottom) {
            int coloured = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = page.width() / 5; x < page.width() * 4 / 5; ++x)
                    coloured += page.pixelColor(x, y).hsvSaturation() > 100 ? 1 : 0;
            return coloured;
        };
        QCOMPARE(colouredIn(page.height() / 12, page.height() / 4), 0);
        QVERIFY(colouredIn(page.height() / 2, page.height() * 2 / 3) > 0);
    }

    void printsInColourOrMonochrome()
    {
        open(30);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("graph.pdf");
        world_->dialogs.queue.push_back(Press("AllYes"));
        world_->dialogs.queue.push_back(Press("AllNo"));
        QColor printed;
        world_->dialogs.queue.push_back([&](QDialog& d) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&d);
            if (!preview)
                return int(QDialog::Rejected);
            printed = qobject_cast<QBarSeries*>(graphs()->chart()->series().first())->barSets().first()->color();
            QPrinter* printer = preview->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            emit preview->paintRequested(printer);
            return int(QDialog::Accepted);
        });
        QVERIFY(world_->click("TrendGraph", "Ptr"));
        QCOMPARE(world_->dialogs.shown, (QStringList{"AllYesNo", "AllYesNo", "PrintPreview"}));
        QCOMPARE(graphs()->PrintInColour, 0);
        // Monochrome on paper, colour again on screen.
        QCOMPARE(printed.red(), printed.blue());
        const QColor shown = qobject_cast<QBarSeries*>(graphs()->chart()->series().first())->barSets().first()->color();
        QVERIFY(shown.red() != shown.blue());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        QVERIFY(!bytes.contains("/Subtype /Image"));
    }
};

KESTROVA_SCREEN_TEST_MAIN(TrendGraphsTest)
#include "trend_graphs_test.moc"
