// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_check.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

// Compares each row of a trend series with the next older one and reports long gaps, equal or
// reversed dates and large moves, then puts the findings into words or a table. The summaries need
// only the findings, but TrendFindingsTable reads the records again by the row numbers stored in
// them, so it must get the same database, unchanged. The values of TrendFindingKind serve as
// indexes into the counts and the kind names, so a new or moved kind has to be followed there.
std::vector<TrendFinding> CheckTrendSeries(const TrendDatabase& db)
{
    std::vector<TrendFinding> findings;
    const int count = std::min(db.RecordCount, db.capacity());
    // Stops one short of the count because `row + 1` is read; with no record or one there is
    // nothing to compare.
    for (int row = 1; row < count; ++row) {
        const TrendRecord& newer = db.TrendRecords[row];
        const TrendRecord& older = db.TrendRecords[row + 1];
        if (newer.date.isValid() && older.date.isValid()) {
            TrendFinding finding;
            finding.newer = row;
            finding.older = row + 1;
            // Positive when the dates run newest first: 8 January above 1 January gives 7.
            finding.days = newer.date.toDayNumber() - older.date.toDayNumber();
            if (finding.days == 0)
                finding.kind = TrendFindingKind::DuplicateDate;
            else if (finding.days < 0)
                finding.kind = TrendFindingKind::OutOfOrder;
            // A gap of 11 days is reported under the default kind, MissingWeeks; one of 10 days is
            // not.
            if (finding.days <= 0 || finding.days > MaxWeekGapDays)
                findings.push_back(finding);
        }
        // A move against a zero value has no size; a split shows as a fraction of the old price.
        if (older.value != 0) {
            // A fall from 100 to 50 gives -0.5 and is reported, as a rise of the same size would
            // be. This check is separate from the dates, so one pair of rows can yield two
            // findings.
            const double change = newer.value / older.value - 1.0;
            if (std::fabs(change) > MaxWeeklyMove)
                findings.push_back({TrendFindingKind::LargeMove, row, row + 1, 0, change});
        }
    }
    return findings;
}

std::string SummariseTrendFindings(const std::vector<TrendFinding>& findings)
{
    if (findings.empty())
        return "";
    // One counter for each kind, in the order of the enum.
    int counts[4] = {};
    for (const TrendFinding& finding : findings)
        ++counts[static_cast<int>(finding.kind)];
    const auto item = [&](int count, const char* one, const char* many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    // Kinds that were not found are listed with a 0, unlike in SummariseFigureFindings.
    return item(counts[0], "gap of more than 10 days", "gaps of more than 10 days") + ", " +
           item(counts[1], "duplicate date", "duplicate dates") + ", " +
           item(counts[2], "date out of order", "dates out of order") + ", " +
           item(counts[3], "move of more than 40 %", "moves of more than 40 %");
}

std::string SummariseFigureFindings(const std::vector<TrendFinding>& findings)
{
    // Gaps are counted too, but Kinds below has no entry for them, so they never reach the text.
    int counts[4] = {};
    for (const TrendFinding& finding : findings)
        ++counts[static_cast<int>(finding.kind)];
    struct Kind {
        TrendFindingKind kind;
        const char* one;
        const char* many;
    };
    static constexpr Kind Kinds[] = {
        {TrendFindingKind::DuplicateDate, "duplicate date", "duplicate dates"},
        {TrendFindingKind::OutOfOrder, "date out of order", "dates out of order"},
        {TrendFindingKind::LargeMove, "move of more than 40 %", "moves of more than 40 %"},
    };
    std::vector<std::string> items;
    for (const Kind& kind : Kinds)
        if (const int count = counts[static_cast<int>(kind.kind)]; count > 0)
            items.push_back(std::to_string(count) + " " + (count == 1 ? kind.one : kind.many));
    std::string text;
    // The first item is tested first, so a single item gets no " and ". Three items read "a, b and
    // c".
    for (std::size_t item = 0; item < items.size(); ++item)
        text += (item == 0 ? "" : item + 1 == items.size() ? " and " : ", ") + items[item];
    return text;
}

} // namespace kestrova

namespace kestrova {

ResultTable TrendFindingsTable(const TrendDatabase& db, const std::vector<TrendFinding>& findings)
{
    // In the order of TrendFindingKind, whose value picks the word.
    static const char* const kinds[] = {"gap", "duplicate", "out_of_order", "move"};
    // This helper and the next two build the columns of both the newer and the older record, which
    // differ only in their headings.
    const auto record = [](const char* heading) {
        return ResultColumn{.name = "record", .heading = heading, .kind = ColumnKind::Whole};
    };
    const auto date = [](const char* heading) {
        return ResultColumn{.name = "date", .heading = heading, .kind = ColumnKind::Date};
    };
    const auto value = [](const char* heading) {
        return ResultColumn{.name = "value", .heading = heading, .kind = ColumnKind::Money, .pattern = "####,,##0.00##",
                            .plainDecimals = EveryDigit};
    };
    ResultTable table;
    table.title = "Checked " + db.DatabaseTitle;
    table.columns = {
        {.name = "finding", .heading = "Finding", .kind = ColumnKind::Text},
        record("Record"), date("Date"), value("Value"),
        record("Older Record"), date("Older Date"), value("Older Value"),
        {.name = "days", .heading = "Days", .kind = ColumnKind::Whole},
        {.name = "change_percent", .heading = "Move", .kind = ColumnKind::Percent, .pattern = "##0.0%",
         .percentOfOne = true},
    };
    // The cells of a row follow the order of the columns above.
    for (const TrendFinding& finding : findings) {
        const TrendRecord& newer = db.TrendRecords[static_cast<std::size_t>(finding.newer)];
        const TrendRecord& older = db.TrendRecords[static_cast<std::size_t>(finding.older)];
        // Decides which of the last two cells is filled. The other stays empty, because a 0 under
        // days would read as a duplicate date.
        const bool move = finding.kind == TrendFindingKind::LargeMove;
        table.addRow({std::string(kinds[static_cast<int>(finding.kind)]), double(newer.number), newer.date,
                      newer.value, double(older.number), older.date, older.value,
                      move ? ResultValue{} : ResultValue{double(finding.days)},
                      move ? ResultValue{finding.change} : ResultValue{}});
    }
    return table;
}

} // namespace kestrova
