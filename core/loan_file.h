// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Errors: ReadLoanFile never throws; a file it cannot read whole comes back with ok false and
// the fields read before the fault (the others keep the previous values).

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/amortisation.h"
#include "core/calendar.h"
#include "core/money.h"

namespace kestrova {

// Everything a mortgage (.umd) or loan (.uld) data file holds.
struct LoanFile {
    Currency Principal;
    Currency Rate;              // percent
    Currency Term;              // years; loans: months / 12 to four decimals
    std::string Compounding;    // the box texts, leading blanks included
    std::string Frequency;
    std::optional<CalendarDate> FirstPaymentDate;
    int ShowDates = 0;
    int DaysIndex = 1;
    int PaymentView = 1;        // 1 annual, 2 all payments
    int ExtraPaymentRows = 0;   // payment lines after line 1
    int ExtraPaymentCount = 0;
    int TableMode = 1;          // 1 mortgage, 2 loan
    // Rows 1..ExtraPaymentRows: the year number column and the additional payment of the year.
    std::array<Currency, MaxExtraYear + 1> ExtraPaymentYears{};
    std::array<Currency, MaxExtraYear + 1> ExtraPayments{};

    bool operator==(const LoanFile&) const = default;
};

// A real file is well under a kilobyte; readers look at no more than this.
constexpr std::size_t LoanFileReadLimit = 64 * 1024;

struct LoanFileRead {
    LoanFile file;       // what was read; fields after a fault keep the previous values
    bool ok = false;     // the whole file was read
    bool firstLine = false; // all fifteen fields of line 1 were read
    int fieldsRead = 0;  // fields of line 1 taken into `file` (0: nothing changed)
};

// Reads a file's bytes. The first payment date is read in `datePattern` (the short date
// format) or as yyyy-MM-dd; an empty or unreadable date leaves it unset.
LoanFileRead ReadLoanFile(std::string_view bytes, const LoanFile& previous, std::string_view datePattern);

// The file's bytes: line 1 with fifteen fields, then one line per payment row, each ended by
// CR LF; the date in `datePattern`, numbers as short as they allow.
std::string WriteLoanFile(const LoanFile& file, std::string_view datePattern);

// A currency value as the file writes it: 100000, 10.125, 4.1667, -0.5.
std::string LoanFileNumber(Currency value);

} // namespace kestrova
