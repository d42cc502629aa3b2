// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_averages.h"
#include "core/trend_editing.h"
#include "core/trend_graph_paging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trend_examples.h"

using namespace kestrova;
using kestrova::testing::SetEarnings;

namespace {

// Checks the trend database of weekly prices: its computed averages and their display texts, the
// paging of its graph, and the edits made to its records. Most tests build a small database here
// from values listed newest first, dated back week by week from 10 March 1995, then call one
// operation and compare the result. Records are numbered from 1 for the newest, so a higher number
// means an older record. Averages come back as numbers with a computed flag and a message, and
// texts() turns them into the captions and figures that are compared.
TrendDatabase WithValues(const std::vector<double>& values)
{
    return kestrova::testing::WeeklyRecords(values, {1995, 3, 10}, "Growth Fund");
}

// Both helpers return a copy, so they can be called straight on a temporary result without leaving
// a reference to something already destroyed.
AverageFigureTexts Figures(const AveragesResult& r) { return r.texts().figures; }
AverageYearCaptions Captions(const AveragesResult& r) { return r.texts().captions; }

} // namespace

// The first value, 50, is the newest and so the last price. The differences are relative to the
// second one named: (50 - 60) / 60 = -16.67%, (50 - 40) / 40 = 25% and (60 - 40) / 40 = 50%. The
// trailing blanks belong to the display pattern and are compared too.
TEST(ComputeAverages, HighLowLastAndTheirDifferences)
{
    const AveragesResult r = ComputeAverages(WithValues({50, 40, 60}), "$");
    ASSERT_TRUE(r.computed);
    const AverageTexts texts = r.texts();
    EXPECT_EQ(texts.figures.lastValue, "50.00   ");
    EXPECT_EQ(texts.figures.highValue, "60.00   ");
    EXPECT_EQ(texts.figures.lowValue, "40.00   ");
    EXPECT_EQ(texts.figures.lastOverHigh, "-16.67%");
    EXPECT_EQ(texts.figures.lastOverLow, "25.00%");
    EXPECT_EQ(texts.figures.highOverLow, "50.00%");
    EXPECT_EQ(texts.title, "Growth Fund");
}

// The newest values come first, so 12, 11, 10 is a rise over time: the newest two average 11.5 and
// all eight 10.375. The fourth case starts the same way but has seven records, which shows that
// the number of records decides before the prices do.
TEST(ComputeAverages, MarketDirection)
{
    const struct {
        std::vector<double> values;
        const char* direction;
    } cases[] = {
        {{10, 10, 10, 10, 10, 10, 10, 10}, "Sideways "},
        {{12, 11, 10, 10, 10, 10, 10, 10}, "Upswing "},
        {{8, 9, 10, 10, 10, 10, 10, 10, 10}, "Downswing "},
        {{12, 11, 10, 10, 10, 10, 10}, "Need 8 Points "},
        {{1, 2}, "Need 8 Points "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.size());
        EXPECT_EQ(Figures(ComputeAverages(WithValues(c.values), "$")).direction, c.direction);
    }
}

TEST(ComputeAverages, EqualAtTheCentIsSideways)
{
    // Every flat price level from 0.01 to 7.15: eight equal records are "Sideways", whatever
    // the binary tails of their sums.
    for (int cents = 1; cents <= 715; ++cents) {
        // Dividing a whole number of cents keeps each level as close to its decimal price as a
        // double allows; adding 0.01 again and again would build up an error of its own.
        const double level = cents / 100.0;
        SCOPED_TRACE(level);
        EXPECT_EQ(Figures(ComputeAverages(WithValues(std::vector<double>(8, level)), "$")).direction, "Sideways ");
    }
    EXPECT_EQ(Figures(ComputeAverages(WithValues(std::vector<double>(8, 19.85)), "$")).direction, "Sideways ");
    // A cent apart in the shown averages is a move.
    EXPECT_EQ(
        Figures(ComputeAverages(WithValues({19.86, 19.86, 19.85, 19.85, 19.85, 19.85, 19.85, 19.85}), "$")).direction,
        "Upswing ");
}

