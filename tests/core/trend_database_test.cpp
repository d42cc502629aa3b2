// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_database.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace kestrova;

namespace {

// The result is dereferenced unchecked, so pass only dates that fromIso can read.
CalendarDate D(const char* iso)
{
    return *CalendarDate::fromIso(iso);
}

// A database whose rows 1.. hold these dates; each value names its row's first position.
TrendDatabase WithDates(const std::vector<CalendarDate>& dates)
{
    // Numbers start at 100 while rows start at 1. A row that was never renumbered therefore shows
    // up at once, as 100 or 101 where 1 or 2 would stand.
    TrendDatabase db;
    ResetTrendDatabase(db, TrendCapacityOnStart);
    for (std::size_t i = 0; i < dates.size(); ++i)
        db.TrendRecords[i + 1] = TrendRecord{static_cast<int>(100 + i), dates[i], static_cast<double>(i + 1)};
    db.RecordCount = static_cast<int>(dates.size());
    return db;
}

// Reads rows 1 to RecordCount, so row 0 and whatever lies past the count stay out of the
// comparison. With WithDates' values, {3, 1, 2} means that the third row given now comes first.
std::vector<double> Values(const TrendDatabase& db)
{
    std::vector<double> values;
    for (int i = 1; i <= db.RecordCount; ++i)
        values.push_back(db.TrendRecords[i].value);
    return values;
}

std::vector<int> Numbers(const TrendDatabase& db)
{
    std::vector<int> numbers;
    for (int i = 1; i <= db.RecordCount; ++i)
        numbers.push_back(db.TrendRecords[i].number);
    return numbers;
}

// Compares with a freshly reset database of the same capacity instead of checking field by field.
// The changed flag is copied over first because a reset leaves it alone, and a difference there
// must not count as content.
bool IsEmpty(const TrendDatabase& db, int capacity)
{
    TrendDatabase empty;
    ResetTrendDatabase(empty, capacity);
    empty.DatabaseChanged = db.DatabaseChanged;
    return db == empty;
}

const CalendarDate Jan1 = {2024, 1, 1};
const CalendarDate Jan8 = {2024, 1, 8};
const CalendarDate Jan15 = {2024, 1, 15};
const CalendarDate Jan22 = {2024, 1, 22};
const CalendarDate Jan29 = {2024, 1, 29};

} // namespace

TEST(TrendDatabase, ResetEmptiesEverythingButTheChangedFlag)
{
    // Records, earnings, factor, title and file name are all given values first, so that a reset
    // which forgot one of them would fail the comparison in IsEmpty.
    TrendDatabase db = WithDates({Jan8, Jan1});
    db.EarningsCount = 1;
    db.AnnualEarnings[1] = {2023, 1.5};
    db.EarningsFactor = 15;
    db.DatabaseTitle = "Fund";
    db.DatabaseFile = "fund.ksv";
    db.DatabaseChanged = true;
    ResetTrendDatabase(db, TrendCapacityOnOpen);
    EXPECT_EQ(db.capacity(), 1000);
    EXPECT_TRUE(db.DatabaseChanged);
    EXPECT_TRUE(IsEmpty(db, 1000));
    ResetTrendDatabase(db, TrendCapacityOnStart);
    // The start capacity is 1002 records. The table has one row more because records are counted
    // from 1 and row 0 is not used for them.
    EXPECT_EQ(db.TrendRecords.size(), 1003u);
}

