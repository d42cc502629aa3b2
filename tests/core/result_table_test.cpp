// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/result_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <tuple>
#include <string>
#include <unistd.h>

#include "core/amortisation.h"
#include "core/capital_required.h"
#include "core/chart_description.h"
#include "core/growth.h"
#include "core/number_format.h"
#include "core/plan_401k.h"
#include "core/retirement_income.h"
#include "core/schedule_table.h"
#include "spreadsheet/xlsx_writer.h"

using namespace kestrova;

namespace {

// Checks that one result table gives the same figures wherever it goes: single formatted values,
// the on-screen grid, CSV, tab-separated text, an xlsx workbook and charts. Small hand-made tables
// pin down the exact output, and tables from the real calculations then go through the same
// exports. Workbooks are saved to a temporary directory, unpacked with the unzip program and
// parsed back into cells, so the totals can be worked out again from what was written. The Report
// form exports the table's own columns under their names, while the Shown form follows the grid's
// columns and headings.
ResultColumn Money(const char* name, const char* heading = "")
{
    return {.name = name, .heading = heading, .kind = ColumnKind::Money, .pattern = "####,,###.00",
            .totalPattern = "####,,##0.00"};
}

// Compares two ways of writing a figure without separators or exponents: the report form, which
// may keep more decimals than the pattern, and the shown form, which rounds to the pattern's
// decimals.
TEST(PlainForms, ReportAndShownFiguresWithoutExponents)
{
    struct Case {
        ResultColumn column;
        double value;
        const char* report;
        const char* shown;
    };
    const ResultColumn money = Money("m");
    const ResultColumn decimal{.name = "d", .kind = ColumnKind::Decimal, .pattern = "###.00"};
    const ResultColumn points{.name = "p", .kind = ColumnKind::Percent, .pattern = "##.00", .suffix = "%"};
    const ResultColumn fraction{.name = "f", .kind = ColumnKind::Percent, .pattern = "#,,###.000%", .percentOfOne = true};
    const ResultColumn every{.name = "e", .kind = ColumnKind::Money, .pattern = "####,,###.00", .plainDecimals = EveryDigit};
    const ResultColumn whole{.name = "w", .kind = ColumnKind::Whole};
    // With pattern "###.00", 6.125 stays 6.125 in a report but shows as 6.13, and 10.12345 is held
    // to four decimals, 10.1235. A percentOfOne value is multiplied by 100 first, so 0.148698355
    // becomes 14.8698 and 14.87. Negative zero must lose its sign. EveryDigit lifts the report's
    // limit on decimals and adds no zeros, so 40 stays 40.
    const Case cases[] = {
        {money, 100000, "100000.00", "100000.00"},
        {money, 0, "0.00", "0.00"},
        {money, -0.0, "0.00", "0.00"},
        {money, 0.005, "0.01", "0.01"},
        {money, 647.2587, "647.26", "647.26"},
        {money, -12.5, "-12.50", "-12.50"},
        {money, 1e12, "1000000000000.00", "1000000000000.00"},
        {money, 123456789012.345, "123456789012.35", "123456789012.35"},
        {money, 1e-9, "0.00", "0.00"},
        {decimal, 6.125, "6.125", "6.13"},
        {decimal, 20, "20", "20"},
        {decimal, -2.5, "-2.5", "-2.5"},
        {decimal, 10.12345, "10.1235", "10.12"},
        {decimal, 1e11, "100000000000", "100000000000"},
        {points, 6.125, "6.125", "6.13"},
        {fraction, 0.148698355, "14.8698", "14.87"},
        {every, 12.3456789, "12.3456789", "12.35"},
        {every, 40, "40", "40.00"},
        {whole, 1995, "1995", "1995"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column.name + " " + std::to_string(c.value));
        EXPECT_EQ(PlainReport(c.column, c.value), c.report);
        EXPECT_EQ(PlainShown(c.column, c.value), c.shown);
    }
}

TEST(ShownValue, PatternWidthSymbolAndTheirNeighbours)
{
    // A symbol and a date format unlike the default form's show that both are taken from the form
    // passed in and are not fixed in the formatting.
    const ShownForm form{"Fr", "dd.MM.yyyy"};
    struct Case {
        ResultColumn column;
        ResultValue value;
        const char* shown;
    };
    // The pattern is applied first, then padding to the width, then the prefix: 4 becomes "  4"
    // and then "Year    4". The currency symbol goes before the minus sign, giving "Fr-3.00". A
    // value that was not set gives an empty string, unlike zero, which prints ".00" under a
    // pattern with no 0 before the point.
    const Case cases[] = {
        {Money("m"), 1234.5, "1,234.50"},
        {Money("m"), 0.0, ".00"},
        {{.kind = ColumnKind::Whole}, 25.0, " 25"}, // a year as NumberToText writes it
        {{.kind = ColumnKind::Whole, .pattern = "####", .width = 6}, 7.0, "     7"},
        // A figure wider than its width is kept whole.
        {{.kind = ColumnKind::Money, .pattern = "###", .width = 2}, 12345.0, "12345"},
        {{.kind = ColumnKind::Percent, .pattern = "##.00", .suffix = "%"}, 6.125, "6.13%"},
        {{.kind = ColumnKind::Percent, .pattern = "#,,###.000%", .percentOfOne = true}, 0.148698, "14.870%"},
        {{.kind = ColumnKind::Money, .pattern = "####,,###.00", .currency = true}, -3.0, "Fr-3.00"},
        {{.kind = ColumnKind::Whole, .pattern = "###", .width = 3, .prefix = "Year  "}, 4.0, "Year    4"},
        {{.kind = ColumnKind::Date}, CalendarDate{2027, 1, 31}, "31.01.2027"},
        {{.kind = ColumnKind::Text}, std::string(" as typed "), " as typed "},
        {Money("m"), ResultValue{}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(ShownValue(c.column, c.value, form), c.shown);
    }
    // Totals use totalPattern, whose 0 before the point gives "0.00" where a cell would show
    // ".00". The symbol appears although Money does not set currency on the column. A total with
    // shown set to false gives no text, whatever its value.
    EXPECT_EQ(ShownTotal(Money("m"), OwnTotal(0), form), "Fr0.00");
    EXPECT_EQ(ShownTotal(Money("m"), {.rule = TotalRule::Sum, .value = 5, .shown = false}, form), "");
}

// Rows 1 and 2, totals after one empty row; an appendix after another, its title, a gap, a row;
// grid column 0 shows the number and the year side by side.
ResultTable Sample()
{
    ResultTable t;
    t.title = "Sample";
    // The tests address these columns by index, 0 for row up to 5 for when, so inserting or moving
    // one shifts the expected cells in the tests below. The gridHeading of column 1 covers the
    // pair it forms with column 2.
    t.columns = {
        {.name = "row", .heading = "Row", .kind = ColumnKind::Whole},
        {.name = "number", .heading = "No.", .gridHeading = " No. Year", .kind = ColumnKind::Whole, .pattern = "###",
         .width = 3, .centred = true},
        {.name = "year", .heading = "Year", .kind = ColumnKind::Whole, .pattern = "###", .width = 5},
        Money("amount", "   Amount  Paid"),
        {.name = "note", .heading = "Note", .kind = ColumnKind::Text},
        {.name = "when", .heading = "Date", .kind = ColumnKind::Date},
    };
    // Column 0 is in no grid column, so the row number appears in the Report form and is left out
    // of the grid and the Shown form.
    t.gridColumns = {{1, 2}, {3}, {4}, {5}};
    t.addRow({1.0, 1.0, 1.0, 100000.0, std::string("a, \"b\""), CalendarDate{2026, 1, 2}});
    // The year and the date are left unset here, which lets the tests tell an empty cell from a
    // zero or an empty text.
    t.addRow({2.0, 2.0, {}, 0.2, std::string(" c "), {}});
    // The total is given by hand and not added up here, so it has to match the amounts above:
    // 100000 + 0.2. Setting an amount later leaves it as it is.
    t.totals = ResultTotals{.cells = {{}, {}, {}, SumTotal(100000.2), {}, {}}};
    ResultTable appendix;
    appendix.columns = {{.name = "year", .heading = "Year", .kind = ColumnKind::Whole, .pattern = "###", .prefix = "Y "},
                        Money("extra")};
    appendix.gridColumns = {{0}, {1}};
    // One title cell for each of the appendix's grid columns. The trailing space in the first is
    // kept by the grid and trimmed in the CSV and the worksheet.
    appendix.titleCells = {"Extra ", "Paid"};
    appendix.addRow({3.0, 500.0});
    t.appendices.push_back(appendix);
    return t;
}

TEST(ResultTable, CellsKeepWhatWasSetThroughOverwritesAndALaterColumn)
{
    ResultTable t = Sample();
    EXPECT_EQ(t.value(0, 5), ResultValue(CalendarDate{2026, 1, 2}));
    EXPECT_EQ(t.value(0, 4), ResultValue{std::string("a, \"b\"")});
    EXPECT_TRUE(t.empty(1, 2));
    // Asking a text cell for a number gives no value, so it cannot be mistaken for zero.
    EXPECT_FALSE(t.number(1, 4));
    EXPECT_TRUE(t.empty(2, 0)); // no such row
    // The three writes cover a text replaced by a text, a text replaced by a number, and a date
    // put into a cell that was empty. Cells not written to must keep their values throughout.
    t.set(1, 4, std::string("d"));
    t.set(0, 4, 7.5);
    t.set(1, 5, CalendarDate{9999, 12, 31});
    EXPECT_EQ(t.value(1, 4), ResultValue{std::string("d")});
    EXPECT_EQ(t.number(0, 4), 7.5);
    EXPECT_EQ(t.value(1, 5), ResultValue(CalendarDate{9999, 12, 31}));
    // A column added after the rows: empty in them, and it takes values.
    t.columns.push_back(Money("later"));
    EXPECT_TRUE(t.empty(0, 6));
    t.set(1, 6, 12.25);
    // A row may be shorter than the column list: one value is given for seven columns, and the
    // rest read as empty.
    t.addRow({3.0});
    EXPECT_EQ(t.number(1, 6), 12.25);
    EXPECT_EQ(t.value(1, 5), ResultValue(CalendarDate{9999, 12, 31}));
    EXPECT_EQ(t.number(0, 3), 100000.0);
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_TRUE(t.empty(2, 6));
}

TEST(ResultGrid, RowsTotalsAndAppendixInTheirPlaces)
{
    const ResultTable t = Sample();
    const ResultGrid grid(&t);
    EXPECT_EQ(grid.columns(), 4);
    // Two rows, a gap, the totals, a gap, the appendix title, a gap and the appendix row make 8.
    // Grid rows count from 1, which is why the loop below reads expected[r - 1].
    EXPECT_EQ(grid.rows(), 8);
    EXPECT_EQ(grid.heading(0), " No. Year");
    EXPECT_EQ(grid.heading(1), "   Amount  Paid");
    EXPECT_TRUE(grid.centred(0));
    // The default form supplies the "$" in the totals row and the year-first dates expected below.
    const ShownForm form;
    // Columns that share a grid column are padded to their widths and joined: number 1 in width 3
    // and year 1 in width 5 give "  1    1". An empty year still takes its five spaces, so the
    // second row ends in blanks.
    const std::vector<std::vector<std::string>> expected = {
        {"  1    1", "100,000.00", "a, \"b\"", "2026-01-02"},
        {"  2     ", ".20", " c ", ""},
        {"", "", "", ""},
        {"Total:", "$100,000.20", "", ""},
        {"", "", "", ""},
        {"Extra ", "Paid", "", ""},
        {"", "", "", ""},
        {"Y 3", "500.00", "", ""},
    };
    for (int r = 1; r <= grid.rows(); ++r)
        for (int c = 0; c < grid.columns(); ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            EXPECT_EQ(grid.text(r, c, form), expected[r - 1][c]);
        }
    EXPECT_EQ(grid.place(4).part, ResultGrid::Part::Totals);
    EXPECT_EQ(grid.place(8).part, ResultGrid::Part::AppendixRow);
    // A row past the end gives empty text.
    EXPECT_EQ(grid.text(9, 0, form), "");
}

TEST(TableCsv, ShownFormFollowsTheGridReportFormTheColumns)
{
    // The shared grid column is split into No. and Year again, and runs of spaces in headings
    // shrink to one. Gap rows are dropped, the text " c " is trimmed and the appendix loses its "Y
    // " prefix. An appendix cell goes under the first table column of its grid column, so Paid
    // lands in the third field.
    EXPECT_EQ(TableCsv(Sample(), HeadingForm::Shown), "No.,Year,Amount Paid,Note,Date\n"
                                                        "1,1,100000.00,\"a, \"\"b\"\"\",2026-01-02\n"
                                                        "2,,0.20,c,\n"
                                                        "Total:,,100000.20,,\n"
                                                        "Extra,,Paid,,\n"
                                                        "3,,500.00,,\n");
    // The report form uses the column names, keeps " c " in quotes with its spaces, and leaves the
    // appendix out.
    EXPECT_EQ(TableCsv(Sample(), HeadingForm::Report), "row,number,year,amount,note,when\n"
                                                         "1,1,1,100000.00,\"a, \"\"b\"\"\",2026-01-02\n"
                                                         "2,2,,0.20,\" c \",\n"
                                                         "total,,,100000.20,,\n");
    ResultTable schedule = Sample();
    // The flag removes the totals line from the report form while the totals themselves stay in
    // the table.
    schedule.totals->inReportCsv = false;
    EXPECT_EQ(TableCsv(schedule, HeadingForm::Report).find("total"), std::string::npos);
}

TEST(GridTabText, SelectionWithItsHeadings)
{
    const ResultTable t = Sample();
    const ResultGrid grid(&t);
    // The arguments are first and last row, then first and last column. Row 3 is the gap before
    // the totals and is skipped, so three selected rows give two lines after the heading.
    EXPECT_EQ(GridTabText(grid, 2, 4, 1, 1), "Amount Paid\n0.20\n100000.20\n");
    EXPECT_EQ(GridTabText(grid, 1, 1, 0, 0), "No.\tYear\n1\t1\n");
    // A last column past the end stops at the last one there is, 3. Quotes and commas are copied
    // as they are, since tabs separate the fields.
    EXPECT_EQ(GridTabText(grid, 1, 1, 2, 9), "Note\tDate\na, \"b\"\t2026-01-02\n");
}

TEST(SheetName, FitsTheSpreadsheetsRules)
{
    // Excel forbids characters such as [ ] : / ? in a sheet name and allows at most 31 characters.
    // The name Inputs is replaced because a loan's workbook uses it for its second sheet.
    EXPECT_EQ(SheetName("Loan [60]: a/b?"), "Loan 60 ab");
    EXPECT_EQ(SheetName(""), "Table");
    EXPECT_EQ(SheetName("Inputs"), "Table");
    EXPECT_EQ(SheetName(std::string(40, 'x')), std::string(31, 'x'));
}

// One part of a written workbook, unpacked with unzip.
std::string Unzip(const std::string& file, const std::string& part)
{
    // unzip -p writes the part to standard output. Both names stand in single quotes for the
    // shell, so neither may contain one. If the program or the part is absent the result is an
    // empty string, and the caller's checks then fail.
    const std::string command = "unzip -p '" + file + "' '" + part + "'";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// A worksheet read back: each cell's value, formula and text by its name ("B2").
struct SheetCell {
    std::string value, formula, text;
};
std::map<std::string, SheetCell> ReadSheet(const std::string& xml)
{
    std::map<std::string, SheetCell> cells;
    // The lazy group ends at the first closing tag; a greedy one would run through to the last
    // cell on the line. The dot does not match a line break, so a cell has to stand on one line.
    // XML entities are not decoded, and text is compared as it was written.
    static const std::regex cell("<c r=\"([A-Z]+[0-9]+)\"[^>]*>(.*?)</c>");
    static const std::regex value("<v>([^<]*)</v>"), formula("<f>([^<]*)</f>"), text("<t[^>]*>([^<]*)</t>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cell); it != std::sregex_iterator(); ++it) {
        const std::string body = (*it)[2];
        std::smatch m;
        // Parts the cell does not have stay empty strings. A cell absent from the sheet gets no
        // entry at all, so at() throws for it and count() gives 0.
        SheetCell c;
        if (std::regex_search(body, m, value))
            c.value = m[1];
        if (std::regex_search(body, m, formula))
            c.formula = m[1];
        if (std::regex_search(body, m, text))
            c.text = m[1];
        cells[(*it)[1]] = c;
    }
    return cells;
}

// Works for columns 0 to 25, so 3 gives D; a wider table would need two letters.
std::string Letter(int column) { return std::string(1, static_cast<char>('A' + column)); }

// Rounds to whole cents, so that sums of doubles which differ in their last binary digits still
// compare equal: 0.2 gives 20.
long long Cents(double v) { return std::llround(v * 100.0); }

// Gives each test a new directory with one workbook path in it, and removes the directory
// afterwards.
class XlsxFile : public ::testing::Test {
protected:
    std::string path;
    void SetUp() override
    {
        // mkdtemp writes the chosen name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char name[] = "/tmp/kestrova-xlsx-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        path = dir + "/table.xlsx";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
    std::map<std::string, SheetCell> write(const ResultTable& table, HeadingForm form = HeadingForm::Report)
    {
        // An empty string from SaveXlsxFile means success. The path is the same each time, so a
        // second write in one test replaces the workbook, and parts of the first must be unzipped
        // before that. ASSERT_EQ cannot be used in a function that returns a value.
        EXPECT_EQ(SaveXlsxFile(table, {form, "$", ""}, path), "");
        return ReadSheet(Unzip(path, "xl/worksheets/sheet1.xml"));
    }
};

TEST_F(XlsxFile, NumbersAsComputedFormatsFrozenHeadingAndDates)
{
    ResultTable t = Sample();
    t.set(1, 3, 874.69);
    t.set(0, 3, 1.0 / 3.0);
    const std::map<std::string, SheetCell> cells = write(t);
    const std::string sheet = Unzip(path, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("state=\"frozen\""), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("ySplit=\"1\""), std::string::npos);
    // Every digit the value has, and no more: no binary tail.
    EXPECT_EQ(cells.at("D3").value, "874.69");
    EXPECT_EQ(std::stod(cells.at("D2").value), 1.0 / 3.0);
    // Dates are day numbers of the spreadsheet's calendar: 2026-01-02 is 46024.
    EXPECT_EQ(cells.at("F2").value, "46024");
    EXPECT_EQ(cells.at("A1").text, "row");
    EXPECT_EQ(cells.at("E3").text, " c ");
    EXPECT_EQ(cells.at("A4").text, "total");
    // The heading is row 1 and the two rows are 2 and 3, so the totals stand in row 4.
    EXPECT_EQ(cells.at("D4").formula, "SUM(D2:D3)");
    std::string styles = Unzip(path, "xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"&quot;$&quot;#,##0.00\""), std::string::npos) << styles;
    EXPECT_NE(styles.find("formatCode=\"yyyy-mm-dd\""), std::string::npos);
    EXPECT_NE(Unzip(path, "xl/workbook.xml").find("name=\"Sample\""), std::string::npos);

    // Percents are written as the fractions the format shows as percents.
    ResultTable rates;
    rates.columns = {{.name = "rate", .heading = "Rate", .kind = ColumnKind::Percent, .pattern = "###.000", .suffix = "%"},
                     {.name = "gain", .heading = "Gain", .kind = ColumnKind::Percent, .pattern = "#,,###.00%",
                      .percentOfOne = true}};
    // The first column holds percent figures and is divided by 100, 6.125 to 0.06125. The second
    // is already a fraction of one and is written unchanged. The decimals of the sheet's formats
    // follow the patterns, three and two.
    rates.addRow({6.125, 0.148698});
    const std::map<std::string, SheetCell> rateCells = write(rates);
    EXPECT_EQ(rateCells.at("A2").value, "0.06125");
    EXPECT_EQ(rateCells.at("B2").value, "0.148698");
    styles = Unzip(path, "xl/styles.xml");
    EXPECT_NE(styles.find("formatCode=\"0.000%\""), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"0.00%\""), std::string::npos);
}

TEST_F(XlsxFile, TheShownFormWritesTheGridsColumnsAndItsAppendix)
{
    // Without the row column everything moves one to the left, so the amounts are in C here and in
    // D in the report form. The appendix follows the totals with no gaps: its title in row 5, its
    // row in row 6.
    const std::map<std::string, SheetCell> cells = write(Sample(), HeadingForm::Shown);
    EXPECT_EQ(cells.at("A1").text, "No.");
    EXPECT_EQ(cells.at("C1").text, "Amount Paid");
    EXPECT_EQ(cells.at("A4").text, "Total:");
    EXPECT_EQ(cells.at("C4").formula, "SUM(C2:C3)");
    EXPECT_EQ(cells.at("A5").text, "Extra");
    EXPECT_EQ(cells.at("A6").value, "3");
    EXPECT_EQ(cells.at("C6").value, "500");
}

TEST_F(XlsxFile, LoanInputsSheetWithALivePayment)
{
    LoanInputs in;
    in.Principal = Currency::fromWhole(100000);
    in.Rate = Currency::fromDouble(6.125);
    in.Term = Currency::fromWhole(25);
    const AmortSchedule s = CalculateSchedule(in);
    ASSERT_TRUE(s.ok());
    const ResultTable t = ScheduleTable(in, s);
    write(t);
    const std::map<std::string, SheetCell> inputs = ReadSheet(Unzip(path, "xl/worksheets/sheet2.xml"));
    // PMT gives a payment of the opposite sign to the amount borrowed, so B1 is negated to get a
    // positive one. Column C recalculates in the spreadsheet, while B9 holds the program's own
    // payment and must read back exactly.
    EXPECT_EQ(inputs.at("C9").formula, "PMT(C7,C6,-B1)*B8");
    EXPECT_EQ(inputs.at("B2").value, "0.06125");
    EXPECT_EQ(std::stod(inputs.at("B9").value), s.Payment);
    EXPECT_NE(Unzip(path, "xl/workbook.xml").find("name=\"Inputs\""), std::string::npos);
}

TEST_F(XlsxFile, UnwritablePlaceGivesAReason)
{
    // The parent directory does not exist, so saving fails whatever rights the user running the
    // test has.
    EXPECT_NE(SaveXlsxFile(Sample(), {}, dir + "/missing/table.xlsx"), "");
}

// Every total of every tool's spreadsheet, worked out again from its column in the test: a sum
// sums the cells above it to the program's total, to the cent; a difference is its two totals'
// difference; any other total is the program's figure itself.
// The sheet's totals row against the program's totals: a column's total is the SUM of its cells,
// and that SUM, worked out here from the cells, is the program's total to the cent; a difference
// is the formula of its two totals; a figure of its own is written as it is.
void ExpectSheetTotals(const ResultTable& table, HeadingForm form, const std::map<std::string, SheetCell>& cells)
{
    const std::vector<int> columns = ExportColumns(table, form);
    // The reverse of columns: from a table column to its place in the sheet, or -1 when the form
    // leaves it out. For the Shown form of Sample, column 3 is at place 2 and column 0 has none.
    std::vector<int> placeOf(table.columns.size(), -1);
    for (std::size_t i = 0; i < columns.size(); ++i)
        placeOf[static_cast<std::size_t>(columns[i])] = static_cast<int>(i);
    const int rows = table.rowCount();
    // Row 1 is the heading and the data fill rows 2 to rows + 1, so 25 rows put the totals in row
    // 27.
    const std::string totals = std::to_string(rows + 2);
    // Reads the value stored beside the formula. If a totals cell had a formula and no value, stod
    // would throw.
    const auto total = [&](int at) { return std::stod(cells.at(Letter(at) + totals).value); };
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        // Dereferences the totals unchecked, so the caller must make sure that the table has them.
        const ResultTotal& expected = table.totals->cells[static_cast<std::size_t>(c)];
        const std::string letter = Letter(static_cast<int>(i));
        const std::string at = letter + totals;
        SCOPED_TRACE(table.columns[static_cast<std::size_t>(c)].name);
        switch (expected.rule) {
        case TotalRule::Sum: {
            double sum = 0;
            // Empty cells have no entry in the map and are skipped, which counts them as zero.
            for (int r = 2; r <= rows + 1; ++r)
                if (const auto found = cells.find(letter + std::to_string(r)); found != cells.end())
                    sum += std::stod(found->second.value);
            EXPECT_EQ(cells.at(at).formula, "SUM(" + letter + "2:" + letter + std::to_string(rows + 1) + ")");
            EXPECT_EQ(Cents(sum), Cents(expected.value));
            break;
        }
        case TotalRule::Difference: {
            const int minuend = placeOf[static_cast<std::size_t>(expected.minuend)];
            const int subtrahend = placeOf[static_cast<std::size_t>(expected.subtrahend)];
            // A formula can refer to its two totals if both columns are in the sheet. When the
            // form leaves one out, the difference must be written as a plain figure.
            if (minuend >= 0 && subtrahend >= 0) {
                EXPECT_EQ(cells.at(at).formula, Letter(minuend) + totals + "-" + Letter(subtrahend) + totals);
                EXPECT_EQ(Cents(total(minuend) - total(subtrahend)), Cents(expected.value));
            } else {
                EXPECT_EQ(cells.at(at).formula, "");
                EXPECT_EQ(Cents(total(static_cast<int>(i))), Cents(expected.value));
            }
            break;
        }
        case TotalRule::Own:
            EXPECT_EQ(cells.at(at).formula, "");
            // Compared exactly and not in cents, because a figure written with all its digits
            // reads back as the same double.
            EXPECT_EQ(total(static_cast<int>(i)), expected.value);
            break;
        case TotalRule::None:
            // The first column holds the totals' name.
            EXPECT_EQ(cells.count(at), i == 0 ? 1u : 0u);
            break;
        }
    }
}

// The fields of CSV lines, quotes undone.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text)
{
    // Starting with one line that holds one empty field means lines.back().back() is valid from
    // the first character on.
    std::vector<std::vector<std::string>> lines(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and ++i steps over the second of the
            // pair: "a, ""b""" becomes a, "b". This test must come before the one for a closing
            // quote.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                lines.back().back() += text[++i];
            else if (c == '"')
                quoted = false;
            else
                lines.back().back() += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            lines.back().emplace_back();
        } else if (c == '\n') {
            // The argument is a size: the new line starts with one empty field, as the first one
            // did.
            lines.emplace_back(1);
        } else {
            lines.back().back() += c;
        }
    }
    // The newline that ends the text has opened one more line, which is dropped here. Empty text
    // gives no lines at all.
    if (lines.back().size() == 1 && lines.back().front().empty())
        lines.pop_back();
    return lines;
}

// The CSV's money: each figure is the computed one in the cents shown, and the totals line holds
// the program's totals. (A column of figures computed to more than the cent can add up, in the
// cents shown, to a few cents off its total; the spreadsheet holds them as computed.)
void ExpectCsvTotals(const ResultTable& table, HeadingForm form)
{
    const std::vector<std::vector<std::string>> lines = ReadCsv(TableCsv(table, form));
    const std::vector<int> columns = ExportColumns(table, form);
    const int rows = table.rowCount();
    // The Shown form has a totals line in any case; the report form has one if the totals ask for
    // it.
    const bool totalsLine = form == HeadingForm::Shown || table.totals->inReportCsv;
    // At least this many lines, not exactly, because the Shown form adds appendix lines after the
    // totals.
    ASSERT_GE(static_cast<int>(lines.size()), rows + 1 + (totalsLine ? 1 : 0));
    if (totalsLine)
        EXPECT_EQ(lines[static_cast<std::size_t>(rows + 1)].front(),
                  form == HeadingForm::Shown ? "Total:" : table.totals->name);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int c = columns[i];
        const ResultColumn& column = table.columns[static_cast<std::size_t>(c)];
        if (column.kind != ColumnKind::Money)
            continue;
        SCOPED_TRACE(column.name);
        for (int r = 0; r < rows; ++r) {
            const std::string& field = lines[static_cast<std::size_t>(r + 1)].at(i);
            if (const std::optional<double> figure = table.number(r, c))
                EXPECT_NEAR(std::stod(field), *figure, 0.005 + 1e-9) << "row " << r;
            else
                EXPECT_EQ(field, "") << "row " << r;
        }
        const ResultTotal& expected = table.totals->cells[static_cast<std::size_t>(c)];
        if (totalsLine && expected.rule != TotalRule::None)
            EXPECT_EQ(Cents(std::stod(lines[static_cast<std::size_t>(rows + 1)].at(i))), Cents(expected.value));
    }
}

TEST_F(XlsxFile, EveryExportedColumnAddsUpToTheProgramsTotal)
{
    // Collects 24 tables first: 3 of growth, 3 of capital, 4 of retirement, 2 of 401k and 12 loan
    // schedules. The loop at the end then checks each in both forms, which makes 48 workbooks.
    std::vector<std::pair<std::string, ResultTable>> tables;
    const auto growth = [](double lump, double annual, double increase, double rate, double inflation, int years) {
        GrowthInputs in;
        in.LumpSum = Currency::fromDouble(lump);
        in.Annual = Currency::fromDouble(annual);
        in.Increase = Currency::fromDouble(increase);
        in.Rate = Currency::fromDouble(rate);
        in.Inflation = Currency::fromDouble(inflation);
        in.Years = Currency::fromWhole(years);
        return GrowthYearsTable(CalculateGrowth(in));
    };
    tables.push_back({"growth defaults", growth(0, 1000, 0, 20, 0, 25)});
    tables.push_back({"growth everything", growth(10000, 2500.5, 4, 8.5, 2.25, 50)});
    tables.push_back({"growth deflation", growth(30000, 0, 0, 0, -5, 25)});
    // The first element names std::tuple so that the braced ones after it take its type. The
    // one-year case leaves a single row between heading and totals.
    for (const auto& [capital, rate, years] : {std::tuple{1000000.0, 6.0, 30}, {100000.0, 20.0, 25}, {5000.0, 3.25, 1}}) {
        CapitalInputs in{Currency::fromDouble(capital), Currency::fromDouble(rate), Currency::fromWhole(years)};
        tables.push_back({"capital " + std::to_string(capital), CapitalTable(CalculateCapitalRequired(in))});
    }
    for (Withdrawal choice : {Withdrawal::Percentage, Withdrawal::FixedAmount}) {
        RetirementInputs in = RetirementDefaults(choice);
        tables.push_back({"retirement", RetirementTable(CalculateRetirement(in))});
        in.Capital = Currency::fromWhole(100000);
        in.Rate = Currency::fromWhole(10);
        tables.push_back({"retirement 100000", RetirementTable(CalculateRetirement(in))});
    }
    for (double balance : {0.0, 10000.0}) {
        Plan401kInputs in;
        in.Balance = Currency::fromDouble(balance);
        in.Inflation = Currency::fromWhole(2);
        in.Years = Currency::fromWhole(30);
        tables.push_back({"401k", Plan401kTable(Calculate401k(in))});
    }
    // Six mixes of payment frequency, schedule view and extra payment, each run for two loans. The
    // texts go to ChoiceOfText with their leading spaces.
    for (const auto& [frequency, view, extra] : {std::tuple{"      Monthly", 1, false}, {"      Monthly", 2, true},
                                                 {"   Weekly(Acc)", 2, false}, {"      1 Week", 1, true},
                                                 {"  Semimonthly", 2, true}, {"      2 Weeks", 1, false}}) {
        for (int loan : {1, 2}) {
            LoanInputs in = loan == 2 ? DefaultLoanInputs() : LoanInputs{};
            in.Rate = Currency::fromDouble(6.125);
            in.Frequency = ChoiceOfText(FrequencyTable, frequency);
            // The result is dereferenced unchecked, so the view numbers listed above must be ones
            // that ScheduleViewTable holds.
            in.PaymentView = *ValueOfFileNumber(ScheduleViewTable, view);
            if (extra) {
                // The payments and their count are separate fields, so both are set.
                in.ExtraPayments[2] = Currency::fromWhole(loan == 2 ? 1500 : 5000);
                in.ExtraPaymentCount = 1;
            }
            const AmortSchedule s = CalculateSchedule(in);
            ASSERT_TRUE(s.ok());
            tables.push_back({std::string(frequency) + " view " + std::to_string(view), ScheduleTable(in, s)});
        }
    }
    for (const auto& [name, table] : tables)
        for (HeadingForm form : {HeadingForm::Report, HeadingForm::Shown}) {
            SCOPED_TRACE(name + (form == HeadingForm::Shown ? " as shown" : " as reported"));
            // Both checks below dereference the totals, so a table without them has to end the
            // test here.
            ASSERT_TRUE(table.totals);
            ExpectSheetTotals(table, form, write(table, form));
            ExpectCsvTotals(table, form);
        }
}

TEST_F(XlsxFile, CapitalOfAMillionSumsToItsShownTotal)
{
    const CapitalResult capital = CalculateCapitalRequired({Currency::fromWhole(1000000), Currency::fromWhole(6),
                                                            Currency::fromWhole(30)});
    const std::map<std::string, SheetCell> cells = write(CapitalTable(capital));
    double sum = 0;
    // Thirty years fill rows 2 to 31, with the total in row 32. The sum of the cells and the value
    // stored with the formula must both print as the same figure.
    for (int r = 2; r <= 31; ++r)
        sum += std::stod(cells.at("B" + std::to_string(r)).value);
    EXPECT_EQ(FormatNumber(sum, "###,,###.00"), "357,988.06");
    EXPECT_EQ(cells.at("B32").formula, "SUM(B2:B31)");
    EXPECT_EQ(FormatNumber(std::stod(cells.at("B32").value), "###,,###.00"), "357,988.06");
}

TEST(Charts, YearValuesAndTheFillerOfOneResult)
{
    GrowthInputs in;
    in.Years = Currency::fromWhole(1);
    const ResultTable table = GrowthYearsTable(CalculateGrowth(in));
    const ChartDescription one = YearValuesChart(table, "value", "Values", 1);
    // One year alone gets a second, unlabelled entry with the value 0, and points still counts the
    // single real result.
    EXPECT_EQ(one.labels, (std::vector<std::string>{"1", ""}));
    EXPECT_EQ(one.values(), (std::vector<double>{1200, 0}));
    EXPECT_EQ(one.points, 1);
    // The fixed withdrawal's chart starts from the capital; its filler keeps the next value.
    RetirementInputs fixed = RetirementDefaults(Withdrawal::FixedAmount);
    const ResultTable retirement = RetirementTable(CalculateRetirement(fixed));
    // The starting capital takes the first place and pushes the results along by one, so
    // values()[1] is the value of table row 0. The labels still count from 1.
    const ChartDescription start = StartValuesChart(retirement, "value", 100000, "Start", 3);
    EXPECT_EQ(start.labels, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(start.values()[0], 100000);
    EXPECT_EQ(start.values()[1], *retirement.number(0, retirement.column("value")));
    EXPECT_EQ(retirement.value(0, 0), ResultValue{1.0});
    EXPECT_TRUE(ChartDescription{}.empty());
}

TEST(Charts, TheScheduleMarksTheYearsARateStartsAndListsThePeriods)
{
    LoanInputs in;
    in.Principal = Currency::fromWhole(200000);
    in.Rate = Currency::fromWhole(6);
    const AmortSchedule plain = CalculateSchedule(in);
    const ResultTable plainTable = ScheduleTable(in, plain);
    const ChartDescription before = ScheduleChart(plainTable, plain, in.Principal);
    EXPECT_EQ(before.title, plain.GraphTitle);
    EXPECT_TRUE(plainTable.appendices.empty());
    // column() gives -1 for a name the table lacks; without rate changes there is no rate column
    // and no appendix.
    EXPECT_EQ(plainTable.column("rate"), -1);

    // The changes are entered out of order on purpose of the checks below, which expect them by
    // year: 6 percent from year 1, 7.5 from year 6 and 5 from year 11.
    in.RateChanges = {{11, Currency::fromWhole(5)}, {6, Currency::fromDouble(7.5)}};
    const AmortSchedule changed = CalculateSchedule(in);
    const ResultTable table = ScheduleTable(in, changed);
    const ChartDescription chart = ScheduleChart(table, changed, in.Principal);
    ASSERT_EQ(chart.labels.size(), before.labels.size());
    // Index i is year i + 1. The rate rises from 6 to 7.5 at index 5, which adds an up arrow, and
    // falls from 7.5 to 5 at index 10, which adds a down arrow. Other labels must match the plain
    // schedule's.
    for (std::size_t i = 0; i < chart.labels.size(); ++i)
        EXPECT_EQ(chart.labels[i], i == 5 ? "6\u2191" : i == 10 ? "11\u2193" : before.labels[i]) << i;
    EXPECT_NE(chart.title, before.title);
    // The periods in year order, each with its payment, below the rows.
    ASSERT_EQ(table.appendices.size(), 1u);
    const ResultTable& periods = table.appendices[0];
    ASSERT_EQ(periods.rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(periods.number(r, 0), std::optional<double>(r == 0 ? 1 : r == 1 ? 6 : 11));
        EXPECT_EQ(periods.number(r, 2), std::optional<double>(changed.RatePeriods[static_cast<std::size_t>(r)].Payment));
    }
    // Row 5 is year 6, the first year at the new rate.
    EXPECT_EQ(table.number(5, table.column("rate")), std::optional<double>(7.5));
}

} // namespace
