// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/price_import.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/csv_text.h"
#include "core/number_format.h"

namespace kestrova {

std::string PriceImportError::message() const
{
    return line > 0 ? "Line " + std::to_string(line) + ": " + reason + "." : reason + ".";
}

namespace {

std::string Lower(std::string_view text)
{
    std::string out(TrimBlanks(text));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A field quoted for a message: at most 40 characters, anything unprintable as "?".
std::string Quoted(std::string_view text)
{
    std::string out = "\"";
    std::size_t n = 0;
    for (unsigned char c : text) {
        if (n++ == 40) {
            out += "...";
            break;
        }
        out += (c < 0x20 || c == 0x7F || c >= 0x80) ? '?' : static_cast<char>(c);
    }
    return out + "\"";
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The price reader gives NaN for a text that is not a price: an optional went through memory on
// every line, and the import's loop waited on it.

// Digits with thousands groups of three between `group` characters, then `point` and decimals.
double ReadPrice(std::string_view text, char point, char group)
{
    constexpr double None = std::numeric_limits<double>::quiet_NaN();
    if (double plain = 0; ReadShortDecimal(text, point, true, plain))
        return plain;
    char plain[64];
    std::size_t n = 0;
    std::size_t i = 0;
    int digits = 0;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        if (text.front() == '-')
            plain[n++] = '-';
        ++i;
    }
    const std::size_t start = i;
    for (; i < text.size() && text[i] != point; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            if (n + 2 >= sizeof plain)
                return None;
            plain[n++] = c;
            ++digits;
        } else if (c == group && i > start && i + 3 < text.size() && IsDigit(text[i + 1]) && IsDigit(text[i + 2]) &&
                   IsDigit(text[i + 3]) && (i + 4 == text.size() || text[i + 4] == group || text[i + 4] == point)) {
            continue;
        } else {
            return None;
        }
    }
    if (i < text.size()) {
        plain[n++] = '.';
        for (++i; i < text.size(); ++i) {
            if (!IsDigit(text[i]) || n + 1 >= sizeof plain)
                return None;
            plain[n++] = text[i];
            ++digits;
        }
    }
    if (digits == 0)
        return None;
    double value = 0;
    const auto [end, error] = std::from_chars(plain, plain + n, value);
    if (error != std::errc() || end != plain + n || !std::isfinite(value))
        return None;
    return value;
}

std::optional<CalendarDate> ReadDate(std::string_view text, std::string_view pattern)
{
    text = TrimBlanks(text);
    // An ISO date may carry a time ("2024-01-05 16:00:00" or "2024-01-05T16:00").
    if (text.size() >= 10 && IsDigit(text[0]) && text[4] == '-' &&
        (text.size() == 10 || text[10] == ' ' || text[10] == 'T'))
        return CalendarDate::fromIso(text.substr(0, 10));
    if (pattern.empty() || text.empty() || text.size() > 20)
        return std::nullopt;
    return ParseDate(text, pattern);
}

// ISO dates (a time after them ignored) as day numbers; false for any other text, which ReadDate
// then reads or refuses. Daily histories run a month at a time, so the month of the last date read
// is kept: a date in it is the month's first day number plus its day of the month.
class IsoDays {
public:
    bool read(std::string_view text, long& day)
    {
        if (text.size() < 10 || text[4] != '-' || text[7] != '-' || (text.size() > 10 && text[10] != ' ' && text[10] != 'T'))
            return false;
        const auto digit = [text](std::size_t i) { return static_cast<unsigned>(text[i] - '0'); };
        if ((digit(8) > 9) | (digit(9) > 9))
            return false;
        if (std::memcmp(text.data(), month_, sizeof month_) != 0 && !keepMonth(text))
            return false;
        const unsigned ofMonth = digit(8) * 10 + digit(9);
        if (ofMonth < 1 || ofMonth > length_)
            return false;
        day = first_ + static_cast<long>(ofMonth) - 1;
        return true;
    }

private:
    // The month of "YYYY-MM-" kept; false, keeping nothing, when it is no month of a year from 1.
    bool keepMonth(std::string_view text)
    {
        const auto digit = [text](std::size_t i) { return static_cast<unsigned>(text[i] - '0'); };
        if ((digit(0) > 9) | (digit(1) > 9) | (digit(2) > 9) | (digit(3) > 9) | (digit(5) > 9) | (digit(6) > 9))
            return false;
        const int year = static_cast<int>(((digit(0) * 10 + digit(1)) * 10 + digit(2)) * 10 + digit(3));
        const std::chrono::year_month month{std::chrono::year{year}, std::chrono::month{digit(5) * 10 + digit(6)}};
        if (year < 1 || !month.ok())
            return false;
        constexpr std::chrono::sys_days FirstDay{std::chrono::year{1} / std::chrono::January / 1};
        std::memcpy(month_, text.data(), sizeof month_);
        first_ = (std::chrono::sys_days{month / 1} - FirstDay).count();
        length_ = static_cast<unsigned>((month / std::chrono::last).day());
        return true;
    }

