// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_graph_paging.h"

#include <algorithm>

namespace kestrova {

TrendGraphPage FirstGraphPage(int n)
{
    TrendGraphPage page;
    if (n <= 0)
        return page;
    page.FirstShown = 1;
    if (n == 1) {
        page.PointsShown = 2;
        page.LastShown = 1;
    } else if (n >= TrendGraphPageSize) {
        page.PointsShown = TrendGraphPageSize;
        page.LastShown = TrendGraphPageSize;
    } else {
        page.PointsShown = n;
        page.LastShown = n;
    }
    page.forwardEnabled = page.FirstShown != 1;
    page.backEnabled = page.LastShown < n;
    return page;
}

bool PageForward(TrendGraphPage& page, int n)
{
    (void)n;
    page.backEnabled = true;
    if (page.FirstShown <= 1) {
        page.forwardEnabled = false;
        return false;
    }
    page.FirstShown -= TrendGraphPageSize;
    page.LastShown = page.FirstShown + TrendGraphPageSize - 1;
    page.PointsShown = TrendGraphPageSize;
    return true;
}

bool PageBack(TrendGraphPage& page, int n)
{
    page.forwardEnabled = true;
    if (page.LastShown >= n) {
        page.backEnabled = false;
        return false;
    }
    if (page.LastShown + TrendGraphPageSize < n) {
        page.FirstShown = page.LastShown + 1;
        page.LastShown = page.FirstShown + TrendGraphPageSize - 1;
        page.PointsShown = TrendGraphPageSize;
    } else {
        const int rest = n - page.LastShown;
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
    for (int i = page.LastShown; i >= page.FirstShown && i >= 1; --i)
        records.push_back(i);
    return records;
}

std::string ShownRecordsText(const TrendGraphPage& page, int n)
{
    // The empty point after a lone record is no record.
    const int last = std::min(page.LastShown, n);
    if (last == page.FirstShown)
        return "Record " + std::to_string(last) + " of " + std::to_string(n);
    return "Records " + std::to_string(page.FirstShown) + " to " + std::to_string(last) + " of " + std::to_string(n);
}

} // namespace kestrova
