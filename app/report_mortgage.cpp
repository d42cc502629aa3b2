// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <array>
#include <cmath>

#include "app/report_tools.h"
#include "core/amortisation.h"
#include "core/amortisation_printout.h"
#include "core/loan_file.h"
#include "core/messages.h"
#include "core/schedule_table.h"
#include "core/number_format.h"
#include "app/report_modules.h"
#include "files/file_io.h"

namespace kestrova::report {

namespace {

// kestrova-report prints dates in ISO form, independent of the machine's locale.
constexpr const char* ReportDatePattern = "yyyy-MM-dd";

std::string Lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The choice of `table` whose report name is `text`, in any case and blanks aside.
template <typename Table>
auto MatchReportName(const Table& table, std::string_view text) -> std::optional<std::decay_t<decltype(table[0].value)>>
{
    const std::string wanted = Lower(Trim(text));
    for (const auto& entry : table)
        if (Lower(entry.reportName) == wanted)
            return entry.value;
    return std::nullopt;
}

// "a, b, c" of the report names, or "a or b" of two.
template <typename Table>
std::string ListOf(const Table& table)
{
    std::string out;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i > 0)
            out += table.size() == 2 ? " or " : ", ";
        out += table[i].reportName;
    }
    return out;
}

// The failure of an argument that is none of `table`'s report names.
template <typename Table>
ToolResult NotOneOf(const std::string& name, const Table& table, const std::string& value)
{
    return ToolFailure(2, name + ": " + (table.size() == 2 ? "" : "one of ") + ListOf(table) + ", not " + QuoteArg(value));
}

std::optional<int> WholeNumber(const std::string& text)
{
    const std::optional<double> v = ParseNumberArg(text);
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 1e6)
        return std::nullopt;
    return static_cast<int>(*v);
}

// An amount or rate from 0 to MaxAmount, read digit by digit: through a double the amounts near
// the limit would lose their last units.
std::optional<Currency> AmountArg(const std::string& text)
{
    if (!ParseNumberArg(text))
        return std::nullopt;
    const std::optional<Currency> v = Currency::fromDecimalText(text);
    constexpr std::int64_t MaxUnits = static_cast<std::int64_t>(MaxAmount) * Currency::Scale;
    if (!v || v->units() < 0 || v->units() > MaxUnits)
        return std::nullopt;
    return v;
}

// One YEAR:AMOUNT item of a list (extra=, rates=), as typed and as read.
struct YearValue {
    std::string text;
    int year = 0;
    Currency value;
};

// The items of a comma-separated list of YEAR:AMOUNT, empty items skipped, into `items` up to the
// first item that is not one, which is returned.
std::optional<std::string> ReadYearValues(std::string_view list, std::vector<YearValue>& items)
{
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string item = Trim(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        if (item.empty())
            continue;
        const std::size_t colon = item.find(':');
        const std::optional<int> year = colon == std::string::npos ? std::nullopt : WholeNumber(item.substr(0, colon));
        const std::optional<Currency> value = colon == std::string::npos ? std::nullopt : AmountArg(item.substr(colon + 1));
        if (!year || !value)
            return item;
        items.push_back({std::move(item), *year, *value});
    }
    return std::nullopt;
}

} // namespace