TEST(ComputeAverages, WindowsLongerThanTheSeriesShowZero)
{
    // Slots 0 to 6 hold the windows of 2, 4, 6, 8, 26, 52 and 104 values, and slot 7 the average
    // of the whole series. With five values only the first two windows are full: (1 + 2) / 2 = 1.5
    // and (1 + 2 + 3 + 4) / 4 = 2.5. A window that is not full shows zero instead of an average of
    // what there is.
    const AveragesResult r = ComputeAverages(WithValues({1, 2, 3, 4, 5}), "$");
    const AverageFigureTexts figures = Figures(r);
    EXPECT_EQ(figures.movingAverages[0], "1.50 ");
    EXPECT_EQ(figures.movingAverages[1], "2.50 ");
    // The windows of 6, 8, 26, 52 and 104 values.
    for (std::size_t window = 2; window <= 6; ++window)
        EXPECT_EQ(figures.movingAverages[window], ".00 ") << window;
    EXPECT_EQ(figures.movingAverages[7], "3.00 ");
    EXPECT_EQ(figures.allValuesCaption, " 5 Weeks (All)");
}

TEST(ComputeAverages, EveryWindowOfALongSeries)
{
    // Values 1..120 newest first: the average of the newest k is (k + 1) / 2.
    std::vector<double> values;
    for (int i = 1; i <= 120; ++i)
        values.push_back(i);
    // With 120 values even the window of 104 is full and still differs from the average of all:
    // 105 / 2 = 52.5 against 121 / 2 = 60.5.
    const AveragesResult r = ComputeAverages(WithValues(values), "$");
    EXPECT_DOUBLE_EQ(r.averageOf2, 1.5);
    EXPECT_DOUBLE_EQ(r.averageOf26, 13.5);
    EXPECT_DOUBLE_EQ(r.averageOf52, 26.5);
    EXPECT_DOUBLE_EQ(r.averageOf104, 52.5);
    EXPECT_DOUBLE_EQ(r.averageOfAll, 60.5);
    EXPECT_EQ(Figures(r).movingAverages[6], "52.50 ");
    // The values grow with age, so the price has been falling towards the newest record.
    EXPECT_EQ(Figures(r).direction, "Downswing ");
}

// The ratio is the last price over the latest earnings, 30 / 2 = 15. The risk compares the factor
// with it, (20 - 15) / 15 = 33.33%, and the target is the factor times the earnings, 20 * 2 = 40.
// A negative risk is shown in red and worded as a drop.
TEST(ComputeAverages, PriceEarningsRiskAndTarget)
{
    const struct {
        float factor;
        const char* risk;
        bool red;
        const char* move;
        const char* target;
        const char* riskText;
    } cases[] = {
        {20, "33.33%", false, " Could Rise to:", "40.00   ", " Risk at 20 times Earnings"},
        {10, "-33.33%", true, " Could Drop to:", "20.00   ", " Risk at 10 times Earnings"},
        {15, ".00%", false, " Could Remain at:", "30.00   ", " Risk at 15 times Earnings"},
        {12.5f, "-16.67%", true, " Could Drop to:", "25.00   ", " Risk at 12.5 times Earnings"},
    };
    // A ratio equal to the factor at the hundredth of a percent: the price could remain.
    {
        // On paper 6.60 / .55 is exactly 12, but neither price nor earnings has an exact binary
        // form, so the quotient may miss 12 by a hair. The wording must follow the rounded
        // percentage, or this case could announce a rise or a drop of .00%.
        TrendDatabase db = WithValues({6.60, 6.50});
        SetEarnings(db, {{1995, .55}}, 12);
        const AveragesResult r = ComputeAverages(db, "$");
        const AverageFigureTexts figures = Figures(r);
        EXPECT_EQ(figures.risk, ".00%");
        EXPECT_FALSE(r.riskInRed);
        EXPECT_EQ(figures.riseOrDrop, " Could Remain at:");
        EXPECT_EQ(figures.target, "6.60   ");
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        TrendDatabase db = WithValues({30, 28});
        SetEarnings(db, {{1995, 2}}, c.factor);
        const AveragesResult r = ComputeAverages(db, "$");
        const AverageTexts texts = r.texts();
        EXPECT_EQ(texts.figures.priceEarningsRatio, "15.00   ");
        EXPECT_EQ(texts.figures.risk, c.risk);
        EXPECT_EQ(r.riskInRed, c.red);
        EXPECT_EQ(texts.figures.riseOrDrop, c.move);
        EXPECT_EQ(texts.figures.target, c.target);
        EXPECT_EQ(texts.captions.riskFactor, c.riskText);
        EXPECT_EQ(texts.captions.latestEarnings, " Annual Earnings 1995");
        EXPECT_EQ(texts.figures.latestEarnings, "$2.00   ");
    }
}

