// SPDX-License-Identifier: GPL-3.0-or-later
#include "spreadsheet/xlsx_writer.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

#include "core/number_format.h"
#include "files/file_io.h"

namespace kestrova {

namespace {

// The zip container of the workbook's parts, each deflated.
class ZipWriter {
public:
    // Compresses one part and appends it to the archive in out_, remembering what finish() needs
    // for its directory. When Deflate fails, out_ and entries_ are left as they were, so no
    // half-written part stays behind.
    bool add(const std::string& name, const std::string& data)
    {
        std::string packed;
        if (!Deflate(data, packed))
            return false;
        // The checksum and the full size are those of the uncompressed data. The offset is read
        // before anything is appended, as it must point at the part's own header: after 4
        // signature bytes, 26 from Header, a 19-byte name and 300 packed bytes, the second part
        // starts at 349.
        Entry entry{name, static_cast<std::uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(data.data()),
                                                           static_cast<uInt>(data.size()))),
                    static_cast<std::uint32_t>(packed.size()), static_cast<std::uint32_t>(data.size()),
                    static_cast<std::uint32_t>(out_.size())};
        Put32(0x04034b50);
        Header(entry);
        out_ += name;
        out_ += packed;
        entries_.push_back(std::move(entry));
        return true;
    }

    // Appends one directory entry a part, repeating its local header's fields and adding its
    // offset, then a closing record with the directory's count, size and start. The text is moved
    // out, so the writer is spent afterwards.
    std::string finish()
    {
        const std::uint32_t start = static_cast<std::uint32_t>(out_.size());
        for (const Entry& entry : entries_) {
            Put32(0x02014b50);
            Put16(20); // made by
            Header(entry);
            Put16(0);  // comment
            Put16(0);  // disk
            Put16(0);  // internal attributes
            Put32(0);  // external attributes
            Put32(entry.offset);
            out_ += entry.name;
        }
        const std::uint32_t size = static_cast<std::uint32_t>(out_.size()) - start;
        Put32(0x06054b50);
        Put16(0);
        Put16(0);
        Put16(static_cast<std::uint16_t>(entries_.size()));
        Put16(static_cast<std::uint16_t>(entries_.size()));
        Put32(size);
        Put32(start);
        Put16(0);
        return std::move(out_);
    }

private:
    struct Entry {
        std::string name;
        std::uint32_t crc, packedSize, size, offset;
    };

    // Compresses the whole part in one go. The negative window size asks for a bare deflate
    // stream, without the zlib header and checksum, which a zip part must not have.
    static bool Deflate(const std::string& data, std::string& packed)
    {
        z_stream stream{};
        if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return false;
        // With room for the worst case, a single call with Z_FINISH can reach the end of the
        // stream; the text is then cut to the bytes really written.
        packed.resize(deflateBound(&stream, static_cast<uLong>(data.size())));
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = static_cast<uInt>(data.size());
        stream.next_out = reinterpret_cast<Bytef*>(packed.data());
        stream.avail_out = static_cast<uInt>(packed.size());
        const int done = deflate(&stream, Z_FINISH);
        packed.resize(stream.total_out);
        deflateEnd(&stream);
        return done == Z_STREAM_END;
    }

    // What the local and the central headers share, from "version needed" to the extra field's length.
    void Header(const Entry& entry)
    {
        Put16(20);     // version needed
        Put16(0x0800); // names in UTF-8
        Put16(8);      // deflated
        Put16(0);      // time
        Put16(0x21);   // 1980-01-01
        Put32(entry.crc);
        Put32(entry.packedSize);
        Put32(entry.size);
        Put16(static_cast<std::uint16_t>(entry.name.size()));
        Put16(0);
    }
    // Low byte first, as zip wants on any machine; Put32 keeps to this by sending its low half
    // first, so 0x04034b50 goes out as 50 4b 03 04.
    void Put16(std::uint16_t v)
    {
        out_ += static_cast<char>(v & 0xff);
        out_ += static_cast<char>(v >> 8);
    }
    void Put32(std::uint32_t v)
    {
        Put16(static_cast<std::uint16_t>(v & 0xffff));
        Put16(static_cast<std::uint16_t>(v >> 16));
    }

    std::string out_;
    std::vector<Entry> entries_;
};

