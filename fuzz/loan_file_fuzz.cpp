// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the .umd/.uld data file reader: any bytes are read or refused without a
// fault, a refused file changes only the fields it reached, and a file read whole comes back
// unchanged after one write and read, and is then written byte for byte the same.
// Seeds: tests/fixtures/*.umd tests/fixtures/*.uld
// Options: -max_len=70000
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/loan_file.h"

namespace {

using namespace kestrova;

// Values no field of a real file holds, so a field the reader never reached shows.
LoanFile Untouched()
{
    LoanFile f;
    f.Principal = Currency::fromUnits(-77);
    f.Rate = Currency::fromUnits(-78);
    f.Term = Currency::fromUnits(-79);
    f.Compounding.unlisted = "untouched";
    f.Frequency.unlisted = "untouched";
    f.ShowDates = true;
    f.DayCount = static_cast<DayCount>(7);
    f.PaymentView = static_cast<ScheduleView>(7);
    f.ExtraPaymentRows = 7;
    f.ExtraPaymentCount = 7;
    f.Kind = static_cast<LoanKind>(7);
    f.ExtraPayments[3] = Currency::fromUnits(-80);
    return f;
}

void Check(std::string_view bytes, std::string_view pattern)
{
    const LoanFile before = Untouched();
    const LoanFileRead read = ReadLoanFile(bytes, before, pattern);
    if (read.fieldsRead < 0 || read.fieldsRead > 15 || (read.firstLine && read.fieldsRead != 15) ||
        (read.ok && !read.firstLine) || (read.ok && bytes.size() > LoanFileReadLimit))
        std::abort();
    if (read.fieldsRead == 0 && read.file != before)
        std::abort();
    if (!read.firstLine) {
        // The payment table is left alone until line 1 is whole.
        if (read.file.ExtraPayments != before.ExtraPayments || read.file.ExtraPaymentYears != before.ExtraPaymentYears)
            std::abort();
        return;
    }
    const LoanFile& f = read.file;
    const auto outside = [](auto value, const auto& table) { return static_cast<std::size_t>(value) >= table.size(); };
    if (outside(f.DayCount, DayCountTable) || outside(f.PaymentView, ScheduleViewTable) || f.ExtraPaymentRows < 0 ||
        f.ExtraPaymentRows > MaxExtraYear || f.ExtraPaymentCount < 0 || f.ExtraPaymentCount > MaxExtraYear ||
        outside(f.Kind, LoanKindTable) || (!f.Compounding.unlisted && outside(f.Compounding.entry, CompoundingTable)) ||
        (!f.Frequency.unlisted && outside(f.Frequency.entry, FrequencyTable)))
        std::abort();
    if (!read.ok)
        return;
    const std::string written = WriteLoanFile(f, pattern);
    const LoanFileRead again = ReadLoanFile(written, LoanFile{}, pattern);
    if (!again.ok || again.file != f || WriteLoanFile(again.file, pattern) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // A locale's own date order, and the numeric form of the locales that name their months.
    for (std::string_view pattern : {"M/d/yyyy", "dd.MM.yyyy", "yyyy-MM-dd"})
        Check(bytes, pattern);
    return 0;
}
