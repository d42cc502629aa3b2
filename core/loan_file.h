// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: ReadLoanFile never throws; a file it cannot read whole comes back with ok false and
// the fields read before the fault (the others keep the previous values).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/amortisation.h"
#include "core/calendar.h"
#include "core/money.h"

namespace kestrova {

// Everything a mortgage (.umd) or loan (.uld) data file holds.
struct LoanFile {
    Currency Principal;
    Currency Rate;              // percent
    Currency Term;              // years; loans: months / 12 to four decimals
    FileChoice<kestrova::Compounding> Compounding; // stored as the box texts, leading blanks included
    FileChoice<PaymentFrequency> Frequency;
    std::optional<CalendarDate> FirstPaymentDate;
    bool ShowDates = false;
    kestrova::DayCount DayCount = kestrova::DayCount::Days365;
    ScheduleView PaymentView = ScheduleView::Annual;
    int ExtraPaymentRows = 0;   // payment lines after line 1
    int ExtraPaymentCount = 0;
    LoanKind Kind = LoanKind::Mortgage;
    // Rows 1..ExtraPaymentRows: the year number column and the additional payment of the year.
    std::array<Currency, MaxExtraYear + 1> ExtraPaymentYears{};
    std::array<Currency, MaxExtraYear + 1> ExtraPayments{};
    // Written only when there are changes, in a section of its own after the payment lines; a
    // file without the section has none, and is written byte for byte as before.
    std::vector<RateChange> RateChanges;
    RateChangePayment OnRateChange = RateChangePayment::Recompute;

    bool operator==(const LoanFile&) const = default;
};

// The first field of the line that opens the rate changes section.
inline constexpr std::string_view RateChangesMarker = "Kestrova rate changes: from year, annual rate %";

// A real file is well under a kilobyte; readers look at no more than this.
constexpr std::size_t LoanFileReadLimit = 64 * 1024;

struct LoanFileRead {
    LoanFile file;       // what was read; fields after a fault keep the previous values
    bool ok = false;     // the whole file was read
    bool firstLine = false; // all fifteen fields of line 1 were read
    int fieldsRead = 0;  // fields of line 1 taken into `file` (0: nothing changed)
    std::string fault;   // a field whose text cannot be read, named with the text; else empty
};

// Reads a file's bytes. The first payment date, written in the short date format of whatever
// locale the file was saved under, is read as yyyy-MM-dd, in `datePattern` (this locale's short
// date format), or as the one date its three numbers give in any order of day, month and year;
// an empty date leaves it unset. A date that none of these reads, or that reads as two dates,
// stops the reading there with `fault` naming the field and its text. A rate changes section
// that cannot be read, or whose changes break a rule, refuses the whole file: nothing is taken
// (fieldsRead 0) and `fault` says why.
LoanFileRead ReadLoanFile(std::string_view bytes, const LoanFile& previous, std::string_view datePattern);

// The file's bytes: line 1 with fifteen fields, then one line per payment row, each ended by
// CR LF; the date in `datePattern`, numbers as short as they allow. Rate changes follow as a
// section: the marker line with their count and "recompute" or "keep", then one line a change.
std::string WriteLoanFile(const LoanFile& file, std::string_view datePattern);

// A currency value as the file writes it: 100000, 10.125, 4.1667, -0.5.
std::string LoanFileNumber(Currency value);

} // namespace kestrova