constexpr const char* XmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* MainNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* RelationsNamespace = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Text for XML: the five special characters escaped, the control characters XML cannot hold left out.
std::string Escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        // The cast matters: bytes of multi-byte UTF-8 characters are 0x80 and above, and where
        // char is signed they would count as negative and be dropped as control characters.
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r')
                out += c;
        }
    }
    return out;
}

// Counts in base 26 without a zero digit, which is why one is taken off before each division.
// Column 25 is Z; column 27 starts as c = 28, gives B, goes on with c = 1 and gives A, hence AB.
std::string ColumnLetters(int column)
{
    std::string letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters;
}

// The cell name of a zero-based row and column: (0, 1) is B1.
std::string CellName(int row, int column)
{
    return ColumnLetters(column) + std::to_string(row + 1);
}

// The shortest decimal that reads back as the same double: no binary tail, and no exponent but
// for the very large and the very small.
void AppendNumber(std::string& out, double value)
{
    char buffer[400];
    const double size = std::fabs(value);
    // Zero is named apart because it fails the lower bound. So 0.1 is written out plainly, while
    // 1e20 becomes 1e+20. Infinities and NaN are no cell values; number() and formula() keep them
    // out before calling.
    const bool plain = size == 0 || (size >= 1e-6 && size < 1e16);
    const auto written = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                               : std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, written.ptr);
}

// Days since 1899-12-30, the spreadsheets' day 0.
double DateSerial(const CalendarDate& date)
{
    // Worked out once. Counting from this day makes 1900-03-01 number 61, in step with
    // spreadsheets that count a 29 February 1900.
    static const long epoch = CalendarDate{1899, 12, 30}.toDayNumber();
    return static_cast<double>(date.toDayNumber() - epoch);
}

// The symbol is quoted so that its letters are not read as format codes; quotes and backslashes
// are dropped from it because they would upset that quoting. A dollar sign with 2 decimals gives
// "$"#,##0.00.
std::string MoneyFormat(const std::string& currency, int decimals)
{
    std::string symbol;
    for (char c : currency)
        if (c != '"' && c != '\\')
            symbol += c;
    const std::string number = "#,##0" + (decimals > 0 ? "." + std::string(static_cast<std::size_t>(decimals), '0') : "");
    return symbol.empty() ? number : "\"" + symbol + "\"" + number;
}

std::string Decimals(int decimals)
{
    return decimals > 0 ? "." + std::string(static_cast<std::size_t>(decimals), '0') : std::string();
}

// The cell styles: the default, the headings, the bold labels, then one a number format.
class Styles {
public:
    static constexpr int Heading = 1;
    static constexpr int Label = 2;

    // Gives each distinct format one style number, from 3 on in order of first use. A format asked
    // for again gets the number it had, so a long column adds one style, not one a row.
    int of(const std::string& format)
    {
        const auto found = formats_.find(format);
        if (found != formats_.end())
            return found->second;
        const int style = 3 + static_cast<int>(formats_.size());
        formats_.emplace(format, style);
        order_.push_back(format);
        return style;
    }

    // Call it after the last sheet has been built: a format registered later would have its number
    // in a cell but no entry here.
    std::string xml() const
    {
        std::string out = XmlHead;
        out += "<styleSheet xmlns=\"" + std::string(MainNamespace) + "\">";
        if (!order_.empty()) {
            out += "<numFmts count=\"" + std::to_string(order_.size()) + "\">";
            // Identifiers below 164 are kept for built-in formats. The first format in order_ gets
            // 164 here and, in the second loop, the list position 3 that of() returned for it.
            for (std::size_t i = 0; i < order_.size(); ++i)
                out += "<numFmt numFmtId=\"" + std::to_string(164 + i) + "\" formatCode=\"" + Escaped(order_[i]) + "\"/>";
            out += "</numFmts>";
        }
        out += "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
               "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
               "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
               "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
               "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
               "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
        out += "<cellXfs count=\"" + std::to_string(3 + order_.size()) + "\">";
        // These three come first and in this order, matching style 0, Heading and Label.
        out += "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
        out += "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
               "applyAlignment=\"1\"><alignment horizontal=\"center\" wrapText=\"1\"/></xf>";
        out += "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/>";
        for (std::size_t i = 0; i < order_.size(); ++i)
            out += "<xf numFmtId=\"" + std::to_string(164 + i) +
                   "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
        out += "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
               "</styleSheet>";
        return out;
    }

private:
    std::map<std::string, int> formats_;
    // The formats by first use, on which the numbering rests; the map is sorted by text and cannot
    // give that order.
    std::vector<std::string> order_;
};

