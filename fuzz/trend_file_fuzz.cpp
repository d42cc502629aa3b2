// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the .ksv trend file reader: any bytes are read or refused with message 13,
// a refused file leaves the empty database, and a file that was read comes back unchanged after
// one write and read.
// Seeds: data/*.ksv tests/fixtures/*.ksv
// Options: -max_len=70000
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/trend_database.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kestrova;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TrendDatabase read;
    const Message code = ReadTrendFile(bytes, read);
    if (code != Message::None) {
        TrendDatabase empty;
        ResetTrendDatabase(empty, TrendCapacityOnStart);
        if (code != Message::FileNotFoundOrWrongFormat || read != empty)
            std::abort();
        return 0;
    }
    if (read.RecordCount < 0 || read.RecordCount > read.capacity() || read.EarningsCount < 0 ||
        read.EarningsCount > MaxEarningsRows)
        std::abort();
    const std::string written = WriteTrendFile(read);
    TrendDatabase again;
    if (ReadTrendFile(written, again) != Message::None || again != read || WriteTrendFile(again) != written)
        std::abort();
    return 0;
}
