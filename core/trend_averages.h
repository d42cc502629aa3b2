// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: ComputeAverages returns CheckDataValues (with the failing data value) for a division by zero
// or a value that is not a number; the labels written before it keep their texts.

#include <array>
#include <string>
#include <vector>

#include "core/trend_database.h"

namespace kestrova {

// One label of the averages screen and the text it is given.
struct LabelText {
    std::string name;
    std::string text;
    bool operator==(const LabelText&) const = default;
};

struct AveragesResult {
    // None, or CheckDataValues when the run stopped; `messageDetail` is then the data value it names.
    Message message = Message::None;
    std::string messageDetail;
    // False with fewer than two records: only the title was written.
    bool computed = false;

    double A2 = 0, A4 = 0, A6 = 0, A8 = 0, A26 = 0, A52 = 0, A104 = 0, AAll = 0;
    double High = 0, Low = 0, Last = 0;
    double HighLow = 0, LastLow = 0, LastHigh = 0;
    double PE = 0, R = 0, Target = 0;
    std::array<double, 5> Change{}; // 1..4
    std::string direction;
    bool riskInRed = false; // Label17's text colour: red when R < 0, else the normal colour

    // Every label written, in the order the routine writes them; made when first asked for.
    const std::vector<LabelText>& labels() const;
    // The text written to `name`, or nullptr when the run did not write it.
    const std::string* text(const std::string& name) const;

    // What the label texts are made from besides the figures above.
    std::string title;
    std::string currency;
    int recordCount = 0;
    std::array<EarningsRow, MaxEarningsRows + 1> earnings{};
    float earningsFactor = 0;

private:
    mutable std::vector<LabelText> labels_;
    mutable bool labelsMade_ = false;
};

// The averages, differences, earnings changes, price/earnings ratio, target and market
// direction of the database, with every figure label's text. `currency` leads the earnings.
AveragesResult ComputeAverages(const TrendDatabase& db, const std::string& currency);

// The row captions for weeks or for data values: the seven window captions, Label52 and the
// caption of the check box "WeekPoints".
std::vector<LabelText> AverageCaptions(bool showAsValues, int recordCount);

// The figure labels showing 0 in their patterns, the direction and earnings figures empty.
std::vector<LabelText> ClearedAverages(int recordCount, const std::string& currency);

// The figure rows of the screen in its order (left half, then right half): caption label and
// figure label of each, and the caption's fixed text (nullptr where the routines write it).
struct AverageRow {
    const char* caption;
    const char* figure;
    const char* fixedCaption = nullptr;
};
extern const std::array<AverageRow, 23> AverageRows;

// Every figure of the screen as "caption: text", one a line in the screen's order: the caption
// without its edge blanks (and without a colon of its own), the text exactly as its label shows
// it; rows without a caption or a figure are left out. `result` is a completed ComputeAverages.
std::vector<std::string> AverageLines(const AveragesResult& result, int recordCount);

} // namespace kestrova
