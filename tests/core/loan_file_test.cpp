// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/loan_file.h"
#include "test_files.h"

namespace kestrova {
namespace {

using testing::ReadFixture;

// Checks that a LoanFile survives being written as text and read again, and what ReadLoanFile does
// with damaged or foreign text. The text is one line of 15 fields, then as many payment lines as
// the tenth field announces, then an optional section of rate changes. ReadLoanFile also takes a
// previous LoanFile, whose values stand in for fields that were not reached. It reports success,
// the number of fields read and a fault text. Most tests therefore write, read and compare, or
// damage one field and check which values are new and which are old.
Currency C(double v) { return Currency::fromDouble(v); }

// The mortgage screen's defaults after a calculation, the editor never opened.
LoanFile MortgageDefaults()
{
    // Fields not set here keep the defaults of LoanFile, and the tests rely on those: they give
    // the zeros, the empty date and the day count number 1 in the written line.
    LoanFile f;
    f.Principal = C(100000);
    f.Rate = C(10.125);
    f.Term = C(25);
    f.Compounding = Compounding::Monthly;
    f.Frequency = PaymentFrequency::Monthly;
    return f;
}

TEST(LoanFile, WritesTheDefaultsExactlyInTheirLayout)
{
    // The date is written as an empty quoted text when there is none, and the line ends in a
    // carriage return and line feed. As no payment rows are announced, nothing follows it.
    EXPECT_EQ(WriteLoanFile(MortgageDefaults(), "M/d/yyyy"),
              "100000,10.125,25,\"      Monthly\",\"      Monthly\",\"\",0,1,1,0,0,1,365,\"O\",0\r\n");
}

TEST(LoanFile, BothKindsComeBackByteForByte)
{
    for (const char* name : {"mortgage_extra.umd", "loan_dated.uld"}) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadFixture(name);
        // An unreadable fixture must not go on to the comparisons as empty text.
        ASSERT_FALSE(bytes.empty());
        const LoanFileRead read = ReadLoanFile(bytes, LoanFile{}, "M/d/yyyy");
        ASSERT_TRUE(read.ok);
        // Comparing bytes instead of values also covers padding, quoting and line ends.
        EXPECT_EQ(WriteLoanFile(read.file, "M/d/yyyy"), bytes);
    }
    const LoanFileRead mortgage = ReadLoanFile(ReadFixture("mortgage_extra.umd"), LoanFile{}, "M/d/yyyy");
    EXPECT_EQ(mortgage.file.FirstPaymentDate, std::optional(CalendarDate{2027, 1, 31}));
    EXPECT_EQ(mortgage.file.DayCount, DayCount::Days363);
    EXPECT_EQ(mortgage.file.ExtraPaymentRows, 25);
    // Payment rows are stored from index 1, so index 5 is the fifth payment line.
    EXPECT_EQ(mortgage.file.ExtraPayments[5], C(2500.5));
    EXPECT_EQ(mortgage.file.ExtraPaymentYears[25], C(25));
    const LoanFileRead loan = ReadLoanFile(ReadFixture("loan_dated.uld"), LoanFile{}, "M/d/yyyy");
    EXPECT_EQ(loan.file.Kind, LoanKind::PersonalLoan);
    EXPECT_EQ(loan.file.Term, C(4.1667));
    // This amount and the term above use all four decimals that Currency can hold.
    EXPECT_EQ(loan.file.Principal, C(12345.6789));
    EXPECT_EQ(loan.file.Frequency, PaymentFrequency::BiweeklyAccelerated);
    EXPECT_EQ(loan.file.ExtraPaymentYears[1], Currency());
}

TEST(LoanFile, WrittenValuesReadBackInEveryDateFormat)
{
    LoanFile f = MortgageDefaults();
    // A leap day makes a wrong order of day, month and year, or a wrong year, fail as a date that
    // does not exist.
    f.FirstPaymentDate = CalendarDate{2028, 2, 29};
    f.ShowDates = true;
    f.DayCount = DayCount::Days365_25;
    f.PaymentView = ScheduleView::AllPayments;
    f.ExtraPaymentRows = 45;
    f.ExtraPaymentCount = 45;
    f.Kind = LoanKind::PersonalLoan;
    f.Principal = Currency::fromUnits(-5);
    // A comma inside the text must not end the field, and the quotes around b collide with those
    // that enclose it.
    f.Compounding.unlisted = "a, \"b\" c";
    for (int y = 1; y <= 45; ++y) {
        f.ExtraPaymentYears[static_cast<size_t>(y)] = Currency::fromWhole(y);
        // Each row gets an amount of its own, one unit above the row before, so shifted or swapped
        // rows show up in the comparison.
        f.ExtraPayments[static_cast<size_t>(y)] = Currency::fromUnits(922337203685477 + y);
    }
    for (const char* pattern : {"M/d/yyyy", "dd.MM.yyyy", "yyyy-MM-dd", "d/M/yyyy"}) {
        SCOPED_TRACE(pattern);
        const std::string bytes = WriteLoanFile(f, pattern);
        const LoanFileRead read = ReadLoanFile(bytes, LoanFile{}, pattern);
        ASSERT_TRUE(read.ok);
        LoanFile expected = f;
        expected.Compounding.unlisted = "a, b c"; // a quote cannot stand inside a quoted field
        EXPECT_EQ(read.file, expected);
        // The quotes are lost in the first writing only; writing what was read gives the same
        // bytes again.
        EXPECT_EQ(WriteLoanFile(read.file, pattern), bytes);
    }
}

TEST(LoanFile, NumbersAreWrittenAsShortAsTheyAllow)
{
    // Zeros at the end and a bare decimal point are dropped, while the zero before the point
    // stays: 0.5 below zero is "-0.5". The lowest int64 has no positive counterpart in that type,
    // so code that simply negates the units before printing would overflow on it.
    const std::pair<Currency, const char*> cases[] = {
        {C(100000), "100000"}, {C(10.125), "10.125"}, {C(4.1667), "4.1667"}, {C(365.25), "365.25"},
        {Currency(), "0"},     {C(-0.5), "-0.5"},     {Currency::fromUnits(1), "0.0001"},
        {Currency::fromUnits(INT64_MIN), "-922337203685477.5808"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LoanFileNumber(value), text);
    }
}

TEST(LoanFile, TheLargestAmountsComeBackToTheUnit)
{
    // Past 2^53 units (about 900 billion) a value read through a double loses its last units.
    const std::int64_t units[] = {INT64_MAX, INT64_MIN, INT64_MAX - 1, 9007199254740993, 9999999999999999,
                                  -9007199254740993, 12345678901234567};
    for (std::int64_t u : units) {
        SCOPED_TRACE(u);
        LoanFile f = MortgageDefaults();
        f.Principal = Currency::fromUnits(u);
        // One unit nearer to zero than the principal, which cannot overflow at either limit. A
        // path through double would turn the two neighbours into the same number.
        f.Rate = Currency::fromUnits(u - (u > 0 ? 1 : -1));
        f.Term = Currency::fromUnits(u / 3);
        f.ExtraPaymentRows = 2;
        f.ExtraPaymentYears[1] = Currency::fromUnits(u);
        f.ExtraPayments[1] = Currency::fromUnits(u);
        f.ExtraPaymentYears[2] = Currency::fromWhole(2);
        f.ExtraPayments[2] = Currency::fromUnits(u / 7);
        const std::string bytes = WriteLoanFile(f, "M/d/yyyy");
        const LoanFileRead read = ReadLoanFile(bytes, LoanFile{}, "M/d/yyyy");
        ASSERT_TRUE(read.ok) << bytes;
        EXPECT_EQ(read.file, f);
        EXPECT_EQ(WriteLoanFile(read.file, "M/d/yyyy"), bytes);
    }
}

TEST(LoanFile, ReadingSettlesWhatOlderOrEditedFilesHold)
{
    // The first five fields; each case adds the date and the nine fields after it.
    const std::string head = "100000,6,25,\"      Monthly\",\"      Monthly\",";
    struct Case {
        std::string bytes;
        // The expected numbers after reading, which may differ from those in the text.
        int daysIndex, view, showDates;
        std::optional<CalendarDate> date;
        std::string compounding = "      Monthly";
    };
    // After the date come the show-dates mark, the day count number and the view. Day count 4
    // settles on entry 0, views 3 and 9 settle on 2, and a show-dates mark of 7 counts as no. In
    // the second and third case the 365 further on does not override day counts 2 and 3.
    const Case cases[] = {
        {head + "\"\",0,4,1,0,0,1,365.25,\"O\",0\r\n", 0, 1, 0, std::nullopt},
        {head + "\"3/1/2027\",7,2,3,0,0,1,365,\"O\",0\n", 2, 2, 0, CalendarDate{2027, 3, 1}},
        {head + "\"2027-03-01\",1,3,9,0,0,1,365,\"X\",5\r\n", 3, 2, 1, CalendarDate{2027, 3, 1}},
        {"100000,6,25,Monthly,\"      Monthly\",\"\",0,1,1,0,0,1,365,O,0\r\n", 1, 1, 0, std::nullopt, "Monthly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const LoanFileRead read = ReadLoanFile(c.bytes, LoanFile{}, "M/d/yyyy");
        ASSERT_TRUE(read.ok);
        EXPECT_EQ(EntryOf(read.file.DayCount).fileNumber, c.daysIndex);
        EXPECT_EQ(EntryOf(read.file.PaymentView).fileNumber, c.view);
        EXPECT_EQ(read.file.ShowDates, c.showDates == 1);
        EXPECT_EQ(read.file.FirstPaymentDate, c.date);
        // A compounding text without the usual padding is accepted, quoted or not, and comes back
        // just as it stood in the file.
        EXPECT_EQ(ChoiceText(CompoundingTable, read.file.Compounding), c.compounding);
    }
}

TEST(LoanFile, AFirstPaymentDateOfAnyLocaleIsRead)
{
    const std::string head = "100000,6,25,\"      Monthly\",\"      Monthly\",\"";
    // The mark that follows the date is 1, unlike the default, so it can be seen whether reading
    // went past the date.
    const std::string tail = "\",1,1,1,0,0,1,365,\"O\",0\r\n";
    const CalendarDate january31{2027, 1, 31};
    struct Case {
        const char* text;
        const char* pattern; // this locale's short date format
        // Empty means that the file must be refused, not that it is read without a date.
        std::optional<CalendarDate> date;
        const char* fault = "";
    };
    // 1/31/2027 has one possible reading in any locale, since 31 is no month. 5/6/2027 could be 6
    // May or 5 June: a slash pattern settles it, but dd.MM.yyyy does not match its form, so it is
    // refused. 6/6/2027 passes there because both readings are the same day.
    const Case cases[] = {
        {"1/31/2027", "dd.MM.yyyy", january31},
        {"31.01.2027", "M/d/yyyy", january31},
        {"31/01/2027", "M/d/yyyy", january31},
        {"2027-01-31", "d/M/yyyy", january31},
        {"2027/1/31", "M/d/yyyy", january31},
        {" 1/31/2027 ", "yyyy-MM-dd", january31},
        // This locale's form decides between two readings; without it both would fit.
        {"5/6/2027", "M/d/yyyy", CalendarDate{2027, 5, 6}},
        {"5/6/2027", "d/M/yyyy", CalendarDate{2027, 6, 5}},
        {"6/6/2027", "dd.MM.yyyy", CalendarDate{2027, 6, 6}},
        {"5/6/2027", "dd.MM.yyyy", std::nullopt, "The first payment date \"5/6/2027\" reads as more than one date."},
        {"31/31/2027", "M/d/yyyy", std::nullopt, "The first payment date \"31/31/2027\" cannot be read as a date."},
        {"2/30/2027", "M/d/yyyy", std::nullopt, "The first payment date \"2/30/2027\" cannot be read as a date."},
        {"not a date", "M/d/yyyy", std::nullopt, "The first payment date \"not a date\" cannot be read as a date."},
    };
    LoanFile previous = MortgageDefaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.pattern);
        const LoanFileRead read = ReadLoanFile(head + c.text + tail, previous, c.pattern);
        EXPECT_EQ(read.ok, c.date.has_value());
        EXPECT_EQ(read.fault, c.fault);
        if (c.date) {
            EXPECT_EQ(read.file.FirstPaymentDate, c.date);
        } else {
            // The fields before the date keep what was read; the date and those after it do not.
            EXPECT_EQ(read.fieldsRead, 6);
            // The count of 6 includes the date's own field: it was read as text, but its value was
            // refused.
            EXPECT_EQ(read.file.FirstPaymentDate, previous.FirstPaymentDate);
            EXPECT_EQ(read.file.ShowDates, previous.ShowDates);
        }
    }
}

