// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "core/price_import.h"

using namespace kestrova;

namespace {

// One record as it should come out: the date in the form toIso() gives, and the price after
// rounding to cents, so a file's 5.126 is listed as 5.13.
struct Expected {
    std::string date;
    double value;
};

// One file and its outcome. An empty `records` selects the branch of the test that checks
// errorLine and reason, so no separate flag is needed. Some rows list fewer records than the file
// has prices, because the dates of one week, Monday to Sunday, give one record, the latest: of
// 2024-01-02 and 2024-01-05 the 5th remains.
struct ImportCase {
    const char* name;
    std::string csv;
    std::vector<Expected> records; // newest first; empty when the import must fail
    int errorLine = -1;
    // Compared with the beginning of the error's reason, so a case may stop early, as the date
    // cases do before the list of accepted forms.
    const char* reason = "";
};

// 2024-01-01 is a Monday; 2024-01-07 the Sunday of that week.
const ImportCase Cases[] = {
    {"iso with close", "Date,Open,Close\n2024-01-02,1,10.5\n2024-01-05,1,11\n2024-01-08,1,12\n",
     {{"2024-01-08", 12}, {"2024-01-05", 11}}},
    {"close preferred to adj close", "Date,Adj Close,Close\n2024-01-02,9,10\n", {{"2024-01-02", 10}}},
    {"adj close", "Date,Open,Adj Close,Volume\n2024-01-02,1,9.25,100\n", {{"2024-01-02", 9.25}}},
    {"price and value", "price;date\n12,50;2024-01-03\n", {{"2024-01-03", 12.5}}},
    {"value", "Value,Date\n7,2024-01-03\n", {{"2024-01-03", 7}}},
    {"no heading", "2024-01-03,7.5\n2024-01-10,8\n", {{"2024-01-10", 8}, {"2024-01-03", 7.5}}},
    {"heading without known names", "Day,Amount\n2024-01-03,7.5\n", {{"2024-01-03", 7.5}}},
    {"locale dates", "Date,Close\n1/5/2024,3\n1/7/2024,4\n1/8/2024,5\n", {{"2024-01-08", 5}, {"2024-01-07", 4}}},
    {"bom crlf and empty lines", "\xEF\xBB\xBF" "Date,Close\r\n\r\n2024-01-03,1\r\n\r\n", {{"2024-01-03", 1}}},
    {"quoted thousands", "Date,Close\n\"2024-01-03\",\"1,234.50\"\n", {{"2024-01-03", 1234.5}}},
    {"semicolons with decimal commas", "Date;Close\n2024-01-03;1.234,56\n", {{"2024-01-03", 1234.56}}},
    {"time after the date", "Date,Close\n2024-01-03 16:00:00,2\n", {{"2024-01-03", 2}}},
    {"a T before the time, a leap day", "Date,Close\n2024-02-29T16:00,2\n", {{"2024-02-29", 2}}},
    {"no leap day", "Date,Close\n2023-02-29,2\n", {}, 2, "the date \"2023-02-29\" is not a date"},
    {"year 0", "Date,Close\n0000-01-03,2\n", {}, 2, "the date \"0000-01-03\" is not a date"},
    {"text straight after the date", "Date,Close\n2024-01-03x,2\n", {}, 2, "the date \"2024-01-03x\" is not a date"},
    {"missing and null prices passed over", "Date,Close\n2024-01-02,5\n2024-01-03,\n2024-01-04,null\n",
     {{"2024-01-02", 5}}},
    {"oldest first or newest first alike", "Date,Close\n2024-01-09,2\n2024-01-02,1\n", {{"2024-01-09", 2}, {"2024-01-02", 1}}},
    {"same date, same price", "Date,Close\n2024-01-02,5\n2024-01-02,5\n", {{"2024-01-02", 5}}},
    {"cents", "Date,Close\n2024-01-02,5.126\n", {{"2024-01-02", 5.13}}},
    {"lone CRs ending the lines", "Date,Close\r2024-01-02,5\r2024-01-09,6\r", {{"2024-01-09", 6}, {"2024-01-02", 5}}},
    {"a last line without its line end", "Date,Close\r\n2024-01-02,5\r\n2024-01-09,6", {{"2024-01-09", 6}, {"2024-01-02", 5}}},
    {"a quoted note after the price", "Date,Close,Note\n2024-01-02,5,\"a, \nb\"\n2024-01-09,6,x\n",
     {{"2024-01-09", 6}, {"2024-01-02", 5}}},
    {"a line longer than the blocks read", "Date,Note,Close\n2024-01-02," + std::string(150, 'n') + ",5\n",
     {{"2024-01-02", 5}}},
    {"a quoted field past the first block",
     "Date,Close,Note,More\n2024-01-02,5," + std::string(70, 'n') + ",\"a,\nb\"\n2024-01-09,6,x,y\n",
     {{"2024-01-09", 6}, {"2024-01-02", 5}}},
    {"long fields across the words read", "Date,Open,High,Low,Close\n2024-01-02,100000.25,100000.5,99999.75,100000.125\n",
     {{"2024-01-02", 100000.13}}},
    {"signs and leading zeros", "Date,Close\n2024-01-02,+005.5\n2024-01-09,0012\n", {{"2024-01-09", 12}, {"2024-01-02", 5.5}}},
    {"more digits than a double holds", "Date,Close\n2024-01-02,1234567.890123456789\n", {{"2024-01-02", 1234567.89}}},
    {"bad date", "Date,Close\n2024-01-02,5\n2024-02-30,6\n", {}, 3, "the date \"2024-02-30\" is not a date"},
    {"past the end of the month before", "Date,Close\n2023-02-27,5\n2023-02-29,6\n", {}, 3,
     "the date \"2023-02-29\" is not a date"},
    {"day 0 of the month before", "Date,Close\n2024-03-01,5\n2024-03-00,6\n", {}, 3, "the date \"2024-03-00\" is not a date"},
    {"a letter in the day of the month before", "Date,Close\n2024-03-01,5\n2024-03-1x,6\n", {}, 3,
     "the date \"2024-03-1x\" is not a date"},
    {"a point alone", "Date,Close\n2024-01-02,.\n", {}, 2, "the price \".\" is not a number"},
    {"text price", "Date,Close\n2024-01-02,abc\n", {}, 2, "the price \"abc\" is not a number"},
    {"wrong grouping", "Date,Close\n2024-01-02,\"1,23.5\"\n", {}, 2, "the price \"1,23.5\" is not a number"},
    {"negative price", "Date,Close\n2024-01-02,-1\n", {}, 2, "the price \"-1\" is below 0"},
    {"too few fields", "Date,Close\n2024-01-02\n", {}, 2, "the line has 1 field"},
    {"duplicate date", "Date,Close\n2024-01-02,5\n2024-01-03,5\n2024-01-02,6\n", {}, 4,
     "the date 2024-01-02 has another price on line 2"},
    {"open quote", "Date,Close\n2024-01-02,\"5\n", {}, 2, "a quoted field is not closed"},
    {"binary", std::string("PK\x03\x04\n\0\0", 7), {}, 2, "this is not a text file"},
    {"heading only", "Date,Close\n", {}, 0, "the file holds no dated prices"},
    {"empty", "", {}, 0, "the file holds no dated prices"},
};

TEST(ImportPrices, TableOfFormsAndFaults)
{
    // Each case also with empty lines after it, so that its lines are read in whole blocks as a
    // long file's are, not byte by byte as the last bytes of a file are.
    for (const ImportCase& c : Cases)
        for (const std::string& csv : {c.csv, c.csv + std::string(64, '\n')}) {
            SCOPED_TRACE(std::string(c.name) + (csv.size() == c.csv.size() ? "" : ", empty lines after"));
            // The pattern decides where the dates do not. 1/5/2024, 1/7/2024 and 1/8/2024 read
            // either way, and with the month first they are January 5, 7 and 8. The first two fall
            // in one week, so that case expects two records.
            const auto result = ImportPrices(csv, "Fund", "M/d/yyyy");
            if (c.records.empty()) {
                ASSERT_TRUE(std::holds_alternative<PriceImportError>(result));
                const PriceImportError& e = std::get<PriceImportError>(result);
                EXPECT_EQ(e.line, c.errorLine);
                // rfind from position 0 can match at the very start or not at all, so a result of
                // 0 means that the reason begins with the expected text.
                EXPECT_EQ(e.reason.rfind(c.reason, 0), 0u) << e.reason;
                continue;
            }
            ASSERT_TRUE(std::holds_alternative<TrendDatabase>(result)) << std::get<PriceImportError>(result).message();
            const TrendDatabase& db = std::get<TrendDatabase>(result);
            // A wrong count has to end the test here, because the loop below indexes c.records by
            // the imported count and could run past its end.
            ASSERT_EQ(db.RecordCount, static_cast<int>(c.records.size()));
            for (int i = 1; i <= db.RecordCount; ++i) {
                EXPECT_EQ(db.TrendRecords[i].number, i);
                // Records start at 1 and the expected list at 0, hence the i - 1 below. A record's
                // own number has to agree with its place.
                EXPECT_EQ(db.TrendRecords[i].date.toIso(), c.records[i - 1].date);
                EXPECT_DOUBLE_EQ(db.TrendRecords[i].value, c.records[i - 1].value);
            }
            // An import is a database not yet saved: marked as changed, with no file of its own
            // and no earnings.
            EXPECT_TRUE(db.DatabaseChanged);
            EXPECT_EQ(db.DatabaseTitle, "Fund");
            EXPECT_EQ(db.EarningsCount, 0);
            EXPECT_EQ(db.EarningsFactor, 0);
            EXPECT_TRUE(db.DatabaseFile.empty());
        }
}

TEST(ImportPrices, TwentyYearsOfDaysKeepTheNewestThousandWeeks)
{
    std::string csv = "Date,Close\n";
    // The start has to be a Monday for the counts below: 7,300 is 1,042 times 7 plus 6, so the
    // last week holds six days and ends on a Saturday.
    CalendarDate day{2000, 1, 3};
    // The price is the day's index, so a record's value tells which day it was taken from.
    for (int i = 0; i < 7300; ++i, day = day.addDays(1))
        csv += day.toIso() + "," + std::to_string(i) + "\n";
    // No count can be -1, so an import that left this untouched would fail the check below.
    int leftOut = -1;
    const auto result = ImportPrices(csv, "Long", "", &leftOut);
    ASSERT_TRUE(std::holds_alternative<TrendDatabase>(result));
    const TrendDatabase& db = std::get<TrendDatabase>(result);
    EXPECT_EQ(db.RecordCount, MaxImportedRecords);
    // 7,300 days from a Monday are 1,043 weeks, the last of them partly.
    EXPECT_EQ(leftOut, 43);
    // The last day is the newest record; each record is a Sunday one week before the last.
    const CalendarDate last = CalendarDate{2000, 1, 3}.addDays(7299);
    EXPECT_EQ(db.TrendRecords[1].date, last);
    EXPECT_EQ(db.TrendRecords[1].value, 7299);
    // A day number that leaves 6 when divided by 7 is a Sunday. The loop starts at 2 because
    // record 1 closes the unfinished week: 7,299 days after a Monday is a Saturday.
    for (int i = 2; i <= db.RecordCount; ++i)
        EXPECT_EQ(db.TrendRecords[i].date.toDayNumber() % 7, 6) << i;
    // The result saves and reads back as a .ksv file.
    TrendDatabase back;
    // Writing and reading back with MaxImportedRecords records shows that the largest import fits
    // the file format. Message number 0 stands for a read without a fault.
    EXPECT_EQ(MessageNumber(ReadTrendFile(WriteTrendFile(db), back)), 0);
    EXPECT_EQ(back.RecordCount, MaxImportedRecords);
}

TEST(ImportPrices, MessagesAndTitles)
{
    EXPECT_EQ((PriceImportError{12, "the price \"x\" is not a number"}.message()),
              "Line 12: the price \"x\" is not a number.");
    EXPECT_EQ((PriceImportError{0, "the file holds no dated prices"}.message()), "the file holds no dated prices.");
    // The folder and the extension are taken off, and the blank inside the name stays.
    EXPECT_EQ(TitleFromFileName("/home/a/ACME prices.csv"), "ACME prices");
    // The quotation mark and the tab are dropped from the title and nothing takes their place.
    // This file has no heading, so its first line is already a price.
    EXPECT_EQ(std::get<TrendDatabase>(ImportPrices("2024-01-02,1\n", "a\"b\tc", "")).DatabaseTitle, "abc");
}

} // namespace
