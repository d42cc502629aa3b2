// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/direction_agreement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trend_examples.h"

using namespace kestrova;

namespace {

TrendDatabase WithValues(const std::vector<double>& values)
{
    return kestrova::testing::WeeklyRecords(values, {2024, 12, 27});
}

std::vector<double> Repeat(std::vector<double> head, std::size_t count, double value)
{
    head.resize(count, value);
    return head;
}

} // namespace

TEST(DirectionAgreement, WhichAveragesPointTheDirectionsWay)
{
    const struct {
        const char* name;
        std::vector<double> values;
        const char* direction;
        const char* text;
    } cases[] = {
        // A2 11.5 above A8 10.375, A4 10.75 and A6 10.5; below All 12.3.
        {"upswing against all values", {12, 11, 10, 10, 10, 10, 10, 10, 20, 20}, "Upswing",
         "Agreeing averages: 4, 6; not All"},
        // A2 5 below A4 7.5 and A6 8.33; all 8 values are the 8-value average.
        {"downswing of eight", {5, 5, 10, 10, 10, 10, 10, 10}, "Downswing", "Agreeing averages: 4, 6"},
        // A2 10 above A8 8, but not above A4 15 nor A6 10.33.
        {"upswing agreed by none", {10, 10, 20, 20, 1, 1, 1, 1}, "Upswing", "Agreeing averages: none; not 4, 6"},
        {"sideways", Repeat({}, 30, 10), "Sideways", "Agreeing averages: 4, 6, 26, All"},
        {"104 values", Repeat({30, 30}, 104, 20), "Upswing", "Agreeing averages: 4, 6, 26, 52, 104"},
        {"seven values", {7, 6, 5, 4, 3, 2, 1}, "Need 8 Points", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TrendDatabase db = WithValues(c.values);
        const AveragesResult r = ComputeAverages(db, "$");
        ASSERT_TRUE(r.computed);
        EXPECT_EQ(r.direction, c.direction);
        EXPECT_EQ(AgreeingAverages(r, db.RecordCount).text, c.text);
    }
    // A run that stopped has no direction to agree with.
    AveragesResult stopped = ComputeAverages(WithValues(Repeat({}, 10, 10)), "$");
    stopped.message = Message::CheckDataValues;
    EXPECT_EQ(AgreeingAverages(stopped, 10), DirectionAgreement{});
}
