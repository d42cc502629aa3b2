// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: none; a run without a direction gives no agreement.

#include <string>
#include <vector>

#include "core/trend_averages.h"

namespace kestrova {

// Which of the longer moving averages point the way the market direction does: an upswing
// (the 2-value average above the 8-value one) is agreed by every average the 2-value average
// stands above, a downswing by those it stands below, sideways by those it equals. Only windows
// the series fills take part; "All" only when it is not one of them.
struct DirectionAgreement {
    std::vector<std::string> agree;    // window names: "4", "6", "26", "52", "104", "All"
    std::vector<std::string> disagree;
    // "Agreeing averages: 4, 6, 26, All; not 52, 104"; empty without a direction.
    std::string text;
    bool operator==(const DirectionAgreement&) const = default;
};

// `result` is a completed ComputeAverages of `recordCount` records.
DirectionAgreement AgreeingAverages(const AveragesResult& result, int recordCount);

} // namespace kestrova