// Without earnings the texts that depend on them are empty, not zero, with two exceptions: the
// risk still reads ".00%", and the earnings caption stays with no year after it.
TEST(ComputeAverages, NoEarningsLeavesTheRatioLabelsEmpty)
{
    const AveragesResult r = ComputeAverages(WithValues({30, 28}), "$");
    const AverageTexts texts = r.texts();
    for (const std::string* text : {&texts.figures.riseOrDrop, &texts.figures.target, &texts.captions.riskFactor,
                                    &texts.figures.priceEarningsRatio, &texts.figures.latestEarnings})
        EXPECT_EQ(*text, "");
    EXPECT_EQ(texts.figures.risk, ".00%");
    EXPECT_EQ(texts.captions.latestEarnings, " Annual Earnings ");
    EXPECT_FALSE(r.riskInRed);
}

TEST(ComputeAverages, EarningsChanges)
{
    TrendDatabase db = WithValues({30, 28});
    // Five years give four changes, each measured against the older year: (2.0 - 1.6) / 1.6 = 25%,
    // then 0, (1.6 - 2.0) / 2.0 = -20% and (2.0 - 1.0) / 1.0 = 100%. The caption names the older
    // year first.
    SetEarnings(db, {{1995, 2.0}, {1994, 1.6}, {1993, 1.6}, {1992, 2.0}, {1991, 1.0}}, 15);
    const AveragesResult r = ComputeAverages(db, "EUR");
    const AverageTexts texts = r.texts();
    // The parentheses around the array keep the macro from taking the commas inside the braces as
    // separators between its arguments.
    EXPECT_EQ(texts.captions.earningsChanges,
              (std::array<std::string, 4>{" Change 1994 - 1995", " Change 1993 - 1994", " Change 1992 - 1993",
                                          " Change 1991 - 1992"}));
    EXPECT_EQ(texts.figures.earningsChanges, (std::array<std::string, 4>{"25.00%", ".00%", "-20.00%", "100.00%"}));
    EXPECT_EQ(texts.figures.latestEarnings, "EUR2.00   ");

    // The five years stored above are emptied before two are set, so that the unused slots can be
    // seen to give empty texts.
    db.AnnualEarnings.fill({});
    SetEarnings(db, {{1995, 2.0}, {1994, 1.6}}, 15);
    const AveragesResult two = ComputeAverages(db, "$");
    EXPECT_EQ(Figures(two).earningsChanges, (std::array<std::string, 4>{"25.00%", "", "", ""}));
    EXPECT_EQ(Captions(two).earningsChanges, (std::array<std::string, 4>{" Change 1994 - 1995", "", "", ""}));
}

