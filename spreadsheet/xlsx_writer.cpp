// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/xlsx_writer.h"

#include "files/file_io.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale.h>

namespace kestrova {

namespace {

// The library writes its numbers with printf, which follows the C library's locale: under a
// comma-decimal one every figure and width would be written "0,06125". The writing thread takes
// the C locale's numbers while the book is written.
class PointNumbers {
public:
    PointNumbers() : c_(newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0)))
    {
        if (c_)
            previous_ = uselocale(c_);
    }
    ~PointNumbers()
    {
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    PointNumbers(const PointNumbers&) = delete;
    PointNumbers& operator=(const PointNumbers&) = delete;

private:
    locale_t c_;
    locale_t previous_ = static_cast<locale_t>(0);
};

std::string CellName(int row, int column)
{
    char name[LXW_MAX_CELL_NAME_LENGTH] = {};
    lxw_rowcol_to_cell(name, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column));
    return name;
}

// The currency symbol as a quoted literal of a number format.
std::string MoneyFormat(const std::string& currency)
{
    std::string symbol;
    for (char c : currency)
        if (c != '"' && c != '\\')
            symbol += c;
    return symbol.empty() ? "#,##0.00" : "\"" + symbol + "\"#,##0.00";
}

struct Formats {
    lxw_format* heading;
    lxw_format* money;
    lxw_format* percent;
    lxw_format* whole;
    lxw_format* decimal;
    lxw_format* date;
    lxw_format* label;

    lxw_format* of(CellKind kind) const
    {
        switch (kind) {
        case CellKind::Money: return money;
        case CellKind::Percent: return percent;
        case CellKind::Whole: return whole;
        case CellKind::Decimal: return decimal;
        case CellKind::Date: return date;
        default: return nullptr;
        }
    }
};

Formats MakeFormats(lxw_workbook* book, const std::string& currency)
{
    Formats f{};
    f.heading = workbook_add_format(book);
    format_set_bold(f.heading);
    format_set_text_wrap(f.heading);
    format_set_align(f.heading, LXW_ALIGN_CENTER);
    f.money = workbook_add_format(book);
    format_set_num_format(f.money, MoneyFormat(currency).c_str());
    f.percent = workbook_add_format(book);
    format_set_num_format(f.percent, "0.00%");
    f.whole = workbook_add_format(book);
    format_set_num_format(f.whole, "0");
    f.decimal = workbook_add_format(book);
    format_set_num_format(f.decimal, "0.00########");
    f.date = workbook_add_format(book);
    format_set_num_format(f.date, "yyyy-mm-dd");
    f.label = workbook_add_format(book);
    format_set_bold(f.label);
    return f;
}

// Percents are held as percent numbers; a spreadsheet's percent format wants the fraction.
double SheetValue(const ExportCell& cell)
{
    return cell.kind == CellKind::Percent ? cell.number / 100.0 : cell.number;
}

lxw_error WriteCell(lxw_worksheet* sheet, int row, int column, const ExportCell& cell, const Formats& f)
{
    const lxw_row_t r = static_cast<lxw_row_t>(row);
    const lxw_col_t c = static_cast<lxw_col_t>(column);
    switch (cell.kind) {
    case CellKind::Empty:
        return LXW_NO_ERROR;
    case CellKind::Text:
        return worksheet_write_string(sheet, r, c, cell.text.c_str(), nullptr);
    case CellKind::Date: {
        lxw_datetime when = {cell.date.year, cell.date.month, cell.date.day, 0, 0, 0.0};
        return worksheet_write_datetime(sheet, r, c, &when, f.date);
    }
    default:
        if (!std::isfinite(cell.number))
            return LXW_NO_ERROR;
        return worksheet_write_number(sheet, r, c, SheetValue(cell), f.of(cell.kind));
    }
}

int ShownWidth(const ExportCell& cell)
{
    switch (cell.kind) {
    case CellKind::Text: return static_cast<int>(cell.text.size());
    case CellKind::Date: return 10;
    case CellKind::Empty: return 0;
    default: return static_cast<int>(PlainNumber(cell).size()) + 5;
    }
}

