// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/price_import.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "core/delimited_text.h"

namespace kestrova {

std::string PriceImportError::message() const
{
    return line > 0 ? "Line " + std::to_string(line) + ": " + reason + "." : reason + ".";
}

namespace {

constexpr std::array AllOrders = {DateOrder::MonthDayYear, DateOrder::DayMonthYear, DateOrder::YearMonthDay};

// By DateOrder: the name dates= takes, and the words messages use.
constexpr const char* OrderNames[] = {"mdy", "dmy", "ymd"};
constexpr const char* OrderWordings[] = {"month first", "day first", "year first"};

unsigned Bit(DateOrder order) { return 1u << static_cast<unsigned>(order); }

} // namespace

std::string_view DateOrderName(DateOrder order)
{
    return OrderNames[static_cast<std::size_t>(order)];
}

std::string_view DateOrderWords(DateOrder order)
{
    return OrderWordings[static_cast<std::size_t>(order)];
}

std::optional<DateOrder> DateOrderFromName(std::string_view name)
{
    for (DateOrder order : AllOrders)
        if (name == DateOrderName(order))
            return order;
    return std::nullopt;
}

std::optional<DateOrder> DateOrderOfPattern(std::string_view pattern)
{
    std::string fields;
    for (char c : pattern) {
        const char field = c == 'd' ? 'd' : (c == 'M' || c == 'm') ? 'M' : c == 'y' ? 'y' : 0;
        if (field && fields.find(field) == std::string::npos)
            fields += field;
    }
    if (fields == "Mdy")
        return DateOrder::MonthDayYear;
    if (fields == "dMy")
        return DateOrder::DayMonthYear;
    if (fields == "yMd")
        return DateOrder::YearMonthDay;
    return std::nullopt;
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
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Digits with thousands groups of three between `group` characters, then `point` and decimals;
// NaN for any other text.
double ReadPrice(std::string_view text, char point, char group)
{
    constexpr double None = std::numeric_limits<double>::quiet_NaN();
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

// What a price's marks say of the decimal point where the separator is not a comma: both marks,
// the later one is it; one mark several times, that one groups; one mark once, it is the point
// unless three digits follow it after one to three before ("1.234" reads both ways).
struct DecimalMarks {
    bool comma = false;
    bool point = false;

    void note(std::string_view price)
    {
        const std::size_t firstComma = price.find(','), firstPoint = price.find('.');
        if (firstComma == std::string_view::npos && firstPoint == std::string_view::npos)
            return;
        if (firstComma != std::string_view::npos && firstPoint != std::string_view::npos) {
            (price.rfind(',') > price.rfind('.') ? comma : point) = true;
            return;
        }
        const bool isComma = firstComma != std::string_view::npos;
        const char mark = isComma ? ',' : '.';
        const std::size_t first = isComma ? firstComma : firstPoint;
        std::size_t before = first;
        if (!price.empty() && (price.front() == '-' || price.front() == '+'))
            --before;
        const bool groups = price.rfind(mark) != first;
        const bool decimal = !groups && (price.size() - first - 1 != 3 || before == 0 || before > 3);
        if (groups)
            (isComma ? point : comma) = true;
        else if (decimal)
            (isComma ? comma : point) = true;
    }
};

// A date field as read: a day its form settles (ISO, a four-digit year first, a month's name), or
// three numbers that read in the orders of `orders`; neither for a text that is no date.
struct DateField {
    int day = -1;
    short numbers[3] = {};
    unsigned char digits[3] = {};
    unsigned char orders = 0; // the orders it reads in; all of them for a settled day
};

constexpr unsigned EveryOrder = 7;

int YearOf(int value, int digits)
{
    if (digits == 4)
        return value;
    // Two digits as a typed date takes them.
    if (digits == 2)
        return value < 30 ? 2000 + value : 1900 + value;
    return 0;
}

CalendarDate NumericDate(const DateField& f, DateOrder order)
{
    switch (order) {
    case DateOrder::MonthDayYear:
        return {YearOf(f.numbers[2], f.digits[2]), f.numbers[0], f.numbers[1]};
    case DateOrder::DayMonthYear:
        return {YearOf(f.numbers[2], f.digits[2]), f.numbers[1], f.numbers[0]};
    case DateOrder::YearMonthDay:
        break;
    }
    return {YearOf(f.numbers[0], f.digits[0]), f.numbers[1], f.numbers[2]};
}

int MonthOfName(std::string_view word)
{
    static constexpr const char* Names[] = {"january", "february", "march",     "april",   "may",      "june",
                                            "july",    "august",   "september", "october", "november", "december"};
    const std::string lower = Lower(word);
    for (int m = 0; m < 12; ++m) {
        const std::string_view name = Names[m];
        if (lower == name || lower == name.substr(0, 3) || (m == 8 && lower == "sept"))
            return m + 1;
    }
    return 0;
}

// A time after a date: a blank or "T", then digits with colons ("16:00:00", "4:00 PM", "16:00Z").
bool IsTime(std::string_view rest)
{
    if (rest.size() < 2 || (rest[0] != ' ' && rest[0] != 'T') || !IsDigit(rest[1]) ||
        rest.find(':') == std::string_view::npos)
        return false;
    for (char c : rest.substr(1))
        if (!IsDigit(c) && c != ':' && c != '.' && c != ' ' && c != '+' && c != '-' &&
            std::string_view("AaPpMmZ").find(c) == std::string_view::npos)
            return false;
    return true;
}

// The number that `count` digits from `at` make, or -1 where one of them is no digit.
int DigitsAt(std::string_view text, std::size_t at, std::size_t count)
{
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(text[i]))
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool IsDateSeparator(char c) { return c == ' ' || c == '/' || c == '.' || c == '-' || c == ','; }

// Reads `text` into `out`, which starts as no date. `twoDigitYearFirst`: "24/12/13" may also read
// year first (when that order was asked for).
void ReadDateField(std::string_view text, bool twoDigitYearFirst, DateField& out)
{
    const auto settle = [&out](const CalendarDate& date) {
        if (date.isValid()) {
            out.day = date.toDayNumber();
            out.orders = EveryOrder;
        }
    };
    // An ISO date may carry a time ("2024-01-05 16:00:00" or "2024-01-05T16:00"). Its digits are
    // read where they lie: most histories have one a line.
    if (text.size() >= 10 && IsDigit(text[0]) && text[4] == '-' &&
        (text.size() == 10 || text[10] == ' ' || text[10] == 'T')) {
        const int year = DigitsAt(text, 0, 4), month = DigitsAt(text, 5, 2), day = DigitsAt(text, 8, 2);
        if (text[7] == '-' && year >= 0 && month >= 0 && day >= 0)
            settle({year, month, day});
        return;
    }
    if (text.size() > 40)
        return;
    // Three parts: numbers, or two numbers and a month's name, with separators between them.
    int month = 0;
    int numbers = 0;
    int values[3] = {};
    int digits[3] = {};
    bool dots = false;
    std::size_t i = 0;
    for (int part = 0; part < 3; ++part) {
        if (part > 0)
            for (; i < text.size() && IsDateSeparator(text[i]); ++i)
                dots = dots || text[i] == '.';
        if (i >= text.size())
            return;
        const std::size_t start = i;
        if (IsDigit(text[i])) {
            int value = 0;
            for (; i < text.size() && IsDigit(text[i]); ++i) {
                if (i - start == 4)
                    return;
                value = value * 10 + (text[i] - '0');
            }
            values[numbers] = value;
            digits[numbers++] = static_cast<int>(i - start);
        } else if (IsLetter(text[i]) && month == 0) {
            while (i < text.size() && IsLetter(text[i]))
                ++i;
            month = MonthOfName(text.substr(start, i - start));
            if (month == 0)
                return;
        } else {
            return;
        }
    }
    const std::string_view rest = text.substr(i);
    if (!rest.empty() && rest != "." && !IsTime(rest))
        return;

    if (month != 0) {
        // The year is the number of four digits, else the later one.
        if (digits[0] == 4 && digits[1] <= 2)
            settle({values[0], month, values[1]});
        else if (digits[0] <= 2 && (digits[1] == 4 || digits[1] == 2))
            settle({YearOf(values[1], digits[1]), month, values[0]});
        return;
    }
    if (digits[0] == 4 && digits[1] <= 2 && digits[2] <= 2) {
        settle({values[0], values[1], values[2]});
        return;
    }
    std::copy(values, values + 3, out.numbers);
    std::copy(digits, digits + 3, out.digits);
    const bool yearLast = (digits[2] == 4 || digits[2] == 2) && digits[0] <= 2 && digits[1] <= 2;
    // Points put the day first: D.M.YYYY.
    if (yearLast && !dots && NumericDate(out, DateOrder::MonthDayYear).isValid())
        out.orders |= Bit(DateOrder::MonthDayYear);
    if (yearLast && NumericDate(out, DateOrder::DayMonthYear).isValid())
        out.orders |= Bit(DateOrder::DayMonthYear);
    if (twoDigitYearFirst && !dots && digits[0] == 2 && digits[1] <= 2 && digits[2] <= 2 &&
        NumericDate(out, DateOrder::YearMonthDay).isValid())
        out.orders |= Bit(DateOrder::YearMonthDay);
    return;
}

// "month first", "day first or year first".
std::string OrderWords(unsigned orders)
{
    std::string words;
    for (DateOrder order : AllOrders)
        if (orders & Bit(order))
            words += (words.empty() ? "" : " or ") + std::string(DateOrderWords(order));
    return words;
}

struct Columns {
    std::size_t date = 0;
    std::size_t price = 1;
    bool heading = false;
};

bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::variant<Columns, PriceImportError> FindColumns(const std::vector<DelimitedField>& fields,
                                                    const PriceImportOptions& options, int line)
{
    std::vector<std::string> names;
    for (const DelimitedField& field : fields)
        names.push_back(Lower(field.text));
    Columns columns;
    std::optional<std::size_t> date;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (IsOneOf(names[i], {"date", "datum", "fecha", "data"}))
            date = i;
    if (date) {
        columns.date = *date;
        columns.heading = true;
    } else {
        // Without a date heading the first line is data when it starts with a date.
        DateField first;
        if (!fields.empty())
            ReadDateField(TrimBlanks(fields[0].text), false, first);
        columns.heading = first.orders == 0;
    }
    if (!options.column.empty()) {
        const std::string wanted = Lower(options.column);
        const auto at = std::find(names.begin(), names.end(), wanted);
        if (columns.heading && at != names.end()) {
            columns.price = static_cast<std::size_t>(at - names.begin());
            return columns;
        }
        std::string headings;
        for (const DelimitedField& field : fields)
            headings += (headings.empty() ? "" : ", ") + std::string(TrimBlanks(field.text));
        return PriceImportError{line, "no column is headed " + Quoted(options.column) +
                                          (columns.heading ? " (the headings are " + Quoted(headings) + ")"
                                                           : " (the file has no heading line)")};
    }
    if (!date)
        return columns;
    // The close before the adjusted close, a price and a value.
    const std::initializer_list<std::string_view> ranks[] = {
        {"close", "close/last", "closing price", "close price", "last", "last price", "schluss", "schlusskurs",
         "cours", "cours de clôture", "clôture", "dernier", "dernier cours", "chiusura", "cierre", "slotkoers"},
        {"adj close", "adj. close", "adjusted close"},
        {"price", "kurs", "preis", "prix", "precio", "prezzo"},
        {"value", "wert", "valeur", "nav"},
    };
    for (const auto& rank : ranks)
        for (std::size_t i = 0; i < names.size(); ++i)
            if (IsOneOf(names[i], rank)) {
                columns.price = i;
                return columns;
            }
    columns.price = columns.date == 0 ? 1 : 0;
    return columns;
}

// The one of comma, semicolon and tab that the first line holds most of outside quotes; a comma on
// a tie, then a semicolon.
char FindSeparator(std::string_view text)
{
    int commas = 0, semicolons = 0, tabs = 0;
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
        else if (!quoted && c == '\t')
            ++tabs;
    }
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return semicolons > commas ? ';' : ',';
}

// A line of prices as written, before the column's date order is known.
struct Row {
    std::string_view dateText;
    std::string_view price;
    DateField date;
    int line;
};

struct DayPrice {
    long day;
    double price;
    int line;
};

// The orders of `allowed` that give `rows` other dates than each other; `sample` the first row
// where the first two of them differ.
std::vector<DateOrder> DistinctOrders(const std::vector<Row>& rows, std::size_t count, unsigned allowed, bool voted,
                                      std::size_t& sample)
{
    std::vector<DateOrder> distinct;
    sample = count;
    // Without a date of three numbers every order reads the column alike.
    if (!voted) {
        distinct.push_back(AllOrders.front());
        return distinct;
    }
    for (DateOrder order : AllOrders) {
        if (!(allowed & Bit(order)))
            continue;
        bool another = true;
        for (DateOrder kept : distinct) {
            std::size_t differs = count;
            for (std::size_t i = 0; i < count && differs == count; ++i)
                if (rows[i].date.day < 0 && rows[i].date.orders != 0 &&
                    NumericDate(rows[i].date, order) != NumericDate(rows[i].date, kept))
                    differs = i;
            if (differs == count)
                another = false;
            else if (distinct.size() == 1)
                sample = std::min(sample, differs);
        }
        if (another)
            distinct.push_back(order);
    }
    return distinct;
}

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
    return ImportPrices(bytes, title, PriceImportOptions{DateOrderOfPattern(datePattern), {}}, weeksLeftOut);
}

std::variant<TrendDatabase, PriceImportError> ImportPrices(std::string_view bytes, std::string_view title,
                                                           const PriceImportOptions& options, int* weeksLeftOut)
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
    const bool twoDigitYearFirst = options.dateOrder == DateOrder::YearMonthDay;