// Division by zero and overflow end in the same message, and the detail tells where the work
// stopped. For the zero earnings, the change from 1993 to 1994 divides by 0 at the second step,
// and the value of record 2, 28, is reported. The detail starts with a blank, or is empty when no
// record applies.
TEST(ComputeAverages, Message27NamesTheFailingValue)
{
    const struct {
        const char* what;
        std::vector<double> values;
        std::vector<EarningsRow> earnings;
        const char* detail;
    } cases[] = {
        // A low of 0 fails after the record loop: the empty row after the last record.
        {"zero low", {10, 0, 12}, {}, ""},
        // A last value of 0 with earnings: a price/earnings ratio of 0 is divided by.
        {"zero last", {0, 0}, {{1995, 2}}, ""},
        // A zero earnings figure in an older year: the earnings loop's position names record 2.
        {"zero earnings", {30, 28, 26}, {{1995, 2}, {1994, 1.5}, {1993, 0}}, " 28"},
        // A sum past the largest double: the record that overflowed it.
        {"sum overflows", {1e308, 1e308, 5}, {}, " 1E+308"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TrendDatabase db = WithValues(c.values);
        SetEarnings(db, c.earnings, 15);
        const AveragesResult r = ComputeAverages(db, "$");
        EXPECT_EQ(MessageNumber(r.message), 27);
        EXPECT_EQ(r.messageDetail, c.detail);
        EXPECT_FALSE(r.computed);
        // Only the title is shown after the stop.
        EXPECT_EQ(r.texts(), (AverageTexts{.title = "Growth Fund"}));
    }
}

// A high, a low and a difference need at least two records. Having fewer is not a failure: the
// message stays 0 while computed is false, so a caller has to look at both to tell this case from
// an error.
TEST(ComputeAverages, OneRecordWritesOnlyTheTitle)
{
    for (int n : {0, 1}) {
        std::vector<double> values(static_cast<std::size_t>(n), 5.0);
        const AveragesResult r = ComputeAverages(WithValues(values), "$");
        EXPECT_FALSE(r.computed);
        EXPECT_EQ(MessageNumber(r.message), 0);
        EXPECT_EQ(r.texts(), (AverageTexts{.title = "Growth Fund"}));
    }
}

// The amount ends in .5, which a double of this size holds exactly, so a wrong digit would come
// from the formatting and not from the number.
TEST(ComputeAverages, WideFiguresStayWhole)
{
    const AveragesResult r = ComputeAverages(WithValues({123456789012.5, 1}), "$");
    EXPECT_EQ(Figures(r).lastValue, "123,456,789,012.50   ");
}

// The flag selects the wording by data values. The toggle text names the other wording, the one a
// press would change to, so it runs opposite to the captions beside it. The count appears only in
// the caption for all values.
TEST(AverageCaptions, WeeksAndDataValues)
{
    const AverageWindowCaptions weeks = AverageCaptions(false, 57);
    EXPECT_EQ(weeks.toggle, "Change to Data Values");
    EXPECT_EQ(weeks.windows.front(), " 2 Weeks");
    EXPECT_EQ(weeks.windows.back(), " 104 Weeks");
    EXPECT_EQ(weeks.allValues, " 57 Weeks (All)");
    const AverageWindowCaptions values = AverageCaptions(true, 57);
    EXPECT_EQ(values.toggle, "Change to Weeks");
    EXPECT_EQ(values.windows[1], " 4 Data values");
    EXPECT_EQ(values.allValues, " 57 Values (All)");
}

// Cleared figures are zeros put through the usual patterns, so averages end in one blank and
// values in three. The direction is left empty and does not ask for eight points, and the earnings
// show "$.00", unlike a computed result without earnings, where that text is empty.
TEST(ClearedAverages, ZerosInTheirPatterns)
{
    const AverageFigureTexts cleared = ClearedAverages(0, "$");
    EXPECT_EQ(cleared.movingAverages[0], ".00 ");
    EXPECT_EQ(cleared.lastValue, ".00   ");
    EXPECT_EQ(cleared.highOverLow, ".00%");
    EXPECT_EQ(cleared.latestEarnings, "$.00   ");
    EXPECT_EQ(cleared.direction, "");
    EXPECT_EQ(cleared.allValuesCaption, " 0 Weeks (All)");
}

// Going back means going to older records, which have higher numbers. Sixty records make pages of
// 26, 26 and 8. Reaching the last page leaves the back button enabled; only a further attempt that
// cannot move disables it, and moving the other way enables it again. Forward works the same way
// at the newest page.
TEST(TrendGraphPaging, SixtyRecordsBackAndForward)
{
    const int n = 60;
    TrendGraphPage page = FirstGraphPage(n);
    EXPECT_EQ(page, (TrendGraphPage{1, 26, 26, false, true}));
    // The records of a page are listed from oldest to newest, the order in which a graph runs from
    // left to right.
    EXPECT_EQ(PageRecords(page).front(), 26);
    EXPECT_EQ(PageRecords(page).back(), 1);

    const struct {
        bool back;
        bool moved;
        TrendGraphPage after;
    } steps[] = {
        {true, true, {27, 52, 26, true, true}},
        {true, true, {53, 60, 8, true, true}},
        {true, false, {53, 60, 8, true, false}},
        {false, true, {27, 52, 26, true, true}},
        {false, true, {1, 26, 26, true, true}},
        {false, false, {1, 26, 26, false, true}},
    };
    // The page is carried from one step to the next, so the order of the table matters, and the
    // step number in the trace shows where a run went wrong.
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(++step);
        // This call moves the page as well as reporting whether it moved, so it has to come before
        // the comparison of the page itself.
        EXPECT_EQ(s.back ? PageBack(page, n) : PageForward(page, n), s.moved);
        EXPECT_EQ(page, s.after);
    }
}

