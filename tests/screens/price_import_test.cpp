// SPDX-License-Identifier: GPL-3.0-or-later
// The trend menu's open takes a CSV price history: the chooser lists it, a good file becomes
// the database (changed, titled from its name), a bad one names its line and changes nothing.

#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/tools.h"
#include "core/trend_database.h"
#include "screen_support.h"
#include "trend_fixture.h"
#include "shell/app_state.h"
#include "shell/main_window.h"

using namespace kestrova;
using kestrova::testing::Choose;
using kestrova::testing::OpenTrendMenu;
using kestrova::testing::RecordMessages;
using kestrova::testing::ScriptedDialogs;
using kestrova::testing::Settle;
using kestrova::testing::WriteAll;

// Clicks the trend menu's load button with scripted answers and compares the window's trend
// database, the dialogs shown and the messages recorded. The folder, dialogs and messages are
// shared by the tests, while each test opens its own window. Answers must be queued before Open()
// is called, in the order the dialogs will appear.
class PriceImportTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir folder_;
    ScriptedDialogs dialogs_;
    QStringList messages_;

    std::unique_ptr<MainWindow> openTrendMenu() { return OpenTrendMenu(dialogs_, folder_.path()); }
    static void Open(MainWindow& window)
    {
        QTest::mouseClick(window.findChild<QWidget*>("Trendmenu")->findChild<QPushButton*>("LoadaFile"),
                          Qt::LeftButton);
        Settle();
    }

private slots:
    void initTestCase()
    {
        // Recording is set up once and messages pile up across tests, so the later tests clear the
        // list before the open they check.
        RecordMessages(dialogs_, messages_);
        // The literal is split after the byte order mark because the D and a of "Date" are hex
        // digits and would be read into the \xBF escape. The file also has CRLF line ends and an
        // Open column that must not be taken for the price.
        WriteAll(folder_.filePath("ACME Fund.csv"),
                 "\xEF\xBB\xBF" "Date,Open,Close\r\n2024-01-02,1,10.5\r\n2024-01-05,1,11\r\n2024-01-08,1,12\r\n");
        WriteAll(folder_.filePath("broken.csv"), "Date,Close\n2024-01-02,10\n2024-01-03,ten\n");
        WriteAll(folder_.filePath("Held.ksv"), "");
        WriteAll(folder_.filePath("notes.txt"), "");
    }

    void aPriceHistoryBecomesTheChangedDatabase()
    {
        auto window = openTrendMenu();
        QStringList listed;
        dialogs_.queue.push_back(Choose("ACME Fund.csv", &listed));
        // long.csv does not exist yet, since slots run in declaration order; written earlier, it
        // would be in the list too.
        Open(*window);
        // The open lists the price histories beside the trend files.
        QCOMPARE(listed, (QStringList{"ACME Fund.csv", "broken.csv", "Held.ksv"}));
        const TrendDatabase& db = window->state().Trend;
        // Three rows make two weekly records: January 2 and 5 share a week, and the 8th starts the
        // next. Records count from 1, newest first, so record 2 holds 11, the later price of the
        // first week.
        QCOMPARE(db.RecordCount, 2);
        QCOMPARE(db.TrendRecords[1].date, (CalendarDate{2024, 1, 8}));
        QCOMPARE(db.TrendRecords[2].value, 11.0);
        QCOMPARE(db.DatabaseTitle, std::string("ACME Fund"));
        QCOMPARE(db.DatabaseFile, std::string("ACME Fund.ksv"));
        QVERIFY(db.DatabaseChanged);
        QVERIFY(messages_.isEmpty());
        window->state().Trend.DatabaseChanged = false;
    }

    void aHistoryLongerThanTheTableSaysWhatWasLeftOut()
    {
        QByteArray csv = "Date,Close\n";
        QDate day(2000, 1, 3);
        // 7300 days from a Monday are 1042 full weeks and 6 days, so 1043 weeks; keeping 1000
        // leaves 43 out.
        for (int i = 0; i < 7300; ++i, day = day.addDays(1))
            csv += day.toString(Qt::ISODate).toLatin1() + "," + QByteArray::number(10 + i % 7) + "\n";
        WriteAll(folder_.filePath("long.csv"), csv);
        auto window = openTrendMenu();
        messages_.clear();
        dialogs_.shown.clear();
        dialogs_.queue.push_back(Choose("long.csv"));
        Open(*window);
        QCOMPARE(window->state().Trend.RecordCount, 1000);
        QVERIFY(dialogs_.shown.contains("ImportLeftOut"));
        QCOMPARE(messages_.first(), QString("long.csv holds 1,043 weeks; the newest 1,000 were kept and 43 older weeks "
                                            "were left out."));
        window->state().Trend.DatabaseChanged = false;
    }

    void aBrokenHistoryNamesItsLineAndKeepsTheDatabase()
    {
        auto window = openTrendMenu();
        dialogs_.queue.push_back(Choose("ACME Fund.csv"));
        Open(*window);
        // A copy, not a reference, so the comparison below can detect a change made by the failed
        // import.
        const TrendDatabase before = window->state().Trend;
        messages_.clear();
        dialogs_.shown.clear();
        // The import is unsaved: another file is asked for only after the save question.
        dialogs_.queue.push_back(testing::Press("AllNo"));
        dialogs_.queue.push_back(Choose("broken.csv"));
        Open(*window);
        QCOMPARE(dialogs_.shown, (QStringList{"AllYesNo", "FileDir", "Amsgbox"}));
        QCOMPARE(messages_, QStringList{"Cannot import broken.csv: Line 3: the price \"ten\" is not a number."});
        QVERIFY(window->state().Trend == before);
        window->state().Trend.DatabaseChanged = false;
    }
};

KESTROVA_SCREEN_TEST_MAIN(PriceImportTest)
#include "price_import_test.moc"
