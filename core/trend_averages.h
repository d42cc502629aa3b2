// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: ComputeAverages returns CheckDataValues (with the failing data value) for a division by zero
// or a value that is not a number; the screen's figures then keep the texts they had.

#include <array>
#include <string>
#include <vector>

#include "core/trend_database.h"

namespace kestrova {

// The figures of the averages screen as it shows them, each text exactly as written (the blanks at
// either end included): what a completed run shows, and, zero in their patterns, a cleared screen.
// Two captions belong here because a clearing writes them as well: the one beside the average of
// all values and the one beside the target.
struct AverageFigureTexts {
    // The moving averages of the newest 2, 4, 6, 8, 26, 52 and 104 values, then of all of them.
    std::array<std::string, 8> movingAverages;
    std::string allValuesCaption; // " 57 Weeks (All)"
    std::string direction;        // "Upswing ", "Need 8 Points "
    std::string lastValue;
    std::string highValue;
    std::string lowValue;
    // The differences in percent: the high above the low, the last against the high and the low.
    std::string highOverLow;
    std::string lastOverHigh;
    std::string lastOverLow;
    std::string latestEarnings;                 // "$2.00   "
    std::array<std::string, 4> earningsChanges; // year on year, the latest pair of years first
    std::string priceEarningsRatio;
    std::string risk;         // the move to the target in percent, "-33.33%"
    std::string riseOrDrop;   // " Could Rise to:", " Could Drop to:", " Could Remain at:"
    std::string target;       // the value at the earnings factor
    bool operator==(const AverageFigureTexts&) const = default;
};

// The captions a completed run writes beside its figures: the years of the earnings, the factor.
struct AverageYearCaptions {
    std::string latestEarnings;                 // " Annual Earnings 1995"
    std::array<std::string, 4> earningsChanges; // " Change 1994 - 1995"
    std::string riskFactor;                     // " Risk at 15 times Earnings"
    bool operator==(const AverageYearCaptions&) const = default;
};

// Every text a run gives the screen. Without a completed run the figures and captions are empty
// and the screen shows only the title.
struct AverageTexts {
    std::string title;
    AverageFigureTexts figures;
    AverageYearCaptions captions;
    bool operator==(const AverageTexts&) const = default;
};

struct AveragesResult {
    // None, or CheckDataValues when the run stopped; `messageDetail` is then the data value it names.
    Message message = Message::None;
    std::string messageDetail;
    // False with fewer than two records or when the run stopped.
    bool computed = false;

    // The moving averages of the newest 2 ... 104 values (0 where the series is shorter) and of all.
    double averageOf2 = 0, averageOf4 = 0, averageOf6 = 0, averageOf8 = 0;
    double averageOf26 = 0, averageOf52 = 0, averageOf104 = 0, averageOfAll = 0;
    double highValue = 0, lowValue = 0, lastValue = 0;
    // Fractions: high / low - 1, last / low - 1, last / high - 1.
    double highOverLow = 0, lastOverLow = 0, lastOverHigh = 0;
    double priceEarningsRatio = 0;
    // The move from the last value to the target as a fraction; 0 without earnings.
    double risk = 0;
    double target = 0; // the value at the earnings factor times the latest earnings
    std::array<double, 4> earningsChanges{}; // as in AverageFigureTexts, fractions
    std::string direction; // "Upswing", "Downswing", "Sideways" or "Need 8 Points"
    bool riskInRed = false; // the risk as shown, in hundredths of a percent, is below 0

    // What the texts are made from besides the figures above.
    std::string title;
    std::string currency;
    int recordCount = 0;
    std::array<EarningsRow, MaxEarningsRows + 1> earnings{};
    float earningsFactor = 0;

    // The texts the screen shows of this run, made anew on each call.
    AverageTexts texts() const;
};

// The averages, differences, earnings changes, price/earnings ratio, target and market
// direction of the database. `currency` leads the earnings.
AveragesResult ComputeAverages(const TrendDatabase& db, const std::string& currency);

// The captions of the averages' rows, which name weeks or data values.
struct AverageWindowCaptions {
    std::string toggle; // the check box: "Change to Data Values" or "Change to Weeks"
    std::array<std::string, 7> windows; // " 2 Weeks" ... " 104 Weeks"
    std::string allValues;              // " 57 Weeks (All)", " 57 Values (All)"
    bool operator==(const AverageWindowCaptions&) const = default;
};
AverageWindowCaptions AverageCaptions(bool showAsValues, int recordCount);

// The figures showing 0 in their patterns, the direction, the earnings changes and the move
// caption empty.
AverageFigureTexts ClearedAverages(int recordCount, const std::string& currency);

// The captions that never change, as the screen shows them.
struct AverageFixedCaptions {
    const char* direction = " Market Direction";
    const char* lastValue = " Last Data Value";
    const char* lastOverHigh = " High and Last Data Value";
    const char* lastOverLow = " Low and Last Data Value";
    const char* highValue = " High Value from all Data";
    const char* lowValue = " Low Value from all Data";
    const char* highOverLow = " Difference        =";
    const char* latestEarnings = " Annual Earnings";
    const char* priceEarningsRatio = " Price/Earnings Ratio";
};
inline constexpr AverageFixedCaptions FixedAverageCaptions{};

// Every figure of the screen as "caption: text", one a line in the screen's order (the averages,
// then direction, last, the differences, high, low, earnings, changes, ratio, risk and target):
// the caption without its edge blanks (and without a colon of its own), the text exactly as its
// label shows it; rows without a caption or a figure are left out. `result` is a completed
// ComputeAverages.
std::vector<std::string> AverageLines(const AveragesResult& result, int recordCount);

} // namespace kestrova
