// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_database.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

#include "core/code_page.h"
#include "core/delimited_text.h"
#include "core/number_format.h"

namespace kestrova {

void ResetTrendDatabase(TrendDatabase& db, int capacity)
{
    db.TrendRecords.assign(static_cast<std::size_t>(std::max(capacity, 0)) + 1, TrendRecord{});
    db.AnnualEarnings.fill(EarningsRow{});
    db.RecordCount = 0;
    db.EarningsCount = 0;
    db.EarningsFactor = 0;
    db.DatabaseTitle.clear();
    db.TitleInWindows1252 = false;
    db.DatabaseFile.clear();
}

CalendarDate NextProposedDate(const TrendDatabase& db, const CalendarDate& today)
{
    if (db.RecordCount <= 0 || db.TrendRecords.size() < 2 || !db.TrendRecords[1].date.isValid())
        return today;
    return db.TrendRecords[1].date.addDays(7);
}

namespace {

// The sort's passes over any rows with a comparable date: the rows by reference, `newer(a, b)`
// true when row a is to stand before row b. Stops with false where `readable` refuses a row.
template <class Rows, class Newer, class Readable>
bool DiminishingSort(Rows& rows, int count, Newer newer, Readable readable)
{
    for (int gap = count / 2; gap > 0; gap /= 2) {
        // Row `placing` + 1 moves back among the rows a gap apart before it.
        for (int placing = gap; placing <= count - 1; ++placing) {
            for (int row = placing - gap + 1; row >= 1; row -= gap) {
                if (!readable(rows[row]) || !readable(rows[row + gap]))
                    return false;
                // Equal dates are never swapped.
                if (!newer(rows[row + gap], rows[row]))
                    break;
                std::swap(rows[row], rows[row + gap]);
            }
        }
    }
    return true;
}

} // namespace

Message SortRecordsByDate(TrendDatabase& db)
{
    auto& rows = db.TrendRecords;
    const int count = std::min(db.RecordCount, db.capacity());
    if (count <= 0)
        return Message::None;
    bool allReadable = true;
    for (int row = 1; row <= count && allReadable; ++row)
        allReadable = rows[row].date.isValid();
    if (allReadable) {
        // Every date reads: the sort is made on one number per row (date above, row below) and
        // the rows moved once at the end.
        std::vector<std::uint64_t> keys(static_cast<std::size_t>(count) + 1);
        const auto fillKeys = [&] {
            for (int row = 1; row <= count; ++row) {
                const CalendarDate& date = rows[row].date;
                const auto day = static_cast<std::uint64_t>((date.year * 16 + date.month) * 32 + date.day);
                keys[row] = day << 32 | static_cast<std::uint32_t>(row);
            }
        };
        const auto newer = [](std::uint64_t key, std::uint64_t other) { return key >> 32 > other >> 32; };
        const auto older = [](std::uint64_t key, std::uint64_t other) { return key >> 32 < other >> 32; };
        const auto sameDay = [](std::uint64_t key, std::uint64_t other) { return key >> 32 == other >> 32; };
        // With no two dates alike there is one order newest first, whichever way it is reached;
        // only where dates repeat do the passes themselves decide the order.
        fillKeys();
        const auto first = keys.begin() + 1;
        if (std::is_sorted(first, keys.end(), older))
            std::reverse(first, keys.end());
        else
            std::sort(first, keys.end(), newer);
        if (std::adjacent_find(first, keys.end(), sameDay) != keys.end()) {
            fillKeys();
            DiminishingSort(keys, count, newer, [](std::uint64_t) { return true; });
        }
        std::vector<TrendRecord> sorted(static_cast<std::size_t>(count));
        for (int row = 1; row <= count; ++row)
            sorted[row - 1] = rows[keys[row] & 0xFFFFFFFFu];
        std::copy(sorted.begin(), sorted.end(), rows.begin() + 1);
    } else if (!DiminishingSort(
                   rows, count,
                   [](const TrendRecord& record, const TrendRecord& other) { return record.date > other.date; },
                   [](const TrendRecord& record) { return record.date.isValid(); })) {
        return Message::CannotSortFile;
    }
    // A single record is never compared, so its date is checked here.
    if (count == 1 && !rows[1].date.isValid())
        return Message::CannotSortFile;
    for (int row = 1; row <= count; ++row)
        rows[row].number = row;
    if (rows[count].date == DeletionMarkerDate)
        --db.RecordCount;
    return Message::None;
}

Message DeleteRecord(TrendDatabase& db, int recordNumber)
{
    if (recordNumber < 1 || recordNumber > db.RecordCount || recordNumber > db.capacity())
        return Message::UnknownError;
    // Worked on a copy: a sort that cannot finish must not leave a record with the marker date.
    TrendDatabase work = db;
    work.TrendRecords[recordNumber].date = DeletionMarkerDate;
    if (SortRecordsByDate(work) != Message::None || work.RecordCount != db.RecordCount - 1)
        return Message::UnknownError;
    db = std::move(work);
    return Message::None;
}

void CompactEarnings(TrendDatabase& db)
{
    int used = 0;
    for (int index = 1; index <= MaxEarningsRows; ++index) {
        const EarningsRow row = db.AnnualEarnings[index];
        if (row.year != 0 || row.earnings != 0)
            db.AnnualEarnings[++used] = row;
    }
    db.EarningsCount = used;
    for (int index = used + 1; index <= MaxEarningsRows; ++index)
        db.AnnualEarnings[index] = EarningsRow{};
}

namespace {

// Decimal text with "." and no leading zero before it, as the files have always held numbers.
// Writes at most NumberRoom characters at `out` and returns their end.
constexpr std::size_t NumberRoom = 64;

// A whole number of cents as a decimal: "-12.5", "1220", ".05"; trailing zeros of the cents go.
char* PutCents(char* out, std::int64_t cents)
{
    if (cents < 0) {
        *out++ = '-';
        cents = -cents;
    }
    const std::int64_t whole = cents / 100;
    const int fraction = static_cast<int>(cents % 100);
    if (whole != 0)
        out = std::to_chars(out, out + 20, whole).ptr;
    if (fraction != 0) {
        *out++ = '.';
        *out++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0)
            *out++ = static_cast<char>('0' + fraction % 10);
    }
    return out;
}

template <class Real>
char* PutNumber(char* out, Real value)
{
    if (value == 0) {
        *out = '0';
        return out + 1;
    }
    if constexpr (std::is_same_v<Real, double>) {
        // Whole cents below 10^13, as nearly every value is: their digits are the shortest that
        // read back (no other decimal as short lies within half a unit of the value), so they are
        // what to_chars below would write, at a fraction of its cost.
        const double cents = std::round(value * 100);
        if (std::fabs(cents) < 1e15 && cents / 100 == value)
            return PutCents(out, static_cast<std::int64_t>(cents));
    }
    // Plain decimals wherever they stay short (1000000, not 1e+06); exponents only at the extremes.
    char buffer[NumberRoom];
    const Real size = std::fabs(value);
    const auto result = size >= Real(1e-5) && size < Real(1e15)
                            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
    const char* first = buffer;
    if (result.ptr - first >= 2 && first[0] == '0' && first[1] == '.') {
        ++first;
    } else if (result.ptr - first >= 3 && first[0] == '-' && first[1] == '0' && first[2] == '.') {
        *out++ = '-';
        first += 2;
    }
    const auto length = static_cast<std::size_t>(result.ptr - first);
    std::memcpy(out, first, length);
    return out + length;
}

char* PutInteger(char* out, int value)
{
    return std::to_chars(out, out + 16, value).ptr;
}

// Two digits of 0..99; each from the value itself, not one after another.
char* PutTwoDigits(char* out, int value)
{
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

char* PutText(char* out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The file's fields in order, whatever line they stand on: commas and line ends both end a field,
// the title is in double quotes, dates between number signs, and only blanks may follow either
// mark before the field's end. Lines of blanks between fields are passed over.
class FieldReader {
public:
    explicit FieldReader(std::string_view text)
        : text_(WithoutByteOrderMark(text)), reader_(text_, Dialect{',', Quoting::Marks, "\"#"})
    {
    }

    // Each field read returns whether it holds its kind; the reading goes on only after true.
    bool quoted(std::string_view& inside) { return enclosed('"', inside); }

    bool date(CalendarDate& date)
    {
        std::string_view iso;
        if (!enclosed('#', iso))
            return false;
        return CalendarDate::readIso(iso, date);
    }

    bool number(double& value)
    {
        std::string_view text;
        if (!plainField(text))
            return false;
        // from_chars takes ".5" as well as "0.5"; it refuses blanks, thousands separators and "+".
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(value);
    }

    // A whole number in `low`..`high`, written as digits or as a real without a fraction.
    bool integer(int low, int high, int& whole)
    {
        std::string_view text;
        if (!plainField(text))
            return false;
        const char* first = text.data();
        const char* last = first + text.size();
        if (const auto [ptr, ec] = std::from_chars(first, last, whole); ec == std::errc() && ptr == last)
            return whole >= low && whole <= high;
        double value = 0;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec != std::errc() || ptr != last || !std::isfinite(value) || value != std::floor(value) ||
            value < low || value > high)
            return false;
        whole = static_cast<int>(value);
        return true;
    }

    // Only blanks and line ends (and an old end-of-file mark) may follow the last field.
    bool atEnd() const
    {
        const std::string_view rest = text_.substr(reader_.position());
        const std::size_t last = rest.find_first_not_of(" \t\r\n");
        return last == std::string_view::npos || (last + 1 == rest.size() && rest[last] == '\x1A');
    }

private:
    static std::string_view WithoutByteOrderMark(std::string_view text)
    {
        return text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
    }

    static bool IsBlank(char character) { return character == ' ' || character == '\t'; }

    // The next field that is not a line of blanks; false at the end of the text.
    bool nextField(DelimitedField& field)
    {
        while (reader_.next(field))
            if (!(field.index == 0 && field.mark == 0 && field.text.empty() && field.end != FieldEnd::Separator))
                return true;
        return false;
    }

    // A field between two `mark`s (the quotes of a title, the hashes of a date): what lies inside.
    bool enclosed(char mark, std::string_view& inside)
    {
        DelimitedField field;
        if (!nextField(field) || field.end == FieldEnd::Unclosed || field.mark != mark)
            return false;
        for (char character : field.after)
            if (!IsBlank(character))
                return false;
        inside = field.text;
        return true;
    }

    // A field that is neither quoted nor a date: its text, the blanks after it trimmed.
    bool plainField(std::string_view& text)
    {
        DelimitedField field;
        if (!nextField(field) || field.mark != 0)
            return false;
        text = field.text;
        while (!text.empty() && IsBlank(text.back()))
            text.remove_suffix(1);
        return !text.empty();
    }

    std::string_view text_;
    DelimitedText reader_;
};

bool ValidUtf8WithoutControls(std::string_view text)
{
    std::size_t position = 0;
    while (position < text.size()) {
        const auto lead = static_cast<unsigned char>(text[position]);
        if (lead < 0x20 || lead == 0x7F)
            return false;
        if (lead < 0x80) {
            ++position;
            continue;
        }
        std::size_t extra = 0;
        unsigned min = 0;
        unsigned code = 0;
        if ((lead & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = lead & 0x07;
        } else {
            return false;
        }
        if (position + extra >= text.size())
            return false;
        for (std::size_t following = 1; following <= extra; ++following) {
            const auto next = static_cast<unsigned char>(text[position + following]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        position += extra + 1;
    }
    return true;
}

bool ReadInto(std::string_view bytes, TrendDatabase& db)
{
    FieldReader fields(bytes);
    // A database of up to 1,002 records can be saved, so a file of that many must open again.
    int count = 0;
    int earnings = 0;
    if (!fields.integer(0, TrendCapacityOnStart, count) || !fields.integer(0, MaxEarningsRows, earnings))
        return false;
    if (count > db.capacity())
        db.TrendRecords.resize(static_cast<std::size_t>(count) + 1);
    std::string_view quoted;
    if (!fields.quoted(quoted))
        return false;
    const bool windows1252 = !IsValidUtf8(quoted);
    const std::string title = windows1252 ? Windows1252ToUtf8(quoted) : std::string(quoted);
    if (!ValidUtf8WithoutControls(title))
        return false;
    double factor = 0;
    if (!fields.number(factor) || std::fabs(factor) > std::numeric_limits<float>::max())
        return false;
    db.RecordCount = count;
    db.EarningsCount = earnings;
    db.DatabaseTitle = title;
    db.TitleInWindows1252 = windows1252;
    db.EarningsFactor = static_cast<float>(factor);
    for (int index = 1; index <= earnings; ++index) {
        EarningsRow& row = db.AnnualEarnings[index];
        if (!fields.number(row.year) || !fields.number(row.earnings))
            return false;
    }
    // The count was checked against the table before a single record is read.
    for (int row = 1; row <= count; ++row) {
        TrendRecord& record = db.TrendRecords[row];
        if (!fields.integer(std::numeric_limits<short>::min(), std::numeric_limits<short>::max(), record.number) ||
            !fields.date(record.date) || !fields.number(record.value))
            return false;
    }
    return fields.atEnd();
}

} // namespace

bool TrendFileWritable(const TrendDatabase& db)
{
    if (db.RecordCount < 0 || db.RecordCount > std::min(db.capacity(), TrendCapacityOnStart) ||
        db.EarningsCount < 0 || db.EarningsCount > MaxEarningsRows)
        return false;
    if (db.DatabaseTitle.find('"') != std::string::npos || !ValidUtf8WithoutControls(db.DatabaseTitle) ||
        db.DatabaseTitle.size() > MaxTrendFileBytes / 2 || !std::isfinite(db.EarningsFactor))
        return false;
    for (int index = 1; index <= db.EarningsCount; ++index)
        if (!std::isfinite(db.AnnualEarnings[index].year) || !std::isfinite(db.AnnualEarnings[index].earnings))
            return false;
    for (int row = 1; row <= db.RecordCount; ++row) {
        const TrendRecord& record = db.TrendRecords[row];
        if (record.number < std::numeric_limits<short>::min() || record.number > std::numeric_limits<short>::max() ||
            !record.date.isValid() || !std::isfinite(record.value))
            return false;
    }
    return true;
}

std::string WriteTrendFile(const TrendDatabase& db)
{
    const int records = std::max(std::min(db.RecordCount, db.capacity()), 0);
    const int earnings = std::max(std::min(db.EarningsCount, MaxEarningsRows), 0);
    // Every line is written straight into the text, with room made first for its longest form:
    // two numbers (or a record number, a date and a number), their separators and the line end.
    constexpr std::size_t LineRoom = 2 * NumberRoom + 32;
    std::string text(LineRoom + db.DatabaseTitle.size() + static_cast<std::size_t>(earnings + records) * 40, '\0');
    char* out = text.data();
    const auto room = [&] {
        const auto used = static_cast<std::size_t>(out - text.data());
        if (text.size() - used < LineRoom)
            text.resize(2 * text.size());
        out = text.data() + used;
    };
    out = PutInteger(out, records);
    *out++ = ',';
    out = PutInteger(out, earnings);
    out = PutText(out, ",\"");
    // Bytes that read as UTF-8 would not come back as the same title.
    const std::optional<std::string> old = db.TitleInWindows1252 ? Utf8ToWindows1252(db.DatabaseTitle) : std::nullopt;
    out = PutText(out, old && !IsValidUtf8(*old) ? *old : db.DatabaseTitle);
    out = PutText(out, "\",");
    out = PutNumber(out, db.EarningsFactor);
    out = PutText(out, "\r\n");
    for (int index = 1; index <= earnings; ++index) {
        room();
        out = PutNumber(out, db.AnnualEarnings[index].year);
        *out++ = ',';
        out = PutNumber(out, db.AnnualEarnings[index].earnings);
        out = PutText(out, "\r\n");
    }
    for (int row = 1; row <= records; ++row) {
        const TrendRecord& record = db.TrendRecords[row];
        room();
        out = PutInteger(out, record.number);
        out = PutText(out, ",#");
        // The date as a date value: four-digit year, two-digit month and day.
        if (record.date.isValid()) {
            out = PutTwoDigits(out, record.date.year / 100);
            out = PutTwoDigits(out, record.date.year % 100);
            *out++ = '-';
            out = PutTwoDigits(out, record.date.month);
            *out++ = '-';
            out = PutTwoDigits(out, record.date.day);
        }
        out = PutText(out, "#,");
        out = PutNumber(out, record.value);
        out = PutText(out, "\r\n");
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return text;
}

Message ReadTrendFile(std::string_view bytes, TrendDatabase& db)
{
    const bool changed = db.DatabaseChanged;
    TrendDatabase read;
    ResetTrendDatabase(read, TrendCapacityOnOpen);
    read.DatabaseChanged = changed;
    if (bytes.size() > static_cast<std::size_t>(MaxTrendFileBytes) || !ReadInto(bytes, read)) {
        ResetTrendDatabase(db, TrendCapacityOnStart);
        return Message::FileNotFoundOrWrongFormat;
    }
    db = std::move(read);
    return Message::None;
}

} // namespace kestrova
