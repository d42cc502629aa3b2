// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The spreadsheet writer as a module, loaded by the programs and kestrova-report on the first
// .xlsx export, so that they start without it. Errors: the entry point gives the reason a save
// failed, or an empty text.

#include <string>

#include "core/result_table.h"

namespace kestrova {

// What one export asks of the module.
struct XlsxRequest {
    const ResultTable* table = nullptr;
    HeadingForm form = HeadingForm::Shown;
    std::string currency = "$";
    std::string path;       // a file name in bytes
    std::string sheetTitle; // the sheet's name; empty: the table's title
};

// void kestrova_save_xlsx(const XlsxRequest&, std::string& reason): SaveXlsxFile
// (spreadsheet/xlsx_writer.h).
inline constexpr const char* SaveXlsxSymbol = "kestrova_save_xlsx";
inline constexpr const char* XlsxLibraryName = "kxlsx";
inline constexpr const char* XlsxModuleFile = "libkxlsx.so";
using SaveXlsxFunction = void (*)(const XlsxRequest& request, std::string& reason);

} // namespace kestrova
