// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loan_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "core/delimited_text.h"
#include "core/number_format.h"

namespace kestrova {

namespace {

struct Field {
    std::string text;
    bool quoted = false;
};

// The file's lines of comma-separated fields, each line read on its own: a quoted field runs to
// its closing quote on the same line (what follows it up to the comma is passed over; a quote
// never closed ends the line's fields there), a plain one to the next comma, without its outer
// blanks. A line without any text holds no field.
std::vector<std::vector<Field>> ReadLines(std::string_view bytes)
{
    DelimitedText reader(bytes, Dialect{',', Quoting::Marks, "\"", false});
    std::vector<std::vector<Field>> lines;
    std::vector<DelimitedField> fields;
    while (reader.nextLine(fields)) {
        std::vector<Field>& line = lines.emplace_back();
        for (const DelimitedField& field : fields)
            line.push_back(field.mark ? Field{std::string(field.text), true} : Field{Trim(field.text), false});
    }
    return lines;
}

// A plain decimal: optional sign, digits with at most one point; nothing else.
std::optional<double> PlainDecimal(const Field& field)
{
    if (field.quoted)
        return std::nullopt;
    const std::string& text = field.text;
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;
    bool digits = false;
    bool point = false;
    for (; at < text.size(); ++at) {
        if (text[at] >= '0' && text[at] <= '9')
            digits = true;
        else if (text[at] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits || text.size() > 40)
        return std::nullopt;
    double value = 0;
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    if (std::from_chars(begin, text.data() + text.size(), value).ec != std::errc())
        return std::nullopt;
    return value;
}

// Read digit by digit: a double would lose units of amounts past about 900 billion.
std::optional<Currency> CurrencyField(const Field& field)
{
    if (field.quoted)
        return std::nullopt;
    return Currency::fromDecimalText(field.text);
}

// A whole number in the range of the file's 16-bit integers.
std::optional<int> IntegerField(const Field& field)
{
    const std::optional<double> value = PlainDecimal(field);
    if (!value || *value != std::floor(*value) || *value < -32768 || *value > 32767)
        return std::nullopt;
    return static_cast<int>(*value);
}

std::optional<std::string> TextField(const Field& field)
{
    // A quote inside a plain field would end the field early when written back.
    if (!field.quoted && field.text.find('"') != std::string::npos)
        return std::nullopt;
    return field.text;
}

// The separators of a date text or of a date pattern, in order: "//" for "1/31/2027" and "M/d/yyyy".
std::string Separators(std::string_view text, bool pattern)
{
    std::string separators;
    for (char character : text) {
        const bool field =
            pattern ? (character == 'd' || character == 'M' || character == 'm' || character == 'y')
                    : (character >= '0' && character <= '9');
        if (!field)
            separators += character;
    }
    return separators;
}

// The first payment date of a file, which is written in the short date format of the locale it
// was saved under: ISO, this locale's form, or else the one date that the text gives in any
// order of day, month and year. Nothing, and `fault` set, when no reading or more than one fits.
std::optional<CalendarDate> DateFromText(std::string_view text, std::string_view pattern, std::string& fault)
{
    const std::string trimmed = Trim(text);
    if (auto iso = CalendarDate::fromIso(trimmed); iso && iso->isValid())
        return iso;
    // This locale's form only where the text has its separators: "5/6/2027" is no "dd.MM.yyyy".
    if (Separators(trimmed, false) == Separators(pattern, true))
        if (auto date = ParseDate(trimmed, pattern); date && date->isValid())
            return date;
    std::optional<CalendarDate> found;
    bool several = false;
    for (const char* order : {"y/M/d", "d/M/y", "M/d/y"}) {
        const auto date = ParseDate(trimmed, order);
        if (!date || !date->isValid())
            continue;
        several = several || (found && !(*found == *date));
        found = date;
    }
    if (found && !several)
        return found;
    fault = "The first payment date \"" + trimmed +
            (several ? "\" reads as more than one date." : "\" cannot be read as a date.");
    return std::nullopt;
}

std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (char character : text)
        if (character != '"' && character != '\r' && character != '\n')
            out += character;
    return out + "\"";
}

// The rate changes section, from line `at` on, into `file`; a fault's text when it cannot be read or
// its changes break a rule. A line after the payment lines that is not the marker is no section.
std::optional<std::string> ReadRateChanges(const std::vector<std::vector<Field>>& lines, std::size_t at,
                                           LoanFile& file)
{
    if (at >= lines.size() || lines[at].empty() || !lines[at][0].quoted || lines[at][0].text != RateChangesMarker)
        return std::nullopt;
    const std::string broken = "The rate changes after the additional payments cannot be read: ";
    const std::vector<Field>& marker = lines[at];
    const std::optional<int> count = marker.size() == 3 ? IntegerField(marker[1]) : std::nullopt;
    if (!count || *count < 1 || *count > MaxExtraYear)
        return broken + "their count is missing or not from 1 to " + std::to_string(MaxExtraYear) + ".";
    if (!marker[2].quoted || (marker[2].text != "recompute" && marker[2].text != "keep"))
        return broken + "the payment must be \"recompute\" or \"keep\".";
    std::vector<RateChange> changes;
    for (int number = 1; number <= *count; ++number) {
        const std::size_t line = at + static_cast<std::size_t>(number);
        if (line >= lines.size())
            return broken + std::to_string(*count) + " changes are announced, " + std::to_string(number - 1) +
                   " follow.";
        const std::vector<Field>& row = lines[line];
        const std::optional<int> year = row.size() == 2 ? IntegerField(row[0]) : std::nullopt;
        const std::optional<Currency> rate = row.size() == 2 ? CurrencyField(row[1]) : std::nullopt;
        if (!year || !rate)
            return broken + "change " + std::to_string(number) + " is not a year and a rate.";
        changes.push_back({*year, *rate});
    }
    LoanInputs inputs;
    inputs.Kind = file.Kind;
    inputs.Term = file.Term;
    inputs.RateChanges = changes;
    if (const auto problem = CheckRateChanges(inputs))
        return problem->text;
    file.RateChanges = std::move(changes);
    file.OnRateChange = marker[2].text == "keep" ? RateChangePayment::Keep : RateChangePayment::Recompute;
    return std::nullopt;
}

} // namespace

std::string LoanFileNumber(Currency value)
{
    std::int64_t units = value.units();
    std::string sign;
    std::uint64_t magnitude = units < 0 ? static_cast<std::uint64_t>(-(units + 1)) + 1 : static_cast<std::uint64_t>(units);
    if (units < 0)
        sign = "-";
    const std::uint64_t whole = magnitude / Currency::Scale;
    std::uint64_t fraction = magnitude % Currency::Scale;
    std::string out = sign + std::to_string(whole);
    if (fraction != 0) {
        std::string digits = std::to_string(fraction);
        digits.insert(0, 4 - digits.size(), '0');
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        out += "." + digits;
    }
    return out;
}

LoanFileRead ReadLoanFile(std::string_view bytes, const LoanFile& previous, std::string_view datePattern)
{
    LoanFileRead result;
    result.file = previous;
    if (bytes.size() > LoanFileReadLimit)
        return result;
    const std::vector<std::vector<Field>> lines = ReadLines(bytes);
    if (lines.empty())
        return result;
    const std::vector<Field>& fields = lines[0];
    LoanFile& file = result.file;
    std::size_t next = 0;
    auto nextField = [&]() -> const Field* { return next < fields.size() ? &fields[next++] : nullptr; };
    auto taken = [&](bool ok) {
        if (ok)
            result.fieldsRead = static_cast<int>(next);
        return ok;
    };

    // Line 1, field by field: each one read keeps its value even when a later one is broken.
    auto money = [&](Currency& into) {
        const Field* field = nextField();
        const auto value = field ? CurrencyField(*field) : std::nullopt;
        if (value)
            into = *value;
        return taken(value.has_value());
    };
    auto text = [&](std::string& into) {
        const Field* field = nextField();
        const auto value = field ? TextField(*field) : std::nullopt;
        if (value)
            into = *value;
        return taken(value.has_value());
    };
    auto integer = [&](int& into, auto accept) {
        const Field* field = nextField();
        const auto value = field ? IntegerField(*field) : std::nullopt;
        if (!value || !accept(*value))
            return false;
        into = *value;
        return taken(true);
    };
    const auto any = [](int) { return true; };

    std::string compounding, frequency;
    if (!money(file.Principal) || !money(file.Rate) || !money(file.Term) || !text(compounding))
        return result;
    file.Compounding = ChoiceOfText(CompoundingTable, compounding);
    if (!text(frequency))
        return result;
    file.Frequency = ChoiceOfText(FrequencyTable, frequency);
    std::string date;
    if (!text(date))
        return result;
    if (Trim(date).empty()) {
        file.FirstPaymentDate.reset();
    } else if (const auto read = DateFromText(date, datePattern, result.fault)) {
        file.FirstPaymentDate = read;
    } else {
        return result;
    }
    int showDates = 0, days = 0, view = 1, kind = 1;
    if (!integer(showDates, any))
        return result;
    file.ShowDates = showDates == 1;
    // Day count 4 is what older files hold for 365.25 days.
    if (!integer(days, [](int value) { return value == 4 || ValueOfFileNumber(DayCountTable, value); }))
        return result;
    file.DayCount = days == 4 ? DayCount::Days365_25 : *ValueOfFileNumber(DayCountTable, days);
    if (!integer(view, any))
        return result;
    file.PaymentView = ValueOfFileNumber(ScheduleViewTable, view).value_or(ScheduleView::AllPayments);
    const auto rowRange = [](int value) { return value >= 0 && value <= MaxExtraYear; };
    if (!integer(file.ExtraPaymentRows, rowRange) || !integer(file.ExtraPaymentCount, rowRange) ||
        !integer(kind, [](int value) { return ValueOfFileNumber(LoanKindTable, value).has_value(); }))
        return result;
    file.Kind = *ValueOfFileNumber(LoanKindTable, kind);
    Currency daysInYear;
    std::string reserved;
    Currency reservedNumber;
    if (!money(daysInYear) || !text(reserved) || !money(reservedNumber))
        return result;
    result.firstLine = true;

    // The payment table is re-created empty before its lines are read.
    file.ExtraPaymentYears.fill(Currency());
    file.ExtraPayments.fill(Currency());
    for (int line = 1; line <= file.ExtraPaymentRows; ++line) {
        if (static_cast<std::size_t>(line) >= lines.size())
            return result;
        const std::vector<Field>& row = lines[static_cast<std::size_t>(line)];
        const auto year = row.size() >= 2 ? CurrencyField(row[0]) : std::nullopt;
        if (year)
            file.ExtraPaymentYears[static_cast<std::size_t>(line)] = *year;
        const auto amount = row.size() >= 2 ? CurrencyField(row[1]) : std::nullopt;
        if (!year || !amount)
            return result;
        file.ExtraPayments[static_cast<std::size_t>(line)] = *amount;
    }
    file.RateChanges.clear();
    file.OnRateChange = RateChangePayment::Recompute;
    // A broken section refuses the whole file: its other fields are not half of what it holds.
    if (auto fault = ReadRateChanges(lines, static_cast<std::size_t>(file.ExtraPaymentRows) + 1, file)) {
        LoanFileRead refused;
        refused.file = previous;
        refused.fault = std::move(*fault);
        return refused;
    }
    result.ok = true;
    return result;
}

std::string WriteLoanFile(const LoanFile& file, std::string_view datePattern)
{
    const int rows = std::clamp(file.ExtraPaymentRows, 0, MaxExtraYear);
    const std::string date = file.FirstPaymentDate && file.FirstPaymentDate->isValid()
                                 ? FormatDate(*file.FirstPaymentDate, datePattern)
                                 : "";
    const float days = EntryOf(file.DayCount).daysInYear;
    std::string out;
    out += LoanFileNumber(file.Principal) + "," + LoanFileNumber(file.Rate) + "," +
           LoanFileNumber(file.Term) + ",";
    out += Quoted(ChoiceText(CompoundingTable, file.Compounding)) + "," +
           Quoted(ChoiceText(FrequencyTable, file.Frequency)) + "," + Quoted(date) + ",";
    out += std::string(file.ShowDates ? "1" : "0") + "," + std::to_string(EntryOf(file.DayCount).fileNumber) +
           "," + std::to_string(EntryOf(file.PaymentView).fileNumber) + ",";
    out += std::to_string(rows) + "," + std::to_string(file.ExtraPaymentCount) + "," +
           std::to_string(EntryOf(file.Kind).fileNumber) + ",";
    out += LoanFileNumber(Currency::fromDouble(days)) + ",\"O\",0\r\n";
    for (int line = 1; line <= rows; ++line)
        out += LoanFileNumber(file.ExtraPaymentYears[static_cast<std::size_t>(line)]) + "," +
               LoanFileNumber(file.ExtraPayments[static_cast<std::size_t>(line)]) + "\r\n";
    if (!file.RateChanges.empty()) {
        out += Quoted(RateChangesMarker) + "," + std::to_string(file.RateChanges.size()) + "," +
               (file.OnRateChange == RateChangePayment::Keep ? "\"keep\"" : "\"recompute\"") + "\r\n";
        for (const RateChange& change : file.RateChanges)
            out += std::to_string(change.FromYear) + "," + LoanFileNumber(change.Rate) + "\r\n";
    }
    return out;
}

} // namespace kestrova