// One worksheet's rows, written cell by cell in order.
class SheetWriter {
public:
    explicit SheetWriter(int columns) : widths_(static_cast<std::size_t>(columns), 8) {}

    // Closes the row before, so callers only start rows. They must do so in rising order, as the
    // text is appended as it comes.
    void startRow(int row)
    {
        endRow();
        row_ = row;
        data_ += "<row r=\"" + std::to_string(row + 1) + "\">";
        open_ = true;
    }
    // An empty text writes no cell, not even a styled one. The text sits in the cell itself, so
    // the workbook needs no shared string part.
    void text(int column, std::string_view text, int style = 0)
    {
        if (text.empty())
            return;
        cellStart(column, style);
        const bool keepBlanks = text.front() == ' ' || text.back() == ' ';
        data_ += " t=\"inlineStr\"><is><t";
        data_ += keepBlanks ? " xml:space=\"preserve\">" : ">";
        data_ += Escaped(text);
        data_ += "</t></is></c>";
        widen(column, CharacterCount(text));
    }
    void number(int column, double value, int style, int shownWidth)
    {
        if (!std::isfinite(value))
            return;
        cellStart(column, style);
        data_ += "><v>";
        AppendNumber(data_, value);
        data_ += "</v></c>";
        widen(column, shownWidth);
    }
    // The cached value serves readers that do not calculate; XlsxBytes asks the others to work the
    // formula out on opening. When it is not finite, the formula is still written.
    void formula(int column, const std::string& formula, double cached, int style, int shownWidth)
    {
        cellStart(column, style);
        data_ += "><f>" + Escaped(formula) + "</f><v>";
        if (std::isfinite(cached))
            AppendNumber(data_, cached);
        data_ += "</v></c>";
        widen(column, shownWidth);
    }
    // Sets the width outright, where the cell writers can only raise it, so its place among the
    // calls matters. The column must be below the count given to the constructor.
    void width(int column, int characters) { widths_[static_cast<std::size_t>(column)] = characters; }

    // Finishes the open row and wraps the rows collected so far. The widths stand before the rows
    // in the sheet but are known only after the last cell, which is why the rows are gathered in
    // data_ first.
    std::string xml(bool frozenHeading, bool selected)
    {
        endRow();
        std::string out = XmlHead;
        out += "<worksheet xmlns=\"" + std::string(MainNamespace) + "\" xmlns:r=\"" + RelationsNamespace + "\">";
        out += "<sheetViews><sheetView";
        out += selected ? " tabSelected=\"1\"" : "";
        out += " workbookViewId=\"0\">";
        if (frozenHeading)
            out += "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
                   "<selection pane=\"bottomLeft\"/>";
        out += "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
        if (!widths_.empty()) {
            out += "<cols>";
            for (std::size_t c = 0; c < widths_.size(); ++c)
                out += "<col min=\"" + std::to_string(c + 1) + "\" max=\"" + std::to_string(c + 1) + "\" width=\"" +
                       std::to_string(widths_[c] + 2) + "\" customWidth=\"1\"/>";
            out += "</cols>";
        }
        out += "<sheetData>";
        out += data_;
        out += "</sheetData></worksheet>";
        return out;
    }

private:
    // Leaves the opening tag unfinished: the caller adds a type or the closing bracket. Style 0 is
    // the default and goes unsaid.
    void cellStart(int column, int style)
    {
        data_ += "<c r=\"" + CellName(row_, column) + "\"";
        if (style)
            data_ += " s=\"" + std::to_string(style) + "\"";
    }
    void endRow()
    {
        if (open_)
            data_ += "</row>";
        open_ = false;
    }
    // Cell content widens its column to 60 characters at most; a larger width set through width()
    // stays.
    void widen(int column, int characters)
    {
        if (column >= 0 && column < static_cast<int>(widths_.size()))
            widths_[static_cast<std::size_t>(column)] = std::max(widths_[static_cast<std::size_t>(column)],
                                                                 std::min(characters, 60));
    }

    std::string data_;
    std::vector<int> widths_;
    int row_ = 0;
    bool open_ = false;
};

int NumberStyle(Styles& styles, const ResultColumn& column, const std::string& currency)
{
    return styles.of(NumberFormat(column, currency));
}