TEST(LoanFile, BrokenFilesKeepWhatWasReadBeforeTheFault)
{
    // A complete first line that announces three payment rows. The damaged lines below are mostly
    // this one, cut short or with one field changed.
    const std::string line1 = "250000,7.5,30,\"   Quarterly\",\"      1 Week\",\"\",0,2,2,3,1,1,364,\"O\",0\r\n";
    LoanFile previous = MortgageDefaults();
    // An amount the files never hold, so a payment left over from the previous loan can be told
    // from one that was read.
    previous.ExtraPayments[2] = C(99);
    struct Case {
        const char* why;
        std::string bytes;
        // The number of fields accepted before the fault, which is also the zero-based position of
        // the bad field. A bad day count in the eighth field gives 7.
        int fieldsRead;
        // True once all 15 fields are accepted; a fault after that lies in the payment lines.
        bool firstLine;
    };
    const Case cases[] = {
        {"empty", "", 0, false},
        {"text in the principal", "abc,7.5,30\r\n", 0, false},
        {"text in the rate", "250000,x7,30\r\n", 1, false},
        {"a quoted number", "250000,\"7.5\",30\r\n", 1, false},
        {"too few fields", "250000,7.5,30,\"   Quarterly\"\r\n", 4, false},
        {"fourteen fields", "250000,7.5,30,\"   Quarterly\",\"      1 Week\",\"\",0,2,2,3,1,1,364,\"O\"\r\n", 14, false},
        {"a negative count", "250000,7.5,30,\"   Quarterly\",\"      1 Week\",\"\",0,2,2,3,-1,1,364,\"O\",0\r\n", 10, false},
        {"a count past 45", "250000,7.5,30,\"   Quarterly\",\"      1 Week\",\"\",0,2,2,3,46,1,364,\"O\",0\r\n", 10, false},
        {"rows past 45", "250000,7.5,30,\"   Quarterly\",\"      1 Week\",\"\",0,2,2,99,1,1,364,\"O\",0\r\n", 9, false},
        {"day basis 5", "250000,7.5,30,\"   Quarterly\",\"      1 Week\",\"\",0,5,2,3,1,1,364,\"O\",0\r\n", 7, false},
        {"table kind 3", "250000,7.5,30,\"   Quarterly\",\"      1 Week\",\"\",0,2,2,3,1,3,364,\"O\",0\r\n", 11, false},
        {"a fractional view", "250000,7.5,30,\"   Quarterly\",\"      1 Week\",\"\",0,2,2.5,3,1,1,364,\"O\",0\r\n", 8, false},
        {"an exponent", "2.5e5,7.5\r\n", 0, false},
        {"an amount past the range", "1e400,7.5\r\n", 0, false},
        {"a principal past the range", "99999999999999999999,7.5\r\n", 0, false},
        {"a quote never closed", "250000,7.5,30,\"   Quarterly\r\n", 3, false},
        {"a quote inside a plain text", "250000,7.5,30,Quar\"terly\r\n", 3, false},
        {"payment lines missing", line1 + "1,0\r\n2,500\r\n", 15, true},
        {"a payment line with one number", line1 + "1,0\r\n2\r\n3,0\r\n", 15, true},
        {"text in a payment", line1 + "1,0\r\n2,five\r\n3,0\r\n", 15, true},
        {"an empty payment line", line1 + "1,0\r\n\r\n3,0\r\n", 15, true},
        {"a megabyte of digits", std::string(1 << 20, '7'), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const LoanFileRead read = ReadLoanFile(c.bytes, previous, "M/d/yyyy");
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.fieldsRead, c.fieldsRead);
        EXPECT_EQ(read.firstLine, c.firstLine);
        // What was read has its new value; what was not keeps the previous one.
        EXPECT_EQ(read.file.Principal, c.fieldsRead >= 1 ? C(250000) : previous.Principal);
        // Each comparison has its own threshold, the position of the field counted from 1: 2 for
        // the rate, 4 for the compounding and 8 for the day count.
        EXPECT_EQ(read.file.Rate, c.fieldsRead >= 2 ? C(7.5) : previous.Rate);
        EXPECT_EQ(ChoiceText(CompoundingTable, read.file.Compounding),
                  c.fieldsRead >= 4 ? "   Quarterly" : ChoiceText(CompoundingTable, previous.Compounding));
        EXPECT_EQ(read.file.DayCount, c.fieldsRead >= 8 ? DayCount::Days364 : previous.DayCount);
    }
    // The payment table is emptied once line 1 is read, and filled as far as its lines go.
    const LoanFileRead partial = ReadLoanFile(line1 + "1,0\r\n2,500\r\n", previous, "M/d/yyyy");
    // The third line is missing and the read fails, yet the second payment is kept and has
    // replaced the 99.
    EXPECT_EQ(partial.file.ExtraPayments[2], C(500));
    EXPECT_EQ(partial.file.ExtraPaymentYears[2], C(2));
    const LoanFileRead whole = ReadLoanFile(line1 + "1,0\r\n2,500\r\n3,0\r\nextra,line\r\n", previous, "M/d/yyyy");
    // Three payment lines were announced, so the fourth is not read as a payment and does not make
    // the file fail.
    EXPECT_TRUE(whole.ok);
    EXPECT_EQ(whole.file.ExtraPayments[2], C(500));
}

