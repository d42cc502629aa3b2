// SPDX-License-Identifier: GPL-3.0-or-later
// The spreadsheet module: a result table saved as .xlsx through the safe save.

#include "spreadsheet/xlsx_module.h"
#include "spreadsheet/xlsx_writer.h"

extern "C" __attribute__((visibility("default"))) void kestrova_save_xlsx(const kestrova::XlsxRequest& request,
                                                                         std::string& reason)
{
    if (!request.table) {
        reason = "there is no table to save";
        return;
    }
    reason = kestrova::SaveXlsxFile(*request.table, {request.form, request.currency, request.sheetTitle}, request.path);
}
