// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fair_value_bands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/trend_averages.h"
#include "trend_examples.h"

using namespace kestrova;

namespace {

using kestrova::testing::WorkedTrendFile;

// Checks the price bands worked out from annual earnings and a times earnings factor, the lookup
// of a band by year and the text of a multiplied factor. The tests fill a TrendDatabase, from
// WorkedTrendFile or through WithEarnings, run ComputeFairValueBands on it and compare the result.
// That result can fall short in two ways: a single row carries its own gap, and the result as a
// whole carries a message in missing. WithEarnings leaves the weekly values empty unless a test
// passes some.
TrendDatabase WithEarnings(const std::vector<EarningsRow>& rows, float factor, const std::vector<double>& values = {})
{
    TrendDatabase db = kestrova::testing::WeeklyRecords(values, {1995, 3, 10});
    kestrova::testing::SetEarnings(db, rows, factor);
    return db;
}

} // namespace

TEST(FairValueBands, TheWorkedEarnings)
{
    TrendDatabase db;
    ASSERT_EQ(MessageNumber(ReadTrendFile(WorkedTrendFile, db)), 0);
    const FairValueBands bands = ComputeFairValueBands(db);
    EXPECT_EQ(bands.missing, "");
    EXPECT_EQ(bands.factor, 15.0);
    struct Row {
        double year, earnings, low, fair, high;
    };
    // 15 x 2.45 = 36.75, 0.8 and 1.2 times that; 15 x 2.10 = 31.50.
    const Row expected[] = {{1995, 2.45, 29.40, 36.75, 44.10}, {1994, 2.10, 25.20, 31.50, 37.80}};
    // The loop indexes years directly, so a wrong count has to end the test here.
    ASSERT_EQ(bands.years.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].year);
        const FairValueBand& b = bands.years[i];
        EXPECT_EQ(b.gap, BandGap::None);
        EXPECT_EQ(b.year, expected[i].year);
        // Earnings must come back unchanged and are compared exactly; the three prices are
        // products and get a tolerance for binary rounding.
        EXPECT_EQ(b.earnings, expected[i].earnings);
        EXPECT_NEAR(b.low, expected[i].low, 1e-12);
        EXPECT_NEAR(b.fair, expected[i].fair, 1e-12);
        EXPECT_NEAR(b.high, expected[i].high, 1e-12);
    }
}

TEST(FairValueBands, TheFairPriceIsTheAveragesScreensTarget)
{
    // Last value 30, earnings 2: factor 20 "Could Rise to:" 40.00, factor 10 "Could Drop to:" 20.00.
    for (const float factor : {20.0f, 10.0f, 16.4f}) {
        // 16.4 has no exact float: widened to double it is off by about 4e-7, or 8e-7 after
        // multiplying by earnings of 2. With a tolerance of 1e-9 the two results agree only if
        // both calculations widen the factor in the same way.
        SCOPED_TRACE(factor);
        const TrendDatabase db = WithEarnings({{1995, 2}}, factor, {30, 29});
        const FairValueBands bands = ComputeFairValueBands(db);
        ASSERT_EQ(bands.years.size(), 1u);
        EXPECT_NEAR(bands.years[0].fair, ComputeAverages(db, "$").target, 1e-9);
    }
}

TEST(FairValueBands, WhatHasNoBand)
{
    const struct {
        const char* name;
        TrendDatabase db;
        std::string missing;
        // One entry per earnings row, in the order the rows were given, so its length is also the
        // expected number of years. A missing factor is no gap of the row: the row stays at None
        // and only the message tells.
        std::vector<BandGap> gaps;
    } cases[] = {
        {"no earnings", WithEarnings({}, 15), "The database holds no annual earnings.", {}},
        {"no factor", WithEarnings({{1995, 2.45}}, 0), "The database holds no times earnings factor.", {BandGap::None}},
        {"a negative factor", WithEarnings({{1995, 2.45}}, -3), "The database holds no times earnings factor.",
         {BandGap::None}},
        {"neither", WithEarnings({}, 0), "The database holds no annual earnings and no times earnings factor.", {}},
        {"a loss and a row without a year",
         WithEarnings({{1996, -0.4}, {0, 1.5}, {1995, 0}, {1994, 2.1}}, 15),
         "",
         {BandGap::NoProfit, BandGap::NoYear, BandGap::NoProfit, BandGap::None}},
        {"only a loss", WithEarnings({{1996, -0.4}}, 15),
         "No earnings year of the database has a year and earnings above 0.", {BandGap::NoProfit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FairValueBands bands = ComputeFairValueBands(c.db);
        EXPECT_EQ(bands.missing, c.missing);
        ASSERT_EQ(bands.years.size(), c.gaps.size());
        for (std::size_t i = 0; i < c.gaps.size(); ++i) {
            EXPECT_EQ(bands.years[i].gap, c.gaps[i]);
            // Nothing to draw where a row has a gap or the database has no factor.
            if (c.gaps[i] != BandGap::None || !c.missing.empty()) {
                EXPECT_EQ(bands.years[i].fair, 0.0);
            }
        }
        if (!c.missing.empty()) {
            // A row for 1995 may well exist here, as in the case without a factor, and the lookup
            // must still find nothing.
            EXPECT_EQ(BandForYear(bands, 1995), nullptr);
        }
    }
}

TEST(FairValueBands, EachYearIsMeasuredAgainstTheLatestEarningsNotAfterIt)
{
    // Rows typed out of order, and a loss year that has no band.
    const FairValueBands bands = ComputeFairValueBands(WithEarnings({{1994, 2.1}, {1996, -1}, {1995, 2.45}}, 15));
    // 1990 and 1993 come before the first earnings. 1996 made a loss, so it falls back to 1995 and
    // 15 x 2.45 = 36.75, as does 2030.
    const struct {
        int year;
        double fair; // 0: no band
    } cases[] = {{1990, 0}, {1993, 0}, {1994, 31.5}, {1995, 36.75}, {1996, 36.75}, {2030, 36.75}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const FairValueBand* band = BandForYear(bands, c.year);
        if (c.fair == 0) {
            EXPECT_EQ(band, nullptr);
        } else {
            ASSERT_NE(band, nullptr);
            EXPECT_NEAR(band->fair, c.fair, 1e-12);
        }
    }
}

TEST(FairValueBands, FactorTexts)
{
    // The product is shortened to at most seven digits here: 16.4f x 0.8 is about 13.1199997 and
    // prints as 13.12, while 1234567 x 1.2 = 1481480.4 loses its decimal and gets no exponent.
    const struct {
        float factor;
        double multiple;
        const char* text;
    } cases[] = {
        {15, 1, "15"}, {15, 0.8, "12"}, {16, 1.2, "19.2"}, {16.4f, 1, "16.4"}, {16.4f, 0.8, "13.12"},
        {16.4f, 1.2, "19.68"}, {0.5f, 1, "0.5"}, {0.5f, 0.8, "0.4"}, {1234567, 1.2, "1481480"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FactorText(c.factor, c.multiple), c.text);
    }
}
