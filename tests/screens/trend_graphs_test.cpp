// SPDX-License-Identifier: GPL-3.0-or-later
// The trend graph through its real widgets: pages of 26 bars, oldest left, paging back and
// forward, one-record pages, flat and 3D, the printout, the return to the caller.

#include <QAction>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QValueAxis>
#include <QtTest>

#include "recorded_page.h"
#include "screen_support.h"
#include "trend/trend_graphs.h"
#include "trend_fixture.h"

using namespace kestrova;
using namespace kestrova::testing;

namespace {

// The values of the flat chart's bars, left to right.
QList<double> Bars(TrendGraphs& graphs)
{
    // The band lines are series of the same chart, so the cast passes over them and leaves the
    // bars. Values come from the first bar set, in index order.
    QList<double> values;
    for (QAbstractSeries* series : graphs.chart()->series())
        if (auto* bars = qobject_cast<QBarSeries*>(series))
            for (int i = 0; i < bars->barSets().first()->count(); ++i)
                values << bars->barSets().first()->at(i);
    return values;
}

// The band lines over the bars: each segment's level, first and last x and price.
QStringList BandLines(TrendGraphs& graphs)
{
    // An empty list means no line is drawn. With 26 bars at x 0 to 25, a full-width line reads
    // "BandHigh -0.5..25.5 150", half a bar beyond the outer bars on both sides.
    QStringList lines;
    for (QAbstractSeries* series : graphs.chart()->series())
        if (auto* line = qobject_cast<QLineSeries*>(series)) {
            // The line must hold at least one point, as first() and last() need it. The price
            // comes from the first point alone, which is enough for a level line.
            const QList<QPointF> points = line->points();
            lines << QStringLiteral("%1 %2..%3 %4")
                         .arg(line->objectName())
                         .arg(points.first().x())
                         .arg(points.last().x())
                         .arg(points.first().y());
        }
    return lines;
}

// The legend entries shown.
QStringList LegendEntries(TrendGraphs& graphs)
{
    // A hidden legend counts as having no entries, and single hidden markers are left out. This is
    // how six band lines on a page can give three entries.
    QStringList entries;
    if (graphs.chart()->legend()->isVisible())
        for (QLegendMarker* marker : graphs.chart()->legend()->markers())
            if (marker->isVisible())
                entries << marker->label();
    return entries;
}

// Holds copies, so the entries can be checked after the menu and its actions are gone. The checked
// state is the one before the click: an entry that switches the bands on is noted as unchecked.
struct MenuEntry {
    QString text;
    bool enabled;
    bool checked;
};

// Right-clicks the flat chart as the user does, notes the entries of the context menu that
// opens and clicks the one named `entry`; a disabled or missing entry closes the menu unchosen.
QList<MenuEntry> ChooseFromContextMenu(TrendGraphs& graphs, const QString& entry)
{
    QList<MenuEntry> seen;
    int ticks = 0;
    // Declared after the list and the counter that its handler refers to, so on return it is
    // destroyed first and cannot fire into dead variables.
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            return;
        }
        // The first tick that finds the menu notes its entries and clicks; if a later tick still
        // finds it open, the click did not take. The counter covers a menu without entries, where
        // the list stays empty: it is closed after 200 ticks with the menu open, about two
        // seconds.
        if (!seen.isEmpty() || ++ticks > 200) {
            menu->close(); // a click that did not take must not leave the test waiting
            return;
        }
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            seen << MenuEntry{action->text(), action->isEnabled(), action->isChecked()};
            // The comparison includes the ampersand of the keyboard shortcut, so callers must
            // write "&Bands" where the entry has it.
            if (action->text() == entry)
                chosen = action;
        }
        if (chosen && chosen->isEnabled())
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    // Started before the event is sent: a menu with its own event loop keeps sendEvent from
    // returning until it closes, and the timer still fires inside that loop.
    timer.start();
    // A chart view is a scroll area, which receives mouse and context menu events through its
    // viewport, so the event goes there rather than to the view itself.
    QWidget* chart = graphs.findChild<QChartView*>("FlatChart")->viewport();
    const QPoint at = chart->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, chart->mapToGlobal(at));
    QApplication::sendEvent(chart, &event);
    Settle();
    return seen;
}

} // namespace

