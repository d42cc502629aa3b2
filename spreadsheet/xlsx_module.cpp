// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/xlsx_module.h"

#include "spreadsheet/xlsx_writer.h"

extern "C" __attribute__((visibility("default"))) const kestrova::XlsxModule* kestrova_xlsx_module()
{
    static const kestrova::XlsxModule module = {kestrova::WriteXlsx};
    return &module;
}