    char month_[8] = {}; // "YYYY-MM-"; zeros match no date
    long first_ = 0;
    unsigned length_ = 0;
};

struct Columns {
    std::size_t date = 0;
    std::size_t price = 1;
    bool heading = false;
};

Columns FindColumns(const std::vector<std::string_view>& fields, std::string_view pattern)
{
    Columns columns;
    std::optional<std::size_t> date;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (Lower(fields[i]) == "date")
            date = i;
    if (!date) {
        // Without a "Date" heading the first line is data when it starts with a date.
        columns.heading = !(fields.size() >= 1 && ReadDate(fields[0], pattern));
        return columns;
    }
    columns.heading = true;
    columns.date = *date;
    for (const char* name : {"close", "adj close", "price", "value"}) {
        const auto at = std::find_if(fields.begin(), fields.end(), [&](std::string_view f) { return Lower(f) == name; });
        if (at != fields.end()) {
            columns.price = static_cast<std::size_t>(at - fields.begin());
            return columns;
        }
    }
    columns.price = columns.date == 0 ? 1 : 0;
    return columns;
}

// Comma unless the first line holds more semicolons (outside quotes).
char FindSeparator(std::string_view text)
{
    int commas = 0, semicolons = 0;
    bool quoted = false;
    for (char c : text) {
        if (c == '\n')
            break;
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ',')
            ++commas;
        else if (!quoted && c == ';')
            ++semicolons;
    }
    return semicolons > commas ? ';' : ',';
}

constexpr std::size_t AllFields = std::numeric_limits<std::size_t>::max();

// Up to 64 bytes at `p` as bit masks, bit i for byte p[i]: the separators, and the quotes, CRs and
// LFs. Where the text ends within the block, the bit just after its last byte is set among the latter.
// Sixteen bytes at a time where SSE2 is (every x86-64 processor); elsewhere, and in the text's last
// 64 bytes, byte by byte.
struct Block {
    std::uint64_t separators = 0;
    std::uint64_t enders = 0;
};

Block Scan(const char* p, const char* last, char separator)
{
    Block block;
#if defined(__SSE2__)
    if (last - p >= 64) {
        const __m128i separators = _mm_set1_epi8(separator);
        const __m128i quote = _mm_set1_epi8('"');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
            const auto bits = [i](__m128i hits) {
                return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(hits))} << (16 * i);
            };
            block.separators |= bits(_mm_cmpeq_epi8(v, separators));
            block.enders |= bits(
                _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))));
        }
        return block;
    }
#endif
    const long n = std::min<long>(64, last - p);
    for (long i = 0; i < n; ++i) {
        block.separators |= std::uint64_t{p[i] == separator} << i;
        block.enders |= std::uint64_t{p[i] == '"' || p[i] == '\r' || p[i] == '\n'} << i;
    }
    if (n < 64)
        block.enders |= std::uint64_t{1} << n;
    return block;
}