std::optional<ToolResult> ReadLoanArgs(const std::vector<std::string>& args, bool loan, LoanInputs& in)
{
    const std::string termName = loan ? "months" : "term";
    std::string error;
    const auto named = ParseNamedArgs(
        args, {"principal", "rate", termName, "compounding", "frequency", "days", "view", "dates", "extra", "rates", "keep"}, error);
    if (!named)
        return ToolFailure(2, error);

    int termBox = static_cast<int>(std::lround(in.Term.toDouble() * (loan ? 12.0 : 1.0)));

    for (const auto& [name, value] : *named) {
        if (name == "principal" || name == "rate") {
            const std::optional<Currency> v = AmountArg(value);
            if (!v)
                return ToolFailure(2, name + ": " + AmountRule + ", not " + QuoteArg(value));
            (name == "rate" ? in.Rate : in.Principal) = *v;
        } else if (name == termName) {
            const std::optional<int> v = WholeNumber(value);
            if (!v || *v < 0)
                return ToolFailure(2, name + ": a whole number of " + (loan ? "months" : "years") +
                                          " from 0 to 1,000,000, not " + QuoteArg(value));
            termBox = *v;
        } else if (name == "compounding") {
            const auto entry = MatchReportName(CompoundingTable, value);
            if (!entry)
                return NotOneOf(name, CompoundingTable, value);
            in.Compounding = *entry;
        } else if (name == "frequency") {
            const auto entry = MatchReportName(FrequencyTable, value);
            if (!entry)
                return NotOneOf(name, FrequencyTable, value);
            in.Frequency = *entry;
        } else if (name == "days") {
            const auto entry = MatchReportName(DayCountTable, value);
            if (!entry)
                return NotOneOf(name, DayCountTable, value);
            in.DayCount = *entry;
        } else if (name == "view") {
            const auto entry = MatchReportName(ScheduleViewTable, value);
            if (!entry)
                return NotOneOf(name, ScheduleViewTable, value);
            in.PaymentView = *entry;
        } else if (name == "dates") {
            const auto date = CalendarDate::fromIso(Trim(value));
            if (!date)
                return ToolFailure(2, "dates: the first payment date as YYYY-MM-DD, not " + QuoteArg(value));
            in.ShowDates = true;
            in.FirstPaymentDate = *date;
        }
    }

    // The term box holds whole years (mortgage) or months (loan); a loan is held in years. A term
    // not given stays as it was (a file's term may have decimals).
    if (named->count(termName)) {
        if (loan && termBox > 480)
            return ToolFailure(1, MessageText(Message::FortyYearsLimit));
        in.Term = loan ? Currency::fromDouble(termBox / 12.0) : Currency::fromDouble(termBox);
    }

    if (const auto it = named->find("extra"); it != named->end()) {
        // A partial last year of a loan is a year of its own.
        const int years = std::min(loan ? (termBox + 11) / 12 : termBox, MaxExtraYear);
        const std::string yearRule = years < 1 ? std::string("a term of 0 takes no additional payments")
                                               : "YEAR from 1 to " + std::to_string(years);
        const std::string listRule = std::string("extra: a comma-separated list of YEAR:AMOUNT, AMOUNT ") + AmountRule;
        std::vector<YearValue> items;
        const auto bad = ReadYearValues(it->second, items);
        std::array<bool, MaxExtraYear + 1> given{};
        for (const YearValue& item : items) {
            if (item.year < 1 || item.year > years)
                return ToolFailure(2, "extra: " + yearRule + ", not " + QuoteArg(item.text));
            if (given[item.year])
                return ToolFailure(2, "extra: each year once; year " + std::to_string(item.year) + " given twice");
            given[item.year] = true;
            in.ExtraPayments[item.year] = item.value;
        }
        if (bad)
            return ToolFailure(2, listRule + ", not " + QuoteArg(*bad));
        in.ExtraPaymentCount = 0;
        for (int y = 1; y <= MaxExtraYear; ++y)
            if (in.ExtraPayments[y] != Currency())
                ++in.ExtraPaymentCount;
    }

    if (const auto it = named->find("keep"); it != named->end()) {
        if (Lower(Trim(it->second)) != "payment")
            return ToolFailure(2, "keep: payment (the payment stays and the term moves), not " + QuoteArg(it->second));
        in.OnRateChange = RateChangePayment::Keep;
    }
    if (const auto it = named->find("rates"); it != named->end()) {
        // The list given replaces the changes of a file or of plan A.
        const std::string listRule = std::string("rates: a comma-separated list of YEAR:RATE, RATE in percent ") + AmountRule;
        std::vector<YearValue> items;
        if (const auto bad = ReadYearValues(it->second, items))
            return ToolFailure(2, listRule + ", not " + QuoteArg(*bad));
        in.RateChanges.clear();
        for (const YearValue& item : items)
            in.RateChanges.push_back({item.year, item.value});
    }
    if (const auto problem = CheckRateChanges(in))
        return ToolFailure(2, "rates: " + problem->text);
    return std::nullopt;
}