    // The lines as written: the date order and the decimal point are the whole column's.
    DelimitedText reader(bytes, Dialect{separator, Quoting::Spreadsheet});
    std::vector<DelimitedField> fields;
    std::optional<Columns> columns;
    std::optional<PriceImportError> stopped;
    std::vector<Row> rows;
    DecimalMarks marks;
    // A dated price takes some 30 bytes or more a line, as daily histories are written.
    rows.reserve(bytes.size() / 30 + 16);
    for (;;) {
        const int line = reader.lineNumber();
        bool unclosed = false;
        // Once the columns are known, a line's fields are kept only as far as they need.
        const std::size_t needed = columns ? std::max(columns->date, columns->price) + 1 : std::numeric_limits<std::size_t>::max();
        if (!reader.nextLine(fields, &unclosed, needed))
            break;
        if (unclosed) {
            stopped = PriceImportError{line, "a quoted field is not closed"};
            break;
        }
        if (fields.empty() || (fields.size() == 1 && TrimBlanks(fields[0].text).empty()))
            continue;
        if (!columns) {
            auto found = FindColumns(fields, options, line);
            if (auto* error = std::get_if<PriceImportError>(&found))
                return *error;
            columns = std::get<Columns>(found);
            if (columns->heading)
                continue;
        }
        const std::size_t wanted = std::max(columns->date, columns->price) + 1;
        if (fields.size() < wanted) {
            stopped = PriceImportError{line, "the line has " + std::to_string(fields.size()) +
                                                 (fields.size() == 1 ? " field" : " fields") +
                                                 ", the date and the price need " + std::to_string(wanted)};
            break;
        }
        Row& row = rows.emplace_back();
        row.line = line;
        row.dateText = TrimBlanks(fields[columns->date].text);
        ReadDateField(row.dateText, twoDigitYearFirst, row.date);
        row.price = TrimBlanks(fields[columns->price].text);
        if (separator != ',')
            marks.note(row.price);
    }

