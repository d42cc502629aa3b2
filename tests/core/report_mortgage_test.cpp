#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/report_tools.h"
#include "core/amortisation.h"
#include "core/amortisation_printout.h"
#include "core/messages.h"

namespace kestrova::report {
namespace {

using Args = std::vector<std::string>;

std::string ReadFixture(const std::string& name)
{
    std::ifstream file(std::string(KESTROVA_FIXTURES) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << file.rdbuf();
    return ss.str();
}

std::vector<std::string> TrimmedLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (char c : text + "\n") {
        if (c == '\n') {
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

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
        ASSERT_EQ(r.exitCode, 0) << r.error;
        EXPECT_EQ(TrimmedLines(r.report.toText()), TrimmedLines(ReadFixture(c.fixture)));
    }
}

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
        const ToolResult r = RunMortgage({"compounding=" + c.compounding, "frequency=" + c.frequency, "days=364",
                                          "view=all"}, CommonOptions{});
        ASSERT_EQ(r.exitCode, 0) << r.error;
        LoanInputs in;
        in.Compounding = c.compoundingText;
        in.Frequency = c.frequencyText;
        in.DaysIndex = 2;
        in.PaymentView = 2;
        Report expected;
        PrintAmortSchedule(expected, in, CalculateSchedule(in), AmortPrintOptions{});
        EXPECT_EQ(r.report.toText(), expected.toText());
    }
}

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
    const std::vector<std::pair<bool, Args>> cases = {
        {false, {"term=abc"}},           {false, {"term=2.5"}},          {false, {"months=36"}},
        {true, {"term=3"}},              {false, {"compounding=Daily"}}, {false, {"frequency=Fortnightly"}},
        {false, {"days=360"}},           {false, {"view=weekly"}},       {false, {"dates=2024-13-01"}},
        {false, {"dates=31/01/2024"}},   {false, {"extra=3-5000"}},      {false, {"extra=31:100"}},
        {false, {"extra=0:100"}},        {false, {"extra=2:abc"}},       {false, {"principal=-5"}},
        {false, {"rate=six"}},           {false, {"colour=red"}},        {false, {"principal"}},
    };
    for (const auto& [loan, args] : cases) {
        SCOPED_TRACE(args.front());
        const ToolResult r = loan ? RunLoan(args, CommonOptions{}) : RunMortgage(args, CommonOptions{});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST(ReportMortgage, FailedCalculationsExitOneWithTheMessage)
{
    struct Case { bool loan; Args args; int message; };
    const std::vector<Case> cases = {
        {false, {"term=41"}, 5},
        {true, {"months=481"}, 5},
        {false, {"rate=0"}, 3},
        {false, {"term=0"}, 3},
        {true, {"months=0"}, 3},
        {false, {"dates="}, 3},
        {false, {"dates=", "view=all"}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ToolResult r = c.loan ? RunLoan(c.args, CommonOptions{}) : RunMortgage(c.args, CommonOptions{});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.error, MessageText(c.message));
        EXPECT_TRUE(r.report.pages().empty());
    }
    EXPECT_EQ(RunLoan({"months=480"}, CommonOptions{}).exitCode, 0);
}

TEST(ReportMortgage, CsvHoldsTheUnroundedRows)
{
    CommonOptions options;
    options.csv = true;
    const ToolResult r = RunMortgage({"rate=6.125", "compounding=semiannual", "view=all", "dates=2024-01-15",
                                      "frequency=semimonthly"}, options);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    LoanInputs in;
    in.Rate = Currency::fromUnits(61250);
    in.Compounding = "   Semiannual";
    in.Frequency = "  Semimonthly";
    in.PaymentView = 2;
    in.ShowDates = 1;
    in.FirstPaymentDate = CalendarDate{2024, 1, 15};
    const AmortSchedule s = CalculateSchedule(in);

    std::vector<std::string> lines = TrimmedLines(r.csv);
    ASSERT_EQ(static_cast<int>(lines.size()), s.LastRow + 1);
    EXPECT_EQ(lines[0], "row,year,number,interest,principal,balance,cumulative_interest,cumulative_principal,date");
    for (int row : {1, 2, 100, s.LastRow}) {
        SCOPED_TRACE(row);
        std::vector<std::string> fields;
        std::stringstream ss(lines[row]);
        for (std::string f; std::getline(ss, f, ',');)
            fields.push_back(f);
        if (lines[row].back() == ',')
            fields.emplace_back();
        ASSERT_EQ(fields.size(), 9u);
        EXPECT_EQ(fields[0], std::to_string(row));
        EXPECT_EQ(fields[1], "") << "dated rows carry no year number";
        for (int c = 2; c <= 6; ++c) {
            double v = 0;
            std::from_chars(fields[c + 1].data(), fields[c + 1].data() + fields[c + 1].size(), v);
            EXPECT_EQ(v, s.AmortRows[row].number(c)) << "column " << c;
        }
        EXPECT_EQ(fields[8], s.AmortRows[row].date()->toIso());
    }
}

} // namespace
} // namespace kestrova::report