class TrendGraphsTest : public QObject {
    Q_OBJECT
private:
    // Qt Test calls init and cleanup around each test function and each data row, so no records,
    // messages or queued dialog answers pass from one to the next.
    std::unique_ptr<TrendWorld> world_;

    // Looked up afresh at each call, since leaving the graph removes it. The result is null while
    // no graph is open, so enabled() needs an open one.
    TrendGraphs* graphs() { return world_->find<TrendGraphs>("TrendGraph"); }
    bool enabled(const char* name) { return graphs()->findChild<QPushButton*>(name)->isEnabled(); }
    // Goes through the trend menu's own button, which must be visible and enabled for the click to
    // count. A test that opens several graphs leaves each with ExitBut first.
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
        // Record i holds 100 + i, so a value names its record. Sixty records make pages of 1 to
        // 26, 27 to 52 and 53 to 60; the last has 8 bars, from 160 down to 153.
        open(60);
        TrendGraphs& g = *graphs();
        QCOMPARE(g.chart()->title(), QString("Growth Fund"));
        QCOMPARE(g.values().size(), 26);
        // Record 26 on the left, record 1 (27 December 2024) on the right.
        QCOMPARE(g.values().first(), 126.0);
        QCOMPARE(g.values().last(), 101.0);
        QCOMPARE(g.labels().last(), QString("27-12-24"));
        QCOMPARE(Bars(g), g.values());
        // The graph opens on the newest page, where Forward is off from the start. The button of
        // the current style is off as well.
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
        // The oldest page is already shown, yet Prev is still on. This click finds nothing older:
        // the page stays as it is and the button goes off.
        QVERIFY(world_->click("TrendGraph", "Prev"));
        QVERIFY(!enabled("Prev"));
        QCOMPARE(g.values().size(), 8);
        QVERIFY(world_->click("TrendGraph", "Forward"));
        QCOMPARE(g.values().first(), 152.0);
        QVERIFY(enabled("Prev"));
        // The first click reaches the newest page; the second finds nothing newer and switches
        // Forward off, just as Prev went off at the other end.
        QVERIFY(world_->click("TrendGraph", "Forward"));
        QVERIFY(world_->click("TrendGraph", "Forward"));
        QVERIFY(!enabled("Forward"));
        QCOMPARE(g.values().last(), 101.0);

