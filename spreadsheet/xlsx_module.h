// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spreadsheet writer as a module, loaded by the programs and kestrova-report on the first
// .xlsx export, so that they start without the spreadsheet library. Errors: the entry point gives
// the reason a save failed, or an empty text.

#include <string>

#include "core/export_table.h"

namespace kestrova {

// void kestrova_save_xlsx(const ExportTable&, const std::string& path, std::string& reason):
// SaveXlsxFile (spreadsheet/xlsx_writer.h), with the library's own lines kept off standard error.
inline constexpr const char* SaveXlsxSymbol = "kestrova_save_xlsx";
inline constexpr const char* XlsxLibraryName = "kxlsx";
inline constexpr const char* XlsxModuleFile = "libkxlsx.so";
using SaveXlsxFunction = void (*)(const ExportTable& table, const std::string& path, std::string& reason);

} // namespace kestrova
