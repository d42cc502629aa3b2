// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/amortisation.h"
#include "core/export_table.h"
#include "spreadsheet/xlsx_writer.h"

using namespace kestrova;

namespace {

// Follows figures from shown text to exported tables. ReadShownCell gives a string its kind and
// number, and Sample builds the small ExportTable that the CSV, tab text, sum and workbook tests
// work on. MarkColumnSums decides which totals the workbook writes as formulas. The XlsxFile tests
// write real workbooks into a temporary directory and search the XML that Unzip pulls out, so they
// need the unzip program and a writable /tmp.
struct ShownCase {
    const char* text;
    CellKind kind;
    double number;
};

TEST(ReadShownCell, NumbersKeepTheirKind)
{
    // Two decimals make a figure Money even without a currency sign, three make it Decimal and
    // none Whole, while a % sign makes it Percent. A percentage keeps its shown size: 6.13% is
    // held as 6.13, not 0.0613.
    const ShownCase cases[] = {
        {"  1995", CellKind::Whole, 1995},
        {"1,000.00", CellKind::Money, 1000},
        {"$1,234,567.89", CellKind::Money, 1234567.89},
        {"$ 5.10", CellKind::Money, 5.10},
        {"-$3.00", CellKind::Money, -3},
        {".00", CellKind::Money, 0},
        {"  6.13%", CellKind::Percent, 6.13},
        {"10.125", CellKind::Decimal, 10.125},
        {"-2", CellKind::Whole, -2},
    };
    for (const ShownCase& c : cases) {
        SCOPED_TRACE(c.text);
        const ExportCell cell = ReadShownCell(c.text, "$", "M/d/yyyy");
        EXPECT_EQ(cell.kind, c.kind);
        EXPECT_DOUBLE_EQ(cell.number, c.number);
    }
}

TEST(ReadShownCell, DatesOnlyInTheExactShownForm)
{
    EXPECT_EQ(ReadShownCell("3/10/1995", "$", "M/d/yyyy"), ExportCell::OfDate({1995, 3, 10}));
    // The ISO form is accepted beside the pattern passed in.
    EXPECT_EQ(ReadShownCell("1995-03-10", "$", "M/d/yyyy"), ExportCell::OfDate({1995, 3, 10}));
    // A grouped figure is never a date, and a date in another order stays text.
    EXPECT_EQ(ReadShownCell("1,012.05", "$", "M/d/yyyy").kind, CellKind::Money);
    EXPECT_EQ(ReadShownCell("10.3.1995", "$", "M/d/yyyy").kind, CellKind::Text);
    // Near misses stay text: a comma must be followed by a full group of three digits, and a
    // currency sign alone is no figure.
    const char* texts[] = {"Total:", "1,00", ",5", "$", "5%%", "1.2.3", "  Monthly"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadShownCell(text, "$", "M/d/yyyy").kind, CellKind::Text);
    }
    EXPECT_EQ(ReadShownCell("   ", "$", "M/d/yyyy").kind, CellKind::Empty);
}

// The totals row is built to differ by column: 100000 + 0.2 is the 100000.2 under Invested, but
// 0.1 + 1.25 is 1.35 and not the 1.25 under Value. The note with a comma and quotes is there for
// the CSV quoting.
ExportTable Sample()
{
    ExportTable t;
    t.title = "Growth";
    t.headings = {"Year", "Invested", "Value", "Note"};
    t.rows = {
        {ExportCell::Of(CellKind::Whole, 1), ExportCell::Of(CellKind::Money, 100000), ExportCell::Of(CellKind::Money, 0.1),
         ExportCell::OfText("a, \"b\"")},
        {ExportCell::Of(CellKind::Whole, 2), ExportCell::Of(CellKind::Money, 0.2), ExportCell::Of(CellKind::Money, 1.25),
         ExportCell::OfDate({2026, 1, 2})},
        {ExportCell::OfText("Total:"), ExportCell::Of(CellKind::Money, 100000.2), ExportCell::Of(CellKind::Money, 1.25),
         {}},
    };
    // Counted from zero among the rows, without the headings.
    t.totalsRow = 2;
    return t;
}

TEST(TableCsv, PlainDecimalsIsoDatesQuotedTexts)
{
    // Money is written with two decimals and no grouping, inner quotes are doubled, and the empty
    // last cell still leaves its comma.
    EXPECT_EQ(TableCsv(Sample()), "Year,Invested,Value,Note\n"
                                  "1,100000.00,0.10,\"a, \"\"b\"\"\"\n"
                                  "2,0.20,1.25,2026-01-02\n"
                                  "Total:,100000.20,1.25,\n");
}

TEST(TableTabText, SelectionWithItsHeadings)
{
    // The arguments are first and last row, then first and last column, from zero and inclusive.
    EXPECT_EQ(TableTabText(Sample(), 1, 2, 1, 2), "Invested\tValue\n0.20\t1.25\n100000.20\t1.25\n");
    // A last column beyond the table is cut back to the table's edge, and quotes stay as they are
    // in tab text.
    EXPECT_EQ(TableTabText(Sample(), 0, 0, 3, 9), "Note\na, \"b\"\n");
}

TEST(MarkColumnSums, OnlyTotalsThatSumTheirColumn)
{
    ExportTable t = Sample();
    MarkColumnSums(t);
    EXPECT_TRUE(t.rows[2][1].sumOfColumn);
    // A final value is not the sum of the values above it.
    EXPECT_FALSE(t.rows[2][2].sumOfColumn);
    EXPECT_FALSE(t.rows[2][0].sumOfColumn);
}