    // The column's order: each date of three numbers leaves the orders it reads in, up to the
    // first that reads in none of those left.
    unsigned allowed = EveryOrder;
    bool voted = false;
    std::size_t agreeing = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DateField& date = rows[i].date;
        if (date.day >= 0 || date.orders == 0)
            continue;
        if (!(allowed & date.orders)) {
            agreeing = i;
            break;
        }
        allowed &= date.orders;
        voted = true;
    }
    std::size_t sample = 0;
    const std::vector<DateOrder> distinct = DistinctOrders(rows, agreeing, allowed, voted, sample);
    DateOrder order = distinct.front();
    const bool open = distinct.size() > 1 && !(options.dateOrder && (allowed & Bit(*options.dateOrder)));
    if (distinct.size() > 1 && !open)
        order = *options.dateOrder;

    // Between semicolons or tabs a comma may be the decimal point, and a point then groups.
    const bool commaPoint = separator != ',' && !(marks.point && !marks.comma);
    const char point = commaPoint ? ',' : '.';
    const char group = commaPoint ? '.' : ',';
    std::vector<DayPrice> prices;
    prices.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        long day = row.date.day;
        if (day < 0 && (row.date.orders & Bit(order))) {
            day = NumericDate(row.date, order).toDayNumber();
        } else if (day < 0 && row.date.orders == 0) {
            return PriceImportError{row.line, "the date " + Quoted(row.dateText) +
                                                  " is not a date (YYYY-MM-DD, M/D/YYYY, D/M/YYYY, D.M.YYYY or "
                                                  "Dec 13, 2024)"};
        } else if (day < 0) {
            // It reads in no order the dates before it leave: named with the first that rules its own out.
            std::string reason = "the date " + Quoted(row.dateText) + " is " + OrderWords(row.date.orders);
            for (std::size_t j = 0; j < i; ++j)
                if (rows[j].date.day < 0 && rows[j].date.orders != 0 && !(rows[j].date.orders & row.date.orders)) {
                    reason += ", but line " + std::to_string(rows[j].line) + " holds " + Quoted(rows[j].dateText) +
                              ", which is " + OrderWords(rows[j].date.orders);
                    break;
                }
            return PriceImportError{row.line, reason};
        }
        const std::string_view priceText = row.price;
        if (priceText.empty() || (priceText.size() == 4 && Lower(priceText) == "null"))
            continue;
        double price = ReadPrice(priceText, point, group);
        if (std::isnan(price) && separator != ',')
            price = ReadPrice(priceText, group, point);
        if (std::isnan(price))
            return PriceImportError{row.line, "the price " + Quoted(priceText) + " is not a number"};
        if (price < 0)
            return PriceImportError{row.line, "the price " + Quoted(priceText) + " is below 0"};
        if (price >= 1e12)
            return PriceImportError{row.line, "the price " + Quoted(priceText) + " is too large"};
        DayPrice& added = prices.emplace_back();
        added.day = day;
        added.price = price;
        added.line = row.line;
    }
    if (stopped)
        return *stopped;
    if (open) {
        const Row& row = rows[sample];
        PriceImportError error;
        unsigned readable = 0;
        for (DateOrder each : distinct)
            readable |= Bit(each);
        error.reason = "the dates can be read " + OrderWords(readable) + " (" + Quoted(row.dateText) + " is ";
        error.sampleDate = std::string(row.dateText);
        for (DateOrder each : distinct) {
            error.readings.push_back(DateReading{each, NumericDate(row.date, each)});
            error.reason += (error.readings.size() > 1 ? " or " : "") + error.readings.back().date.toIso();
        }
        error.reason += ")";
        return error;
    }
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
    db.DatabaseChanged = true;
    return db;
}

} // namespace kestrova