// Lines of fields as views: a line without quotes is split where it lies, one with quotes goes
// through the CSV reader (its fields may run over line ends).
class FieldLines {
public:
    FieldLines(std::string_view text, char separator) : text_(text), separator_(separator) {}
    int number = 0;
    int badLine = 0;
    std::vector<std::string_view> fields;

    // The next line's first `wanted` fields, or all of them when it has fewer.
    bool next(std::size_t wanted)
    {
        fields.clear();
        if (badLine != 0 || at_ >= text_.size())
            return false;
        number = lineNumber_;
        const char* const first = text_.data() + at_;
        const char* const last = text_.data() + text_.size();
        const char* start = first;
        // Blocks of the line split at their separators, up to its first quote, CR or LF.
        const char* p = first;
        for (;;) {
            const Block block = Scan(p, last, separator_);
            std::uint64_t separators = block.separators;
            if (block.enders != 0)
                separators &= (block.enders & (~block.enders + 1)) - 1;
            for (; separators != 0 && fields.size() < wanted; separators &= separators - 1) {
                const char* const at = p + std::countr_zero(separators);
                fields.emplace_back(start, static_cast<std::size_t>(at - start));
                start = at + 1;
            }
            if (block.enders != 0) {
                p += std::countr_zero(block.enders);
                break;
            }
            p += 64;
        }
        if (p == last || *p == '\n' || (*p == '\r' && (p + 1 == last || p[1] == '\n'))) {
            // An empty line has no fields; any other ends with the field after its last separator.
            if (p > first && fields.size() < wanted)
                fields.emplace_back(start, static_cast<std::size_t>(p - start));
            if (p < last && *p == '\r')
                ++p;
            at_ = static_cast<std::size_t>(p - text_.data()) + 1;
            ++lineNumber_;
            return true;
        }
        fields.clear();
        CsvReader reader(text_.substr(at_), separator_);
        if (!reader.next(owned_)) {
            badLine = number;
            return false;
        }
        at_ += reader.position();
        lineNumber_ += reader.lineNumber() - 1;
        for (const std::string& field : owned_.fields)
            fields.push_back(field);
        return true;
    }

private:
    std::string_view text_;
    char separator_;
    std::size_t at_ = 0;
    int lineNumber_ = 1;
    CsvLine owned_;
};

struct DayPrice {
    long day;
    double price;
    int line;
};

} // namespace

std::string TitleFromFileName(std::string_view fileName)
{
    const std::size_t slash = fileName.find_last_of('/');
    if (slash != std::string_view::npos)
        fileName.remove_prefix(slash + 1);
    const std::size_t dot = fileName.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0)
        fileName = fileName.substr(0, dot);
    return std::string(fileName);
}

