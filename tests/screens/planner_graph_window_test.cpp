// SPDX-License-Identifier: GPL-3.0-or-later
// The planner graph window: the chart each tool describes, 2D/3D, printing, leaving.

#include <QApplication>
#include <QAbstractBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QValueAxis>
#include <QtTest>

#include "charts/planner_graph_window.h"
#include "core/chart_description.h"
#include "core/schedule_table.h"
#include "recorded_page.h"
#include "screen_support.h"
#include "shell/main_window.h"
#include "shell/app_state.h"
#include "shell/twips.h"

using namespace kestrova;
using kestrova::testing::Press;
using kestrova::testing::ScriptedDialogs;

namespace {

using testing::C;
using testing::RecordingPage;

// A chart as a tool describes it: labels and values, and the results it stands for.
ChartDescription Chart(ChartKind kind, const QStringList& labels, const QList<double>& values, int points,
                       std::string axis = {}, bool money = true, std::string title = "Title")
{
    // Builds the description by hand with a single series, so the window can be tested without
    // running a planner.
    ChartDescription chart;
    chart.kind = kind;
    chart.title = std::move(title);
    chart.valueAxisTitle = std::move(axis);
    chart.money = money;
    for (const QString& label : labels)
        chart.labels.push_back(label.toStdString());
    // The title parameter was moved from above, so the series takes its name from the stored
    // title.
    chart.series = {{chart.title, std::vector<double>(values.begin(), values.end())}};
    // The number of points is given apart from the labels because they can differ: a one-year
    // chart has two labels and two values but stands for one result.
    chart.points = points;
    return chart;
}

// One bar a year, labelled 1, 2, ...
ChartDescription Years(const std::vector<double>& values, std::string title = "Title")
{
    QStringList labels;
    // Labels count from 1 while chart positions count from 0, so year 26 sits at position 25.
    for (std::size_t i = 1; i <= values.size(); ++i)
        labels << QString::number(i);
    return Chart(ChartKind::Years, labels, QList<double>(values.begin(), values.end()),
                 static_cast<int>(values.size()), {}, true, std::move(title));
}

// Row r is worth 1,000 x r, so 22 rows reach 22,000 and every bar has a height of its own.
ChartDescription Comparisons(int rows, std::string title = "Title")
{
    QStringList labels;
    QList<double> values;
    for (int r = 1; r <= rows; ++r) {
        labels << QString("Row %1").arg(r);
        values << 1000.0 * r;
    }
    return Chart(ChartKind::Comparison, labels, values, rows, "Value $", true, std::move(title));
}

// The legend entries as drawn: their texts and where they stand in the chart.
QList<QGraphicsSimpleTextItem*> LegendTexts(PlannerGraphWindow& graphs)
{
    // Only the chart's direct children are searched, and their order is kept: callers rely on
    // entry r - 1 belonging to row r. The items belong to the chart, so the pointers must not
    // outlive it.
    QList<QGraphicsSimpleTextItem*> texts;
    for (QGraphicsItem* item : graphs.chart()->childItems())
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item))
            texts << text;
    return texts;
}

// Gives null when the chart has no axis in that direction or the first one is of another type;
// callers check this before using it.
QCategoryAxis* Axis(PlannerGraphWindow& graphs, Qt::Orientation orientation)
{
    const auto axes = graphs.chart()->axes(orientation);
    return axes.isEmpty() ? nullptr : qobject_cast<QCategoryAxis*>(axes[0]);
}

} // namespace

