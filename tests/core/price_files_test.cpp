// SPDX-License-Identifier: GPL-3.0-or-later
// Price histories as sites and banks export them: the date forms and their order decided by the
// whole column, quoted fields, group separators, decimal commas and the close found by its heading.
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <variant>
#include <vector>

#include "core/price_import.h"

using namespace kestrova;

namespace {

// One row of the table below. A good import and a refused one share the single string `imported`,
// so one comparison settles a row either way, and a file that should be refused but is taken shows
// the records it gave in place of the message.
struct FileCase {
    const char* name;
    std::string csv;
    PriceImportOptions options;
    std::string imported; // the records newest first as "date value; ...", or the message
};

// What an import made of the file, as FileCase::imported gives it.
std::string Imported(const std::string& csv, const PriceImportOptions& options)
{
    const auto result = ImportPrices(csv, "Fund", options);
    // get_if gives null when the variant holds a database, so this branch is the refused import
    // and the std::get after it finds the database.
    if (const auto* error = std::get_if<PriceImportError>(&result))
        return error->message();
    const TrendDatabase& db = std::get<TrendDatabase>(result);
    std::string out;
    // Records are numbered from 1 up to and including RecordCount, with the newest at 1.
    for (int i = 1; i <= db.RecordCount; ++i) {
        // to_chars writes the shortest digits that read back as the same double, so 1,103.50 in a
        // file is expected as 1103.5 and 229.00 as 229. That text is at most 24 characters for a
        // double, so 32 leave room. It writes no terminating zero, which is why the string is
        // built from the start of the buffer and written.ptr.
        char value[32];
        const auto written = std::to_chars(value, value + sizeof value, db.TrendRecords[i].value);
        out += (i > 1 ? "; " : "") + db.TrendRecords[i].date.toIso() + " " + std::string(value, written.ptr);
    }
    return out;
}

// Neither an order nor a column is given, so the import has to settle the date order from the
// dates and the price column from the headings.
const PriceImportOptions Decide{};
// An order given here counts where the column reads both ways: 1/5/2024 becomes 2024-01-05 with
// this one. It does not overrule a date that has one reading, so 13/12/2024 is still 2024-12-13,
// there being no month 13.
const PriceImportOptions MonthFirst{DateOrder::MonthDayYear, {}};
const PriceImportOptions DayFirst{DateOrder::DayMonthYear, {}};
// With this order 24/12/13 is 2024-12-13, and without it 2013-12-24. A column holding 1/5/2024 has
// no reading with the year first, so asking for it there leaves the question open and the import
// is refused.
const PriceImportOptions YearFirst{DateOrder::YearMonthDay, {}};
// Names the price column and leaves the order to the dates. The cases expect "volume" to find the
// heading "Volume", and an error that lists the headings when none matches.
PriceImportOptions Column(const char* name) { return PriceImportOptions{std::nullopt, name}; }

// 2024-12-13 and 2024-12-06 are Fridays, a week apart.
const FileCase Cases[] = {
    {"a site's export: US dates, every field quoted, thousands grouped",
     "\"Date\",\"Open\",\"High\",\"Low\",\"Close\",\"Volume\"\n"
     "\"12/13/2024\",\"1,100.00\",\"1,110.00\",\"1,090.00\",\"1,103.50\",\"1,234,567\"\n"
     "\"12/06/2024\",\"1,090.00\",\"1,100.00\",\"1,080.00\",\"1,095.25\",\"987,654\"\n",
     Decide, "2024-12-13 1103.5; 2024-12-06 1095.25"},
    {"a bank's export: semicolons, D.M.YYYY, decimal commas, German headings",
     "Datum;Er\xC3\xB6" "ffnung;Hoch;Tief;Schluss;Volumen\r\n13.12.2024;102,00;104,00;101,00;103,50;1.234\r\n"
     "06.12.2024;1.001,00;1.010,00;990,00;1.001,25;900\r\n",
     Decide, "2024-12-13 103.5; 2024-12-06 1001.25"},
    {"a French export: D/M/YYYY settled by the 13th", "Date;Ouverture;Cours;Volume\n13/12/2024;10,5;10,75;100\n06/12/2024;10,1;10,25;90\n",
     Decide, "2024-12-13 10.75; 2024-12-06 10.25"},
    {"a day above 12 on a later line settles the order", "Date,Close\n6/12/2024,4\n13/12/2024,5\n", Decide,
     "2024-12-13 5; 2024-12-06 4"},
    {"month first settled the same way", "Date,Close\n12/6/2024,4\n12/13/2024,5\n", Decide,
     "2024-12-13 5; 2024-12-06 4"},
    {"month names, quoted", "Date,Close\n\"Dec 13, 2024\",5\n\"December 6, 2024\",4\n\"Nov 29, 2024\",3\n", Decide,
     "2024-12-13 5; 2024-12-06 4; 2024-11-29 3"},
    {"a day before the month's name", "Date,Close\n13 Dec 2024,5\n06-Dec-2024,4\n29-Nov-24,3\n", Decide,
     "2024-12-13 5; 2024-12-06 4; 2024-11-29 3"},
    {"year first, a time after", "Date,Close\n2024/12/13 16:00,5\n2024-12-06T16:00:00Z,4\n", Decide,
     "2024-12-13 5; 2024-12-06 4"},
    {"a time after a US date", "Date,Close\n12/13/2024 4:00:00 PM,5\n", Decide, "2024-12-13 5"},
    {"two digits of the year at the end", "Date,Close\n12/13/24,5\n", Decide, "2024-12-13 5"},
    {"points put the day first", "Date;Close\n1.5.2024;2\n", Decide, "2024-05-01 2"},
    {"dates that read alike either way ask nothing", "Date,Close\n1/1/2024,2\n2/2/2024,3\n", Decide,
     "2024-02-02 3; 2024-01-01 2"},
    {"an open order read day first", "Date,Close\n1/5/2024,2\n8/5/2024,3\n", DayFirst,
     "2024-05-08 3; 2024-05-01 2"},
    {"an open order read month first", "Date,Close\n1/5/2024,2\n1/12/2024,3\n", MonthFirst,
     "2024-01-12 3; 2024-01-05 2"},
    {"the order asked for does not overrule the dates", "Date,Close\n13/12/2024,5\n", MonthFirst,
     "2024-12-13 5"},
    {"year first only when asked for", "Date,Close\n24/12/13,5\n", YearFirst, "2024-12-13 5"},
    {"else the same dates are day first", "Date,Close\n24/12/13,5\n", Decide, "2013-12-24 5"},
    {"the close before the adjusted close", "Date,Open,High,Low,Close,Adj Close,Volume\n2024-12-13,1,2,0.5,1.5,1.25,100\n",
     Decide, "2024-12-13 1.5"},
    {"the adjusted close when asked for", "Date,Open,High,Low,Close,Adj Close,Volume\n2024-12-13,1,2,0.5,1.5,1.25,100\n",
     Column("Adj Close"), "2024-12-13 1.25"},
    {"a column named in any case", "Date,Close,Volume\n2024-12-13,1.5,100\n", Column("volume"), "2024-12-13 100"},
    {"Close/Last", "Date,Close/Last,Volume,Open\n12/13/2024,229.00,100,228.00\n", Decide, "2024-12-13 229"},
    {"Kurs, grouped", "Datum;Kurs\n13.12.2024;1.234,5\n", Decide, "2024-12-13 1234.5"},
    {"between semicolons, decimal points show on the column's other prices",
     "Date;Close\n2024-12-06;12.5\n2024-12-13;1.250\n", Decide, "2024-12-13 1.25; 2024-12-06 12.5"},
    {"and a point groups where they have decimal commas", "Date;Close\n2024-12-06;12,5\n2024-12-13;1.250\n", Decide,
     "2024-12-13 1250; 2024-12-06 12.5"},
    {"tabs with decimal commas", "Date\tClose\n2024-12-13\t1.234,50\n", Decide, "2024-12-13 1234.5"},
    {"tabs with decimal points", "Date\tClose\n2024-12-13\t\"1,234.50\"\n", Decide, "2024-12-13 1234.5"},

    {"an order the dates leave open", "Date,Close\n1/5/2024,2\n2/5/2024,3\n", Decide,
     "the dates can be read month first or day first (\"1/5/2024\" is 2024-01-05 or 2024-05-01)."},
    {"an order asked for that the dates do not allow", "Date,Close\n1/5/2024,2\n", YearFirst,
     "the dates can be read month first or day first (\"1/5/2024\" is 2024-01-05 or 2024-05-01)."},
    {"a bad line before the question", "Date,Close\n1/5/2024,2\n2/5/2024,x\n", Decide,
     "Line 3: the price \"x\" is not a number."},
    {"dates in two orders", "Date,Close\n1/13/2024,5\n13/1/2024,6\n", Decide,
     "Line 3: the date \"13/1/2024\" is day first, but line 2 holds \"1/13/2024\", which is month first."},
    {"no date in any order", "Date,Close\n13/13/2024,5\n", Decide,
     "Line 2: the date \"13/13/2024\" is not a date (YYYY-MM-DD, M/D/YYYY, D/M/YYYY, D.M.YYYY or Dec 13, 2024)."},
    {"no such month", "Date,Close\n\"Foo 13, 2024\",5\n", Decide,
     "Line 2: the date \"Foo 13, 2024\" is not a date (YYYY-MM-DD, M/D/YYYY, D/M/YYYY, D.M.YYYY or Dec 13, 2024)."},
    {"a year of three digits", "Date,Close\n12/13/202,5\n", Decide,
     "Line 2: the date \"12/13/202\" is not a date (YYYY-MM-DD, M/D/YYYY, D/M/YYYY, D.M.YYYY or Dec 13, 2024)."},
    {"text after a date", "Date,Close\n12/13/2024 soon,5\n", Decide,
     "Line 2: the date \"12/13/2024 soon\" is not a date (YYYY-MM-DD, M/D/YYYY, D/M/YYYY, D.M.YYYY or Dec 13, 2024)."},
    {"no column of that heading", "Date,Close\n2024-12-13,5\n", Column("Nope"),
     "Line 1: no column is headed \"Nope\" (the headings are \"Date, Close\")."},
    {"no heading to find it in", "2024-12-13,5\n", Column("Close"),
     "Line 1: no column is headed \"Close\" (the file has no heading line)."},
};

} // namespace