TEST(LoanFile, RateChangesComeBackInASectionOfTheirOwn)
{
    const std::string line1 = "250000,7.5,30,\"   Quarterly\",\"      1 Week\",\"\",0,2,2,3,1,1,364,\"O\",0\r\n";
    const std::string rows = "1,0\r\n2,500\r\n3,0\r\n";
    // This exact quoted text opens the section. On the same line follow the number of changes and
    // what happens to the payment, then comes one line of year and rate for each change.
    const std::string marker = "\"Kestrova rate changes: from year, annual rate %\"";
    const std::string bytes = line1 + rows + marker + ",2,\"keep\"\r\n6,8.25\r\n11,5\r\n";
    const LoanFileRead read = ReadLoanFile(bytes, LoanFile{}, "M/d/yyyy");
    ASSERT_TRUE(read.ok) << read.fault;
    // The changes start after the three announced payment lines, so the payment checked below must
    // not be affected by them.
    EXPECT_EQ(read.file.RateChanges, (std::vector<RateChange>{{6, C(8.25)}, {11, C(5)}}));
    EXPECT_EQ(read.file.OnRateChange, RateChangePayment::Keep);
    EXPECT_EQ(read.file.ExtraPayments[2], C(500));
    // The section has to come back byte for byte as well, including its count and the quoted rule.
    EXPECT_EQ(WriteLoanFile(read.file, "M/d/yyyy"), bytes);

    // A file without the section has no changes, whatever the previous one held.
    LoanFile previous = MortgageDefaults();
    previous.RateChanges = {{4, C(3)}};
    previous.OnRateChange = RateChangePayment::Keep;
    const LoanFileRead plain = ReadLoanFile(line1 + rows, previous, "M/d/yyyy");
    ASSERT_TRUE(plain.ok);
    EXPECT_TRUE(plain.file.RateChanges.empty());
    EXPECT_EQ(plain.file.OnRateChange, RateChangePayment::Recompute);
    // Without changes no section is written, so such a file keeps the plain layout.
    EXPECT_EQ(WriteLoanFile(plain.file, "M/d/yyyy"), line1 + rows);

    // Recompute is written as such, also for a file without additional payments.
    LoanFile renewed = MortgageDefaults();
    renewed.RateChanges = {{3, C(6.125)}};
    const std::string written = WriteLoanFile(renewed, "M/d/yyyy");
    // The defaults announce no payment rows, so the section directly follows the first line.
    EXPECT_EQ(written, WriteLoanFile(MortgageDefaults(), "M/d/yyyy") + marker + ",1,\"recompute\"\r\n3,6.125\r\n");
    EXPECT_EQ(ReadLoanFile(written, LoanFile{}, "M/d/yyyy").file, renewed);
}