// A single point draws no line, so a last page with one record is widened to two points. Its last
// number is then 28 although there are 27 records, and whoever reads the records of such a page
// must expect an empty one.
TEST(TrendGraphPaging, OneRecordLastPageTakesAnEmptyPoint)
{
    TrendGraphPage page = FirstGraphPage(27);
    EXPECT_TRUE(PageBack(page, 27));
    EXPECT_EQ(page, (TrendGraphPage{27, 28, 2, true, true}));
    EXPECT_EQ(PageRecords(page), (std::vector<int>{28, 27}));
    EXPECT_FALSE(PageBack(page, 27));
    EXPECT_FALSE(page.backEnabled);
    EXPECT_TRUE(PageForward(page, 27));
    EXPECT_EQ(page, (TrendGraphPage{1, 26, 26, true, true}));
}

TEST(TrendGraphPaging, ThePrintedPageNamesItsRecords)
{
    TrendGraphPage page = FirstGraphPage(27);
    EXPECT_EQ(ShownRecordsText(page, 27), "Records 1 to 26 of 27");
    // The empty point after a lone last record is not named.
    PageBack(page, 27);
    EXPECT_EQ(ShownRecordsText(page, 27), "Record 27 of 27");
    EXPECT_EQ(ShownRecordsText(FirstGraphPage(1), 1), "Record 1 of 1");
}

