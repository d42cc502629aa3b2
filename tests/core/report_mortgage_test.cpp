// SPDX-License-Identifier: GPL-3.0-or-later
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/report_tools.h"
#include "core/amortisation.h"
#include "core/amortisation_printout.h"
#include "core/loan_file.h"
#include "core/messages.h"
#include "test_files.h"

namespace kestrova::report {
namespace {

using Args = std::vector<std::string>;
using testing::ReadFixture;

// Runs the mortgage and personal-loan report tools on name=value arguments, saved loan files or
// both, and checks the exit code, error text, printout and CSV they return. Expected printouts
// come from fixtures, or from filling LoanInputs by hand and passing it through CalculateSchedule
// and PrintAmortSchedule. The cases use exit code 0 for a finished report, 1 for a file that
// cannot be read or a calculation that fails, and 2 for a refused argument. TrimmedLines prepares
// both sides of the fixture comparisons, so blanks at line ends and empty lines at the end of the
// text do not count.
std::vector<std::string> TrimmedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    // The added newline closes a last line that has none. With "a  \n" it gives "a" and one empty
    // line, which the loop at the end drops again.
    for (char c : text + "\n") {
        if (c == '\n') {
            // Only spaces are cut. A form feed between pages stays in its line, so page breaks are
            // still compared.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    // Empty lines in the middle are kept, because the vertical layout is part of what the fixtures
    // check.
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

// Both tests that compare with the fixtures use these options, so one header serves the argument
// runs and the file runs.
CommonOptions WithHeader()
{
    CommonOptions options;
    options.header = "Kestrova test printout";
    return options;
}

TEST(ReportMortgage, PrintsTheHandWrittenPrintouts)
{
    struct Case {
        bool loan;
        Args args;
        std::string fixture;
    };
    // MONTHLY and All are deliberately in another letter case than the lower-case names used
    // elsewhere. The same two loans are built as files by AnnualMortgageFile and DatedLoanFile, so
    // a change to these arguments must be made there too.
    const std::vector<Case> cases = {
        {false,
         {"principal=100000", "rate=6.125", "term=30", "compounding=semiannual", "frequency=MONTHLY", "view=annual",
          "extra=3:5000,10:200000"},
         "mortgage_annual.txt"},
        {true,
         {"principal=10000", "rate=6.125", "months=36", "view=All", "dates=2024-01-31"},
         "loan_dated.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const ToolResult r = c.loan ? RunLoan(c.args, WithHeader()) : RunMortgage(c.args, WithHeader());
        // ASSERT leaves the whole test at the first failed run, since comparing a missing report
        // would only add noise. The exit code comes with the tool's own error text.
        ASSERT_EQ(r.exitCode, 0) << r.error;
        EXPECT_EQ(TrimmedLines(r.report.toText()), TrimmedLines(ReadFixture(c.fixture)));
    }
}

// The inputs of the two hand-written printouts as the screen saves them (the date in ISO form,
// which every locale reads).
LoanFile AnnualMortgageFile()
{
    LoanFile f;
    f.Principal = Currency::fromWhole(100000);
    // Units are ten-thousandths: 61250 / 10000 = 6.125, the rate the arguments spell as
    // rate=6.125.
    f.Rate = Currency::fromUnits(61250);
    f.Term = Currency::fromWhole(30);
    f.Compounding = Compounding::Semiannual;
    f.Frequency = PaymentFrequency::Monthly;
    // One row for each of the 30 years, while the count is that of the years holding an extra
    // payment, here years 3 and 10.
    f.ExtraPaymentRows = 30;
    f.ExtraPaymentCount = 2;
    // The arrays are indexed by year, so index 1 is year 1 and index 0 is left untouched.
    for (int y = 1; y <= 30; ++y)
        f.ExtraPaymentYears[y] = Currency::fromWhole(y);
    f.ExtraPayments[3] = Currency::fromWhole(5000);
    f.ExtraPayments[10] = Currency::fromWhole(200000);
    return f;
}

// The file counterpart of the dated loan printout. It states the monthly compounding and frequency
// that the arguments leave to the tool's defaults.
LoanFile DatedLoanFile()
{
    LoanFile f;
    f.Kind = LoanKind::PersonalLoan;
    f.Principal = Currency::fromWhole(10000);
    f.Rate = Currency::fromUnits(61250);
    // A file holds the term in years, so the 36 months of the arguments become 36 / 12 = 3.
    f.Term = Currency::fromWhole(3);
    f.Compounding = Compounding::Monthly;
    f.Frequency = PaymentFrequency::Monthly;
    f.PaymentView = ScheduleView::AllPayments;
    f.ShowDates = true;
    // Shorter months have no 31st, so the fixture also pins the dates chosen for them.
    f.FirstPaymentDate = CalendarDate{2024, 1, 31};
    return f;
}

// Writes each LoanFile to a temporary file, runs the tool on its path and expects the same
// fixtures as the argument runs. The last two cases start from files with other figures, which the
// names must replace.
TEST(ReportMortgage, PrintsWhatTheFilesInputsPrint)
{
    // Principal, term and the extra payment of year 10 differ from the fixture, so the case passes
    // only if the names win over the file. The names list year 10 before year 3, so the order of
    // the extra list must not matter either.
    LoanFile otherwise = AnnualMortgageFile();
    otherwise.Principal = Currency::fromWhole(7);
    otherwise.Term = Currency::fromWhole(12);
    otherwise.ExtraPayments[10] = Currency();
    LoanFile loanOtherwise = DatedLoanFile();
    loanOtherwise.Principal = Currency::fromUnits(123456789);
    // 41667 units are 4.1667 years, about 50 months, which months=36 must replace.
    loanOtherwise.Term = Currency::fromUnits(41667);
    // With dates switched off and no date stored, the dates argument has to do both: turn the date
    // column on and supply the first date.
    loanOtherwise.ShowDates = false;
    loanOtherwise.FirstPaymentDate.reset();
    struct Case {
        const char* why;
        bool loan;
        LoanFile file;
        Args names; // given with the file
        std::string fixture;
    };
    const Case cases[] = {
        {"a mortgage file", false, AnnualMortgageFile(), {}, "mortgage_annual.txt"},
        {"a loan file", true, DatedLoanFile(), {}, "loan_dated.txt"},
        {"names override the file's fields", false, otherwise, {"principal=100000", "term=30", "extra=10:200000,3:5000"},
         "mortgage_annual.txt"},
        {"a loan's months and date", true, loanOtherwise, {"months=36", "dates=2024-01-31", "principal=10000"},
         "loan_dated.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // The extension must suit the tool: .uld for RunLoan and .umd for RunMortgage. A mismatch
        // is refused with exit code 2, as the test of unreadable files checks.
        const std::string ext = c.loan ? ".uld" : ".umd";
        const testing::TempFile file("inputs" + ext, WriteLoanFile(c.file, "yyyy-MM-dd"));
        Args args = c.names;
        // Puts the path in the middle of the names: with three names it lands at index 3 / 2 = 1,
        // after the first. This shows that the file need not come first for the names to override
        // it.
        args.insert(args.begin() + static_cast<std::ptrdiff_t>(args.size() / 2), file.path());
        const ToolResult r = c.loan ? RunLoan(args, WithHeader()) : RunMortgage(args, WithHeader());
        ASSERT_EQ(r.exitCode, 0) << r.error;
        EXPECT_EQ(TrimmedLines(r.report.toText()), TrimmedLines(ReadFixture(c.fixture)));
    }

    // A term with decimals, as a hand-edited file may hold, is calculated as it stands.
    LoanFile months = AnnualMortgageFile();
    // 255000 units are 25.5 years. As an argument a fractional term is refused (term=2.5 exits 2),
    // but a file may carry one.
    months.Term = Currency::fromUnits(255000);
    const testing::TempFile file("decimal-term.umd", WriteLoanFile(months, "yyyy-MM-dd"));
    // Frequency, view and dates stay at the LoanInputs defaults, so the expected report matches
    // only while those defaults agree with what AnnualMortgageFile stores.
    LoanInputs in;
    in.Principal = months.Principal;
    in.Rate = months.Rate;
    in.Term = months.Term;
    in.Compounding = months.Compounding;
    in.ExtraPayments = months.ExtraPayments;
    in.ExtraPaymentCount = 2;
    Report expected;
    PrintAmortSchedule(expected, in, CalculateSchedule(in), AmortPrintOptions{});
    const ToolResult printed = RunMortgage({file.path()}, CommonOptions{});
    ASSERT_EQ(printed.exitCode, 0) << printed.error;
    EXPECT_EQ(printed.report.toText(), expected.toText());
}

// Covers the two ways a file run can fail: contents or paths that cannot be read exit 1 with the
// file message, and wrong use of a file argument exits 2. The temporary files are named variables
// so that they outlive the loop that reads them.
TEST(ReportMortgage, FilesThatCannotBeReadExitOneWithMessage13)
{
    // The tenth field, 3, announces three payment lines after this one. The good file below has
    // three, the one with lines missing only two.
    const std::string line1 = "100000,6,25,\"      Monthly\",\"      Monthly\",\"\",0,1,1,3,0,1,365,\"O\",0\r\n";
    const testing::TempFile tooFew("few.umd", "100000,6,25,\"      Monthly\"\r\n");
    const testing::TempFile text("text.umd", "100000,six,25,\"      Monthly\",\"      Monthly\",\"\",0,1,1,0,0,1,365,\"O\",0\r\n");
    const testing::TempFile linesMissing("lines.umd", line1 + "1,0\r\n2,0\r\n");
    const testing::TempFile empty("empty.uld", "");
    const testing::TempFile garbage("garbage.uld", std::string(1 << 20, '\x9c'));
    // Creating a file and then replacing it with a directory gives the folder a unique temporary
    // path with the right extension, so the run gets past the extension check and fails on
    // reading.
    const testing::TempFile folder("folder.umd", "");
    std::filesystem::remove(folder.path());
    std::filesystem::create_directory(folder.path());
    const testing::TempFile good("good.umd", line1 + "1,0\r\n2,0\r\n3,0\r\n");
    // 31 can be a day but not a month, so neither day-first nor month-first order can read this
    // date.
    const testing::TempFile noDate("date.umd", "100000,6,25,\"      Monthly\",\"      Monthly\",\"31/31/2027\",1,1,1,0,0,1,365,\"O\",0\r\n");
    struct Case {
        const char* why;
        bool loan;
        Args args;
        int exitCode;
        // Text expected after the general message, with its leading blank. Cases that leave it out
        // get an empty string and so require the message alone.
        std::string fault;
    };
    // The unreadable rate stays an error although rate=6 is given: names override fields only
    // after the whole file has been read. The test creates no plan.uld, yet that case expects 2
    // and not 1, so the extension is checked before the file is opened.
    const Case cases[] = {
        {"too few fields", false, {tooFew.path()}, 1},
        {"text in a number", false, {text.path(), "rate=6"}, 1},
        {"payment lines missing", false, {linesMissing.path()}, 1},
        {"an empty file", true, {empty.path()}, 1},
        {"a megabyte of garbage", true, {garbage.path()}, 1},
        {"a missing file", false, {"/nonexistent/none.umd"}, 1},
        {"a missing file with names", true, {"principal=5", "none-here.uld"}, 1},
        {"a folder", false, {folder.path()}, 1},
        {"a date in no form", false, {noDate.path()}, 1, " The first payment date \"31/31/2027\" cannot be read as a date."},
        {"a good file", false, {good.path()}, 0},
        {"a good file and a bad name", false, {good.path(), "rate=six"}, 2},
        {"two files", false, {good.path(), good.path()}, 2},
        {"a loan file to the mortgage tool", false, {"plan.uld"}, 2},
        {"a mortgage file to the loan tool", true, {good.path()}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const ToolResult r = c.loan ? RunLoan(c.args, CommonOptions{}) : RunMortgage(c.args, CommonOptions{});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.error;
        // Only failures with code 1 have a fixed text here. For code 2 the case checks the code
        // and that the error stays on one line.
        if (c.exitCode == 1) {
            EXPECT_EQ(r.error, MessageText(Message::FileNotFoundOrWrongFormat) + c.fault);
        }
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// The tool gets the entry as a user may type it, and the expected report is built from the exact
// table text with its leading blanks. Both must select the same choice.
TEST(ReportMortgage, ListEntriesMatchWithoutBlanksOrCase)
{
    struct Case {
        std::string compounding, frequency;
        std::string compoundingText, frequencyText;
    };
    const std::vector<Case> cases = {
        {"Monthly", "Biweekly(Acc)", "      Monthly", " Biweekly(Acc)"},
        {"QUARTERLY", "2 weeks", "    Quarterly", "      2 Weeks"},
        {"  annual ", "weekly(acc)", "       Annual", "   Weekly(Acc)"},
        {"bimonthly", "1 Week", "    Bimonthly", "      1 Week"},
        {"Semiannual", "semimonthly", "   Semiannual", "  Semimonthly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.compounding + "/" + c.frequency);
        // days=364 and view=all are set on both sides. Principal, rate and term are not, so this
        // relies on the mortgage tool starting from LoanInputs{}, which the Defaults test checks.
        const ToolResult r = RunMortgage({"compounding=" + c.compounding, "frequency=" + c.frequency, "days=364",
                                          "view=all"}, CommonOptions{});
        ASSERT_EQ(r.exitCode, 0) << r.error;
        LoanInputs in;
        // The lookup uses the padded table text, so the expected side does not depend on the
        // matching that is being tested.
        in.Compounding = ChoiceOfText(CompoundingTable, c.compoundingText);
        in.Frequency = ChoiceOfText(FrequencyTable, c.frequencyText);
        in.DayCount = DayCount::Days364;
        in.PaymentView = ScheduleView::AllPayments;
        Report expected;
        PrintAmortSchedule(expected, in, CalculateSchedule(in), AmortPrintOptions{});
        EXPECT_EQ(r.report.toText(), expected.toText());
    }
}

// The two tools start from different inputs: the mortgage tool from a plain LoanInputs, the loan
// tool from DefaultLoanInputs().
TEST(ReportMortgage, Defaults)
{
    struct Case { bool loan; LoanInputs inputs; };
    for (const Case& c : {Case{false, LoanInputs{}}, Case{true, DefaultLoanInputs()}}) {
        SCOPED_TRACE(c.loan);
        const ToolResult r = c.loan ? RunLoan({}, CommonOptions{}) : RunMortgage({}, CommonOptions{});
        ASSERT_EQ(r.exitCode, 0) << r.error;
        Report expected;
        PrintAmortSchedule(expected, c.inputs, CalculateSchedule(c.inputs), AmortPrintOptions{});
        EXPECT_EQ(r.report.toText(), expected.toText());
    }
}

TEST(ReportMortgage, BadArgumentsExitTwo)
{
    // The bool selects the loan tool. The loan cases with an extra payment go one year past the
    // end: 5 months have 1 year, 14 months have 2 and 480 months have 40. months=0 has no year at
    // all, so even year 1 is refused with 2, while months=0 alone reaches the calculation and
    // exits 1. A year given twice is refused even with equal amounts.
    const std::vector<std::pair<bool, Args>> cases = {
        {false, {"term=abc"}},           {false, {"term=2.5"}},          {false, {"months=36"}},
        {true, {"term=3"}},              {false, {"compounding=Daily"}}, {false, {"frequency=Fortnightly"}},
        {false, {"days=360"}},           {false, {"view=weekly"}},       {false, {"dates=2024-13-01"}},
        {false, {"dates=31/01/2024"}},   {false, {"extra=3-5000"}},      {false, {"extra=31:100"}},
        {false, {"extra=0:100"}},        {false, {"extra=2:abc"}},       {false, {"principal=-5"}},
        {false, {"rate=six"}},           {false, {"colour=red"}},        {false, {"principal"}},
        {false, {"dates="}},             {false, {"dates=", "view=all"}}, {false, {"dates= "}},
        {false, {"extra=3:100,3:200"}},  {false, {"extra=3:100, 3:100"}}, {true, {"months=5", "extra=2:100"}},
        {true, {"months=14", "extra=3:100"}}, {true, {"months=0", "extra=1:100"}}, {true, {"months=480", "extra=41:1"}},
    };
    for (const auto& [loan, args] : cases) {
        // Calling front() needs at least one argument, so a case with an empty list must not be
        // added here.
        SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
        const ToolResult r = loan ? RunLoan(args, CommonOptions{}) : RunMortgage(args, CommonOptions{});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

// Compares whole error texts, so a change of wording or of a limit in the tool has to be made here
// as well.
TEST(ReportMortgage, ErrorsNameTheRuleAndQuoteTheArgument)
{
    const std::string longValue(500, '9');
    // An exponent is refused even where the value would be in range, as with 1e5. A quoted
    // argument is cut to 60 characters plus "...", and a newline in it becomes "?", which keeps
    // the error on one line. The upper year for extra follows the given term, here 5.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"principal=1e308"}, "principal: a plain decimal from 0 to 1,000,000,000,000, not \"1e308\""},
        {{"rate=-1"}, "rate: a plain decimal from 0 to 1,000,000,000,000, not \"-1\""},
        {{"principal=" + longValue},
         "principal: a plain decimal from 0 to 1,000,000,000,000, not \"" + std::string(60, '9') + "...\""},
        {{"term=2.5"}, "term: a whole number of years from 0 to 1,000,000, not \"2.5\""},
        {{"extra=3:100,3:200"}, "extra: each year once; year 3 given twice"},
        {{"term=5", "extra=6:100"}, "extra: YEAR from 1 to 5, not \"6:100\""},
        {{"extra=3:1e5"},
         "extra: a comma-separated list of YEAR:AMOUNT, AMOUNT a plain decimal from 0 to 1,000,000,000,000, not "
         "\"3:1e5\""},
        {{"dates="}, "dates: the first payment date as YYYY-MM-DD, not \"\""},
        {{"view=a\nb"}, "view: annual or all, not \"a?b\""},
    };
    for (const auto& [args, error] : cases) {
        // Cuts the trace to 20 characters, since one argument is over 500 characters long.
        SCOPED_TRACE(args.front().substr(0, 20));
        const ToolResult r = RunMortgage(args, CommonOptions{});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.error, error);
    }
}

TEST(ReportMortgage, ExtraPaymentYearsRunToThePartialLastYear)
{
    // The last year is the months divided by 12, rounded up: 13 gives 2, and 50 gives 5 because 48
    // months fill four years and two are left.
    struct Case { int months; int lastYear; };
    for (Case c : {Case{1, 1}, Case{5, 1}, Case{12, 1}, Case{13, 2}, Case{14, 2}, Case{50, 5}, Case{480, 40}}) {
        SCOPED_TRACE(c.months);
        const std::string months = "months=" + std::to_string(c.months);
        const std::string last = "extra=" + std::to_string(c.lastYear) + ":100";
        const std::string past = "extra=" + std::to_string(c.lastYear + 1) + ":100";
        const ToolResult ok = RunLoan({months, last, "principal=100000", "view=all"}, CommonOptions{});
        ASSERT_EQ(ok.exitCode, 0) << ok.error;
        EXPECT_NE(ok.report.toText().find("Additional  Payments     Applied"), std::string::npos);
        // One year further must be refused as an argument, with code 2, and not be ignored.
        EXPECT_EQ(RunLoan({months, past}, CommonOptions{}).exitCode, 2);
    }
    // The mortgage term is in whole years, so the last year allowed is the term itself.
    EXPECT_EQ(RunMortgage({"term=25", "extra=25:100"}, CommonOptions{}).exitCode, 0);
    EXPECT_EQ(RunMortgage({"term=25", "extra=26:100"}, CommonOptions{}).exitCode, 2);
}

// These arguments are well formed, so the tool accepts them and the calculation then fails. That
// is why the code is 1 and the error is a numbered message instead of a text quoting the argument.
TEST(ReportMortgage, FailedCalculationsExitOneWithTheMessage)
{
    struct Case { bool loan; Args args; int message; };
    // The term limit is 40 years: 41 years and 481 months give message 5, and the last line of the
    // test shows that 480 months pass. The date cases run past the year 9999: from 9990-02-01 the
    // 120th payment comes 119 months later, in January 10000. The annual view is refused in the
    // same way.
    const std::vector<Case> cases = {
        {false, {"term=41"}, 5},
        {true, {"months=481"}, 5},
        {false, {"rate=0"}, 3},
        {false, {"term=0"}, 3},
        {true, {"months=0"}, 3},
        {false, {"dates=9999-01-01", "view=all"}, 3},
        {true, {"dates=9990-02-01", "months=120", "view=all"}, 3},
        {false, {"dates=9976-01-01", "view=annual"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ToolResult r = c.loan ? RunLoan(c.args, CommonOptions{}) : RunMortgage(c.args, CommonOptions{});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.error, MessageText(MessageOfNumber(c.message)));
        // A failed run must leave no pages, not even a header.
        EXPECT_TRUE(r.report.pages().empty());
    }
    EXPECT_EQ(RunLoan({"months=480"}, CommonOptions{}).exitCode, 0);
}

TEST(ReportMortgage, WideFiguresArePrintedWhole)
{
    struct Case {
        bool loan;
        Args args;
        const char* currency;
        std::vector<std::string> expected; // whole lines of the printout
    };
    const Case cases[] = {
        {false, {"principal=600000", "rate=6", "term=25"}, "$",
         {" Normal      0.005  12.00      25.00    $3,865.81  $1,159,742.52        $.00"}},
        {false, {"principal=2000000", "view=annual"}, "$",
         {"     1     201,654.75   18,551.81  1,981,448.19    201,654.75      18,551.81",
          " Total:                                    $.00 $3,505,163.92  $2,000,000.00"}},
        {true, {"principal=1000000000000", "rate=6", "months=12", "view=annual"}, "kr",
         {"kr1,000,000,000,000.00     6.000%       12                Monthly              Monthly",
          " Normal      0.005  12.00      12.00 kr86,066,429,707.08 kr1,032,797,156,484.97       kr.00",
          "     1 32,797,156,484.97 1,000,000,000,000.00           .00 32,797,156,484.97 1,000,000,000,000.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        CommonOptions options;
        options.currency = c.currency;
        const ToolResult r = c.loan ? RunLoan(c.args, options) : RunMortgage(c.args, options);
        ASSERT_EQ(r.exitCode, 0) << r.error;
        const std::string text = r.report.toText();
        // The newlines on both sides force a match of a whole line, so a shifted column or an
        // extra character at either end fails.
        for (const std::string& line : c.expected)
            EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << "\n" << text;
    }
}

// Recalculates each case with CalculateSchedule and checks every CSV row against the schedule,
// field by field, then spells out a few row beginnings literally.
TEST(ReportMortgage, CsvHoldsTheShownFiguresAsPlainDecimals)
{
    CommonOptions options;
    options.csv = true;
    struct Case {
        bool loan;
        Args args;
        LoanInputs inputs;
    };
    LoanInputs dated;
    dated.Rate = Currency::fromUnits(61250);
    dated.Compounding = Compounding::Semiannual;
    dated.Frequency = PaymentFrequency::Semimonthly;
    dated.PaymentView = ScheduleView::AllPayments;
    dated.ShowDates = true;
    dated.FirstPaymentDate = CalendarDate{2024, 1, 15};
    LoanInputs numbered = DefaultLoanInputs();
    numbered.Principal = Currency::fromWhole(100000);
    // The divisor is 12.0 because 13 / 12 in integers would give a term of 1 year and lose the
    // 13th payment.
    numbered.Term = Currency::fromDouble(13 / 12.0);
    numbered.PaymentView = ScheduleView::AllPayments;
    LoanInputs annual;
    annual.Principal = Currency::fromWhole(2000000);
    const std::vector<Case> cases = {
        {false, {"rate=6.125", "compounding=semiannual", "view=all", "dates=2024-01-15", "frequency=semimonthly"}, dated},
        {true, {"principal=100000", "months=13", "view=all"}, numbered},
        {false, {"principal=2000000"}, annual},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ToolResult r = c.loan ? RunLoan(c.args, options) : RunMortgage(c.args, options);
        ASSERT_EQ(r.exitCode, 0) << r.error;
        const AmortSchedule s = CalculateSchedule(c.inputs);
        ASSERT_TRUE(s.ok());
        std::vector<std::string> lines = TrimmedLines(r.csv);
        // One heading line plus one line for each schedule row. Rows count from 1, so lines[row]
        // is the line of that row without an offset.
        ASSERT_EQ(static_cast<int>(lines.size()), s.LastRow + 1);
        EXPECT_EQ(lines[0], "row,year,number,interest,principal,balance,cumulative_interest,cumulative_principal,date");
        // The search starts at the first newline because the heading itself contains the letter e.
        EXPECT_EQ(r.csv.find_first_of("eE+", r.csv.find('\n')), std::string::npos) << "no exponent below the heading";
        for (int row = 1; row <= s.LastRow; ++row) {
            SCOPED_TRACE(row);
            std::vector<std::string> fields;
            std::stringstream ss(lines[row]);
            for (std::string f; std::getline(ss, f, ',');)
                fields.push_back(f);
            // getline yields no field after a final comma, so a row without a date would come out
            // as eight fields. The empty ninth is added by hand.
            if (lines[row].back() == ',')
                fields.emplace_back();
            ASSERT_EQ(fields.size(), 9u);
            const AmortRow& amort = s.AmortRows[row];
            EXPECT_EQ(fields[0], std::to_string(row));
            // The year as the grid shows it: whole, on each year's first payment of the numbered view.
            EXPECT_EQ(fields[1], amort.written(0) ? std::to_string(std::lround(amort.number(0))) : "");
            // A dated row has no payment number of its own in the schedule, so the CSV falls back
            // to the row number.
            EXPECT_EQ(fields[2], amort.date() ? std::to_string(row) : std::to_string(std::lround(amort.number(1))));
            // Schedule columns 2 to 6 are the money columns. The CSV has the row number in front,
            // so column 2 is field 3.
            for (int col = 2; col <= 6; ++col) {
                const std::string& f = fields[col + 1];
                // The shortest amount is of the form 0.00, and the size check also guards the
                // index in the decimal point check below.
                ASSERT_GE(f.size(), 4u);
                EXPECT_EQ(f.find_first_not_of("-0123456789."), std::string::npos) << f;
                EXPECT_EQ(f[f.size() - 3], '.') << f;
                double v = 0;
                std::from_chars(f.data(), f.data() + f.size(), v);
                // Rounding to two decimals moves a value by at most 0.005. The extra 1e-9 absorbs
                // floating-point error when a value lies right at that edge.
                EXPECT_NEAR(v, amort.number(col), 0.005 + 1e-9) << "column " << col;
            }
            EXPECT_EQ(fields[8], amort.date() ? amort.date()->toIso() : "");
        }
    }
    const ToolResult numberedCsv = RunLoan({"principal=100000", "months=13", "view=all"}, options);
    const std::vector<std::string> lines = TrimmedLines(numberedCsv.csv);
    // In the numbered view the year stands only on its first payment: row 1 has year 1, row 2 has
    // none, and row 13 opens year 2. In the annual view the year field is empty and the number is
    // the year.
    EXPECT_EQ(lines[1].substr(0, 6), "1,1,1,");
    EXPECT_EQ(lines[2].substr(0, 5), "2,,2,");
    EXPECT_EQ(lines[13].substr(0, 8), "13,2,13,");
    const ToolResult annualCsv = RunMortgage({"principal=100000"}, options);
    EXPECT_EQ(TrimmedLines(annualCsv.csv)[25].substr(0, 7), "25,,25,");
}

} // namespace
} // namespace kestrova::report
