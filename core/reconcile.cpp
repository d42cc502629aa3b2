// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reconcile.h"

#include <algorithm>
#include <cmath>

namespace kestrova {

namespace {

// Statements are in cents: figures are compared as the lender prints them.
long long Cents(double value) { return std::llround(value * 100.0); }

struct Comparison {
    ReconcileMatch& match;
    bool differed = false;

    void compare(int row, ReconcileColumn column, double ours, double theirs)
    {
        const double difference = static_cast<double>(Cents(ours) - Cents(theirs)) / 100.0;
        match.TotalDifference += std::fabs(difference);
        if (difference == 0) {
            ++match.MatchedFigures;
            return;
        }
        if (!differed) {
            differed = true;
            match.FirstRow = row;
            match.FirstColumn = column;
            match.FirstDifference = difference;
        }
    }
};

int LeadingAgreement(const ReconcileMatch& m)
{
    if (m.FirstColumn == ReconcileColumn::None)
        return 1 << 30;
    if (m.FirstColumn == ReconcileColumn::Payment)
        return 0;
    return 1 + (m.FirstRow - 1) * 2 + (m.FirstColumn == ReconcileColumn::Principal ? 1 : 0);
}

} // namespace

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

LoanInputs ReconcileMatch::applyTo(LoanInputs inputs) const
{
    inputs.Compounding = std::string(CompoundingTexts[CompoundingIndex]);
    inputs.Frequency = std::string(FrequencyTexts[FrequencyIndex]);
    inputs.DaysIndex = DaysIndex;
    return inputs;
}

LoanInputs LenderConvention(const LenderFigures& lender, int compounding, int frequency, int days)
{
    LoanInputs in = lender.TableMode == 2 ? DefaultLoanInputs() : LoanInputs{};
    in.Principal = lender.Principal;
    in.Rate = lender.Rate;
    in.Term = lender.Term;
    in.PaymentView = 2;
    in.ShowDates = 0;
    in.Compounding = std::string(CompoundingTexts[compounding]);
    in.Frequency = std::string(FrequencyTexts[frequency]);
    in.DaysIndex = days;
    return in;
}

std::vector<ReconcileMatch> ReconcileWithLender(const LenderFigures& lender)
{
    std::vector<ReconcileMatch> out;
    out.reserve(CompoundingTexts.size() * FrequencyTexts.size() * 4);
    for (int c = 0; c < static_cast<int>(CompoundingTexts.size()); ++c)
        for (int f = 0; f < static_cast<int>(FrequencyTexts.size()); ++f)
            for (int d = 0; d < 4; ++d) {
                ReconcileMatch m;
                m.CompoundingIndex = c;
                m.FrequencyIndex = f;
                m.DaysIndex = d;
                const AmortSchedule s = CalculateSchedule(LenderConvention(lender, c, f, d));
                if (!s.ok()) {
                    m.message = s.message != 0 ? s.message : 3;
                    out.push_back(m);
                    continue;
                }
                m.Payment = static_cast<double>(Cents(s.Payment)) / 100.0;
                Comparison cmp{m};
                cmp.compare(0, ReconcileColumn::Payment, s.Payment, lender.Payment);
                for (std::size_t k = 0; k < lender.Rows.size(); ++k) {
                    const int row = static_cast<int>(k) + 1;
                    // A schedule that ends before the statement's row owes nothing in it.
                    const bool have = row <= s.LastRow;
                    cmp.compare(row, ReconcileColumn::Interest, have ? s.AmortRows[row].number(2) : 0.0,
                                lender.Rows[k].Interest);
                    cmp.compare(row, ReconcileColumn::Principal, have ? s.AmortRows[row].number(3) : 0.0,
                                lender.Rows[k].Principal);
                }
                out.push_back(m);
            }
    std::stable_sort(out.begin(), out.end(), [](const ReconcileMatch& a, const ReconcileMatch& b) {
        const bool aFailed = a.message != 0, bFailed = b.message != 0;
        if (aFailed != bFailed)
            return bFailed;
        // Totals are whole cents; compare them as cents so equal totals tie exactly.
        const long long at = Cents(a.TotalDifference), bt = Cents(b.TotalDifference);
        if (at != bt)
            return at < bt;
        return LeadingAgreement(a) > LeadingAgreement(b);
    });
    return out;
}

} // namespace kestrova