// A cell's value as the spreadsheet holds it: percents as fractions, dates as day numbers.
double SheetNumber(const ResultColumn& column, double value)
{
    // The percent format shows a value times 100, so 12.5 must be stored as 0.125; a percentOfOne
    // column holds 0.125 already.
    return column.kind == ColumnKind::Percent && !column.percentOfOne ? value / 100.0 : value;
}

// The type the value holds, not the column's kind, decides which sort of cell is written. A value
// of none of these types, or a date that is not valid, writes nothing.
void WriteValue(SheetWriter& sheet, Styles& styles, int at, const ResultColumn& column, const ResultValue& value,
                const XlsxOptions& options)
{
    if (const double* number = std::get_if<double>(&value)) {
        sheet.number(at, SheetNumber(column, *number), NumberStyle(styles, column, options.currency),
                     static_cast<int>(PlainShown(column, *number).size()) + 5);
    } else if (const CalendarDate* date = std::get_if<CalendarDate>(&value)) {
        if (date->isValid())
            sheet.number(at, DateSerial(*date), styles.of("yyyy-mm-dd"), 10);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        sheet.text(at, options.form == HeadingForm::Shown ? Trim(*text) : *text);
    }
}

std::string TableSheet(const ResultTable& table, Styles& styles, const XlsxOptions& options)
{
    const std::vector<int> columns = ExportColumns(table, options.form);
    // The reverse of columns, for finding a difference's operands: with columns {2, 0} of three,
    // placeOf is {1, -1, 0}, where -1 means not exported.
    std::vector<int> placeOf(table.columns.size(), -1); // the sheet column of each table column
    for (std::size_t i = 0; i < columns.size(); ++i)
        placeOf[static_cast<std::size_t>(columns[i])] = static_cast<int>(i);
    SheetWriter sheet(static_cast<int>(columns.size()));
    sheet.startRow(0);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string heading = ExportHeading(table.columns[static_cast<std::size_t>(columns[i])], options.form);
        sheet.text(static_cast<int>(i), heading, Styles::Heading);
        // Must follow the heading's text, which may just have widened the column to its full
        // length: a heading of 30 characters is brought back to 16 and wraps. Values written below
        // may widen it again.
        sheet.width(static_cast<int>(i), std::max(8, std::min(CharacterCount(heading), 16)));
    }
    int row = 1;
    for (int r = 0; r < table.rowCount(); ++r) {
        sheet.startRow(row);
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int c = columns[i];
            WriteValue(sheet, styles, static_cast<int>(i), table.columns[static_cast<std::size_t>(c)], table.value(r, c),
                       options);
        }
        if (options.form == HeadingForm::Report && !columns.empty() && table.empty(r, columns.front()) &&
            !table.rowName(r).empty())
            sheet.text(0, table.rowName(r));
        ++row;
    }
    if (table.totals) {
        const ResultTotals& totals = *table.totals;
        // Three table rows fill sheet rows 1 to 3 under the heading, so last is 3 and the totals
        // go to row 4; a sum in column B is then SUM(B2:B4).
        const int last = row - 1; // the last table row, zero-based
        sheet.startRow(row);
        if (!columns.empty())
            sheet.text(0, options.form == HeadingForm::Report ? totals.name : Trim(totals.label));
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const int c = columns[i];
            if (c >= static_cast<int>(totals.cells.size()))
                continue;
            const ResultTotal& total = totals.cells[static_cast<std::size_t>(c)];
            const ResultColumn& column = table.columns[static_cast<std::size_t>(c)];
            const int style = NumberStyle(styles, column, options.currency);
            const double value = SheetNumber(column, total.value);
            const int shown = static_cast<int>(PlainShown(column, total.value).size()) + 5;
            const int at = static_cast<int>(i);
            // A live formula needs both operands on this sheet; when one is not exported, the
            // difference is written as a plain number.
            const bool differenceInSheet = total.rule == TotalRule::Difference && total.minuend >= 0 &&
                                           total.subtrahend >= 0 && placeOf[static_cast<std::size_t>(total.minuend)] >= 0 &&
                                           placeOf[static_cast<std::size_t>(total.subtrahend)] >= 0;
            // With no table rows last is 0 and the range would take in the heading, so the sum
            // falls through to the plain number.
            if (total.rule == TotalRule::Sum && last >= 1)
                sheet.formula(at, "SUM(" + CellName(1, at) + ":" + CellName(last, at) + ")", value, style, shown);
            else if (differenceInSheet)
                sheet.formula(at, CellName(row, placeOf[static_cast<std::size_t>(total.minuend)]) + "-" +
                                      CellName(row, placeOf[static_cast<std::size_t>(total.subtrahend)]),
                              value, style, shown);
            else if (total.rule != TotalRule::None)
                sheet.number(at, value, style, shown);
        }
        ++row;
    }
    if (options.form == HeadingForm::Shown) {
        // An appendix below, in the columns the grid shows it in.
        const ResultGrid grid(&table);
        // Table columns sharing a grid column lie side by side: grid columns holding 1, 2 and 1 of
        // them start at 0, 1 and 3. This fits the table above as long as ExportColumns keeps the
        // same order.
        std::vector<int> firstOf; // the first sheet column of each grid column
        int next = 0;
        for (int g = 0; g < grid.columns(); ++g) {
            firstOf.push_back(next);
            next += static_cast<int>(grid.columnsIn(g).size());
        }
        for (const ResultTable& appendix : table.appendices) {
            sheet.startRow(row++);
            for (std::size_t g = 0; g < appendix.titleCells.size() && g < firstOf.size(); ++g)
                sheet.text(firstOf[g], Trim(appendix.titleCells[g]));
            for (int r = 0; r < appendix.rowCount(); ++r) {
                sheet.startRow(row++);
                for (std::size_t g = 0; g < appendix.gridColumns.size() && g < firstOf.size(); ++g) {
                    int at = firstOf[g];
                    for (int c : appendix.gridColumns[g])
                        WriteValue(sheet, styles, at++, appendix.columns[static_cast<std::size_t>(c)],
                                   appendix.value(r, c), options);
                }
            }
        }
    }
    return sheet.xml(true, true);
}