lxw_error WriteTableSheet(lxw_worksheet* sheet, const ExportTable& table, const Formats& f)
{
    const int columns = static_cast<int>(table.headings.size());
    std::vector<int> widths(columns, 8);
    for (int c = 0; c < columns; ++c) {
        if (lxw_error e = worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), table.headings[c].c_str(), f.heading))
            return e;
        widths[c] = std::max(widths[c], std::min(static_cast<int>(table.headings[c].size()), 16));
    }
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const std::vector<ExportCell>& row = table.rows[r];
        const int sheetRow = static_cast<int>(r) + 1;
        for (int c = 0; c < std::min(columns, static_cast<int>(row.size())); ++c) {
            const ExportCell& cell = row[c];
            widths[c] = std::max(widths[c], std::min(ShownWidth(cell), 60));
            lxw_error e = LXW_NO_ERROR;
            if (static_cast<int>(r) == table.totalsRow && cell.sumOfColumn && table.totalsRow > 0) {
                const std::string formula = "=SUM(" + CellName(1, c) + ":" + CellName(table.totalsRow, c) + ")";
                e = worksheet_write_formula_num(sheet, static_cast<lxw_row_t>(sheetRow), static_cast<lxw_col_t>(c),
                                                formula.c_str(), f.of(cell.kind), SheetValue(cell));
            } else {
                e = WriteCell(sheet, sheetRow, c, cell, f);
            }
            if (e)
                return e;
        }
    }
    for (int c = 0; c < columns; ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c] + 2, nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    return LXW_NO_ERROR;
}

lxw_error WriteInputsSheet(lxw_worksheet* sheet, const std::vector<ExportInput>& inputs, const Formats& f)
{
    int labelWidth = 10;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const ExportInput& input = inputs[i];
        const lxw_row_t row = static_cast<lxw_row_t>(i);
        labelWidth = std::max(labelWidth, static_cast<int>(input.label.size()));
        if (lxw_error e = worksheet_write_string(sheet, row, 0, input.label.c_str(), f.label))
            return e;
        if (lxw_error e = WriteCell(sheet, static_cast<int>(i), 1, input.value, f))
            return e;
        if (!input.formula.empty()) {
            const double cached = input.value.isNumber() ? SheetValue(input.value) : 0.0;
            if (lxw_error e = worksheet_write_formula_num(sheet, row, 2, input.formula.c_str(),
                                                          f.of(input.formulaKind), cached))
                return e;
        }
    }
    worksheet_set_column(sheet, 0, 0, labelWidth + 2, nullptr);
    worksheet_set_column(sheet, 1, 2, 16, nullptr);
    return LXW_NO_ERROR;
}

} // namespace

std::string SheetName(const std::string& title)
{
    std::string name;
    int characters = 0;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(title[i]);
        if (c < 0x20 || std::strchr("[]:*?/\\", c) != nullptr)
            continue;
        const bool starts = (c & 0xC0) != 0x80;
        if (starts && ++characters > 31)
            break;
        name += static_cast<char>(c);
    }
    while (!name.empty() && (name.front() == '\'' || name.front() == ' '))
        name.erase(name.begin());
    while (!name.empty() && (name.back() == '\'' || name.back() == ' '))
        name.pop_back();
    if (name.empty() || name == "Inputs")
        return "Table";
    return name;
}

std::string WriteXlsx(const ExportTable& table, const std::string& path, const std::string& workFolder)
{
    const PointNumbers points;
    lxw_workbook_options options = {};
    std::string tmpdir = workFolder;
    if (!tmpdir.empty())
        options.tmpdir = tmpdir.data();
    lxw_workbook* book = workbook_new_opt(path.c_str(), &options);
    if (book == nullptr)
        return "the spreadsheet could not be started";
    const Formats formats = MakeFormats(book, table.currency);
    lxw_error error = LXW_NO_ERROR;
    lxw_worksheet* sheet = workbook_add_worksheet(book, SheetName(table.title).c_str());
    if (sheet == nullptr)
        error = LXW_ERROR_MEMORY_MALLOC_FAILED;
    if (!error)
        error = WriteTableSheet(sheet, table, formats);
    if (!error && !table.inputs.empty()) {
        lxw_worksheet* inputs = workbook_add_worksheet(book, "Inputs");
        error = inputs ? WriteInputsSheet(inputs, table.inputs, formats) : LXW_ERROR_MEMORY_MALLOC_FAILED;
    }
    // Closing writes the file and frees the book, also after an error.
    errno = 0;
    const lxw_error closed = workbook_close(book);
    if (error)
        return lxw_strerror(error);
    // A file the library could not write (a full disk, say): the system's reason, not the zip
    // library's "ZIP_ERRNO".
    if (closed)
        return errno != 0 ? std::strerror(errno) : lxw_strerror(closed);
    return {};
}

std::string SaveXlsxFile(const ExportTable& table, const std::string& path)
{
    return files::SaveFileMadeBy(path, [&table](const std::string& draft, const std::string& work) {
        return WriteXlsx(table, draft, work);
    });
}

} // namespace kestrova