TEST(TrendDatabase, SortCases)
{
    // 30 February can be built this way, since the braces only fill in the fields. It is the sort
    // that has to notice it.
    const CalendarDate Bad{2023, 2, 30};
    struct Case {
        const char* name;
        std::vector<CalendarDate> dates;
        int message;
        std::vector<double> values; // rows 1.. after the sort, by first position
        std::vector<int> numbers;
    };
    // The run of equal dates, traced: with four rows the first gap is 2, and row 2 swaps with row
    // 4, giving 1, 4, 3, 2. Gap 1 then swaps rows 1 and 2, giving 4, 1, 3, 2. A stable sort would
    // give 4, 1, 2, 3 and fail here.
    const Case cases[] = {
        {"already newest first: only the numbers change", {Jan29, Jan22, Jan15, Jan8, Jan1}, 0,
         {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {"reversed", {Jan1, Jan8, Jan15, Jan22, Jan29}, 0, {5, 4, 3, 2, 1}, {1, 2, 3, 4, 5}},
        {"two equal dates keep their order", {Jan1, Jan1, Jan8}, 0, {3, 1, 2}, {1, 2, 3}},
        // gap 2 moves the newer date past the third record, so the run comes out as 1, 3, 2.
        {"a run of equal dates as this sort leaves it", {Jan1, Jan1, Jan1, Jan8}, 0, {4, 1, 3, 2},
         {1, 2, 3, 4}},
        {"equal dates at both ends", {Jan8, Jan1, Jan8, Jan1, Jan8}, 0, {1, 3, 5, 2, 4}, {1, 2, 3, 4, 5}},
        {"one record", {Jan8}, 0, {1}, {1}},
        {"the marker is dropped", {Jan8, DeletionMarkerDate, Jan1}, 0, {1, 3}, {1, 2}},
        // Rows 1 and 2 were swapped before row 3's date was reached; nothing is renumbered.
        {"an unreadable date stops the sort", {Jan1, Jan8, Bad}, 23, {2, 1, 3}, {101, 100, 102}},
        {"an empty date cell", {Jan1, CalendarDate{}}, 23, {1, 2}, {100, 101}},
        {"the only record unreadable", {CalendarDate{}}, 23, {1}, {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrendDatabase db = WithDates(c.dates);
        // Rows and numbers are compared after a failure too, because message 23 does not mean an
        // untouched database: swaps made before the unreadable date stay.
        EXPECT_EQ(MessageNumber(SortRecordsByDate(db)), c.message);
        EXPECT_EQ(Values(db), c.values);
        EXPECT_EQ(Numbers(db), c.numbers);
    }
}

TEST(TrendDatabase, SortOfNoRecordsDoesNothing)
{
    TrendDatabase db = WithDates({});
    const TrendDatabase before = db;
    EXPECT_EQ(MessageNumber(SortRecordsByDate(db)), 0);
    EXPECT_EQ(db, before);
}

// DeleteRecord takes a row position, not the number stored in the record: these rows are numbered
// from 100, yet 1 to 4 select them. A successful delete also leaves the remaining rows sorted and
// renumbered.
TEST(TrendDatabase, DeleteCases)
{
    struct Case {
        const char* name;
        std::vector<CalendarDate> dates;
        int n;
        int message;
        std::vector<double> values;
    };
    // In the out-of-order case, position 1 is Jan1 as the rows stand before sorting. Were the
    // position applied after sorting, Jan22 would be lost instead. An unreadable date in another
    // row gives message 7 here, not the sort's 23.
    const Case cases[] = {
        {"the first record", {Jan22, Jan15, Jan8, Jan1}, 1, 0, {2, 3, 4}},
        {"the last record", {Jan22, Jan15, Jan8, Jan1}, 4, 0, {1, 2, 3}},
        {"a middle record", {Jan22, Jan15, Jan8, Jan1}, 2, 0, {1, 3, 4}},
        {"the only record", {Jan8}, 1, 0, {}},
        {"a record out of order is still found", {Jan1, Jan22, Jan8}, 1, 0, {2, 3}},
        {"number 0", {Jan8, Jan1}, 0, 7, {1, 2}},
        {"past the last", {Jan8, Jan1}, 3, 7, {1, 2}},
        {"a date elsewhere that cannot be read changes nothing", {Jan8, CalendarDate{}, Jan1}, 1, 7, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrendDatabase db = WithDates(c.dates);
        const TrendDatabase before = db;
        EXPECT_EQ(MessageNumber(DeleteRecord(db, c.n)), c.message);
        EXPECT_EQ(Values(db), c.values);
        if (c.message != 0) {
            // Unlike a failed sort, a failed delete must leave the whole database as it was, row
            // order and numbers included.
            EXPECT_EQ(db, before);
            continue;
        }
        EXPECT_EQ(db.RecordCount, static_cast<int>(c.dates.size()) - 1);
        for (int i = 1; i <= db.RecordCount; ++i) {
            EXPECT_EQ(db.TrendRecords[i].number, i);
            if (i > 1) {
                // Equal neighbours are allowed, as duplicate dates are legal in the table; only a
                // newer date below an older one fails.
                EXPECT_GE(db.TrendRecords[i - 1].date, db.TrendRecords[i].date);
            }
        }
    }
}

// The proposal is a week after the newest record, or today when there is none. The cases cross a
// year end (28 December to 4 January) and a leap day (26 February 2024 to 4 March).
TEST(TrendDatabase, NextProposedDate)
{
    const CalendarDate today{2026, 12, 22};
    EXPECT_EQ(NextProposedDate(WithDates({}), today), today);
    EXPECT_EQ(NextProposedDate(WithDates({Jan8}), today), Jan15);
    EXPECT_EQ(NextProposedDate(WithDates({D("2024-12-28"), Jan1}), today), D("2025-01-04"));
    EXPECT_EQ(NextProposedDate(WithDates({D("2024-02-26")}), today), D("2024-03-04"));
    // Deleting the only record must bring back the proposal for an empty table, so the removed
    // date may not linger.
    TrendDatabase only = WithDates({Jan8});
    ASSERT_EQ(MessageNumber(DeleteRecord(only, 1)), 0);
    EXPECT_EQ(NextProposedDate(only, today), today);
}

// A row is dropped only if year and earnings are both zero. The others move up in their order, so
// with 1995, empty, 1993 the third row becomes the second.
TEST(TrendDatabase, CompactEarnings)
{
    struct Case {
        const char* name;
        std::vector<EarningsRow> rows; // rows 1..5
        std::vector<EarningsRow> expected;
    };
    const Case cases[] = {
        {"an empty second row", {{1995, 2.45}, {0, 0}, {1993, 1.9}, {0, 0}, {0, 0}}, {{1995, 2.45}, {1993, 1.9}}},
        {"all empty", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}, {}},
        {"all full", {{5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}}},
        {"a year without earnings and earnings without a year are kept",
         {{0, 0}, {1994, 0}, {0, 0}, {0, 1.25}, {0, 0}}, {{1994, 0}, {0, 1.25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrendDatabase db;
        // The count starts at all five rows, empty ones included; CompactEarnings lowers it to the
        // rows it keeps.
        db.EarningsCount = 5;
        for (std::size_t i = 0; i < c.rows.size(); ++i)
            db.AnnualEarnings[i + 1] = c.rows[i];
        CompactEarnings(db);
        EXPECT_EQ(db.EarningsCount, static_cast<int>(c.expected.size()));
        for (int i = 1; i <= MaxEarningsRows; ++i) {
            // Rows past the new count must be blank. Otherwise a row that moved up would leave its
            // old copy behind.
            const EarningsRow want = i <= db.EarningsCount ? c.expected[i - 1] : EarningsRow{};
            EXPECT_EQ(db.AnnualEarnings[i], want) << "row " << i;
        }
    }
}

TEST(TrendFile, ReadsTheLayout)
{
    // The first line holds the record count, the earnings count, the title and the factor. The
    // earnings rows come next and the records last, which is why both counts must be known before
    // the rows can be told apart.
    const std::string text = "3,2,\"Growth Fund\",15\r\n"
                             "1995,2.45\r\n"
                             "1994,2.1\r\n"
                             "1,#1995-03-10#,1234.5\r\n"
                             "2,#1995-03-03#,1220\r\n"
                             "3,#1995-02-24#,1198.75\r\n";
    TrendDatabase db;
    db.DatabaseChanged = true;
    ASSERT_EQ(MessageNumber(ReadTrendFile(text, db)), 0);
    // Three records still get the table of an opened file, with room for 1000, so records can be
    // added after reading.
    EXPECT_EQ(db.capacity(), 1000);
    EXPECT_EQ(db.RecordCount, 3);
    EXPECT_EQ(db.EarningsCount, 2);
    EXPECT_EQ(db.DatabaseTitle, "Growth Fund");
    EXPECT_EQ(db.EarningsFactor, 15.0f);
    EXPECT_EQ(db.AnnualEarnings[1], (EarningsRow{1995, 2.45}));
    EXPECT_EQ(db.AnnualEarnings[2], (EarningsRow{1994, 2.1}));
    EXPECT_EQ(db.TrendRecords[1], (TrendRecord{1, D("1995-03-10"), 1234.5}));
    EXPECT_EQ(db.TrendRecords[3], (TrendRecord{3, D("1995-02-24"), 1198.75}));
    // Reading leaves the changed flag as it was, so a caller that wants it cleared after opening
    // has to do that itself.
    EXPECT_TRUE(db.DatabaseChanged);
    EXPECT_EQ(WriteTrendFile(db), text);
}

TEST(TrendFile, RoundTripKeepsEveryByte)
{
    // Record numbers such as 7, 3, 9 and -2 are data to the reader: they need not follow the row
    // order, and they are written back unchanged.
    const std::vector<std::string> files = {
        "3,2,\"Growth Fund\",15\r\n1995,2.45\r\n1994,2.1\r\n1,#1995-03-10#,1234.5\r\n2,#1995-03-03#,1220\r\n"
        "3,#1995-02-24#,1198.75\r\n",
        // Values below 1 without their zero, negatives, a fractional factor, record numbers as read.
        "4,1,\"Fonds \xC3\xA9pargne, 5 ans\",12.3\r\n2023,-.25\r\n7,#2024-06-28#,.5\r\n3,#2024-06-21#,-.01\r\n"
        "9,#1900-01-01#,0\r\n-2,#9999-12-31#,123456789012.34\r\n",
        "0,0,\"\",0\r\n",
        "1,0,\"One\",16\r\n1,#2024-02-29#,1E+21\r\n",
        // Round amounts stay plain decimals; only the extremes take an exponent.
        "4,1,\"Round\",100\r\n2000,100000\r\n1,#2024-01-29#,1000000\r\n2,#2024-01-22#,250000\r\n"
        "3,#2024-01-15#,1e-07\r\n4,#2024-01-08#,-1e+20\r\n",
    };
    for (const std::string& text : files) {
        SCOPED_TRACE(text);
        TrendDatabase db;
        ASSERT_EQ(MessageNumber(ReadTrendFile(text, db)), 0);
        const std::string written = WriteTrendFile(db);
        TrendDatabase again;
        // The second read compares contents as well as bytes, which also covers the one text whose
        // bytes may differ.
        ASSERT_EQ(MessageNumber(ReadTrendFile(written, again)), 0);
        EXPECT_EQ(again, db);
        // The capital E is read but written back as a small one, 1e+21, so this text is held to
        // equal contents only.
        if (text.find("1E+21") == std::string::npos) {
            EXPECT_EQ(written, text);
        }
    }
}

TEST(TrendFile, TheSampleOpensAndIsWrittenBackUnchanged)
{
    // Opened in binary, since a text stream on Windows would turn each CR LF into LF and the byte
    // comparison below would fail.
    std::ifstream in(KESTROVA_SOURCE_DATA "/Sample.ksv", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream bytes;
    bytes << in.rdbuf();
    TrendDatabase db;
    ASSERT_EQ(MessageNumber(ReadTrendFile(bytes.str(), db)), 0);
    EXPECT_EQ(db.RecordCount, 104);
    EXPECT_EQ(db.EarningsCount, 5);
    EXPECT_EQ(WriteTrendFile(db), bytes.str());
    // Starts at row 2 because each row is compared with the one above it, which must be exactly
    // seven days newer.
    for (int i = 2; i <= db.RecordCount; ++i)
        EXPECT_EQ(db.TrendRecords[i].date.addDays(7), db.TrendRecords[i - 1].date) << "row " << i;
}

TEST(TrendFile, FormsOtherProgramsWriteAreRead)
{
    const std::string canonical = "2,1,\"Fund\",15\r\n1995,.5\r\n1,#1995-03-10#,.5\r\n2,#1995-03-03#,1220\r\n";
    // In turn: LF alone, everything on one line, needless zeros, blanks with empty lines and an
    // exponent, a byte order mark with a closing 0x1A, CR alone. The literal is split after the
    // mark because a hex escape takes in every hex digit that follows and would swallow the 2.
    const std::vector<std::string> variants = {
        "2,1,\"Fund\",15\n1995,.5\n1,#1995-03-10#,.5\n2,#1995-03-03#,1220\n",
        "2,1,\"Fund\",15,1995,.5,1,#1995-03-10#,.5,2,#1995-03-03#,1220",
        "2,1,\"Fund\",15.0\r\n1995,0.5\r\n1,#1995-03-10#,0.50\r\n2,#1995-03-03#,1220\r\n",
        "2, 1 , \"Fund\" ,15\r\n\r\n1995,.5\r\n1,#1995-03-10#,.5\r\n2,#1995-03-03#,1.22E+03\r\n\r\n",
        "\xEF\xBB\xBF" "2,1,\"Fund\",15\r\n1995,.5\r\n1,#1995-03-10#,.5\r\n2,#1995-03-03#,1220\r\n\x1A",
        "2,1,\"Fund\",15\r1995,.5\r1,#1995-03-10#,.5\r2,#1995-03-03#,1220",
    };
    TrendDatabase expected;
    ASSERT_EQ(MessageNumber(ReadTrendFile(canonical, expected)), 0);
    for (const std::string& text : variants) {
        SCOPED_TRACE(text);
        TrendDatabase db;
        ASSERT_EQ(MessageNumber(ReadTrendFile(text, db)), 0);
        EXPECT_EQ(db, expected);
        // The form that was read is not remembered: whichever variant came in, the same canonical
        // bytes go out.
        EXPECT_EQ(WriteTrendFile(db), canonical);
    }
}

TEST(TrendFile, ATitleInWindows1252IsReadAndWrittenBackTheWayItCame)
{
    // A title that is valid UTF-8 is taken as such; otherwise its bytes are read as Windows-1252.
    // There 0x80 is the euro sign and 0x9F a Y with diaeresis, while 0x81, which has no character,
    // becomes U+0081 so that it can be written back.
    const struct {
        std::string file;
        std::string title;
        bool windows1252;
    } cases[] = {
        {"1,0,\"Soci\xe9t\xe9 G\xe9n\xe9rale\",0\r\n1,#2024-01-08#,12\r\n", "Soci\xc3\xa9t\xc3\xa9 G\xc3\xa9n\xc3\xa9rale", true},
        {"1,0,\"\x80 Fund \x9f\x81\",0\r\n1,#2024-01-08#,12\r\n", "\xe2\x82\xac Fund \xc5\xb8\xc2\x81", true},
        {"1,0,\"Soci\xc3\xa9t\xc3\xa9\",0\r\n1,#2024-01-08#,12\r\n", "Soci\xc3\xa9t\xc3\xa9", false},
        // Bytes that are no UTF-8 at all: an overlong form, bytes never used in UTF-8.
        {"0,0,\"\xc0\xa2\",0\r\n", "\xc3\x80\xc2\xa2", true},
        {"0,0,\"Fund \xff\xfe\",0\r\n", "Fund \xc3\xbf\xc3\xbe", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TrendDatabase db;
        ASSERT_EQ(MessageNumber(ReadTrendFile(c.file, db)), 0);
        EXPECT_EQ(db.DatabaseTitle, c.title);
        EXPECT_EQ(db.TitleInWindows1252, c.windows1252);
        EXPECT_EQ(WriteTrendFile(db), c.file);
    }
    // A new title the code page holds goes back in it; one it lacks, or whose bytes would read as
    // UTF-8, is written in UTF-8.
    TrendDatabase db;
    // This read sets TitleInWindows1252, and the flag stays set while the title is replaced below.
    // That is why the writer tries the code page first for each new title.
    ASSERT_EQ(MessageNumber(ReadTrendFile(cases[0].file, db)), 0);
    db.DatabaseTitle = "Caf\xc3\xa9";
    // The two UTF-8 bytes C3 A9 shrink to the single byte E9. The prefix of 11 bytes runs through
    // the comma after the title.
    EXPECT_EQ(WriteTrendFile(db).substr(0, 11), "1,0,\"Caf\xe9\",");
    db.DatabaseTitle = "\xe2\x82\xbd Fund";
    EXPECT_EQ(WriteTrendFile(db).substr(0, 15), "1,0,\"\xe2\x82\xbd Fund\",");
    db.DatabaseTitle = "\xc3\x83\xc2\xa9";
    // In the code page this title would be the bytes C3 A9, which the reader would take for one
    // UTF-8 character. Writing UTF-8 keeps the two characters apart.
    EXPECT_EQ(WriteTrendFile(db).substr(0, 10), "1,0,\"\xc3\x83\xc2\xa9\"");
    // Control characters stay refused in either code page.
    EXPECT_EQ(MessageNumber(ReadTrendFile("1,0,\"a\x01\xe9\",0\r\n1,#2024-01-08#,12\r\n", db)), 13);
}

TEST(TrendFile, EveryBrokenFileGivesMessage13AndAnEmptyDatabase)
{
    // The header promises one earnings row and two records, so a case that adds its own records to
    // it breaks the record part alone.
    const std::string head = "2,1,\"Fund\",15\r\n1995,2.45\r\n";
    const std::string good = head + "1,#1995-03-10#,1234.5\r\n2,#1995-03-03#,1220\r\n";
    // The bytes come from arithmetic on the index, not from a random source, so a failure repeats
    // on each run.
    std::string garbage(1 << 20, '\0');
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 2654435761u) >> 13);
    std::string binary;
    for (int c = 0; c < 256; ++c)
        binary += static_cast<char>(c);
    // A table holds at most 1002 records, so 1003 well-formed ones are refused for their number
    // alone.
    std::string tooMany = "1003,0,\"Big\",0\r\n";
    for (int i = 1; i <= 1003; ++i)
        tooMany += std::to_string(i) + ",#2000-01-01#,1\r\n";
    struct Case {
        const char* name;
        std::string text;
    };
    // Cutting 8 bytes removes the last value, its comma, the line end and the closing # of the
    // date. A thousands separator fails because 1,234.50 splits into two fields. 1e39 fits a
    // double but not the single-precision factor, and 40000 is past the 16-bit limit of 32767.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"only line ends", "\r\n\r\n"},
        {"truncated in a record", good.substr(0, good.size() - 8)},
        {"truncated in a date", head + "1,#1995-03"},
        {"fewer records than the count", head + "1,#1995-03-10#,1234.5\r\n"},
        {"five records said, four there",
         "5,0,\"F\",0\r\n1,#2024-01-29#,1\r\n2,#2024-01-22#,1\r\n3,#2024-01-15#,1\r\n4,#2024-01-08#,1\r\n"},
        {"fewer earnings rows than the count", "0,2,\"F\",0\r\n1995,2.45\r\n"},
        {"a record more than the count", good + "3,#1995-02-24#,1198.75\r\n"},
        {"a field more on a record", head + "1,#1995-03-10#,1234.5,7\r\n2,#1995-03-03#,1220\r\n"},
        {"a field missing on a record", head + "1,#1995-03-10#\r\n2,#1995-03-03#,1220\r\n"},
        {"an empty field", head + "1,#1995-03-10#,\r\n2,#1995-03-03#,1220\r\n"},
        {"text where the value belongs", head + "1,#1995-03-10#,abc\r\n2,#1995-03-03#,1220\r\n"},
        {"text where the count belongs", "two,1,\"Fund\",15\r\n1995,2.45\r\n"},
        {"a quoted value", head + "1,#1995-03-10#,\"12\"\r\n2,#1995-03-03#,1220\r\n"},
        {"a number where the title belongs", "2,1,15,15\r\n1995,2.45\r\n"},
        {"a number where the date belongs", head + "1,19950310,1234.5\r\n2,#1995-03-03#,1220\r\n"},
        {"an impossible date", head + "1,#2023-02-30#,1234.5\r\n2,#1995-03-03#,1220\r\n"},
        {"a date in another form", head + "1,#3/10/1995#,1234.5\r\n2,#1995-03-03#,1220\r\n"},
        {"a date never closed", head + "1,#1995-03-10,1234.5\r\n2,#1995-03-03#,1220\r\n"},
        {"a title never closed", "2,1,\"Fund,15\r\n1995,2.45\r\n"},
        {"text after the title's quote", "2,1,\"Fund\"x,15\r\n1995,2.45\r\n"},
        {"thousands separators", head + "1,#1995-03-10#,1,234.50\r\n2,#1995-03-03#,1220\r\n"},
        {"a blank inside a number", head + "1,#1995-03-10#,12 34.5\r\n2,#1995-03-03#,1220\r\n"},
        {"a plus sign", head + "1,#1995-03-10#,+1234.5\r\n2,#1995-03-03#,1220\r\n"},
        {"infinity", head + "1,#1995-03-10#,inf\r\n2,#1995-03-03#,1220\r\n"},
        {"not a number", head + "1,#1995-03-10#,nan\r\n2,#1995-03-03#,1220\r\n"},
        {"a value past double", head + "1,#1995-03-10#,1e400\r\n2,#1995-03-03#,1220\r\n"},
        {"a factor past single precision", "0,0,\"F\",1e39\r\n"},
        {"a record number past 16 bits", head + "40000,#1995-03-10#,1234.5\r\n2,#1995-03-03#,1220\r\n"},
        {"a fractional count", "1.5,0,\"F\",0\r\n1,#1995-03-10#,1\r\n"},
        {"a negative count", "-1,0,\"F\",0\r\n"},
        {"a negative earnings count", "0,-1,\"F\",0\r\n"},
        {"six earnings rows", "0,6,\"F\",0\r\n1,1\r\n2,2\r\n3,3\r\n4,4\r\n5,5\r\n6,6\r\n"},
        {"more records than the table holds", tooMany},
        {"a count far past the lines", "30000,0,\"F\",0\r\n1,#1995-03-10#,1\r\n"},
        {"a megabyte of garbage", garbage},
        {"every byte value", binary},
        {"a control character in the title", "0,0,\"Fu\x01nd\",0\r\n"},
        {"a line end in the title", "0,0,\"Fu\r\nnd\",0\r\n"},
        {"a zero byte at the end", good + std::string(1, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrendDatabase db;
        // A good file is read first, so that the failed read has old contents to clear. Without
        // it, a reader that left the database alone on failure would go unnoticed.
        ASSERT_EQ(MessageNumber(ReadTrendFile(good, db)), 0);
        db.DatabaseFile = "old.ksv";
        db.DatabaseChanged = true;
        EXPECT_EQ(MessageNumber(ReadTrendFile(c.text, db)), 13);
        // After a failure the table has the start capacity, not the 1000 of an opened file, and
        // the file name is gone too.
        EXPECT_TRUE(IsEmpty(db, TrendCapacityOnStart));
        EXPECT_TRUE(db.DatabaseChanged);
    }
}

TEST(TrendFile, AFullTableOfRecordsReadsAndWrites)
{
    // 1,000 records fill the table of an opened file; 1,002 fill a new database's, and open again.
    for (const int records : {1000, 1001, 1002}) {
        SCOPED_TRACE(records);
        TrendDatabase db;
        ResetTrendDatabase(db, TrendCapacityOnStart);
        db.RecordCount = records;
        // Each row has its own date and value, 1000.01 then 1000.02 and so on, so a shifted or
        // repeated row cannot pass.
        for (int i = 1; i <= records; ++i)
            db.TrendRecords[i] = TrendRecord{i, CalendarDate{2030, 1, 1}.addDays(-7L * i), 1000.0 + i / 100.0};
        const std::string text = WriteTrendFile(db);
        EXPECT_LT(text.size(), static_cast<std::size_t>(MaxTrendFileBytes));
        TrendDatabase back;
        ASSERT_EQ(MessageNumber(ReadTrendFile(text, back)), 0);
        // The table grows past 1000 only as far as the file needs: 1000 records give 1000, 1001
        // give 1001 and 1002 give 1002.
        EXPECT_EQ(back.capacity(), std::max(records, 1000));
        EXPECT_EQ(back.RecordCount, records);
        // Row 0 is compared as well, as reading must not put a record there.
        for (int i = 0; i <= records; ++i)
            EXPECT_EQ(back.TrendRecords[i], db.TrendRecords[i]) << "row " << i;
    }
}

TEST(TrendFile, OnlyWhatReadsBackIsWritable)
{
    // Builds a writable database anew for each case, so a case differs from it by its one change
    // and nothing carries over.
    const auto base = [] {
        TrendDatabase db = WithDates({Jan8, Jan1});
        db.DatabaseTitle = "Fund";
        db.EarningsCount = 1;
        db.AnnualEarnings[1] = {2023, 1.5};
        return db;
    };
    struct Case {
        const char* name;
        std::function<void(TrendDatabase&)> change;
        bool writable;
    };
    // Infinity comes from 1.0 / 0.0 and from a float product of 1e60, far past the
    // single-precision limit of about 3.4e38.
    const Case cases[] = {
        {"as it is", [](TrendDatabase&) {}, true},
        {"a title in UTF-8", [](TrendDatabase& db) { db.DatabaseTitle = "Fonds \xC3\xA9pargne"; }, true},
        {"a quote in the title", [](TrendDatabase& db) { db.DatabaseTitle = "The \"Fund\""; }, false},
        {"a line end in the title", [](TrendDatabase& db) { db.DatabaseTitle = "Fu\nnd"; }, false},
        {"invalid UTF-8 in the title", [](TrendDatabase& db) { db.DatabaseTitle = "Fund \xFF"; }, false},
        {"an empty date", [](TrendDatabase& db) { db.TrendRecords[2].date = {}; }, false},
        {"a value that is not finite", [](TrendDatabase& db) { db.TrendRecords[1].value = 1.0 / 0.0; }, false},
        {"earnings that are not finite", [](TrendDatabase& db) { db.AnnualEarnings[1].earnings = std::nan(""); }, false},
        {"a factor that is not finite", [](TrendDatabase& db) { db.EarningsFactor = 1e30f * 1e30f; }, false},
        {"a record number past 16 bits", [](TrendDatabase& db) { db.TrendRecords[1].number = 40000; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrendDatabase db = base();
        c.change(db);
        EXPECT_EQ(TrendFileWritable(db), c.writable);
        TrendDatabase back;
        // A read without a message is not proof enough: a stray 0xFF is read as Windows-1252 and
        // comes back as a different title. Hence the title and both records are compared too. The
        // read comes first in the condition, so a failed one ends it there.
        const bool same = ReadTrendFile(WriteTrendFile(db), back) == Message::None && back.DatabaseTitle == db.DatabaseTitle &&
                          back.TrendRecords[1] == db.TrendRecords[1] && back.TrendRecords[2] == db.TrendRecords[2];
        EXPECT_EQ(same, c.writable);
    }
}

namespace {

// The value field as the files have always held it: to_chars' shortest decimal, fixed between
// 1e-5 and 1e15, without the zero before the point.
std::string ShortestText(double value)
{
    // Returns early because the trimming below looks for "0." and negative zero would otherwise
    // come out as "-0".
    if (value == 0)
        return "0";
    char buffer[64];
    // The magnitude picks the form, so negative values follow the same limits. 1e-5 itself is
    // still fixed, while 1e15 already takes the general form, where to_chars may choose an
    // exponent.
    const double size = std::fabs(value);
    const auto end = size >= 1e-5 && size < 1e15 ? std::to_chars(buffer, buffer + 64, value, std::chars_format::fixed).ptr
                                                 : std::to_chars(buffer, buffer + 64, value).ptr;
    // to_chars writes no terminating zero, so the text is built from the end pointer it returns.
    std::string text(buffer, end);
    // 0.5 becomes .5 and -0.25 becomes -.25. The search is tied to position 0, so the zero in 10.5
    // is left alone.
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0)
        text.erase(1, 1);
    return text;
}

// The first line is skipped as the header, and each line after it is taken for a record, so the
// file must have no earnings rows. getline leaves the CR in place, hence the 2: in
// "1,#2024-01-01#,.5" plus CR the last comma is at 14 and the length is 18, which leaves 2
// characters.
std::vector<std::string> ValueFields(const std::string& file)
{
    std::vector<std::string> fields;
    std::istringstream lines(file);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line))
        fields.push_back(line.substr(line.rfind(',') + 1, line.size() - line.rfind(',') - 2));
    return fields;
}

} // namespace

TEST(TrendFile, ValuesAreWrittenAsTheShortestDecimalsAndReadBackExactly)
{
    std::vector<double> values;
    // 3001 amounts from -15.00 to 15.00. The division yields the double nearest to each amount,
    // the same one its decimal text reads as.
    for (int cents = -1500; cents <= 1500; ++cents)
        values.push_back(cents / 100.0);
    // Cents far out, sums that missed their cents, thirds, the edges of the fixed form and beyond.
    for (double v : {99999999999.99, 9999999999999.99, 12345678901234.5, 0.1 + 0.2, 1000.25 * 3, 1.005, 2.675,
                     1.0 / 3, -2.0 / 3, 123.456, 0.001, 1e-5, 9.99e-6, 999999999999999.0, 1e15, 1e21, 5e-324,
                     1.7976931348623157e308, 4503599627370497.0, 0.015, -0.045})
        values.push_back(v);
    // Steps through bit patterns upward from 1.0 to about 482. Such values seldom have a short
    // decimal form, so they test the long ones.
    for (std::uint64_t bits = 0x3FF0000000000000u, k = 0; k < 2000; ++k)
        values.push_back(std::bit_cast<double>(bits + k * 0x0000123456789ABCu));
    TrendDatabase db;
    ResetTrendDatabase(db, TrendCapacityOnStart);
    // The 5022 values do not fit one table, so they go through in batches: five of 1002 and a last
    // one of 12. Rows of the previous batch remain past RecordCount and must not be written.
    for (std::size_t start = 0; start < values.size(); start += TrendCapacityOnStart) {
        const std::size_t n = std::min<std::size_t>(TrendCapacityOnStart, values.size() - start);
        db.RecordCount = static_cast<int>(n);
        for (std::size_t i = 0; i < n; ++i)
            db.TrendRecords[i + 1] = TrendRecord{1, Jan1, values[start + i]};
        const std::string file = WriteTrendFile(db);
        const std::vector<std::string> fields = ValueFields(file);
        ASSERT_EQ(fields.size(), n);
        TrendDatabase back;
        ASSERT_EQ(MessageNumber(ReadTrendFile(file, back)), 0);
        for (std::size_t i = 0; i < n; ++i) {
            const double v = values[start + i];
            ASSERT_EQ(fields[i], ShortestText(v)) << "value " << i;
            // Comparing bits demands the very same double, down to the last place and the sign of
            // zero, which == would not tell apart.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(back.TrendRecords[i + 1].value), std::bit_cast<std::uint64_t>(v))
                << fields[i];
        }
    }
}

TEST(TrendFile, ShortDecimalsReadAsFromCharsReadsThem)
{
    // The list runs from short numbers to ones with more digits than a double holds.
    // 9007199254740993 is 2^53 + 1, which no double can represent, so the reader must round it as
    // from_chars does, to ...992.
    const char* texts[] = {"0",      "-0",          ".5",    "-.5",     "0.50",  "1220",           "1234.56",
                           "0.1",    "999999999999999", "99999999999999.9", "1.00000000000001", "12345678901234567",
                           "0.000000000000001", "123.4567890123456", "9007199254740993", "-1000.005"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const std::string file = std::string("1,0,\"F\",0\r\n1,#2024-01-01#,") + text + "\r\n";
        TrendDatabase db;
        ASSERT_EQ(MessageNumber(ReadTrendFile(file, db)), 0);
        double expected = 0;
        std::from_chars(text, text + std::strlen(text), expected);
        // Bits are compared because "-0" must keep its sign, and -0.0 == 0.0 would hide its loss.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(db.TrendRecords[1].value), std::bit_cast<std::uint64_t>(expected));
    }
}

TEST(TrendDatabase, LargeSortsLeaveTheRowsAsTheDiminishingPassesDo)
{
    // The passes themselves, row by row, as the order to match.
    const auto passes = [](std::vector<TrendRecord> rows, int n) {
        // For 1002 rows the gaps are 501, 250, 125, 62, 31, 15, 7, 3 and 1. The comparison is
        // strict, so equal dates are never swapped with each other, though a wide gap can still
        // carry one past another.
        for (int gap = n / 2; gap > 0; gap /= 2)
            for (int i = gap; i <= n - 1; ++i)
                for (int j = i - gap + 1; j >= 1 && rows[j].date < rows[j + gap].date; j -= gap)
                    std::swap(rows[j], rows[j + gap]);
        return rows;
    };
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t range) {
        // The seed is fixed, so each run sees the same dates. Unsigned overflow wraps by
        // definition, and the shift drops the low bits, which repeat after short cycles in this
        // kind of generator.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % range;
    };
    struct Case {
        const char* name;
        std::function<CalendarDate(int)> date;
    };
    // 389 shares no factor with 1002, so i * 389 % 1002 hits each remainder once and no date
    // repeats. With 300 possible dates for 1002 rows, repeats are certain in the next case.
    const Case cases[] = {
        {"oldest first", [](int i) { return CalendarDate{2000, 1, 3}.addDays(7L * i); }},
        {"newest first", [](int i) { return CalendarDate{2030, 1, 3}.addDays(-7L * i); }},
        {"scattered, no two alike", [&](int i) { return CalendarDate{2000, 1, 3}.addDays(7L * ((i * 389) % 1002)); }},
        {"scattered with repeats", [&](int) { return CalendarDate{2000, 1, 3}.addDays(next(300)); }},
        {"oldest first with one repeat", [](int i) { return CalendarDate{2000, 1, 3}.addDays(7L * (i == 500 ? 499 : i)); }},
        {"a marked row among them", [](int i) { return i == 7 ? DeletionMarkerDate : CalendarDate{2000, 1, 3}.addDays(i); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CalendarDate> dates;
        for (int i = 0; i < 1002; ++i)
            dates.push_back(c.date(i));
        TrendDatabase db = WithDates(dates);
        // Worked out before the sort, on a copy of the rows, because SortRecordsByDate changes
        // them in place.
        const std::vector<TrendRecord> expected = passes(db.TrendRecords, db.RecordCount);
        ASSERT_EQ(MessageNumber(SortRecordsByDate(db)), 0);
        // Runs to 1002 even where the marked row is dropped: that row is expected to remain just
        // past the count, with its value and the number 1002.
        for (int i = 1; i <= 1002; ++i) {
            ASSERT_EQ(db.TrendRecords[i].value, expected[i].value) << "row " << i;
            ASSERT_EQ(db.TrendRecords[i].number, i);
        }
        // The std::string makes this compare the text of the names; two plain literals would
        // compare addresses.
        EXPECT_EQ(db.RecordCount, c.name == std::string("a marked row among them") ? 1001 : 1002);
    }
}
