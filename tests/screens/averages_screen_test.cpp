// SPDX-License-Identifier: GPL-3.0-or-later
// The averages and ratios screen through its real widgets: the figures of the database, the
// captions toggled, message 27, the printed image, the ways to the graph, editor and menu.

#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include "screen_support.h"
#include "trend/averages_screen.h"
#include "trend_fixture.h"

using namespace kestrova;
using namespace kestrova::testing;

// Opens the averages screen from the trend menu over a small database in memory and compares its
// labels, messages and dialogs with expected ones. Each test gets a new TrendWorld from init,
// which holds the window, the database, the recorded messages and the scripted answers to dialogs;
// cleanup destroys it. A test first sets the records, then clicks ShowRatios, then reads the
// labels through text. Answers to dialogs have to be queued before the click that opens them.
class AveragesScreenTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TrendWorld> world_;

    // Looked up at each call because tests close and reopen the screen. It is null while the
    // screen is closed, so text may be called only while it is open.
    AveragesScreen* screen() { return world_->find<AveragesScreen>("Averatios"); }
    QString text(const char* label) { return screen()->labelText(label); }
    // The records count from 1: values[0] goes into TrendRecords[1], the latest one. The call to
    // fill comes first, as it sets up the records whose values are then overwritten.
    void setValues(const std::vector<double>& values)
    {
        world_->fill(static_cast<int>(values.size()));
        for (std::size_t i = 0; i < values.size(); ++i)
            world_->db().TrendRecords[i + 1].value = values[i];
    }

