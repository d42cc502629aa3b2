// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the CSV price import: any bytes become weekly records or a message naming a
// line. The same text with empty lines after it gives the same result (its lines then read in whole
// blocks rather than byte by byte), and the records made save and read back as a .ksv file.
// Seeds: tests/fixtures/prices_*.csv
// Options: -max_len=20000
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/price_import.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kestrova;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto result = ImportPrices(text, "Fuzz", "M/d/yyyy");
    if (ImportPrices(text + std::string(64, '\n'), "Fuzz", "M/d/yyyy") != result)
        std::abort();
    if (const auto* error = std::get_if<PriceImportError>(&result)) {
        if (error->line < 0 || error->reason.empty())
            std::abort();
        return 0;
    }
    const TrendDatabase& db = std::get<TrendDatabase>(result);
    if (db.RecordCount < 1 || db.RecordCount > MaxImportedRecords || !db.DatabaseChanged)
        std::abort();
    for (int i = 1; i <= db.RecordCount; ++i) {
        const TrendRecord& r = db.TrendRecords[static_cast<std::size_t>(i)];
        // Newest first, one record a week, in cents.
        if (r.number != i || !r.date.isValid() || !std::isfinite(r.value) || r.value < 0 || r.value >= 1e12 ||
            std::round(r.value * 100) / 100 != r.value)
            std::abort();
        if (i > 1 && r.date.toDayNumber() / 7 >= db.TrendRecords[static_cast<std::size_t>(i - 1)].date.toDayNumber() / 7)
            std::abort();
    }
    TrendDatabase back;
    if (ReadTrendFile(WriteTrendFile(db), back) != Message::None || back.RecordCount != db.RecordCount)
        std::abort();
    return 0;
}