std::variant<TrendDatabase, PriceImportError> ImportPrices(std::string_view bytes, std::string_view title,
                                                           std::string_view datePattern, int* weeksLeftOut)
{
    if (weeksLeftOut)
        *weeksLeftOut = 0;
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
        const int line = 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(zero), '\n'));
        return PriceImportError{line, "this is not a text file (it holds a zero byte)"};
    }
    const char separator = FindSeparator(bytes);
    // Between semicolons a comma is the decimal separator and a point groups thousands.
    const char point = separator == ';' ? ',' : '.';
    const char group = separator == ';' ? '.' : ',';

    FieldLines line(bytes, separator);
    std::optional<Columns> columns;
    std::vector<DayPrice> prices;
    IsoDays isoDays;
    // A dated price takes some 30 bytes or more a line, as daily histories are written.
    prices.reserve(bytes.size() / 30 + 16);
    // Once the columns are known, a line is split only as far as they need.
    while (line.next(columns ? std::max(columns->date, columns->price) + 1 : AllFields)) {
        if (line.fields.empty() || (line.fields.size() == 1 && TrimBlanks(line.fields[0]).empty()))
            continue;
        if (!columns) {
            columns = FindColumns(line.fields, datePattern);
            if (columns->heading)
                continue;
        }
        const std::size_t needed = std::max(columns->date, columns->price) + 1;
        if (line.fields.size() < needed)
            return PriceImportError{line.number, "the line has " + std::to_string(line.fields.size()) +
                                                     (line.fields.size() == 1 ? " field" : " fields") +
                                                     ", the date and the price need " + std::to_string(needed)};
        const std::string_view dateText = TrimBlanks(line.fields[columns->date]);
        long day = 0;
        if (!isoDays.read(dateText, day)) {
            const std::optional<CalendarDate> date = ReadDate(dateText, datePattern);
            if (!date || !date->isValid())
                return PriceImportError{line.number, "the date " + Quoted(dateText) + " is not a date (YYYY-MM-DD or " +
                                                         std::string(datePattern) + ")"};
            day = date->toDayNumber();
        }
        const std::string_view priceText = TrimBlanks(line.fields[columns->price]);
        if (priceText.empty() || (priceText.size() == 4 && Lower(priceText) == "null"))
            continue;
        double price = ReadPrice(priceText, point, group);
        // A comma file may still write a lone decimal point ("12.5") where no grouping is meant.
        if (std::isnan(price) && separator == ';')
            price = ReadPrice(priceText, '.', ',');
        if (std::isnan(price))
            return PriceImportError{line.number, "the price " + Quoted(priceText) + " is not a number"};
        if (price < 0)
            return PriceImportError{line.number, "the price " + Quoted(priceText) + " is below 0"};
        if (price >= 1e12)
            return PriceImportError{line.number, "the price " + Quoted(priceText) + " is too large"};
        // Member by member: a record built aside and copied in whole waits on the stores of its parts.
        DayPrice& added = prices.emplace_back();
        added.day = day;
        added.price = price;
        added.line = line.number;
    }
    if (line.badLine != 0)
        return PriceImportError{line.badLine, "a quoted field is not closed"};
    if (prices.empty())
        return PriceImportError{0, "the file holds no dated prices"};

    const auto earlier = [](const DayPrice& a, const DayPrice& b) { return a.day < b.day; };
    // Most files run oldest first already.
    if (!std::is_sorted(prices.begin(), prices.end(), earlier))
        std::stable_sort(prices.begin(), prices.end(), earlier);
    for (std::size_t i = 1; i < prices.size(); ++i)
        if (prices[i].day == prices[i - 1].day && prices[i].price != prices[i - 1].price)
            return PriceImportError{prices[i].line, "the date " + CalendarDate::fromDayNumber(prices[i].day).toIso() +
                                                        " has another price on line " +
                                                        std::to_string(prices[i - 1].line)};

    // Day 0 (0001-01-01) was a Monday, so whole sevens of day numbers are calendar weeks.
    std::vector<DayPrice> weeks;
    weeks.reserve(prices.size());
    for (const DayPrice& p : prices) {
        if (!weeks.empty() && weeks.back().day / 7 == p.day / 7)
            weeks.back() = p;
        else
            weeks.push_back(p);
    }
    if (weeks.size() > MaxImportedRecords) {
        if (weeksLeftOut)
            *weeksLeftOut = static_cast<int>(weeks.size() - MaxImportedRecords);
        weeks.erase(weeks.begin(), weeks.end() - MaxImportedRecords);
    }

    TrendDatabase db;
    ResetTrendDatabase(db, TrendCapacityOnStart);
    int n = 0;
    for (auto w = weeks.rbegin(); w != weeks.rend(); ++w) {
        ++n;
        // A record holds at most two decimals, as the editor takes them.
        db.TrendRecords[n] = {n, CalendarDate::fromDayNumber(w->day), std::round(w->price * 100.0) / 100.0};
    }
    db.RecordCount = n;
    for (char c : title)
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
            db.DatabaseTitle += c;
    db.DatabaseChanged = 1;
    return db;
}

} // namespace kestrova