namespace {

// The inputs the screen calculates with once it has opened `file`.
LoanInputs InputsOf(const LoanFile& file)
{
    LoanInputs in;
    in.Kind = file.Kind;
    in.Principal = file.Principal;
    in.Rate = file.Rate;
    in.Term = file.Term;
    in.Compounding = file.Compounding;
    in.Frequency = file.Frequency;
    in.DayCount = file.DayCount;
    in.PaymentView = file.PaymentView;
    in.ShowDates = file.ShowDates;
    in.FirstPaymentDate = file.FirstPaymentDate;
    in.ExtraPayments = file.ExtraPayments;
    in.ExtraPaymentCount = file.ExtraPaymentCount;
    in.RateChanges = file.RateChanges;
    in.OnRateChange = file.OnRateChange;
    return in;
}

// The extension of an argument, lower case: ".umd" and ".uld" name data files.
std::string Extension(const std::string& arg)
{
    return arg.size() > 4 ? Lower(arg.substr(arg.size() - 4)) : std::string();
}

} // namespace

std::optional<ToolResult> ReadLoanFileArg(const std::string& file, LoanInputs& in)
{
    // Read as the screen's "&Open" reads it: the short date format or an ISO date.
    const auto bytes = files::ReadRegularFile(file, LoanFileReadLimit);
    if (!bytes)
        return ToolFailure(1, MessageText(Message::FileNotFoundOrWrongFormat));
    const LoanFileRead read = ReadLoanFile(*bytes, LoanFile{}, LocaleDatePattern());
    // One line: the field that could not be read follows the message.
    if (!read.ok)
        return ToolFailure(1, MessageText(Message::FileNotFoundOrWrongFormat) + (read.fault.empty() ? "" : " " + read.fault));
    in = InputsOf(read.file);
    return std::nullopt;
}

namespace {

ToolResult Run(const std::vector<std::string>& args, const CommonOptions& options, bool loan)
{
    LoanInputs in = loan ? DefaultLoanInputs() : LoanInputs{};
    // The argument ending in the tool's extension names the file; the names given with it
    // override its fields.
    const std::string extension = loan ? ".uld" : ".umd";
    std::vector<std::string> named;
    std::string file;
    for (const std::string& arg : args) {
        const std::string end = Extension(arg);
        if (end != ".umd" && end != ".uld") {
            named.push_back(arg);
        } else if (end != extension) {
            return ToolFailure(2, std::string(loan ? "loan" : "mortgage") + ": a FILE" + extension + ", not " +
                                      QuoteArg(arg) + " (" + (loan ? "mortgage" : "loan") + " files go to the " +
                                      (loan ? "mortgage" : "loan") + " tool)");
        } else if (!file.empty()) {
            return ToolFailure(2, std::string(loan ? "loan" : "mortgage") + ": one FILE" + extension +
                                      ", not also " + QuoteArg(arg));
        } else {
            file = arg;
        }
    }
    if (!file.empty())
        if (auto failure = ReadLoanFileArg(file, in))
            return std::move(*failure);
    if (auto failure = ReadLoanArgs(named, loan, in))
        return std::move(*failure);

    const AmortSchedule schedule = CalculateSchedule(in);
    if (schedule.refusal != RateRefusal::None)
        return ToolFailure(1, schedule.refusalText);
    if (!schedule.ok())
        return ToolFailure(1, MessageText(schedule.message != Message::None ? schedule.message : Message::WrongOrMissingEntry));
    if (options.csv)
        return TableOutput(ScheduleTable(in, schedule), options);
    ToolResult result;
    AmortPrintOptions print;
    print.header = options.header;
    print.currencySymbol = options.currency;
    print.datePattern = ReportDatePattern;
    print.printerFont = options.printerFont();
    PrintAmortSchedule(result.report, in, schedule, print);
    return result;
}

} // namespace

ToolResult RunMortgage(const std::vector<std::string>& args, const CommonOptions& options)
{
    return Run(args, options, false);
}

ToolResult RunLoan(const std::vector<std::string>& args, const CommonOptions& options)
{
    return Run(args, options, true);
}

} // namespace kestrova::report