TEST(LoanFile, ABrokenRateChangesSectionRefusesTheWholeFile)
{
    // The term of 30 years sets the upper end of the allowed years, so a change in year 31 is
    // refused although its line is well formed.
    const std::string line1 = "250000,7.5,30,\"   Quarterly\",\"      1 Week\",\"\",0,2,2,1,0,1,364,\"O\",0\r\n1,0\r\n";
    const std::string marker = "\"Kestrova rate changes: from year, annual rate %\"";
    struct Case {
        const char* why;
        std::string section;
        // Only a part of the message, looked up inside the whole fault text.
        const char* fault;
    };
    const Case cases[] = {
        {"no count", marker + ",,\"keep\"\r\n6,8\r\n", "their count"},
        {"a count of 0", marker + ",0,\"keep\"\r\n", "their count"},
        {"an unknown payment rule", marker + ",1,\"double\"\r\n6,8\r\n", "\"recompute\" or \"keep\""},
        {"fewer changes than announced", marker + ",2,\"keep\"\r\n6,8\r\n", "2 changes are announced, 1 follow"},
        {"text in a rate", marker + ",1,\"keep\"\r\n6,eight\r\n", "change 1 is not a year and a rate"},
        {"a fractional year", marker + ",1,\"keep\"\r\n6.5,8\r\n", "change 1 is not a year and a rate"},
        {"three fields", marker + ",1,\"keep\"\r\n6,8,1\r\n", "change 1 is not a year and a rate"},
        {"a year past the term", marker + ",1,\"keep\"\r\n31,8\r\n", "Rate change in year 31: the year must be from 2 to 30"},
        {"a rate of 0", marker + ",1,\"keep\"\r\n6,0\r\n", "Rate change in year 6: the rate must be above 0."},
        {"a year twice", marker + ",2,\"recompute\"\r\n6,8\r\n6,9\r\n", "Rate change in year 6: one change a year at most."},
    };
    LoanFile previous = MortgageDefaults();
    // Differs from both the file and the defaults, so the comparison below proves that the old
    // changes survive a refused file.
    previous.RateChanges = {{4, C(3)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const LoanFileRead read = ReadLoanFile(line1 + c.section, previous, "M/d/yyyy");
        EXPECT_FALSE(read.ok);
        // The first line and the payment line are in order, but none of their fields counts as
        // read.
        EXPECT_EQ(read.fieldsRead, 0);
        // A broken payment line leaves the fields read before it in place. A broken section does
        // not: the caller gets the previous loan back whole, so new terms are never combined with
        // missing or partial rate changes.
        EXPECT_EQ(read.file, previous);
        EXPECT_NE(read.fault.find(c.fault), std::string::npos) << read.fault;
    }
    // A line that does not open the section is passed over, as older programs passed it.
    EXPECT_TRUE(ReadLoanFile(line1 + "\"Rate changes\",1,\"keep\"\r\n", previous, "M/d/yyyy").ok);
}

} // namespace
} // namespace kestrova