private slots:
    void init() { world_ = std::make_unique<TrendWorld>(); }
    void cleanup()
    {
        world_.reset();
        Settle();
    }

    void showsTheFiguresOfTheDatabase()
    {
        // The expected figures follow from these values. (30 + 40) / 2 is 35 for 2 weeks, and 280
        // / 8 is 35 for all eight. The latest value of 30 is 50% below the high of 60 and level
        // with the low of 30, and the high is 100% above the low.
        setValues({30, 40, 60, 30, 30, 30, 30, 30});
        TrendDatabase& db = world_->db();
        // Earnings of 2 after 1.6 are a rise of 25%, and 30 / 2 gives the ratio 15. At 10 times
        // earnings the value would be 20, which is 33.33% below 30.
        db.AnnualEarnings[1] = {1995, 2};
        db.AnnualEarnings[2] = {1994, 1.6};
        db.EarningsCount = 2;
        db.EarningsFactor = 10;
        QVERIFY(world_->click("Trendmenu", "ShowRatios"));
        QVERIFY(screen());
        QCOMPARE(world_->window->windowTitle(), QString("Averages and Ratios"));
        const struct {
            const char* label;
            const char* text;
        } expected[] = {
            {"Label2", "Growth Fund"},         {"Label4", " 2 Weeks"},        {"Label11", "35.00 "},
            {"Label14", "35.00 "},             {"Label15", ".00 "},           {"Label52", " 8 Weeks (All)"},
            {"Label53", "35.00 "},             {"Label16", "Sideways "},      {"Label41", "30.00   "},
            {"Label19", "60.00   "},           {"Label20", "30.00   "},       {"Label37", "-50.00%"},
            {"Label38", ".00%"},               {"Label27", "100.00%"},        {"Label42", " Annual Earnings 1995"},
            {"Label43", "$2.00   "},           {"Label23", " Change 1994 - 1995"}, {"Label24", "25.00%"},
            {"Label44", ""},                   {"Label22", "15.00   "},       {"Label17", "-33.33%"},
            {"Label10", " Risk at 10 times Earnings"}, {"Label49", " Could Drop to:"}, {"Label50", "20.00   "},
            {"WeekPoints", "Change to Data Values"},
        };
        // The comparison is exact, padding spaces included. On failure the message names the
        // label, which the loop would otherwise hide.
        for (const auto& e : expected)
            QVERIFY2(text(e.label) == QString::fromLatin1(e.text), qPrintable(QString(e.label) + ": " + text(e.label)));
        // A loss is shown in red.
        QCOMPARE(screen()->findChild<QLabel*>("Label17")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(world_->messages, QList<int>{});

        // The check box names data values instead of weeks, and back.
        auto* check = screen()->findChild<QCheckBox*>("WeekPoints");
        // A check box reacts only over its mark and caption, so the click goes to the left edge
        // instead of the widget's centre.
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        QVERIFY(screen()->ShowAsValues);
        // The caption of the box offers the other unit, while the labels show the one in use.
        QCOMPARE(text("Label8"), QString(" 26 Data values"));
        QCOMPARE(text("Label52"), QString(" 8 Values (All)"));
        QCOMPARE(text("WeekPoints"), QString("Change to Weeks"));
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
        QCOMPARE(text("Label28"), QString(" 104 Weeks"));
    }

    void theDirectionSaysWhichAveragesAgreeOnALineOfItsOwn()
    {
        // The 2-value average 11.5 above the 4-, 6- and 8-value ones, below that of all ten.
        setValues({12, 11, 10, 10, 10, 10, 10, 10, 20, 20});
        // The averages of 4, 6 and 8 values are 10.75, 10.5 and 10.375, and that of all ten is
        // 12.3. 11.5 lies above the first three and below the last, hence "not All".
        QVERIFY(world_->click("Trendmenu", "ShowRatios"));
        QCOMPARE(text("Label16"), QString("Upswing "));
        QCOMPARE(text("DirectionAgreement"), QString("Agreeing averages: 4, 6; not All"));
        // Beside the check box, clear of it and of the help label, and readable whole.
        auto* line = screen()->findChild<QLabel*>("DirectionAgreement");
        QVERIFY(line->isVisible());
        QVERIFY(!line->geometry().intersects(screen()->findChild<QWidget*>("WeekPoints")->geometry()));
        QVERIFY(!line->geometry().intersects(screen()->findChild<QWidget*>("Label39")->geometry()));
        QVERIFY(line->geometry().bottom() < screen()->findChild<QWidget*>("ExitBut")->geometry().top());
        // A label cuts off text wider than itself without a sign, so the width of the text is
        // measured.
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
        // Back to the menu, from which the screen is opened again on the new records.
        QVERIFY(world_->click("Averatios", "ExitBut"));

        // Fewer than 8 records have no direction to agree with.
        setValues({7, 6, 5, 4, 3, 2, 1});
        QVERIFY(world_->click("Trendmenu", "ShowRatios"));
        // Seven records are the most that still fall short of the 8 needed.
        QCOMPARE(text("Label16"), QString("Need 8 Points "));
        QCOMPARE(text("DirectionAgreement"), QString());
    }

    // A value of 0 in the second record brings up message 27. The name in Label2 is filled in all
    // the same, while the averages and the direction stay blank.
    void message27StopsTheComputation()
    {
        setValues({12, 0, 10});
        QVERIFY(world_->click("Trendmenu", "ShowRatios"));
        QCOMPARE(world_->messages, QList<int>{27});
        QCOMPARE(text("Label2"), QString("Growth Fund"));
        // The figures keep the texts they had.
        QCOMPARE(text("Label11"), QString(".00 "));
        QCOMPARE(text("Label16"), QString());
    }

    void oneRecordShowsOnlyTheTitle()
    {
        setValues({5});
        QVERIFY(world_->click("Trendmenu", "ShowRatios"));
        QCOMPARE(text("Label2"), QString("Growth Fund"));
        // The single value of 5 is not shown as the latest figure, and no message explains it.
        QCOMPARE(text("Label41"), QString(".00   "));
        QCOMPARE(world_->messages, QList<int>{});
    }

    void printsTheScreenSharp()
    {
        setValues({30, 40});
        QVERIFY(world_->click("Trendmenu", "ShowRatios"));
        // No: nothing printed.
        world_->dialogs.queue.push_back(Press("AllNo"));
        QVERIFY(world_->click("Averatios", "Print1"));
        // The list of shown dialogs grows over the whole test, so the check after the second print
        // starts with this entry again.
        QCOMPARE(world_->dialogs.shown, QStringList{"AllYesNo"});

        QTemporaryDir dir;
        const QString pdf = dir.filePath("averages.pdf");
        // Answers are taken in the order in which the dialogs open: the question, the header, the
        // preview.
        world_->dialogs.queue.push_back(Press("AllYes"));
        world_->dialogs.queue.push_back(TypeHeader("Fund"));
        world_->dialogs.queue.push_back(PrintToPdf(pdf));
        QVERIFY(world_->click("Averatios", "Print1"));
        QCOMPARE(world_->dialogs.shown, (QStringList{"AllYesNo", "AllYesNo", "PrinterHeaderInput", "PrintPreview"}));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // Drawn by the widgets into the printer's painter: text, not a picture of the screen.
        QVERIFY(bytes.contains("/Font"));
        QVERIFY(!bytes.contains("/Subtype /Image"));
        // The screen has its colours back.
        QCOMPARE(screen()->findChild<QLabel*>("Label1")->palette().color(QPalette::Window), QColor(0, 255, 255));

        // With no records the button ends in message 8. The list holds nothing else, so the two
        // prints before gave no message.
        world_->fill(0);
        QVERIFY(world_->click("Averatios", "Print1"));
        QCOMPARE(world_->messages, QList<int>{8});
    }

    void pathsToGraphEditorAndMenu()
    {
        world_->fill(30);
        QVERIFY(world_->click("Trendmenu", "ShowRatios"));
        QVERIFY(world_->click("Averatios", "Graphshow"));
        QVERIFY(world_->find("TrendGraph"));
        // The averages screen stays in existence behind the graph, unlike after its own ExitBut
        // below.
        QVERIFY(screen());
        // The graph returns to the averages screen.
        QVERIFY(world_->click("TrendGraph", "ExitBut"));
        QVERIFY(!world_->find("TrendGraph"));
        QVERIFY(screen()->isVisible());
        QVERIFY(world_->click("Averatios", "ExitBut"));
        QVERIFY(!screen());
        QCOMPARE(world_->window->windowTitle(), QString("Kestrova Menu"));
        QVERIFY(world_->menu()->isVisible());

        QVERIFY(world_->click("Trendmenu", "ShowRatios"));
        // The records go while the screen is open, so it is the graph button itself that has to
        // notice, with message 28.
        world_->fill(0);
        QVERIFY(world_->click("Averatios", "Graphshow"));
        QCOMPARE(world_->messages, QList<int>{28});
        QVERIFY(!world_->find("TrendGraph"));
    }
};

// The class has Q_OBJECT in a source file, not a header, so the moc output is included below,
// after the class it refers to.
KESTROVA_SCREEN_TEST_MAIN(AveragesScreenTest)
#include "averages_screen_test.moc"