TEST(PriceFiles, TableOfExports)
{
    for (const FileCase& c : Cases) {
        // The rows share one test, so the trace is what tells which of them failed. EXPECT_EQ
        // below lets the remaining rows run after a mismatch.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Imported(c.csv, c.options), c.imported);
    }
}

// 3/3/2024 is the same day in both orders, so the error has to quote 1/5/2024 from the line after
// it. The test looks at the error's fields, which the table above does not see because it compares
// message text.
TEST(PriceFiles, AnOpenOrderNamesTheReadingsOfOneOfItsDates)
{
    // The first date that the orders read differently is the one to ask about.
    const auto result = ImportPrices("Date,Close\n3/3/2024,1\n1/5/2024,2\n", "Fund", PriceImportOptions{});
    // The test stops here if the import went through, since std::get throws when the variant holds
    // the other type.
    ASSERT_TRUE(std::holds_alternative<PriceImportError>(result));
    const PriceImportError& e = std::get<PriceImportError>(result);
    EXPECT_EQ(e.sampleDate, "1/5/2024");
    // Vectors compare element by element, so the order counts too: the reading with the month
    // first, January 5, has to come before the one with the day first, May 1.
    const std::vector<DateReading> readings{{DateOrder::MonthDayYear, CalendarDate{2024, 1, 5}},
                                            {DateOrder::DayMonthYear, CalendarDate{2024, 5, 1}}};
    EXPECT_EQ(e.readings, readings);
    // A column read by its own dates names none.
    EXPECT_TRUE(std::get<PriceImportError>(ImportPrices("Date,Close\n1/5/2024,x\n", "F", PriceImportOptions{})).readings.empty());
}

TEST(PriceFiles, OrdersByNameAndPattern)
{
    // Going there and back checks the two functions against each other without fixing the spelling
    // of a name here; a name altered in one of them alone would fail.
    for (DateOrder order : {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay})
        EXPECT_EQ(DateOrderFromName(DateOrderName(order)), order);
    // Text that is no order's name gives nullopt and not some default order, so a caller can tell
    // the two apart.
    EXPECT_EQ(DateOrderFromName("MDY"), std::nullopt);
    // The order in which the day, month and year letters appear decides; the separators and the
    // number of letters differ between these patterns.
    EXPECT_EQ(DateOrderOfPattern("M/d/yyyy"), DateOrder::MonthDayYear);
    EXPECT_EQ(DateOrderOfPattern("dd.MM.yyyy"), DateOrder::DayMonthYear);
    EXPECT_EQ(DateOrderOfPattern("yyyy-MM-dd"), DateOrder::YearMonthDay);
    // With no letters there is nothing to put in order, so an empty pattern leaves the choice
    // open.
    EXPECT_EQ(DateOrderOfPattern(""), std::nullopt);
}