// Each test builds a main window with scripted dialogs and hands the graph window a chart
// description directly. Checks on positions show the window first, because places in the chart
// mean little before it has been laid out.
class PlannerGraphWindowTest : public QObject {
    Q_OBJECT
private slots:
    void drawsTheChartItsToolDescribes()
    {
        struct Case {
            const char* name;
            // The chart is kept as a function, so each description is built only when its case
            // runs.
            std::function<ChartDescription()> chart;
            QStringList labels;
            QList<double> values;
            bool comparison;
            QString axisTitle;
        };
        const Case cases[] = {
            {"year table", [] { return Years({120, 264, 436.8}); }, {"1", "2", "3"}, {120, 264, 436.8}, false, ""},
            {"one year draws two points",
             [] { return Chart(ChartKind::Years, {"1", ""}, {1200, 0}, 1); }, {"1", ""}, {1200, 0}, false, ""},
            {"comparisons",
             [] { return Chart(ChartKind::Comparison, {"Row  1", "Row  2"}, {436.8, 900}, 2, "Value €"); },
             {"Row  1", "Row  2"}, {436.8, 900}, true, "Value €"},
            {"mortgage balances per year",
             [] {
                 // Row 0 of the schedule is left blank and rows 1 to 3 hold the balances after
                 // each year. The chart is expected to show what is owed as each year begins: the
                 // principal of 1000, then 700 and 350. The final zero gets no bar.
                 LoanInputs in;
                 in.Principal = C(1000);
                 AmortSchedule s;
                 s.AmortRows.resize(4);
                 s.AmortRows[1].cells[4] = 700.0;
                 s.AmortRows[2].cells[4] = 350.0;
                 s.AmortRows[3].cells[4] = 0.0;
                 s.LastRow = 3;
                 s.YearsToFinal = 3;
                 s.PaymentView = ScheduleView::Annual;
                 s.PaymentsPerYear = 12;
                 s.GraphPoints = 3;
                 s.GraphTitle = "Title";
                 return ScheduleChart(ScheduleTable(in, s), s, in.Principal);
             },
             {"1", "2", "3"}, {1000, 700, 350}, false, ""},
            {"compound growth comparisons",
             [] {
                 // The blank name and the negative gain are deliberate edge cases: the third row
                 // must still get its bar value and its own legend text.
                 return Chart(ChartKind::Comparison, {"XYZ mutual fund.", "House", ""}, {14.8698, 10.9569, -2.5}, 3,
                              "Gain %", false);
             },
             {"XYZ mutual fund.", "House", ""}, {14.8698, 10.9569, -2.5}, true, "Gain %"},
        };
        for (const Case& c : cases) {
            ScriptedDialogs dialogs;
            MainWindow window(dialogs);
            window.state().CurrencySymbol = "€";
            PlannerGraphWindow graphs(window, nullptr, c.chart());
            QVERIFY2(graphs.labels() == c.labels, c.name);
            // The sizes are compared first, so the loop below cannot index past the end of the
            // window's values.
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
                QCOMPARE(LegendTexts(graphs).size(), c.labels.size());
            // A new window opens flat, so the button for the view already shown is disabled and
            // the other one is live.
            QVERIFY(!graphs.findChild<QPushButton*>("Sav2D")->isEnabled());
            QVERIFY(graphs.findChild<QPushButton*>("ThreeDee")->isEnabled());
        }
    }

