// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: none; a record without a readable date takes part only in the move check.

#include <string>
#include <vector>

#include "core/result_table.h"
#include "core/trend_database.h"

namespace kestrova {

enum class TrendFindingKind { MissingWeeks, DuplicateDate, OutOfOrder, LargeMove };

// A finding between two neighbouring rows: `newer` is the row above `older` (rows run newest first).
struct TrendFinding {
    TrendFindingKind kind = TrendFindingKind::MissingWeeks;
    int newer = 0;      // row of the record that should be the later one
    int older = 0;      // the row after it
    long days = 0;      // days from the older date to the newer (dates only)
    double change = 0;  // the move from the older value to the newer, as a fraction (moves only)
};

inline constexpr long MaxWeekGapDays = 10;
inline constexpr double MaxWeeklyMove = 0.40;

// Gaps over 10 days, equal dates, dates out of order and moves of more than 40 % between
// neighbouring rows 1..RecordCount, in row order.
std::vector<TrendFinding> CheckTrendSeries(const TrendDatabase& db);

// The findings as a table: the kind, the newer and the older record (number, date, value), the
// days between them (dates) or the move in percent (moves).
ResultTable TrendFindingsTable(const TrendDatabase& db, const std::vector<TrendFinding>& findings);

// "2 gaps of more than 10 days, 1 duplicate date, 0 dates out of order, 1 move of more than 40 %";
// "" when there are no findings.
std::string SummariseTrendFindings(const std::vector<TrendFinding>& findings);

// The findings that change a figure the screens show (duplicate dates, dates out of order, moves
// of more than 40 %), only the kinds found: "1 duplicate date and 2 moves of more than 40 %";
// "" when there are none of them, gaps or not.
std::string SummariseFigureFindings(const std::vector<TrendFinding>& findings);

} // namespace kestrova