// One input a row, without a heading row: the label, the value and, where given, a formula.
std::string InputsSheet(const std::vector<SheetInput>& inputs, Styles& styles, const XlsxOptions& options)
{
    SheetWriter sheet(3);
    int labelWidth = 10;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const SheetInput& input = inputs[i];
        sheet.startRow(static_cast<int>(i));
        sheet.text(0, input.label, Styles::Label);
        labelWidth = std::max(labelWidth, CharacterCount(input.label));
        // A column made up for this one input, so that it gets its format by the same route as
        // table columns. Two decimals give the pattern 0.00; for Decimal the pattern is cleared,
        // and NumberFormat falls back to 0.00########.
        ResultColumn column{.kind = input.kind, .pattern = "0" + Decimals(input.decimals)};
        if (input.kind == ColumnKind::Decimal)
            column.pattern.clear();
        if (const double* number = std::get_if<double>(&input.value))
            sheet.number(1, SheetNumber(column, *number), NumberStyle(styles, column, options.currency), 16);
        else if (const std::string* text = std::get_if<std::string>(&input.value))
            sheet.text(1, *text);
        if (!input.formula.empty()) {
            ResultColumn result{.kind = input.formulaKind, .pattern = "0" + Decimals(input.decimals)};
            if (input.formulaKind == ColumnKind::Decimal)
                result.pattern.clear();
            const std::optional<double> cached = NumberOf(input.value);
            const std::string formula = input.formula.front() == '=' ? input.formula.substr(1) : input.formula;
            sheet.formula(2, formula, cached ? SheetNumber(column, *cached) : 0.0,
                          NumberStyle(styles, result, options.currency), 16);
        }
    }
    // Set last, so these widths replace whatever the cells asked for; the label column alone
    // follows its content, from 10 characters up.
    sheet.width(0, labelWidth);
    sheet.width(1, 14);
    sheet.width(2, 14);
    return sheet.xml(false, false);
}

} // namespace

// Turns a column into a spreadsheet format code: Percent with one shown decimal gives 0.0%. Kinds
// not named here follow the pattern, where a double comma brings thousands separators; without a
// pattern, two to ten decimals are shown.
std::string NumberFormat(const ResultColumn& column, const std::string& currency)
{
    const int decimals = ShownDecimals(column);
    switch (column.kind) {
    case ColumnKind::Money:
        return MoneyFormat(currency, decimals);
    case ColumnKind::Percent:
        return "0" + Decimals(decimals) + "%";
    case ColumnKind::Whole:
        return "0";
    case ColumnKind::Date:
        return "yyyy-mm-dd";
    default:
        if (column.pattern.empty())
            return "0.00########";
        return (column.pattern.find(",,") != std::string::npos ? "#,##0" : "0") + Decimals(decimals);
    }
}