    void pointLabelsNeverRunTogether_data()
    {
        QTest::addColumn<int>("years");
        QTest::addColumn<QStringList>("firstShown");
        // Up to 25 years every label is shown; beyond that every second one, counted back from the
        // last. So 26 years show 2, 4, 6 up to 26, while 41 years show 1, 3, 5 up to 41.
        for (int years : {2, 25, 26, 41, 50})
            QTest::newRow(qPrintable(QString::number(years))) << years
                << (years == 2 ? QStringList{"1", "2"} : years <= 25 ? QStringList{"1", "2", "3"}
                                : years % 2 ? QStringList{"1", "3", "5"} : QStringList{"2", "4", "6"});
    }
    void pointLabelsNeverRunTogether()
    {
        QFETCH(int, years);
        QFETCH(QStringList, firstShown);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        std::vector<double> values;
        for (int i = 1; i <= years; ++i)
            values.push_back(1000.0 * i * i);
        PlannerGraphWindow graphs(window, nullptr, Years(values));
        graphs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graphs));
        QCategoryAxis* axis = Axis(graphs, Qt::Horizontal);
        QVERIFY(axis);
        const QStringList shown = axis->categoriesLabels();
        // Fifty years is the tightest case here: the even years from 2 to 50 make exactly 25
        // labels.
        QVERIFY(shown.size() <= 25);
        QCOMPARE(shown.mid(0, 3), firstShown);
        QCOMPARE(shown.last(), QString::number(years)); // the last year always has its label
        // Each label sits under its own bar and clears its neighbours by a blank.
        const QFontMetricsF metrics(axis->labelsFont());
        // Starts far to the left, so the first label has no neighbour to clear.
        double lastRight = -1e9;
        for (const QString& label : shown) {
            // The axis gives the position a label is tied to, counted from 0. Year 1 is at 0,
            // which is why one is added before comparing it with the text.
            const double point = axis->endValue(label);
            QCOMPARE(label, QString::number(static_cast<int>(point) + 1));
            const double centre = graphs.chart()->mapToPosition(QPointF(point, 0)).x();
            const double half = metrics.horizontalAdvance(label) / 2;
            // Widths come from the axis's own font, and half a label lies on each side of its
            // centre. The gap to the label before must be wider than a blank.
            QVERIFY2(centre - half > lastRight + metrics.horizontalAdvance(' '), qPrintable(label));
            lastRight = centre + half;
        }
    }

    void valueAxisGroupsThousandsAndShowsTheCurrency_data()
    {
        QTest::addColumn<bool>("money");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("labels");
        // The top of the axis is rounded up to a whole step: 436.8 with steps of 100 ends at 500.
        QTest::newRow("years") << true << "$" << QList<double>{120, 264, 436.8}
                               << QStringList{"$0", "$100", "$200", "$300", "$400", "$500"};
        QTest::newRow("millions") << true << "kr" << QList<double>{1e6, 54546629.01}
                                  << QStringList{"kr0", "kr20,000,000", "kr40,000,000", "kr60,000,000"};
        // Steps below one need a decimal place, and then every label gets it, zero included.
        QTest::newRow("small") << true << "EUR" << QList<double>{0.4, 0.8}
                               << QStringList{"EUR0.0", "EUR0.2", "EUR0.4", "EUR0.6", "EUR0.8"};
        // With nothing but zeros there is no range to divide, so the axis runs from 0 to 1 instead
        // of collapsing.
        QTest::newRow("all zero") << true << "$" << QList<double>{0, 0}
                                  << QStringList{"$0.0", "$0.2", "$0.4", "$0.6", "$0.8", "$1.0"};
        // A loss of only 2.5 still takes a whole step below zero, since the step of 500 is set by
        // the 1,250 at the other end. The currency symbol is set here as well, but must not appear
        // on percentages.
        QTest::newRow("gain percent, no currency") << false << "$" << QList<double>{14.8698, -2.5, 1250}
                                                   << QStringList{"-500", "0", "500", "1,000", "1,500"};
    }
    void valueAxisGroupsThousandsAndShowsTheCurrency()
    {
        QFETCH(bool, money);
        QFETCH(QString, currency);
        QFETCH(QList<double>, values);
        QFETCH(QStringList, labels);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.state().CurrencySymbol = currency.toStdString();
        // The percentage case is a comparison chart with blank row names, as only the value axis
        // is checked.
        ChartDescription chart = money ? Years(std::vector<double>(values.begin(), values.end()))
                                       : Chart(ChartKind::Comparison, QStringList(values.size(), QString()), values,
                                               static_cast<int>(values.size()), "Gain %", false);
        PlannerGraphWindow graphs(window, nullptr, chart);
        QCategoryAxis* axis = Axis(graphs, Qt::Vertical);
        QVERIFY(axis);
        QCOMPARE(axis->categoriesLabels(), labels);
        // The axis has to begin and end exactly on a labelled value, with no unlabelled stretch at
        // either end.
        QCOMPARE(axis->min(), axis->endValue(labels.first()));
        QCOMPARE(axis->max(), axis->endValue(labels.last()));
    }

    void everyComparisonRowHasItsLegendEntry_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("maximised");
        QTest::newRow("1") << 1 << false;
        QTest::newRow("12") << 12 << false;
        QTest::newRow("22") << 22 << false;
        QTest::newRow("22 maximised") << 22 << true;
    }
    void everyComparisonRowHasItsLegendEntry()
    {
        QFETCH(int, rows);
        QFETCH(bool, maximised);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        PlannerGraphWindow graphs(window, nullptr, Comparisons(rows));
        graphs.show();
        // Only the size is changed here; the window manager's maximising is not involved.
        if (maximised)
            graphs.resize(1200, 900);
        QVERIFY(QTest::qWaitForWindowExposed(&graphs));
        // Pending layout work has to run before the legend is measured, or the boxes could still
        // be those of the earlier size.
        QCoreApplication::processEvents();
        const auto texts = LegendTexts(graphs);
        QCOMPARE(texts.size(), rows);
        const QRectF chartRect = graphs.chart()->rect();
        const QRectF plot = graphs.chart()->plotArea();
        QList<QRectF> placed;
        for (int r = 1; r <= rows; ++r) {
            QGraphicsSimpleTextItem* text = texts[r - 1];
            QCOMPARE(text->text(), QString("Row %1").arg(r));
            QVERIFY(text->isVisible());
            // A text's bounding rectangle is in its own coordinates. Mapping it to the parent
            // gives chart coordinates, the same as those of the chart and plot rectangles it is
            // compared with.
            const QRectF box = text->mapRectToParent(text->boundingRect());
            QVERIFY2(chartRect.contains(box), qPrintable(text->text()));
            QVERIFY2(box.left() > plot.right(), qPrintable(text->text()));
            // Each box is compared with all those placed before it, so no pair is left out: 231
            // pairs for 22 rows.
            for (const QRectF& other : placed)
                QVERIFY2(!other.intersects(box), qPrintable(text->text()));
            placed << box;
        }
    }

    void threeDimensionalViewOrAPlainReason()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        PlannerGraphWindow graphs(window, nullptr, Years({120, 264, 436.8}));
        graphs.show();
        QTest::mouseClick(graphs.findChild<QPushButton*>("ThreeDee"), Qt::LeftButton);
        // Whether 3D works depends on the machine, so both outcomes are accepted: either the view
        // changes without a message, or the flat chart stays and a reason is given.
        if (graphs.kind() == PlannerGraphWindow::Kind::Bars3D) {
            QVERIFY(dialogs.shown.isEmpty());
            QVERIFY(graphs.findChild<QPushButton*>("Sav2D")->isEnabled());
            QVERIFY(!graphs.findChild<QPushButton*>("ThreeDee")->isEnabled());
            QVERIFY(graphs.findChild<QWidget*>("Bars3D"));
            QImage page(900, 600, QImage::Format_RGB32);
            page.fill(Qt::black);
            {
                // The painter ends with this block, so its drawing is finished before the image's
                // pixels are read.
                QPainter painter(&page);
                graphs.paintPage(painter, QRectF(0, 0, 900, 600));
            }
            // The page was filled with black, so any brightness at its centre must come from the
            // chart.
            QCOMPARE(page.pixelColor(450, 300).value() > 0, true); // drawn over the black

            QTest::mouseClick(graphs.findChild<QPushButton*>("Sav2D"), Qt::LeftButton);
            QCOMPARE(graphs.kind(), PlannerGraphWindow::Kind::FlatYears);
        } else {
            QCOMPARE(dialogs.shown, QStringList{"Bars3DUnavailable"});
            QVERIFY(!graphs.bars3DProblem().isEmpty());
            QCOMPARE(graphs.kind(), PlannerGraphWindow::Kind::FlatYears);
        }
    }

    void threeDValueLabelsStayWhole_data()
    {
        QTest::addColumn<int>("years");
        QTest::newRow("3 years") << 3;
        QTest::newRow("25 years") << 25;
        QTest::newRow("50 years") << 50;
    }
    void threeDValueLabelsStayWhole()
    {
        // The value labels stand at both sides of the bars; the widest, "kr10,000,000", ends inside the view.
        QFETCH(int, years);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.state().CurrencySymbol = "kr";
        std::vector<double> values;
        // The last value is 10,000,000 whatever the number of years, so the labels are equally
        // wide in all cases and only the number of bars differs.
        for (int i = 1; i <= years; ++i)
            values.push_back(10000000.0 * i / years);
        PlannerGraphWindow graphs(window, nullptr, Years(values));
        graphs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graphs));
        QTest::mouseClick(graphs.findChild<QPushButton*>("ThreeDee"), Qt::LeftButton);
        if (graphs.kind() != PlannerGraphWindow::Kind::Bars3D)
            QSKIP("no OpenGL rendering here");
        // The page is as large as the chart on screen, so the labels get no more room than the
        // user sees.
        QImage page(graphs.findChild<QWidget*>("Graph1")->size(), QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            graphs.paintPage(painter, QRectF(page.rect()));
        }
        // No label's ink reaches the page's left or right edge.
        int atEdges = 0;
        // Three pixel columns at each side are searched from top to bottom. A pixel counts as ink
        // when its brightest colour channel is below 160, so white and pale shades do not count.
        for (int y = 0; y < page.height(); ++y)
            for (int x : {0, 1, 2, page.width() - 3, page.width() - 2, page.width() - 1})
                atEdges += page.pixelColor(x, y).value() < 160 ? 1 : 0;
        QCOMPARE(atEdges, 0);
    }

    void printingAsksTwiceAndRedrawsInTheChosenStyle_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("headerGiven");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("colour");
        // The full run of dialogs, in order: whether to print, whether in colour, the header, then
        // the preview. The cases that stop early expect only the first part of it.
        const QStringList all{"AllYesNo", "AllYesNo", "PrinterHeaderInput", "PrintPreview"};
        QTest::newRow("no printout") << "AllNo" << "" << false << QStringList{"AllYesNo"} << false;
        QTest::newRow("monochrome") << "AllYes" << "AllNo" << true << all << false;
        QTest::newRow("colour") << "AllYes" << "AllYes" << true << all << true;
        // Escape at the header prints nothing, and the chart stays as it was.
        QTest::newRow("header cancelled") << "AllYes" << "AllYes" << false << all.mid(0, 3) << false;
    }
    void printingAsksTwiceAndRedrawsInTheChosenStyle()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, headerGiven);
        QFETCH(QStringList, shown);
        QFETCH(bool, colour);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        PlannerGraphWindow graphs(window, nullptr, Years({120, 264}));
        graphs.show();
        // Kept only to compare addresses later; the chart may have been replaced by then, so it
        // must not be used through this pointer.
        QChart* before = graphs.chart();
        QImage printed;
        dialogs.queue.push_back(Press(first));
        // An empty second answer means that printing was refused at the first prompt, so no
        // further answers are queued.
        if (!second.isEmpty()) {
            dialogs.queue.push_back(Press(second));
            if (headerGiven) {
                dialogs.queue.push_back(testing::TypeHeader("Plan"));
            } else {
                // The text is typed before Escape to show that a header already filled in does not
                // count once the dialog is cancelled.
                dialogs.queue.push_back([](QDialog& d) {
                    auto* box = d.findChild<QLineEdit*>("InFName");
                    QTest::keyClicks(box, "Plan");
                    QTest::keyClick(box, Qt::Key_Escape);
                    return d.result();
                });
            }
        }
        QTest::mouseClick(graphs.findChild<QPushButton*>("Ptr"), Qt::LeftButton);
        QCOMPARE(dialogs.shown, shown);
        // When the header is cancelled the colour setting must end up off, although the second
        // prompt was answered with Yes.
        QCOMPARE(graphs.colour(), colour);
        QCOMPARE(graphs.chart() != before, shown.contains("PrintPreview"));
        if (shown.contains("PrintPreview")) {
            const auto* bars = qobject_cast<QAbstractBarSeries*>(graphs.chart()->series().at(0));
            const QColor brush = bars->barSets().at(0)->brush().color();
            // Equal red, green and blue mean a grey, so the bars must be grey exactly when colour
            // was declined.
            QCOMPARE(brush.red() == brush.green() && brush.green() == brush.blue(), !colour);
        }
    }

    void thePrintedPageIsDrawnAtThePrintersResolution_data()
    {
        QTest::addColumn<QString>("chart");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("texts");
        // The largest value, 54,546,629.01, puts the top of the axis at $60,000,000. Fifty years
        // label only the even ones, so "2" and "50" are looked for and "1" is not.
        QTest::newRow("50 years") << "years" << "Investment value at end of each Year"
                                  << QStringList{"$0", "$60,000,000", "2", "50"};
        // Twenty-two rows reach 22,000, which the axis rounds up to the $25,000 expected here.
        QTest::newRow("22 rows") << "rows" << "Savings Comparisons"
                                 << QStringList{"Value $", "Row 1", "Row 12", "Row 22", "$25,000"};
        // The 3D bars reach the page as a picture, so no axis texts are asked for in this case.
        QTest::newRow("3D") << "3d" << "Investment value at end of each Year" << QStringList{};
        // Row names are too long for 22 bars in 3D: the bars are numbered, a key names them.
        QTest::newRow("3D 22 rows") << "3d rows" << "Savings Comparisons"
                                    << QStringList{" 1  Row 1", "12  Row 12", "22  Row 22"};
    }
    void thePrintedPageIsDrawnAtThePrintersResolution()
    {
        QFETCH(QString, chart);
        QFETCH(QString, title);
        QFETCH(QStringList, texts);
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        const bool threeD = chart.startsWith("3d");
        std::vector<double> values;
        for (int i = 1; i <= 50; ++i)
            values.push_back(1000 * std::pow(1.2, i) + i);
        // The growth formula reaches only about 9.1 million in year 50, so the last value is
        // replaced to bring the axis up to the long labels.
        values.back() = 54546629.01;
        PlannerGraphWindow graphs(window, nullptr,
                                  chart.endsWith("rows") ? Comparisons(22, title.toStdString())
                                                         : Years(values, title.toStdString()));
        graphs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&graphs));
        if (threeD) {
            QTest::mouseClick(graphs.findChild<QPushButton*>("ThreeDee"), Qt::LeftButton);
            if (graphs.kind() != PlannerGraphWindow::Kind::Bars3D)
                QSKIP("no OpenGL rendering here");
        }

        // Through the real printout: both prompts answered Yes, the preview's printer writes a PDF.
        QTemporaryDir dir;
        const QString pdf = dir.filePath("graph.pdf");
        int pages = 0;
        dialogs.queue.push_back(Press("AllYes"));
        // This second answer declines colour, so the page is printed in greys.
        dialogs.queue.push_back(Press("AllNo"));
        dialogs.queue.push_back(testing::TypeHeader("Plan"));
        // Takes the preview's place: it turns the printer towards a PDF file and asks for the
        // pages itself. Both returns are cast to int because a lambda without a stated return type
        // needs them to agree.
        dialogs.queue.push_back([&pdf, &pages](QDialog& d) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(&d);
            if (!preview)
                return int(QDialog::Rejected);
            QPrinter* printer = preview->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            // Emitting the signal runs the program's own painting on the PDF printer, without the
            // preview being shown to anyone.
            emit preview->paintRequested(printer);
            // Holds 1 for landscape and -1 for portrait, and stays 0 if the preview never came, so
            // a single comparison later covers both.
            pages = printer->pageLayout().orientation() == QPageLayout::Landscape ? 1 : -1;
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(graphs.findChild<QPushButton*>("Ptr"), Qt::LeftButton);
        QCOMPARE(dialogs.shown, (QStringList{"AllYesNo", "AllYesNo", "PrinterHeaderInput", "PrintPreview"}));
        QCOMPARE(pages, 1);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // A font in the file shows that text was written as text.
        QVERIFY(bytes.contains("/Font"));
        // A flat chart goes to paper as lines and text, never as a picture.
        QCOMPARE(bytes.contains("/Subtype /Image"), threeD);

        // What the page holds: the title as the header line at its top, the chart's texts whole.
        RecordingPage page;
        {
            // The same page is painted again onto a device that records each text and picture with
            // its place, which the PDF's bytes would not give up easily. The block ends the
            // painter before the records are read.
            QPainter painter(&page);
            graphs.paintPage(painter, QRectF(0, 0, page.width(), page.height()));
        }
        const auto& drawn = page.engine.texts;
        QStringList written;
        for (const auto& t : drawn)
            written << t.text;
        QVERIFY2(written.contains(title), qPrintable(written.join('|')));
        for (const auto& t : drawn) {
            // The title has to lie in the top 15% of the page, wherever else the same text might
            // be drawn.
            if (t.text == title)
                QVERIFY(t.at.y() < page.height() * 0.15);
            QVERIFY(QRectF(0, 0, page.width(), page.height()).contains(t.at));
        }
        for (const QString& text : texts)
            QVERIFY2(written.contains(text), qPrintable(text));
        // The chart fills the page's width.
        double left = page.width();
        // Both edges start at the opposite side, so the first text or picture found sets them.
        double right = 0;
        for (const auto& t : drawn) {
            left = std::min(left, t.at.x());
            right = std::max(right, t.at.x());
        }
        for (const QRectF& r : page.engine.images) {
            left = std::min(left, r.left());
            right = std::max(right, r.right());
        }
        // The span from the leftmost to the rightmost item must exceed 60% of the page; a chart
        // left at screen size on a printer's page would fall short.
        QVERIFY(right - left > page.width() * 0.6);
        QCOMPARE(page.engine.images.isEmpty(), !threeD);
        // Alone, the picture must fill over 80% of the width; with 22 named rows half is enough,
        // as the key is drawn on the page too.
        if (threeD)
            QVERIFY(page.engine.images.first().width() > page.width() * (chart == "3d" ? 0.8 : 0.5));
    }

    void maximisedItStaysInsideWithItsButtonsAndTheChartGrows()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        window.show();
        auto* planner = new QWidget;
        // The planner is 6,825 twips high and the chart is expected at 6,360, which leaves 465
        // twips below it for the row of buttons.
        planner->setFixedSize(TwipsSize(9510, 6825));
        window.showChild(planner);
        window.resize(TwipsSize(18000, 14000));
        auto* graphs = new PlannerGraphWindow(window, planner, Years({120, 264, 436.8}));
        window.showChild(graphs);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* chart = graphs->findChild<QWidget*>("Graph1");
        QCOMPARE(chart->size(), TwipsSize(9510, 6360));
        // The graph window sits in a frame inside the main window's area; it is this frame that is
        // maximised and restored.
        auto* sub = qobject_cast<QMdiSubWindow*>(graphs->parentWidget());
        QVERIFY(sub);

        sub->showMaximized();
        window.resize(TwipsSize(18000, 14500)); // the layout step runs again
        QCoreApplication::processEvents();
        QVERIFY(sub->isMaximized());
        const QRect area = window.area()->viewport()->rect();
        QCOMPARE(sub->geometry(), area);
        // The area is a little smaller than the main window's 18,000 by 14,500 twips, so the
        // limits leave room for its surroundings and the buttons.
        QVERIFY(chart->width() > Px(17000) && chart->height() > Px(12000));
        // The chart scene has to follow its widget; otherwise the view would grow around a chart
        // of the old size.
        QCOMPARE(graphs->chart()->size().toSize(), chart->size());
        for (const char* name : {"ExitBut", "Ptr", "Sav2D", "ThreeDee"}) {
            auto* button = graphs->findChild<QPushButton*>(name);
            QVERIFY2(button->isVisible(), name);
            // A button's position is relative to its own parent, so it is mapped to the area
            // before the two are compared.
            const QRect inArea(button->mapTo(window.area()->viewport(), QPoint(0, 0)), button->size());
            QVERIFY2(area.contains(inArea), name);
            // The bottom of a QRect is its last row of pixels, so a button starting directly
            // beneath the chart passes.
            QVERIFY2(button->y() >= chart->geometry().bottom(), name);
        }

        sub->showNormal();
        QCoreApplication::processEvents();
        // Restoring must bring back the original chart size and the position of 1,000 twips from
        // the top left, with nothing left over from the maximised layout.
        QCOMPARE(chart->size(), TwipsSize(9510, 6360));
        QCOMPARE(sub->pos(), QPoint(Px(1000), Px(1000)));
    }

    void exitBringsThePlannerBack()
    {
        ScriptedDialogs dialogs;
        MainWindow window(dialogs);
        QWidget planner;
        // Created on the heap because the window deletes itself when it is left; the planner it
        // returns to stays on the stack and outlives it.
        auto* graphs = new PlannerGraphWindow(window, &planner, Chart(ChartKind::Years, {"1", ""}, {600, 0}, 1));
        graphs->show();
        QPointer<PlannerGraphWindow> alive = graphs;
        QTest::mouseClick(graphs->findChild<QPushButton*>("ExitBut"), Qt::LeftButton);
        // Deferred deletions wait for an event loop that this test never returns to, so they are
        // carried out here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A QPointer turns null when its object is destroyed, which shows that the window is gone
        // and not merely hidden.
        QVERIFY(!alive);
    }
};

KESTROVA_SCREEN_TEST_MAIN(PlannerGraphWindowTest)

#include "planner_graph_window_test.moc"
