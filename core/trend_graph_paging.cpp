// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_graph_paging.h"

#include <algorithm>

namespace kestrova {

// Works out which records a graph page shows and steps through the pages. FirstGraphPage starts at
// record 1, PageBack moves to higher record numbers and PageForward returns towards record 1. Both
// steps change the caller's page in place; at an end they return false and leave the range alone.
// PageRecords and ShownRecordsText turn the range into record numbers and a caption.
TrendGraphPage FirstGraphPage(int recordCount)
{
    TrendGraphPage page;
    if (recordCount <= 0)
        return page;
    page.FirstShown = 1;
    if (recordCount == 1) {
        page.PointsShown = 2;
        page.LastShown = 1;
    } else if (recordCount >= TrendGraphPageSize) {
        page.PointsShown = TrendGraphPageSize;
        page.LastShown = TrendGraphPageSize;
    } else {
        page.PointsShown = recordCount;
        page.LastShown = recordCount;
    }
    page.forwardEnabled = page.FirstShown != 1;
    page.backEnabled = page.LastShown < recordCount;
    return page;
}

bool PageForward(TrendGraphPage& page, int recordCount)
{
    (void)recordCount;
    page.backEnabled = true;
    if (page.FirstShown <= 1) {
        // Goes off when a step is refused, not on arriving at the first page.
        page.forwardEnabled = false;
        return false;
    }
    page.FirstShown -= TrendGraphPageSize;
    // Counted from the new start, since the page being left may be short or end on the added empty
    // row.
    page.LastShown = page.FirstShown + TrendGraphPageSize - 1;
    page.PointsShown = TrendGraphPageSize;
    return true;
}

bool PageBack(TrendGraphPage& page, int recordCount)
{
    page.forwardEnabled = true;
    if (page.LastShown >= recordCount) {
        page.backEnabled = false;
        return false;
    }
    if (page.LastShown + TrendGraphPageSize < recordCount) {
        page.FirstShown = page.LastShown + 1;
        page.LastShown = page.FirstShown + TrendGraphPageSize - 1;
        page.PointsShown = TrendGraphPageSize;
    } else {
        // Also reached when exactly one full page remains; rest then equals the page size.
        const int rest = recordCount - page.LastShown;
        page.FirstShown = page.LastShown + 1;
        page.LastShown += rest;
        page.PointsShown = rest;
    }
    // A last page of one record takes the empty row after it as a second point.
    if (page.PointsShown == 1) {
        page.PointsShown = 2;
        page.LastShown += 1;
    }
    return true;
}

std::vector<int> PageRecords(const TrendGraphPage& page)
{
    std::vector<int> records;
    // Runs from the highest number down, so with newest-first rows the oldest record comes first.
    for (int record = page.LastShown; record >= page.FirstShown && record >= 1; --record)
        records.push_back(record);
    return records;
}

std::string ShownRecordsText(const TrendGraphPage& page, int recordCount)
{
    // The empty point after a lone record is no record.
    const int last = std::min(page.LastShown, recordCount);
    if (last == page.FirstShown)
        return "Record " + std::to_string(last) + " of " + std::to_string(recordCount);
    return "Records " + std::to_string(page.FirstShown) + " to " + std::to_string(last) + " of " + std::to_string(recordCount);
}

} // namespace kestrova
