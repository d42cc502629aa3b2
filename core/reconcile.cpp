// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reconcile.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"

namespace kestrova {

namespace {

// Statements are in cents: figures are compared as the lender prints them.
long long Cents(double value) { return std::llround(value * 100.0); }

// Results go straight into the referenced match. Only the earliest difference is kept as the first
// one, so figures have to be passed in statement order: the payment, then interest and principal
// of each row.
struct Comparison {
    ReconcileMatch& match;
    bool differed = false;

    // Both in cents, as the statement prints them.
    void compare(int row, ReconcileColumn column, long long ours, long long theirs)
    {
        // The subtraction is done in whole cents, so the test against 0 below is exact. The sign
        // is kept for the first difference: ours 53682 against 53680 gives 0.02, positive where
        // our figure is the higher.
        const double difference = static_cast<double>(ours - theirs) / 100.0;
        match.TotalDifference += std::fabs(difference);
        if (difference == 0) {
            ++match.MatchedFigures;
            return;
        }
        // Later differences add to the total but leave the first one as recorded.
        if (!differed) {
            differed = true;
            match.FirstRow = row;
            match.FirstColumn = column;
            match.FirstDifference = difference;
        }
    }
};

// Counts the figures that agree before the first one that differs: 0 when the payment itself
// differs, 1 for the interest of row 1, 2 for its principal. A first difference in the interest of
// row 3 gives 1 + 2 * 2 + 0 = 5.
int LeadingAgreement(const ReconcileMatch& m)
{
    if (m.FirstColumn == ReconcileColumn::None)
        return 1 << 30;
    if (m.FirstColumn == ReconcileColumn::Payment)
        return 0;
    return 1 + (m.FirstRow - 1) * 2 + (m.FirstColumn == ReconcileColumn::Principal ? 1 : 0);
}

} // namespace

// None, and a value outside the enum, gives an empty string, not a null pointer.
const char* ReconcileColumnName(ReconcileColumn column)
{
    switch (column) {
    case ReconcileColumn::Payment: return "payment";
    case ReconcileColumn::Interest: return "interest";
    case ReconcileColumn::Principal: return "principal";
    case ReconcileColumn::None: break;
    }
    return "";
}

// Works on its own copy of the inputs: only the three convention fields change, and principal,
// rate, term and the rest stay as the caller passed them.
LoanInputs ReconcileMatch::applyTo(LoanInputs inputs) const
{
    inputs.Compounding = Compounding;
    inputs.Frequency = Frequency;
    inputs.DayCount = DayCount;
    return inputs;
}

LoanInputs LenderConvention(const LenderFigures& lender, Compounding compounding, PaymentFrequency frequency,
                            DayCount days)
{
    LoanInputs in = lender.Kind == LoanKind::PersonalLoan ? DefaultLoanInputs() : LoanInputs{};
    in.Principal = lender.Principal;
    in.Rate = lender.Rate;
    in.Term = lender.Term;
    in.PaymentView = ScheduleView::AllPayments;
    in.ShowDates = false;
    in.Compounding = compounding;
    in.Frequency = frequency;
    in.DayCount = days;
    return in;
}

std::vector<ReconcileMatch> ReconcileWithLender(const LenderFigures& lender)
{
    std::vector<ReconcileMatch> out;
    // Each combination of the three tables adds exactly one match, so this capacity is final and
    // no reference into the vector is invalidated while it fills.
    out.reserve(CompoundingTable.size() * FrequencyTable.size() * DayCountTable.size());
    // A statement without rows still has its payment compared, so at least one row is requested.
    const int rows = std::max(1, static_cast<int>(lender.Rows.size()));
    // The lender's figures in cents, once.
    const long long payment = Cents(lender.Payment);
    std::vector<std::pair<long long, long long>> statement;
    for (const LenderRow& row : lender.Rows)
        statement.emplace_back(Cents(row.Interest), Cents(row.Principal));
    // The convention given here is only a starting value: the loops set all three fields before
    // each calculation.
    LoanInputs in = LenderConvention(lender, Compounding::Monthly, PaymentFrequency::Monthly, DayCount::Days365_25);
    RatePowers powers;
    for (const CompoundingEntry& compounding : CompoundingTable) {
        in.Compounding = compounding.value;
        for (const FrequencyEntry& frequency : FrequencyTable) {
            in.Frequency = frequency.value;
            // Position of this frequency's match for the first day count, the one copied for the
            // others when the frequency has fixed rate periods.
            const std::size_t first = out.size();
            for (const DayCountEntry& days : DayCountTable) {
                // A frequency with rate periods of its own takes nothing from the day count: its
                // schedule, and so its match, is that of the first day count.
                if (frequency.fixedRatePeriods != 0 && out.size() > first) {
                    // The copy takes everything, a failure message included; only the day count
                    // differs.
                    ReconcileMatch& same = out.emplace_back(out[first]);
                    same.DayCount = days.value;
                    continue;
                }
                ReconcileMatch& m = out.emplace_back();
                m.Compounding = compounding.value;
                m.Frequency = frequency.value;
                m.DayCount = days.value;
                in.DayCount = days.value;
                // Only the payment and the statement's rows are compared: the rest is not calculated.
                const SchedulePayments s = FirstPayments(in, rows, &powers);
                // A failed convention stays in the list with its message and no compared figures;
                // the sort puts it last.
                if (s.message != Message::None) {
                    m.message = s.message;
                    continue;
                }
                const long long ours = Cents(s.Payment);
                // Stored rounded, so the payment reported is the very figure that was compared.
                m.Payment = static_cast<double>(ours) / 100.0;
                Comparison cmp{m};
                cmp.compare(0, ReconcileColumn::Payment, ours, payment);
                for (std::size_t k = 0; k < statement.size(); ++k) {
                    // Statement entries count from 0, schedule rows from 1.
                    const int row = static_cast<int>(k) + 1;
                    // A schedule that ends before the statement's row owes nothing in it.
                    const bool have = row <= s.Rows;
                    // With no such row in the schedule the lender's whole figure counts as the
                    // difference: 0 against 12.50 adds 12.50 to the total.
                    cmp.compare(row, ReconcileColumn::Interest, have ? Cents(s.Interest[row]) : 0, statement[k].first);
                    cmp.compare(row, ReconcileColumn::Principal, have ? Cents(s.Principal[row]) : 0, statement[k].second);
                }
            }
        }
    }
    // Failed conventions last, then by the total difference (whole cents, so equal totals tie
    // exactly), then by how far each agrees from the start; the list order among equals.
    struct Rank {
        bool failed;
        long long total;
        int agreement;
        int index;
        bool operator<(const Rank& b) const
        {
            // When just one of the two failed, this one sorts first exactly if the other is the
            // failed one.
            if (failed != b.failed)
                return b.failed;
            if (total != b.total)
                return total < b.total;
            // More leading agreement sorts first: of two totals of 0.02, one first differing in
            // row 3 comes before one differing in the payment.
            if (agreement != b.agreement)
                return agreement > b.agreement;
            // std::sort does not keep the order of equals; the unique index settles every tie, so
            // the result is the same on each run.
            return index < b.index;
        }
    };
    std::vector<Rank> ranks;
    ranks.reserve(out.size());
    // Rounding the total back to cents removes the error of summing doubles: 0.1 + 0.2 becomes 30,
    // equal to a total of 0.3.
    for (int k = 0; k < static_cast<int>(out.size()); ++k)
        ranks.push_back({out[k].message != Message::None, Cents(out[k].TotalDifference), LeadingAgreement(out[k]), k});
    std::sort(ranks.begin(), ranks.end());
    std::vector<ReconcileMatch> ranked;
    ranked.reserve(out.size());
    for (const Rank& rank : ranks)
        ranked.push_back(out[static_cast<size_t>(rank.index)]);
    return ranked;
}

} // namespace kestrova

