// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/loan_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/number_format.h"

namespace kestrova {

namespace {

// The lines of the file; CR LF, LF and a lone CR all end a line.
std::vector<std::string_view> SplitLines(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.push_back(bytes.substr(start));
    return lines;
}

struct Field {
    std::string text;
    bool quoted = false;
};

// The comma-separated fields of one line: a quoted field runs to its closing quote (what follows
// it up to the comma is skipped), a plain one to the next comma, without its outer blanks.
std::vector<Field> SplitFields(std::string_view line)
{
    std::vector<Field> fields;
    std::size_t pos = 0;
    for (;;) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        Field field;
        if (pos < line.size() && line[pos] == '"') {
            const std::size_t close = line.find('"', pos + 1);
            if (close == std::string_view::npos)
                return fields; // a quote never closed: the line ends inside the field
            field.text = std::string(line.substr(pos + 1, close - pos - 1));
            field.quoted = true;
            pos = close + 1;
            while (pos < line.size() && line[pos] != ',')
                ++pos;
        } else {
            const std::size_t start = pos;
            while (pos < line.size() && line[pos] != ',')
                ++pos;
            field.text = Trim(line.substr(start, pos - start));
        }
        fields.push_back(std::move(field));
        if (pos >= line.size())
            break;
        ++pos; // the comma
    }
    // A line without any text holds no field.
    if (fields.size() == 1 && !fields[0].quoted && fields[0].text.empty())
        fields.clear();
    return fields;
}

// A plain decimal: optional sign, digits with at most one point; nothing else.
std::optional<double> PlainDecimal(const Field& field)
{
    if (field.quoted)
        return std::nullopt;
    const std::string& t = field.text;
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+'))
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digits = true;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits || t.size() > 40)
        return std::nullopt;
    // Read alike in every locale; from_chars takes no "+".
    const char* first = t.c_str() + (t[0] == '+' ? 1 : 0);
    double value = 0;
    std::from_chars(first, t.c_str() + t.size(), value);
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
    const std::optional<double> v = PlainDecimal(field);
    if (!v || *v != std::floor(*v) || *v < -32768 || *v > 32767)
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<std::string> TextField(const Field& field)
{
    // A quote inside a plain field would end the field early when written back.
    if (!field.quoted && field.text.find('"') != std::string::npos)
        return std::nullopt;
    return field.text;
}

std::optional<CalendarDate> DateFromText(std::string_view text, std::string_view pattern)
{
    if (Trim(text).empty())
        return std::nullopt;
    if (auto iso = CalendarDate::fromIso(Trim(text)); iso && iso->isValid())
        return iso;
    if (auto date = ParseDate(text, pattern); date && date->isValid())
        return date;
    return std::nullopt;
}

std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text)
        if (c != '"' && c != '\r' && c != '\n')
            out += c;
    return out + "\"";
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
    const std::vector<std::string_view> lines = SplitLines(bytes);
    if (lines.empty())
        return result;
    const std::vector<Field> fields = SplitFields(lines[0]);
    LoanFile& f = result.file;
    std::size_t next = 0;
    auto field = [&]() -> const Field* { return next < fields.size() ? &fields[next++] : nullptr; };
    auto taken = [&](bool ok) {
        if (ok)
            result.fieldsRead = static_cast<int>(next);
        return ok;
    };

    // Line 1, field by field: each one read keeps its value even when a later one is broken.
    auto money = [&](Currency& into) {
        const Field* fd = field();
        const auto v = fd ? CurrencyField(*fd) : std::nullopt;
        if (v)
            into = *v;
        return taken(v.has_value());
    };
    auto text = [&](std::string& into) {
        const Field* fd = field();
        const auto v = fd ? TextField(*fd) : std::nullopt;
        if (v)
            into = *v;
        return taken(v.has_value());
    };
    auto integer = [&](int& into, auto accept) {
        const Field* fd = field();
        const auto v = fd ? IntegerField(*fd) : std::nullopt;
        if (!v || !accept(*v))
            return false;
        into = *v;
        return taken(true);
    };
    const auto any = [](int) { return true; };

    if (!money(f.Principal) || !money(f.Rate) || !money(f.Term) || !text(f.Compounding) || !text(f.Frequency))
        return result;
    std::string date;
    if (!text(date))
        return result;
    f.FirstPaymentDate = DateFromText(date, datePattern);
    int showDates = 0, view = 1;
    if (!integer(showDates, any))
        return result;
    f.ShowDates = showDates == 1 ? 1 : 0;
    // Day basis 4 is what older files hold for 365.25 days.
    if (!integer(f.DaysIndex, [](int v) { return v >= 0 && v <= 4; }))
        return result;
    if (f.DaysIndex == 4)
        f.DaysIndex = 0;
    if (!integer(view, any))
        return result;
    f.PaymentView = view == 1 ? 1 : 2;
    const auto rowRange = [](int v) { return v >= 0 && v <= MaxExtraYear; };
    if (!integer(f.ExtraPaymentRows, rowRange) || !integer(f.ExtraPaymentCount, rowRange) ||
        !integer(f.TableMode, [](int v) { return v == 1 || v == 2; }))
        return result;
    Currency days;
    std::string reserved;
    Currency reservedNumber;
    if (!money(days) || !text(reserved) || !money(reservedNumber))
        return result;
    result.firstLine = true;

    // The payment table is re-created empty before its lines are read.
    f.ExtraPaymentYears.fill(Currency());
    f.ExtraPayments.fill(Currency());
    for (int y = 1; y <= f.ExtraPaymentRows; ++y) {
        if (static_cast<std::size_t>(y) >= lines.size())
            return result;
        const std::vector<Field> row = SplitFields(lines[static_cast<std::size_t>(y)]);
        const auto year = row.size() >= 2 ? CurrencyField(row[0]) : std::nullopt;
        if (year)
            f.ExtraPaymentYears[static_cast<std::size_t>(y)] = *year;
        const auto amount = row.size() >= 2 ? CurrencyField(row[1]) : std::nullopt;
        if (!year || !amount)
            return result;
        f.ExtraPayments[static_cast<std::size_t>(y)] = *amount;
    }
    result.ok = true;
    return result;
}

std::string WriteLoanFile(const LoanFile& f, std::string_view datePattern)
{
    const int rows = std::clamp(f.ExtraPaymentRows, 0, MaxExtraYear);
    const std::string date =
        f.FirstPaymentDate && f.FirstPaymentDate->isValid() ? FormatDate(*f.FirstPaymentDate, datePattern) : "";
    const float days = DayBasisFor(f.DaysIndex).DaysInYear;
    std::string out;
    out += LoanFileNumber(f.Principal) + "," + LoanFileNumber(f.Rate) + "," + LoanFileNumber(f.Term) + ",";
    out += Quoted(f.Compounding) + "," + Quoted(f.Frequency) + "," + Quoted(date) + ",";
    out += std::to_string(f.ShowDates) + "," + std::to_string(f.DaysIndex) + "," + std::to_string(f.PaymentView) + ",";
    out += std::to_string(rows) + "," + std::to_string(f.ExtraPaymentCount) + "," + std::to_string(f.TableMode) + ",";
    out += LoanFileNumber(Currency::fromDouble(days)) + ",\"O\",0\r\n";
    for (int y = 1; y <= rows; ++y)
        out += LoanFileNumber(f.ExtraPaymentYears[static_cast<std::size_t>(y)]) + "," +
               LoanFileNumber(f.ExtraPayments[static_cast<std::size_t>(y)]) + "\r\n";
    return out;
}

} // namespace kestrova
