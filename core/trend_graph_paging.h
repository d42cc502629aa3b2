// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: none; every record count gives a page.

#include <string>
#include <vector>

namespace kestrova {

inline constexpr int TrendGraphPageSize = 26;

// The page of the trend graph: records FirstShown (the newest shown) to LastShown (the oldest),
// PointsShown points, and which paging buttons are enabled.
struct TrendGraphPage {
    int FirstShown = 0;
    int LastShown = 0;
    int PointsShown = 0;
    bool forwardEnabled = false;
    bool backEnabled = false;
    bool operator==(const TrendGraphPage&) const = default;
};

// The first page of `recordCount` records: the newest 26 (or all); one record takes two points.
TrendGraphPage FirstGraphPage(int recordCount);
// "&Forward" (to newer records) and "&Back" (to older). Each returns true when the page moved
// and the chart is drawn again; false when the button was only disabled.
bool PageForward(TrendGraphPage& page, int recordCount);
bool PageBack(TrendGraphPage& page, int recordCount);
// The record numbers of the page's points from left to right: LastShown down to FirstShown.
// A number above the record count is the empty point after the last record.
std::vector<int> PageRecords(const TrendGraphPage& page);
// The records the page shows, as a printed graph names them: "Records 1 to 26 of 40", or
// "Record 27 of 27" for a page of one.
std::string ShownRecordsText(const TrendGraphPage& page, int recordCount);

} // namespace kestrova