namespace kestrova {

// Lists the first `shown` matches in the order given, without sorting them again. A count of zero
// or less, or an empty ranking, gives the headings alone.
ResultTable ReconcileTable(const std::vector<ReconcileMatch>& ranking, int shown)
{
    const auto text = [](const char* name, const char* heading) {
        return ResultColumn{.name = name, .heading = heading, .kind = ColumnKind::Text};
    };
    const auto money = [](const char* name, const char* heading) {
        return ResultColumn{.name = name, .heading = heading, .kind = ColumnKind::Money, .pattern = "####,,##0.00"};
    };
    const auto whole = [](const char* name, const char* heading) {
        return ResultColumn{.name = name, .heading = heading, .kind = ColumnKind::Whole, .pattern = "0"};
    };
    ResultTable table;
    table.title = "Lender match";
    // Cells are filled by position below, so a column added or moved here needs the same change
    // there.
    table.columns = {
        whole("rank", "Rank"), text("compounding", "Compounding"), text("frequency", "Frequency"),
        text("days", "Days in Year"), money("payment", "Payment"), money("total_difference", "Total Difference"),
        whole("matched_figures", "Figures Matched"), whole("first_row", "First Row Differing"),
        text("first_column", "First Column Differing"), money("first_difference", "First Difference"),
    };
    for (int r = 0; r < shown && r < static_cast<int>(ranking.size()); ++r) {
        const ReconcileMatch& m = ranking[static_cast<std::size_t>(r)];
        std::vector<ResultValue> cells{double(r + 1), TrimmedText(m.Compounding),
                                       TrimmedText(m.Frequency), std::string(EntryOf(m.DayCount).text)};
        // Rows vary in length: a failed convention has only the first four cells, one that matches
        // throughout has seven, and one with a difference has all ten.
        if (m.message == Message::None) {
            cells.insert(cells.end(), {m.Payment, m.TotalDifference, double(m.MatchedFigures)});
            if (m.FirstColumn != ReconcileColumn::None)
                cells.insert(cells.end(), {double(m.FirstRow), std::string(ReconcileColumnName(m.FirstColumn)),
                                           m.FirstDifference});
        }
        table.addRow(std::move(cells));
    }
    return table;
}

} // namespace kestrova