TEST(TableFromCsv, ReadsTheReportToolsCsvBack)
{
    const ExportTable t = TableFromCsv("year,rate,value\n1,6.125,10.00\n2,20,30.00\ntotal,,40.00\n", "$");
    ASSERT_EQ(t.rows.size(), 3u);
    // The CSV holds no % sign, and a bare 20 would otherwise read as Whole, yet both figures of
    // the rate column come back as Percent.
    EXPECT_EQ(t.rows[0][1], ExportCell::Of(CellKind::Percent, 6.125));
    EXPECT_EQ(t.rows[1][1], ExportCell::Of(CellKind::Percent, 20));
    EXPECT_EQ(t.totalsRow, 2);
    EXPECT_TRUE(t.rows[2][2].sumOfColumn);
    // Empty text gives an empty table instead of an error.
    EXPECT_TRUE(TableFromCsv("", "$").headings.empty());
}

TEST(SheetName, FitsTheSpreadsheetsRules)
{
    EXPECT_EQ(SheetName("Loan [60]: a/b?"), "Loan 60 ab");
    EXPECT_EQ(SheetName(""), "Table");
    // Kept free because the loan workbook has a second sheet of that name.
    EXPECT_EQ(SheetName("Inputs"), "Table");
    // Spreadsheets allow at most 31 characters in a sheet name.
    EXPECT_EQ(SheetName(std::string(40, 'x')), std::string(31, 'x'));
}

// One part of a written workbook, unpacked with unzip.
std::string Unzip(const std::string& file, const std::string& part)
{
    const std::string command = "unzip -p '" + file + "' '" + part + "'";
    std::string out;
    // If the pipe cannot be opened the result is empty, and the searches for expected text then
    // fail.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

class XlsxFile : public ::testing::Test {
protected:
    std::string path;
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the final name over the
        // X's.
        char name[] = "/tmp/kestrova-xlsx-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        path = dir + "/table.xlsx";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(XlsxFile, NumbersFormatsFrozenHeadingAndSums)
{
    ExportTable t = Sample();
    MarkColumnSums(t);
    // Changed only after the sums are marked, to get a percentage into the sheet. Row 0, column 2
    // becomes cell C2, since the headings take the sheet's first row.
    t.rows[0][2] = ExportCell::Of(CellKind::Percent, 6.125);
    // An empty string means success; otherwise it holds the reason for the failure.
    ASSERT_EQ(WriteXlsx(t, path), "");
    const std::string sheet = Unzip(path, "xl/worksheets/sheet1.xml");
    EXPECT_NE(sheet.find("state=\"frozen\""), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("ySplit=\"1\""), std::string::npos);
    EXPECT_NE(sheet.find("<c r=\"B2\" s=\"3\"><v>100000</v></c>"), std::string::npos) << sheet;
    // Spreadsheets store a percentage as a fraction, so 6.125 is written as 0.06125 and the cell's
    // format shows the %.
    EXPECT_NE(sheet.find("<c r=\"C2\" s=\"4\"><v>0.06125</v></c>"), std::string::npos) << sheet;
    // Dates are day numbers of the spreadsheet's calendar: 2026-01-02 is 46024.
    EXPECT_NE(sheet.find("<c r=\"D3\" s=\"5\"><v>46024</v></c>"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("<f>SUM(B2:B3)</f><v>100000.2</v>"), std::string::npos) << sheet;
    // The total under Value was not marked as a sum, so it must stay a plain number.
    EXPECT_EQ(sheet.find("SUM(C"), std::string::npos);
    const std::string styles = Unzip(path, "xl/styles.xml");
    // The format sits inside an XML attribute, so its quotes appear as &quot;.
    EXPECT_NE(styles.find("formatCode=\"&quot;$&quot;#,##0.00\""), std::string::npos) << styles;
    EXPECT_NE(styles.find("formatCode=\"0.00%\""), std::string::npos);
    EXPECT_NE(styles.find("formatCode=\"yyyy-mm-dd\""), std::string::npos);
    EXPECT_NE(Unzip(path, "xl/workbook.xml").find("name=\"Growth\""), std::string::npos);
}

TEST_F(XlsxFile, LoanInputsSheetWithALivePayment)
{
    LoanInputs in;
    in.Principal = Currency::fromWhole(100000);
    in.Rate = Currency::fromDouble(6.125);
    in.Term = Currency::fromWhole(25);
    const AmortSchedule s = CalculateSchedule(in);
    ASSERT_TRUE(s.ok());
    ExportTable t = Sample();
    t.inputs = LoanExportInputs(in, s);
    ASSERT_EQ(WriteXlsx(t, path), "");
    const std::string inputs = Unzip(path, "xl/worksheets/sheet2.xml");
    // PMT gives a payment the opposite sign to the amount borrowed, so B1 is negated to make the
    // result positive.
    EXPECT_NE(inputs.find("<f>PMT(C7,C6,-B1)*B8</f>"), std::string::npos) << inputs;
    const std::size_t rate = inputs.find("<c r=\"B2\"");
    // Needed before the substr below, which throws when its start is npos.
    ASSERT_NE(rate, std::string::npos);
    // The search is confined to cell B2, so the same figure elsewhere on the sheet cannot satisfy
    // it.
    EXPECT_EQ(inputs.substr(rate, inputs.find("</c>", rate) - rate).find("<v>0.06125</v>") != std::string::npos, true);
    EXPECT_NE(Unzip(path, "xl/workbook.xml").find("name=\"Inputs\""), std::string::npos);
    // The computed payment is the one the schedule uses.
    EXPECT_EQ(t.inputs.back().value.number, s.Payment);
}

TEST_F(XlsxFile, UnwritablePlaceGivesAReason)
{
    EXPECT_NE(WriteXlsx(Sample(), dir + "/missing/table.xlsx"), "");
}

} // namespace
