// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The columns the planners' year tables share: the year as the grid numbers it, and amounts with
// their totals led by the currency symbol. Errors: none.

#include <string>

#include "core/result_table.h"

namespace kestrova {

inline constexpr const char* PlannerAmountPattern = "####,,###.00";
inline constexpr const char* PlannerTotalPattern = "####,,##0.00";

inline ResultColumn PlannerYearColumn(std::string heading)
{
    return {.name = "year", .heading = std::move(heading), .kind = ColumnKind::Whole, .centred = true};
}

inline ResultColumn PlannerAmountColumn(std::string name, std::string heading)
{
    return {.name = std::move(name), .heading = std::move(heading), .kind = ColumnKind::Money,
            .pattern = PlannerAmountPattern, .totalPattern = PlannerTotalPattern};
}

} // namespace kestrova