        // Back to the menu that opened it.
        QVERIFY(world_->click("TrendGraph", "ExitBut"));
        // The graph is gone from here on, so the reference g must not be used after this click.
        QVERIFY(!graphs());
        QCOMPARE(world_->window->windowTitle(), QString("Kestrova Menu"));
    }

    void shortSeries()
    {
        // 27 records: the last page is record 27 and one empty point.
        open(27);
        QVERIFY(world_->click("TrendGraph", "Prev"));
        // The empty point stands left of the record here, where an older one would be. With a
        // single record in the whole database it stands on the right instead.
        QCOMPARE(graphs()->values(), (QList<double>{0, 127}));
        QCOMPARE(graphs()->labels().first(), QString());
        QVERIFY(world_->click("TrendGraph", "ExitBut"));

        open(10);
        // Ten records fit on one page, so neither direction is offered from the start.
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
        // The list collects the message numbers since the start of the test, so this also shows
        // that the three graphs opened earlier gave no message.
        QCOMPARE(world_->messages, QList<int>{28});
        QVERIFY(!graphs());
    }

    void threeDKeepsItsStyleWhilePaging()
    {
        open(60);
        QVERIFY(world_->click("TrendGraph", "ThreeD"));
        // Where 3D drawing is not possible the style does not become ThreeD after the click, and
        // the rest of the test would have nothing to check.
        if (graphs()->ChartStyle != TrendChartStyle::ThreeD)
            QSKIP("no 3D rendering here");
        QVERIFY(!enabled("ThreeD"));
        QVERIFY(enabled("Oned"));
        QVERIFY(world_->click("TrendGraph", "Prev"));
        QCOMPARE(graphs()->ChartStyle, TrendChartStyle::ThreeD);
        QCOMPARE(graphs()->values().first(), 152.0);
        QVERIFY(world_->click("TrendGraph", "Oned"));
        QCOMPARE(graphs()->ChartStyle, TrendChartStyle::Flat);
        // Going back to flat keeps the page: the bars still begin with record 52, not with the
        // newest page.
        QCOMPARE(Bars(*graphs()).first(), 152.0);
    }

    void threeDBarsStandOnTheFlatChartsScale()
    {
        // Values of 101 to 126 on a scale to 150: the tallest bar stops well below the chart's top.
        open(60);
        QVERIFY(world_->click("TrendGraph", "ThreeD"));
        if (graphs()->ChartStyle != TrendChartStyle::ThreeD)
            QSKIP("no 3D rendering here");
        QImage page(900, 600, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, which could count as coloured. White has a
        // saturation of zero.
        page.fill(Qt::white);
        {
            // The inner scope ends the painter, so the drawing is finished before the pixels are
            // read.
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
        // Rows 50 to 149 of 600 must be free of bars, while rows 300 to 399 must cross some. The
        // value 126 reaches 84 per cent of a scale to 150; bars stretched to fill the chart would
        // colour the upper rows.
        QCOMPARE(colouredIn(page.height() / 12, page.height() / 4), 0);
        QVERIFY(colouredIn(page.height() / 2, page.height() * 2 / 3) > 0);
    }

    void bandsShowFromTheContextMenuPerEarningsYear()
    {
        // 60 weekly records, the newest on 4 October 2024: the second page turns the year after
        // its 12th bar. Earnings 5 for 2024 and 4 for 2023 at 25 times: bands 150/125/100 and 120/100/80.
        world_->fill(60);
        TrendDatabase& db = world_->db();
        // Replaces the dates set by fill, before the graph is opened. Record 40 falls on 5 January
        // 2024 and record 41 on 29 December 2023, which puts the turn of the year inside the
        // second page.
        for (int i = 1; i <= 60; ++i)
            db.TrendRecords[i].date = CalendarDate{2024, 10, 4}.addDays(-7 * (i - 1));
        // Earnings, like the records, are filled from index 1, and EarningsCount says how many of
        // them count.
        db.AnnualEarnings[1] = {2024, 5};
        db.AnnualEarnings[2] = {2023, 4};
        db.EarningsCount = 2;
        db.EarningsFactor = 25;
        QVERIFY(world_->click("Trendmenu", "ShowTGraph"));
        TrendGraphs& g = *graphs();

        // Off when the window opens.
        QVERIFY(!g.showingBands());
        QCOMPARE(BandLines(g), QStringList());
        QCOMPARE(LegendEntries(g), QStringList());

        const QString entry = "Show Fair-Value &Bands";
        QList<MenuEntry> seen = ChooseFromContextMenu(g, entry);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, entry);
        QVERIFY(seen[0].enabled);
        QVERIFY(!seen[0].checked);
        QVERIFY(g.showingBands());
        // Fair value is 5 times 25, which is 125; 1.2 and 0.8 times that give 150 and 100. The
        // first page lies wholly in 2024, so each level is one line across the page.
        QCOMPARE(BandLines(g), (QStringList{"BandHigh -0.5..25.5 150", "BandFair -0.5..25.5 125", "BandLow -0.5..25.5 100"}));
        const QStringList legend{"30 x earnings (1.2 x factor)", "25 x earnings (factor)", "20 x earnings (0.8 x factor)"};
        QCOMPARE(LegendEntries(g), legend);
        // The value axis reaches the top band although the bars stop at 126.
        QValueAxis* axis = nullptr;
        for (QAbstractAxis* a : g.chart()->axes(Qt::Vertical))
            axis = qobject_cast<QValueAxis*>(a);
        // Tests the pointer first, because it stays null if the chart has no vertical value axis.
        QVERIFY(axis && axis->max() >= 150);

        // Records 52..41 are of 2023, 40..27 of 2024; the legend names each level once.
        QVERIFY(world_->click("TrendGraph", "Prev"));
        // The 12 bars of 2023 stand at 0 to 11, so their lines end at 11.5, midway to the first
        // bar of 2024, and the next ones begin there.
        QCOMPARE(BandLines(g), (QStringList{"BandHigh -0.5..11.5 120", "BandFair -0.5..11.5 100", "BandLow -0.5..11.5 80",
                                            "BandHigh 11.5..25.5 150", "BandFair 11.5..25.5 125", "BandLow 11.5..25.5 100"}));
        QCOMPARE(LegendEntries(g), legend);

        // A monochrome printout draws the lines in black; the screen keeps its colours.
        QColor printed;
        QList<QList<qreal>> dashes; // of the three levels, in greys told apart by their dashes
        // The answers are used in the order in which the dialogs come, so they must be queued in
        // that order. The No to the second question selects monochrome.
        world_->dialogs.queue.push_back(Press("AllYes"));
        world_->dialogs.queue.push_back(Press("AllNo"));
        world_->dialogs.queue.push_back(TypeHeader("Fund"));
        // The pens are read while the preview is open, because the black lines last only as long
        // as the printing. Rejecting the preview then ends it without a printout.
        world_->dialogs.queue.push_back([&](QDialog&) {
            for (QAbstractSeries* series : g.chart()->series()) {
                // The bars are a series too but have no line pen to read here, so they get a
                // default pen and are passed over by name.
                const QPen pen = qobject_cast<QLineSeries*>(series) ? qobject_cast<QLineSeries*>(series)->pen() : QPen();
                if (series->objectName() == "BandHigh")
                    printed = pen.color();
                // Two years give six lines on this page. The first three are the high, fair and
                // low line of one year; the limit keeps out the repeats. A solid line is noted as
                // an empty pattern.
                if (series->objectName().startsWith("Band") && dashes.size() < 3)
                    dashes << (pen.style() == Qt::SolidLine ? QList<qreal>() : pen.dashPattern());
            }
            return int(QDialog::Rejected);
        });
        QVERIFY(world_->click("TrendGraph", "Ptr"));
        QCOMPARE(printed, QColor(Qt::black));
        QCOMPARE(dashes.size(), 3);
        QVERIFY(dashes[0] != dashes[1] && dashes[1] != dashes[2] && dashes[0] != dashes[2]);
        for (QAbstractSeries* series : g.chart()->series())
            if (series->objectName() == "BandHigh")
                QVERIFY(qobject_cast<QLineSeries*>(series)->pen().color() != QColor(Qt::black));

        // Chosen again: off.
        seen = ChooseFromContextMenu(g, entry);
        QCOMPARE(seen.size(), 1);
        // Checked is the state before the click, so the bands were on when the menu opened and
        // this click switched them off.
        QVERIFY(seen[0].checked);
        QVERIFY(!g.showingBands());
        QCOMPARE(BandLines(g), QStringList());
        QCOMPARE(LegendEntries(g), QStringList());
    }

    // Each row lacks just one of the two things needed, so the text must name the right one. These
    // texts carry no ampersand, unlike the entry that can be chosen.
    void withoutEarningsOrFactorTheBandsEntrySaysWhy_data()
    {
        QTest::addColumn<int>("earnings");
        QTest::addColumn<float>("factor");
        QTest::addColumn<QString>("text");
        QTest::newRow("no earnings") << 0 << 25.0f << "Show Fair-Value Bands (the database holds no annual earnings)";
        QTest::newRow("no factor") << 1 << 0.0f << "Show Fair-Value Bands (the database holds no times earnings factor)";
    }

    void withoutEarningsOrFactorTheBandsEntrySaysWhy()
    {
        QFETCH(int, earnings);
        QFETCH(float, factor);
        QFETCH(QString, text);
        world_->fill(30);
        world_->db().AnnualEarnings[1] = {2024, 5};
        // One year's earnings are stored in both rows. With a count of 0 they must still be
        // treated as absent, so it is the count that decides.
        world_->db().EarningsCount = earnings;
        world_->db().EarningsFactor = factor;
        QVERIFY(world_->click("Trendmenu", "ShowTGraph"));
        const QList<MenuEntry> seen = ChooseFromContextMenu(*graphs(), text);
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, text);
        QVERIFY(!seen[0].enabled);
        QVERIFY(!graphs()->showingBands());
        QCOMPARE(BandLines(*graphs()), QStringList());

        // Earnings and factor typed in while the graph stays open: the entry offers the bands.
        world_->db().EarningsCount = 1;
        world_->db().EarningsFactor = 25;
        const QList<MenuEntry> now = ChooseFromContextMenu(*graphs(), "Show Fair-Value &Bands");
        QCOMPARE(now.size(), 1);
        QVERIFY(now[0].enabled);
        // Record 26 is dated 5 July 2024, so the page stays within one year and has one line for
        // each of the three levels.
        QCOMPARE(BandLines(*graphs()).size(), 3);
    }

    void thePrintedPageCarriesTheHeaderTheTitleAndTheRecordsShown()
    {
        open(30);
        // Of 30 records, the second page holds the last four, which the printout must give as 27
        // to 30.
        QVERIFY(world_->click("TrendGraph", "Prev"));
        RecordingPrinter printer;
        world_->dialogs.queue.push_back(Press("AllYes"));
        world_->dialogs.queue.push_back(Press("AllYes"));
        world_->dialogs.queue.push_back(TypeHeader("Weekly close"));
        world_->dialogs.queue.push_back(PrintToRecorder(printer));
        QVERIFY(world_->click("TrendGraph", "Ptr"));
        QCOMPARE(world_->dialogs.shown, (QStringList{"AllYesNo", "AllYesNo", "PrinterHeaderInput", "PrintPreview"}));
        const auto* header = FindText(printer.engine, "Weekly close");
        const auto* records = FindText(printer.engine, "Records 27 to 30 of 30");
        // Both pointers are used for their positions below, so a missing text has to stop the test
        // here.
        QVERIFY(header && records);
        // The database title as the database printout writes it, then the chart's own title under the lines.
        QList<double> titles;
        for (const auto& text : printer.engine.texts)
            if (text.text.trimmed() == "Growth Fund")
                titles << text.at.y();
        QCOMPARE(titles.size(), 2);
        // Positions grow downward, so this checks the order on paper: header, database title,
        // record line, chart title. The titles are compared in the order in which they were drawn.
        QVERIFY(header->at.y() < titles[0] && titles[0] < records->at.y() && records->at.y() < titles[1]);
        for (const auto& text : printer.engine.texts)
            QVERIFY2(printer.page().contains(text.at), qPrintable(text.text));

        // Escape at the header prints nothing.
        world_->dialogs.shown.clear();
        world_->dialogs.queue.push_back(Press("AllYes"));
        world_->dialogs.queue.push_back(Press("AllYes"));
        // No fourth answer is queued: after Escape the preview must not open, and the list of
        // dialogs shown confirms it.
        world_->dialogs.queue.push_back([](QDialog& d) {
            QTest::keyClick(d.findChild<QLineEdit*>("InFName"), Qt::Key_Escape);
            return d.result();
        });
        QVERIFY(world_->click("TrendGraph", "Ptr"));
        QCOMPARE(world_->dialogs.shown, (QStringList{"AllYesNo", "AllYesNo", "PrinterHeaderInput"}));
    }

    void printsInColourOrMonochrome()
    {
        open(30);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("graph.pdf");
        world_->dialogs.queue.push_back(Press("AllYes"));
        world_->dialogs.queue.push_back(Press("AllNo"));
        world_->dialogs.queue.push_back(TypeHeader("Fund"));
        QColor printed;
        world_->dialogs.queue.push_back([&](QDialog& d) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&d);
            // The result of the cast is used below, so a dialog of another kind is turned away
            // first.
            if (!preview)
                return int(QDialog::Rejected);
            // Read during the preview, while the bars have their printing colour. It relies on the
            // bars being the first series of the chart.
            printed = qobject_cast<QBarSeries*>(graphs()->chart()->series().first())->barSets().first()->color();
            QPrinter* printer = preview->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            // The drawing is done in answer to this signal, so sending it by hand writes the page
            // to the PDF without a user at the preview.
            emit preview->paintRequested(printer);
            return int(QDialog::Accepted);
        });
        QVERIFY(world_->click("TrendGraph", "Ptr"));
        QCOMPARE(world_->dialogs.shown, (QStringList{"AllYesNo", "AllYesNo", "PrinterHeaderInput", "PrintPreview"}));
        QVERIFY(!graphs()->PrintInColour);
        // Monochrome on paper, colour again on screen.
        QCOMPARE(printed.red(), printed.blue());
        const QColor shown = qobject_cast<QBarSeries*>(graphs()->chart()->series().first())->barSets().first()->color();
        QVERIFY(shown.red() != shown.blue());
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // A chart drawn as a picture would put an image object into the PDF; without one, the page
        // consists of lines, areas and text that stay sharp at any size.
        QVERIFY(!bytes.contains("/Subtype /Image"));
    }
};

KESTROVA_SCREEN_TEST_MAIN(TrendGraphsTest)
#include "trend_graphs_test.moc"
