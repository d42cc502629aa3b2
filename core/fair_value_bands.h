// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: none; a database without earnings or factor gives no bands and says why in `missing`.

#include <string>
#include <vector>

#include "core/result_table.h"
#include "core/trend_database.h"

namespace kestrova {

inline constexpr double LowBandMultiple = 0.8;
inline constexpr double HighBandMultiple = 1.2;

// Why an earnings row has no band.
enum class BandGap { None, NoYear, NoProfit };

// One earnings row and the prices at which its price/earnings ratio is 0.8, 1 and 1.2 times the
// factor (0 where the row has a gap).
struct FairValueBand {
    double year = 0;
    double earnings = 0;
    BandGap gap = BandGap::None;
    double low = 0;
    double fair = 0;
    double high = 0;
    bool operator==(const FairValueBand&) const = default;
};

struct FairValueBands {
    double factor = 0;                // the times-earnings factor as the database holds it
    std::vector<FairValueBand> years; // earnings rows 1..EarningsCount, latest first
    // Empty when at least one year has a band, else the sentence that says why none has.
    std::string missing;
    bool operator==(const FairValueBands&) const = default;
};

// The fair-value band of every used earnings row: factor x earnings, and 0.8 and 1.2 times that.
// A row needs a year above 0 and earnings above 0; the database needs earnings and a factor above 0.
FairValueBands ComputeFairValueBands(const TrendDatabase& database);

// The bands as a table: year, earnings, and the three prices where the row has a band.
ResultTable FairValueBandsTable(const FairValueBands& bands);

// The band that prices of `year` are measured against: that of the latest earnings year not after
// it (so the newest earnings go on serving until the next year's are in); nullptr before the
// oldest earnings year.
const FairValueBand* BandForYear(const FairValueBands& bands, int year);

// The factor times `multiple` as the legend and the printout name it: "12.8", "16", "19.2".
std::string FactorText(double factor, double multiple = 1.0);

} // namespace kestrova
