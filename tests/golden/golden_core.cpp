// SPDX-License-Identifier: GPL-3.0-or-later
// The kept outputs the report tool cannot make yet, written by core itself into the folder given:
// schedules with rate changes (printout, summary strip and grid cells), and mortgage and loan data
// files as the screen's Save writes them from its inputs.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/amortisation.h"
#include "core/amortisation_printout.h"
#include "core/loan_file.h"
#include "core/report.h"

using namespace kestrova;

namespace {

Currency Money(double v) { return Currency::fromDouble(v); }

// Binary mode keeps the line ends exactly as core made them, which matters for files compared byte
// for byte. An existing file is replaced, but a folder that does not exist is not created, so
// opening the file fails and the result is false.
bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// Every cell of the grid, blanks made visible by brackets, one grid row a line.
std::string GridText(const LoanInputs& in, const AmortSchedule& s, const std::string& currency,
                     const std::string& datePattern)
{
    const AmortGrid grid = FormatAmortGrid(in, s, currency, datePattern);
    std::string out;
    for (std::size_t r = 0; r < grid.cells.size(); ++r) {
        // Each line starts with the row's index, counted from 0, so a difference can be traced to
        // its row. Empty cells still appear, as "[]".
        out += std::to_string(r);
        for (const std::string& cell : grid.cells[r])
            out += " [" + cell + "]";
        out += "\n";
    }
    return out;
}

std::string SummaryText(const LoanInputs& in, const AmortSchedule& s, const std::string& currency)
{
    const AmortSummaryTexts t = FormatAmortSummary(in, s, currency);
    std::string out;
    // The texts have no labels, so their place in the output is all that tells them apart;
    // changing this order changes every kept summary. The pointers refer to members of `t`, which
    // lives until the function returns.
    for (const std::string* text : {&t.dayCount, &t.rateFactor, &t.paymentsPerYear, &t.yearsToFinalPayment,
                                    &t.regularPayment, &t.totalPaid, &t.interestSaved})
        out += "[" + *text + "]\n";
    for (const RatePeriod& period : s.RatePeriods)
        out += "period from year " + std::to_string(period.FromYear) + " payment " +
               std::to_string(period.FromPayment) + "\n";
    return out;
}

// The name has no extension: main adds three, so each case yields three files. Names must differ,
// or a later case overwrites an earlier one's output.
struct RateCase {
    const char* name;
    LoanInputs inputs;
};

// Each block builds its own inputs, so nothing carries over from one case to the next and fields
// that are not set keep their defaults. Changing a default can therefore change the kept outputs.
std::vector<RateCase> RateCases()
{
    std::vector<RateCase> cases;
    {
        LoanInputs in;
        in.Principal = Money(200000);
        in.Rate = Money(6);
        in.Term = Money(25);
        in.RateChanges = {{6, Money(7.5)}};
        cases.push_back({"rates_renewed_annual", in});
    }
    {
        LoanInputs in;
        in.Principal = Money(200000);
        in.Rate = Money(6);
        in.Term = Money(25);
        in.PaymentView = ScheduleView::AllPayments;
        in.ShowDates = true;
        in.FirstPaymentDate = CalendarDate{2025, 1, 31};
        in.RateChanges = {{6, Money(4.25)}, {11, Money(5)}};
        // The one case that sets how the payment reacts to a new rate; the others take the
        // default.
        in.OnRateChange = RateChangePayment::Keep;
        cases.push_back({"rates_kept_payment_dated", in});
    }
    {
        // Starts from DefaultLoanInputs rather than a plain LoanInputs, so the fields not set
        // below come from that function.
        LoanInputs in = DefaultLoanInputs();
        in.Principal = Money(30000);
        in.Rate = Money(8);
        in.Term = Money(60 / 12.0);
        in.PaymentView = ScheduleView::AllPayments;
        in.RateChanges = {{3, Money(5)}};
        in.ExtraPayments[2] = Money(2500);
        in.ExtraPayments[4] = Money(1000);
        // Counts the filled entries, not the highest index used: entries 2 and 4 make a count of
        // 2.
        in.ExtraPaymentCount = 2;
        cases.push_back({"rates_loan_extra", in});
    }
    {
        LoanInputs in;
        in.Principal = Money(350000);
        in.Rate = Money(5.125);
        in.Term = Money(30);
        in.Compounding = Compounding::Semiannual;
        in.Frequency = PaymentFrequency::WeeklyAccelerated;
        in.DayCount = DayCount::Days365_25;
        // The change for 8 is listed before the one for 3, so this case also covers changes given
        // out of order.
        in.RateChanges = {{8, Money(6.375)}, {3, Money(4.5)}};
        cases.push_back({"rates_semiannual_weekly", in});
    }
    {
        LoanInputs in;
        in.Principal = Money(100000);
        in.Rate = Money(10.125);
        in.Term = Money(20);
        in.Frequency = PaymentFrequency::Semimonthly;
        // The new rate equals the old one, so the output shows what a change that alters nothing
        // does to the schedule and its periods.
        in.RateChanges = {{5, Money(10.125)}};
        cases.push_back({"rates_same_rate", in});
    }
    return cases;
}

// Here the name is the complete file name with its extension, unlike in RateCase, and the date
// pattern is handed to WriteLoanFile with the file.
struct FileCase {
    const char* name;
    LoanFile file;
    const char* datePattern;
};

std::vector<FileCase> FileCases()
{
    std::vector<FileCase> cases;
    {
        LoanFile f;
        f.Principal = Money(100000);
        f.Rate = Money(10.125);
        f.Term = Money(25);
        f.Compounding = Compounding::Monthly;
        f.Frequency = PaymentFrequency::Monthly;
        cases.push_back({"mortgage_defaults.umd", f, "M/d/yyyy"});
    }
    {
        LoanFile f;
        f.Principal = Money(250000.55);
        f.Rate = Money(6.125);
        f.Term = Money(30);
        f.Compounding = Compounding::Semiannual;
        f.Frequency = PaymentFrequency::TwoWeeks;
        f.FirstPaymentDate = CalendarDate{2027, 1, 31};
        f.ShowDates = true;
        f.DayCount = DayCount::Days364;
        f.PaymentView = ScheduleView::AllPayments;
        // Twelve rows with only two filled: the row count covers the gaps, while the payment count
        // covers just entries 3 and 12. In each filled row the year repeats the row's index.
        f.ExtraPaymentRows = 12;
        f.ExtraPaymentCount = 2;
        f.ExtraPaymentYears[3] = Money(3);
        f.ExtraPayments[3] = Money(5000);
        f.ExtraPaymentYears[12] = Money(12);
        f.ExtraPayments[12] = Money(1234.5);
        cases.push_back({"mortgage_dated_extra.umd", f, "dd.MM.yyyy"});
    }
    {
        LoanFile f;
        f.Kind = LoanKind::PersonalLoan;
        f.Principal = Money(20000);
        f.Rate = Money(10.125);
        // The term is held in years, so 50 months become about 4.17. Dividing by 12.0 matters:
        // with a whole 12 the division would drop the fraction and give 4.
        f.Term = Money(50 / 12.0);
        f.Compounding = Compounding::Monthly;
        f.Frequency = PaymentFrequency::BiweeklyAccelerated;
        f.FirstPaymentDate = CalendarDate{2025, 2, 28};
        // A first payment date is set while dates are switched off, so the kept file shows how the
        // writer treats that combination.
        f.ShowDates = false;
        f.DayCount = DayCount::Days365_25;
        f.ExtraPaymentRows = 5;
        f.ExtraPaymentCount = 1;
        f.ExtraPaymentYears[2] = Money(2);
        f.ExtraPayments[2] = Money(750.25);
        cases.push_back({"loan_months.uld", f, "yyyy-MM-dd"});
    }
    return cases;
}

} // namespace

int main(int argc, char** argv)
{
    // The count includes the program's own name, so 2 means exactly one folder. A wrong call
    // returns 2 before anything is written; a failed write returns 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: golden_core FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    for (const RateCase& c : RateCases()) {
        // One schedule feeds all three outputs of a case, so the printout, grid and summary
        // describe the same calculation.
        const AmortSchedule s = CalculateSchedule(c.inputs);
        Report report;
        AmortPrintOptions options;
        options.header = "Rates that change";
        PrintAmortSchedule(report, c.inputs, s, options);
        // The call stands to the left of `&& ok` so that it runs even after an earlier failure.
        // With the operands swapped, the first failed write would skip all the files after it.
        ok = WriteFile(folder + "/" + c.name + ".txt", report.toText()) && ok;
        ok = WriteFile(folder + "/" + c.name + ".grid", GridText(c.inputs, s, "$", "yyyy-MM-dd")) && ok;
        ok = WriteFile(folder + "/" + c.name + ".summary", SummaryText(c.inputs, s, "$")) && ok;
    }
    for (const FileCase& c : FileCases())
        ok = WriteFile(folder + "/" + c.name, WriteLoanFile(c.file, c.datePattern)) && ok;
    return ok ? 0 : 1;
}
