// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What kestrova-report needs only for some outputs lives in small modules loaded when asked for,
// so that text and CSV output start with the C++ library alone: the locale's short date format
// (Qt Core), the PDF writer (Qt Gui) and the spreadsheet writer (libxlsxwriter, which brings a
// cryptography library). Errors: a module that cannot be loaded gives nothing and the reason.

#include <string>
#include <vector>

#include "spreadsheet/xlsx_module.h"


namespace kestrova::report {

// The modules' file names and entry points, shared with the modules themselves.
inline constexpr const char* LocaleModuleFile = "libkreportlocale.so";
inline constexpr const char* PdfModuleFile = "libkreportpdf.so";
// std::size_t kestrova_short_date_pattern(char* out, std::size_t room): the pattern's length.
inline constexpr const char* ShortDatePatternSymbol = "kestrova_short_date_pattern";
// const char* kestrova_locale_paper(): "a4" or "letter".
inline constexpr const char* LocalePaperSymbol = "kestrova_locale_paper";
// bool kestrova_render_report_pdf(const ReportPdfPages&, std::string& pdf, std::string& error)
inline constexpr const char* RenderReportPdfSymbol = "kestrova_render_report_pdf";

// A printout's pages for the PDF module: its lines, the Courier choice and the paper ("a4",
// "letter").
struct ReportPdfPages {
    const std::vector<std::vector<std::string>>* pages = nullptr;
    bool courier = false;
    std::string paper = "a4";
};
using ShortDatePatternFunction = std::size_t (*)(char* out, std::size_t room);
using LocalePaperFunction = const char* (*)();
using RenderReportPdfFunction = bool (*)(const ReportPdfPages& pages, std::string& pdf, std::string& error);

// The entry point `symbol` of the module `file`, looked for in the program's own folder, then in
// ../lib/kestrova and ../bin beside it (an installed and a built tree); nullptr and `why` when
// it cannot be loaded.
void* LoadModuleFunction(const char* file, const char* symbol, std::string* why);

// The short date format of the user's locale as the screens use it ("M/d/yyyy", Qt's letters),
// read once from the locale module; ISO ("yyyy-MM-dd") when the module cannot be loaded.
const std::string& LocaleDatePattern();
// The paper of the user's locale as the programs choose it ("a4" or "letter"), from the locale
// module; A4 when the module cannot be loaded.
std::string LocalePaper();

} // namespace kestrova::report
