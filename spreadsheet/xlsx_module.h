// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spreadsheet writer as a module, loaded by the programs on the first .xlsx export so that
// they start without the spreadsheet library.

#include <string>

#include "core/export_table.h"

namespace kestrova {

struct XlsxModule {
    // WriteXlsx (spreadsheet/xlsx_writer.h).
    std::string (*write)(const ExportTable& table, const std::string& path);
};

using XlsxModuleFunction = const XlsxModule* (*)();
inline constexpr const char* XlsxModuleSymbol = "kestrova_xlsx_module";
inline constexpr const char* XlsxLibraryName = "kxlsx";

} // namespace kestrova