TEST(TrendGraphPaging, ShortSeries)
{
    // A lone record on the first page also counts two points, but here the last number stays at 1
    // and only record 1 is listed, unlike the widened last page of a longer series. With no
    // records all numbers are 0. Up to 26 records fit on one page, so both buttons start disabled.
    const struct {
        int n;
        TrendGraphPage first;
    } cases[] = {
        {26, {1, 26, 26, false, false}},
        {10, {1, 10, 10, false, false}},
        {1, {1, 1, 2, false, false}},
        {0, {0, 0, 0, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        TrendGraphPage page = FirstGraphPage(c.n);
        EXPECT_EQ(page, c.first);
        EXPECT_FALSE(PageBack(page, c.n));
        EXPECT_EQ(page.LastShown, c.first.LastShown);
    }
    EXPECT_EQ(PageRecords(FirstGraphPage(1)), (std::vector<int>{1}));
}

// Further decimals are dropped, not rounded: 12.349 gives 12.34, where rounding would give 12.35.
// Text without digits before or after the point is accepted, and empty text counts as 0.
TEST(TrendEditing, CutToTwoDecimals)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {{"12.349", 12.34}, {"5", 5}, {".5", 0.5}, {"7.", 7}, {"", 0}, {"1234.5", 1234.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(CutToTwoDecimals(c.text), c.value);
    }
}

TEST(TrendEditing, AddCorrectInsert)
{
    TrendDatabase db = WithValues({30, 20, 10}); // 10 Mar, 3 Mar, 24 Feb 1995
    EXPECT_EQ(MessageNumber(AddNewestRecord(db, {1995, 3, 17}, 40)), 0);
    // The new record takes number 1 and the others move up by one, so the value 10 goes from 3 to
    // 4.
    EXPECT_EQ(db.RecordCount, 4);
    EXPECT_EQ(db.TrendRecords[1].value, 40);
    EXPECT_EQ(db.TrendRecords[4].value, 10);
    EXPECT_TRUE(db.DatabaseChanged);

    // Later than the newest: dropped, message 10.
    EXPECT_EQ(MessageNumber(CorrectRecord(db, 3, {1995, 4, 1}, true, 99)), 10);
    // A refused correction leaves the value as it was. The next one is accepted because 4 March
    // still lies between the neighbours of record 3, 10 March and 24 February.
    EXPECT_EQ(db.TrendRecords[3].value, 20);
    EXPECT_EQ(MessageNumber(CorrectRecord(db, 3, {1995, 3, 4}, true, 21)), 0);
    EXPECT_EQ(db.TrendRecords[3].value, 21);

    // 14 March falls between 17 March and 10 March, so the record goes in at position 2 and is
    // numbered to match. A date after the newest record is refused with message 10; such a record
    // is added through AddNewestRecord.
    EXPECT_EQ(MessageNumber(InsertRecord(db, {1995, 3, 14}, true, 35)), 0);
    EXPECT_EQ(db.RecordCount, 5);
    EXPECT_EQ(db.TrendRecords[2].value, 35);
    EXPECT_EQ(db.TrendRecords[2].number, 2);
    EXPECT_EQ(MessageNumber(InsertRecord(db, {1995, 5, 1}, true, 1)), 10);
    EXPECT_EQ(db.RecordCount, 5);
}

TEST(TrendEditing, AFullTableRefusesAndChangesNothing)
{
    std::vector<double> values(TrendCapacityOnStart, 1.0);
    TrendDatabase db = WithValues(values);
    // A copy of the full table is kept so that the check after both refusals covers its contents
    // and not just the count.
    const TrendDatabase before = db;
    EXPECT_EQ(MessageNumber(AddNewestRecord(db, {2030, 1, 1}, 2)), MessageNumber(Message::TableFull));
    EXPECT_EQ(MessageNumber(InsertRecord(db, {1900, 1, 1}, true, 2)), MessageNumber(Message::TableFull));
    EXPECT_EQ(db, before);
}

TEST(TrendEditing, ExtractTenToTwentyOfSixty)
{
    std::vector<double> values;
    for (int i = 1; i <= 60; ++i)
        values.push_back(i);
    TrendDatabase db = WithValues(values);
    SetEarnings(db, {{1995, 2}}, 15);
    db.DatabaseChanged = true;
    // Saved before the extraction, which moves record 10 to position 1 and overwrites what was
    // there.
    const CalendarDate tenth = db.TrendRecords[10].date;
    // Limits in the wrong order are refused with message 47 and are not swapped; the count stays
    // at 60.
    EXPECT_EQ(MessageNumber(ExtractRecords(db, 20, 10)), 47);
    EXPECT_EQ(db.RecordCount, 60);
    EXPECT_EQ(MessageNumber(ExtractRecords(db, 10, 20)), 0);
    // Both limits are included: 20 - 10 + 1 = 11 records, numbered again from 1. The slot after
    // the last one is blank, so nothing of the longer series remains right behind it.
    EXPECT_EQ(db.RecordCount, 11);
    EXPECT_EQ(db.capacity(), TrendCapacityOnStart);
    EXPECT_EQ(db.TrendRecords[1], (TrendRecord{1, tenth, 10}));
    EXPECT_EQ(db.TrendRecords[11].value, 20);
    EXPECT_EQ(db.TrendRecords[12], TrendRecord{});
    EXPECT_EQ(db.DatabaseTitle, "Extracted");
    EXPECT_EQ(db.DatabaseFile, "Extract.ksv");
    EXPECT_EQ(db.EarningsCount, 1);
    EXPECT_EQ(db.EarningsFactor, 15);
    EXPECT_TRUE(db.DatabaseChanged);

    // This works on the records already extracted, whose values run from 10 to 20, so record 4
    // holds 10 + 3 = 13. Equal limits keep a single record.
    EXPECT_EQ(MessageNumber(ExtractRecords(db, 4, 4)), 0);
    EXPECT_EQ(db.RecordCount, 1);
    EXPECT_EQ(db.TrendRecords[1].value, 13);
}

// With values 1 to n the average of all is (n + 1) / 2. At 103 records the longest window is one
// short and shows zero, at 104 it equals the average of all, 52.5, and from 105 on it stays at
// 52.5 while the other goes on rising.
TEST(ComputeAverages, TheLongestWindowAtItsEdge)
{
    const struct {
        int n;
        const char* a104;
        const char* all;
    } cases[] = {{103, ".00 ", "52.00 "}, {104, "52.50 ", "52.50 "}, {105, "52.50 ", "53.00 "}, {1002, "52.50 ", "501.50 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<double> values;
        for (int i = 1; i <= c.n; ++i)
            values.push_back(i);
        const AveragesResult r = ComputeAverages(WithValues(values), "$");
        const AverageFigureTexts figures = Figures(r);
        EXPECT_EQ(figures.movingAverages[6], c.a104);
        EXPECT_EQ(figures.movingAverages[7], c.all);
        EXPECT_EQ(figures.allValuesCaption, " " + std::to_string(c.n) + " Weeks (All)");
    }
}

TEST(AverageLines, RowsWithoutEarningsAreLeftOutAndTextsKeepTheirBlanks)
{
    // Without earnings the earnings, ratio, risk and target rows have an empty figure or caption.
    TrendDatabase db = WithValues({30, 28});
    SetEarnings(db, {}, 20);
    // The blank in front of a caption is removed, while those after a figure are kept. The
    // earnings row drops out for its empty figure and the risk row for its empty caption, although
    // its figure reads ".00%". A zero alone does not remove a row, as the unfilled windows show.
    // The 7.14% is (30 - 28) / 28.
    const std::vector<std::string> expected = {
        "2 Weeks: 29.00 ",
        "4 Weeks: .00 ",
        "6 Weeks: .00 ",
        "8 Weeks: .00 ",
        "26 Weeks: .00 ",
        "52 Weeks: .00 ",
        "104 Weeks: .00 ",
        "2 Weeks (All): 29.00 ",
        "Market Direction: Need 8 Points ",
        "Last Data Value: 30.00   ",
        "High and Last Data Value: .00%",
        "Low and Last Data Value: 7.14%",
        "High Value from all Data: 30.00   ",
        "Low Value from all Data: 28.00   ",
        "Difference        =: 7.14%",
    };
    EXPECT_EQ(AverageLines(ComputeAverages(db, "$"), db.RecordCount), expected);
}