// Makes a title fit the rules for sheet names: certain characters are barred, 31 characters are
// the most, and no apostrophe may stand at either end.
std::string SheetName(const std::string& title)
{
    std::string name;
    int characters = 0;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(title[i]);
        if (c < 0x20 || std::strchr("[]:*?/\\", c) != nullptr)
            continue;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a two-byte
        // letter counts once. The loop stops at the first byte of the 32nd character, never inside
        // one.
        const bool starts = (c & 0xC0) != 0x80;
        if (starts && ++characters > 31)
            break;
        name += static_cast<char>(c);
    }
    while (!name.empty() && (name.front() == '\'' || name.front() == ' '))
        name.erase(name.begin());
    while (!name.empty() && (name.back() == '\'' || name.back() == ' '))
        name.pop_back();
    // Inputs is the name XlsxBytes gives its second sheet, and two sheets may not share a name.
    if (name.empty() || name == "Inputs")
        return "Table";
    return name;
}

// Builds the whole workbook in memory: first the sheets, which also fill styles, then the parts
// that list them, then the zip. One number ties together a sheet's file name, sheetId and
// relationship. An empty result means that a part could not be compressed.
std::string XlsxBytes(const ResultTable& table, const XlsxOptions& options)
{
    Styles styles;
    std::vector<std::string> sheets{TableSheet(table, styles, options)};
    std::vector<std::string> names{SheetName(options.sheetTitle.empty() ? table.title : options.sheetTitle)};
    if (!table.inputs.empty()) {
        sheets.push_back(InputsSheet(table.inputs, styles, options));
        names.push_back("Inputs");
    }
    std::string types = std::string(XmlHead) +
                        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                        "<Override PartName=\"/xl/workbook.xml\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                        "<Override PartName=\"/xl/styles.xml\" "
                        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    std::string workbook = std::string(XmlHead) + "<workbook xmlns=\"" + MainNamespace + "\" xmlns:r=\"" +
                           RelationsNamespace + "\"><bookViews><workbookView/></bookViews><sheets>";
    std::string relations = std::string(XmlHead) +
                            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        types += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        workbook += "<sheet name=\"" + Escaped(names[i]) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relations += "<Relationship Id=\"rId" + n + "\" Type=\"" + RelationsNamespace +
                     "/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
    }
    types += "</Types>";
    // The formulas are worked out again when the book is opened.
    workbook += "</sheets><calcPr calcId=\"0\" fullCalcOnLoad=\"1\"/></workbook>";
    // The styles take the first identifier after the sheets: rId2 with one sheet, rId3 with two.
    relations += "<Relationship Id=\"rId" + std::to_string(sheets.size() + 1) + "\" Type=\"" + RelationsNamespace +
                 "/styles\" Target=\"styles.xml\"/></Relationships>";

    // The part names below must match the targets and content types spelled out above. After the
    // first failure nothing more is added.
    ZipWriter zip;
    bool ok = zip.add("[Content_Types].xml", types);
    ok = ok && zip.add("_rels/.rels", std::string(XmlHead) +
                                          "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                                          "relationships\"><Relationship Id=\"rId1\" Type=\"" +
                                          RelationsNamespace + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                                          "</Relationships>");
    ok = ok && zip.add("xl/workbook.xml", workbook);
    ok = ok && zip.add("xl/_rels/workbook.xml.rels", relations);
    ok = ok && zip.add("xl/styles.xml", styles.xml());
    for (std::size_t i = 0; i < sheets.size() && ok; ++i)
        ok = zip.add("xl/worksheets/sheet" + std::to_string(i + 1) + ".xml", sheets[i]);
    return ok ? zip.finish() : std::string();
}

// A finished zip has at least its closing record, so empty bytes can only mean failure, and saving
// is not tried then. Otherwise the result is what SaveFileSafely returns.
std::string SaveXlsxFile(const ResultTable& table, const XlsxOptions& options, const std::string& path)
{
    const std::string bytes = XlsxBytes(table, options);
    if (bytes.empty())
        return "the spreadsheet could not be compressed";
    return files::SaveFileSafely(path, bytes);
}

} // namespace kestrova
