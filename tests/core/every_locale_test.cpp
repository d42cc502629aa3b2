// SPDX-License-Identifier: GPL-3.0-or-later
// The C library's locale is the user's once Qt has started; core reads and writes figures alike
// under a comma-decimal locale.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "core/calendar.h"
#include "core/result_table.h"
#include "core/fair_value_bands.h"
#include "core/loan_file.h"
#include "core/number_format.h"
#include "core/trend_averages.h"

namespace kestrova {
namespace {

// Switches the C library to a comma-decimal locale for one test; skipped where none is generated.
class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A null name only asks for the current locale. The answer is copied because later
        // setlocale calls may overwrite the C library's buffer.
        previous_ = std::setlocale(LC_ALL, nullptr);
        // Systems spell the same locale differently. Acceptance of the name is not enough, so the
        // decimal point is checked as well.
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
            if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',')
                return;
        // A name may have been accepted without giving a comma, so the old locale is put back
        // before skipping.
        std::setlocale(LC_ALL, previous_.c_str());
        GTEST_SKIP() << "no comma-decimal locale (de_DE.UTF-8) on this machine";
    }
    // The locale belongs to the whole process, so without this later tests would run under the
    // comma.
    void TearDown() override { std::setlocale(LC_ALL, previous_.c_str()); }

private:
    std::string previous_;
};

TEST_F(CommaLocale, TypedFiguresReadWithThePoint)
{
    struct Case {
        const char* text;
        double value;
    };
    // Blanks between digits are passed over and reading stops at the first character that does not
    // fit: " 1 2.5x" is 12.5, and "250000,50" stops at the comma. A figure too large for a double,
    // 1e400, gives 0 and not infinity.
    const Case cases[] = {
        {"250000.50", 250000.5}, {"6.125", 6.125}, {"1500.75", 1500.75}, {" 1 2.5x", 12.5},
        {"+3.5", 3.5},           {"-0.25", -0.25}, {"1e3", 1000},        {"5.", 5},
        {".5", 0.5},             {"1e400", 0},     {"250000,50", 250000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToNumber(c.text), c.value);
    }
}

TEST_F(CommaLocale, FiguresWrittenWithThePoint)
{
    EXPECT_EQ(FormatNumber(14878.94, "####,,###.00"), "14,878.94");
    EXPECT_EQ(FormatNumber(6.125, "###.000"), "6.125");
    // A positive figure keeps a blank where a negative one has its minus sign.
    EXPECT_EQ(NumberToText(0.5), " .5");
    EXPECT_EQ(NumberToText(1.5e-7), " 1.5E-07");
    EXPECT_EQ(NumberToText(-2e20), "-2E+20");
    EXPECT_EQ(NumberToText(SevenDigits(12.1f)), " 12.1");
    EXPECT_EQ(FactorText(12.1, 0.8), "9.68");
    EXPECT_EQ(RoundAsShown(19.849999999999998, 2), 19.85);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((CalendarDate{2027, 1, 31}.toIso()), "2027-01-31");
    EXPECT_EQ(FormatDate({2027, 3, 5}, "d.M.yy"), "5.3.27");
    EXPECT_EQ(ParseDate("05.03.2027", "dd.MM.yyyy"), (CalendarDate{2027, 3, 5}));
}

TEST_F(CommaLocale, CopiedAndFiledFiguresKeepTheirCents)
{
    const ResultColumn money{.name = "value", .kind = ColumnKind::Money, .pattern = "####,,###.00"};
    EXPECT_EQ(ShownValue(money, 14878.94, {}), "14,878.94");
    EXPECT_EQ(PlainShown(money, 14878.94), "14878.94");
    const ResultColumn rate{.name = "rate", .kind = ColumnKind::Percent, .pattern = "##.00", .suffix = "%"};
    // The pattern shows two decimals, yet the report value keeps all three.
    EXPECT_EQ(PlainReport(rate, 6.125), "6.125");

    LoanFile file;
    // Ten thousand units make one, so 2500005000 is 250000.5 and 61250 is 6.125.
    file.Principal = Currency::fromUnits(2500005000);
    file.Rate = Currency::fromUnits(61250);
    file.Term = Currency::fromWhole(25);
    file.Compounding = Compounding::Monthly;
    file.Frequency = PaymentFrequency::BiweeklyAccelerated;
    file.DayCount = DayCount::Days365_25;
    const std::string text = WriteLoanFile(file, "yyyy-MM-dd");
    // The file separates its fields with commas, so a decimal comma would split the principal into
    // two fields and shift those after it.
    EXPECT_EQ(text.substr(0, 19), "250000.5,6.125,25,\"");
    const LoanFileRead read = ReadLoanFile(text, LoanFile{}, "yyyy-MM-dd");
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.file, file);
}

} // namespace
} // namespace kestrova
