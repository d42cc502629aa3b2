// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: ReconcileWithLender never throws; a convention whose schedule fails carries the
// catalogue message and ranks after every convention that could be calculated.

#include <string>
#include <vector>

#include "core/amortisation.h"
#include "core/money.h"
#include "core/result_table.h"

namespace kestrova {

// One row of the lender's statement, in money.
struct LenderRow {
    double Interest = 0;
    double Principal = 0;
};

struct LenderFigures {
    LoanKind Kind = LoanKind::Mortgage; // the term: a mortgage's in years, a loan's in months / 12
    Currency Principal;
    Currency Rate;               // percent
    Currency Term;               // years
    double Payment = 0;          // the lender's regular payment
    std::vector<LenderRow> Rows; // payments 1..k as the statement shows them
};

// Where a convention first leaves the lender's figures.
enum class ReconcileColumn { None, Payment, Interest, Principal };

struct ReconcileMatch {
    kestrova::Compounding Compounding = kestrova::Compounding::Monthly;
    PaymentFrequency Frequency = PaymentFrequency::Monthly;
    kestrova::DayCount DayCount = kestrova::DayCount::Days365_25;
    Message message = Message::None; // or that of a schedule that failed
    double Payment = 0;          // the convention's payment, in cents
    double TotalDifference = 0;  // sum of the absolute differences of all compared figures
    int MatchedFigures = 0;      // figures equal to the cent, of 1 + 2 x rows
    int FirstRow = 0;            // 0 the payment, else the payment number; 0 with None
    ReconcileColumn FirstColumn = ReconcileColumn::None;
    double FirstDifference = 0;  // the convention's figure less the lender's, in money

    bool exact() const { return message == Message::None && FirstColumn == ReconcileColumn::None; }
    LoanInputs applyTo(LoanInputs inputs) const;
};

// The schedule inputs of one convention for the lender's loan (per-payment rows).
LoanInputs LenderConvention(const LenderFigures& lender, Compounding compounding, PaymentFrequency frequency,
                            DayCount days);

// Every combination of compounding, frequency and day basis, closest first: by the total
// difference, then by how many leading figures agree, then in list order.
std::vector<ReconcileMatch> ReconcileWithLender(const LenderFigures& lender);

// Ranks 1 to `shown` of the ranking as a table: the convention, its payment, how far it is from
// the lender's figures and where it first differs.
ResultTable ReconcileTable(const std::vector<ReconcileMatch>& ranking, int shown);

// "payment", "interest" or "principal"; "" for None.
const char* ReconcileColumnName(ReconcileColumn column);

} // namespace kestrova
