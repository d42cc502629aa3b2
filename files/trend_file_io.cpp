// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/trend_file_io.h"

#include "core/code_page.h"
#include "files/file_io.h"

namespace kestrova::files {

Message OpenTrendFile(const std::string& path, TrendDatabase& db, std::string* reason)
{
    const auto bytes = ReadRegularFile(path, static_cast<std::size_t>(MaxTrendFileBytes), reason);
    if (!bytes) {
        ResetTrendDatabase(db, TrendCapacityOnStart);
        return Message::FileNotFoundOrWrongFormat;
    }
    return ReadTrendFile(*bytes, db);
}

std::string SaveTrendFile(const std::string& path, const TrendDatabase& db)
{
    // A database the layout cannot hold (a quote in the title) is refused before the old file is touched.
    if (!TrendFileWritable(db))
        return "the database cannot be written as a .ksv file";
    return SaveFileChecked(path, WriteTrendFile(db));
}

bool IsPriceFileName(std::string_view name)
{
    if (name.size() < 4)
        return false;
    std::string end(name.substr(name.size() - 4));
    for (char& c : end)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return end == ".csv";
}

std::variant<TrendDatabase, PriceImportError> ImportPriceFile(const std::string& path,
                                                              const PriceImportOptions& options, int* weeksLeftOut)
{
    std::string reason;
    const auto bytes = ReadRegularFile(path, MaxPriceFileBytes, &reason);
    if (!bytes)
        return PriceImportError{0, reason};
    const std::string stem = TitleFromFileName(NameOf(path));
    auto result = ImportPrices(*bytes, TextAsUtf8(stem), options, weeksLeftOut);
    // The name the database is offered to be saved under keeps the file name's own bytes.
    if (auto* db = std::get_if<TrendDatabase>(&result))
        db->DatabaseFile = stem + ".ksv";
    return result;
}

} // namespace kestrova::files
