#include "core/trend_database.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace kestrova {

namespace {

// CalendarDate::isValid without the calendar library: the sort asks it twice per comparison.
bool IsReadableDate(const CalendarDate& d)
{
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1)
        return false;
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    return d.day <= Days[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

} // namespace

void ResetTrendDatabase(TrendDatabase& db, int capacity)
{
    db.TrendRecords.assign(static_cast<std::size_t>(std::max(capacity, 0)) + 1, TrendRecord{});
    db.AnnualEarnings.fill(EarningsRow{});
    db.RecordCount = 0;
    db.EarningsCount = 0;
    db.EarningsFactor = 0;
    db.DatabaseTitle.clear();
    db.DatabaseFile.clear();
}

CalendarDate NextProposedDate(const TrendDatabase& db, const CalendarDate& today)
{
    if (db.RecordCount <= 0 || db.TrendRecords.size() < 2 || !db.TrendRecords[1].date.isValid())
        return today;
    return db.TrendRecords[1].date.addDays(7);
}

int SortRecordsByDate(TrendDatabase& db)
{
    auto& rows = db.TrendRecords;
    const int n = std::min(db.RecordCount, db.capacity());
    if (n <= 0)
        return 0;
    // When every date reads, the comparisons need not check them again.
    bool allReadable = true;
    for (int i = 1; i <= n && allReadable; ++i)
        allReadable = IsReadableDate(rows[i].date);
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i <= n - 1; ++i) {
            for (int j = i - gap + 1; j >= 1; j -= gap) {
                const CalendarDate& upper = rows[j].date;
                const CalendarDate& lower = rows[j + gap].date;
                if (!allReadable && (!IsReadableDate(upper) || !IsReadableDate(lower)))
                    return 23;
                // Equal dates are never swapped.
                if (upper >= lower)
                    break;
                std::swap(rows[j], rows[j + gap]);
            }
        }
    }
    // A single record is never compared, so its date is checked here.
    if (n == 1 && !IsReadableDate(rows[1].date))
        return 23;
    for (int i = 1; i <= n; ++i)
        rows[i].number = i;
    if (rows[n].date == DeletionMarkerDate)
        --db.RecordCount;
    return 0;
}

int DeleteRecord(TrendDatabase& db, int n)
{
    if (n < 1 || n > db.RecordCount || n > db.capacity())
        return 7;
    // Worked on a copy: a sort that cannot finish must not leave a record with the marker date.
    TrendDatabase work = db;
    work.TrendRecords[n].date = DeletionMarkerDate;
    if (SortRecordsByDate(work) != 0 || work.RecordCount != db.RecordCount - 1)
        return 7;
    db = std::move(work);
    return 0;
}

void CompactEarnings(TrendDatabase& db)
{
    int k = 0;
    for (int i = 1; i <= MaxEarningsRows; ++i) {
        const EarningsRow row = db.AnnualEarnings[i];
        if (row.year != 0 || row.earnings != 0)
            db.AnnualEarnings[++k] = row;
    }
    db.EarningsCount = k;
    for (int i = k + 1; i <= MaxEarningsRows; ++i)
        db.AnnualEarnings[i] = EarningsRow{};
}

namespace {

// Decimal text with "." and no leading zero before it, as the files have always held numbers.
template <class Real>
void AppendNumber(std::string& out, Real value)
{
    if (value == 0) {
        out += '0';
        return;
    }
    // Plain decimals wherever they stay short (1000000, not 1e+06); exponents only at the extremes.
    char buffer[64];
    const Real size = std::fabs(value);
    const auto result = size >= Real(1e-5) && size < Real(1e15)
                            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                            : std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    if (text.substr(0, 2) == "0.") {
        text.remove_prefix(1);
    } else if (text.substr(0, 3) == "-0.") {
        out += '-';
        text.remove_prefix(2);
    }
    out += text;
}

void AppendInteger(std::string& out, int value)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

void AppendDigits(std::string& out, int value, int digits)
{
    char buffer[8];
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        buffer[i] = static_cast<char>('0' + value % 10);
    out.append(buffer, static_cast<std::size_t>(digits));
}

// Splits the text into fields at commas and line ends, by position.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text)
    {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF")
            pos_ = 3;
    }

    std::optional<std::string_view> quoted()
    {
        const auto inside = enclosed('"');
        if (!inside || !endField())
            return std::nullopt;
        return inside;
    }

    std::optional<CalendarDate> date()
    {
        const auto enclosedIso = enclosed('#');
        if (!enclosedIso)
            return std::nullopt;
        const std::string_view iso = *enclosedIso;
        if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-' || !endField())
            return std::nullopt;
        int fields[3] = {0, 0, 0};
        for (std::size_t i = 0, f = 0; i < iso.size(); ++i) {
            if (i == 4 || i == 7) {
                ++f;
                continue;
            }
            if (iso[i] < '0' || iso[i] > '9')
                return std::nullopt;
            fields[f] = fields[f] * 10 + (iso[i] - '0');
        }
        const CalendarDate date{fields[0], fields[1], fields[2]};
        if (!IsReadableDate(date))
            return std::nullopt;
        return date;
    }

    std::optional<double> number()
    {
        const auto text = plainField();
        if (!text)
            return std::nullopt;
        double value = 0;
        // from_chars takes ".5" as well as "0.5"; it refuses blanks, thousands separators and "+".
        const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        if (ec != std::errc() || ptr != text->data() + text->size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    // A whole number in `low`..`high`, written as digits or as a real without a fraction.
    std::optional<int> integer(int low, int high)
    {
        const auto text = plainField();
        if (!text)
            return std::nullopt;
        const char* first = text->data();
        const char* last = first + text->size();
        int whole = 0;
        if (const auto [ptr, ec] = std::from_chars(first, last, whole); ec == std::errc() && ptr == last)
            return whole >= low && whole <= high ? std::optional<int>(whole) : std::nullopt;
        double value = 0;
        const auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec != std::errc() || ptr != last || !std::isfinite(value) || value != std::floor(value) ||
            value < low || value > high)
            return std::nullopt;
        return static_cast<int>(value);
    }

    // Only blanks and line ends (and an old end-of-file mark) may follow the last field.
    bool atEnd()
    {
        while (pos_ < text_.size() && IsBlankOrLineEnd(text_[pos_]))
            ++pos_;
        if (pos_ < text_.size() && text_[pos_] == '\x1A')
            ++pos_;
        return pos_ == text_.size();
    }

private:
    // A field between two `mark`s (the quotes of a title, the hashes of a date): what lies inside.
    std::optional<std::string_view> enclosed(char mark)
    {
        if (!startField() || text_[pos_] != mark)
            return std::nullopt;
        const std::size_t close = text_.find(mark, pos_ + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view inside = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        return inside;
    }

    // A field that is neither quoted nor a date: its text up to the separator, blanks trimmed.
    std::optional<std::string_view> plainField()
    {
        if (!startField())
            return std::nullopt;
        std::size_t end = pos_;
        while (end < text_.size() && text_[end] != ',' && text_[end] != '\r' && text_[end] != '\n')
            ++end;
        std::string_view field = text_.substr(pos_, end - pos_);
        pos_ = end;
        while (!field.empty() && IsBlank(field.back()))
            field.remove_suffix(1);
        if (field.empty() || !endField())
            return std::nullopt;
        return field;
    }

    static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
    static bool IsBlankOrLineEnd(char c) { return IsBlank(c) || c == '\r' || c == '\n'; }

    // Skips the blanks before a field; empty lines between fields are skipped as well.
    bool startField()
    {
        if (needSeparator_)
            return false;
        while (pos_ < text_.size() && (IsBlank(text_[pos_]) || (afterLineEnd_ && (text_[pos_] == '\r' || text_[pos_] == '\n'))))
            ++pos_;
        return pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != '\r' && text_[pos_] != '\n';
    }

    // After a field: blanks, then a comma, a line end or the end of the text.
    bool endField()
    {
        while (pos_ < text_.size() && IsBlank(text_[pos_]))
            ++pos_;
        afterLineEnd_ = false;
        if (pos_ == text_.size())
            return true;
        const char c = text_[pos_];
        if (c == ',') {
            ++pos_;
            return true;
        }
        if (c == '\r' || c == '\n') {
            ++pos_;
            if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n')
                ++pos_;
            afterLineEnd_ = true;
            return true;
        }
        needSeparator_ = true;
        return false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    bool afterLineEnd_ = true;
    bool needSeparator_ = false;
};

bool ValidUtf8WithoutControls(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t extra = 0;
        unsigned min = 0;
        unsigned code = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

int ReadInto(std::string_view bytes, TrendDatabase& db)
{
    FieldReader in(bytes);
    // A database of up to 1,002 records can be saved, so a file of that many must open again.
    const auto count = in.integer(0, TrendCapacityOnStart);
    const auto earnings = in.integer(0, MaxEarningsRows);
    if (!count || !earnings)
        return 13;
    if (*count > db.capacity())
        db.TrendRecords.resize(static_cast<std::size_t>(*count) + 1);
    const auto title = in.quoted();
    if (!title || !ValidUtf8WithoutControls(*title))
        return 13;
    const auto factor = in.number();
    if (!factor || std::fabs(*factor) > std::numeric_limits<float>::max())
        return 13;
    db.RecordCount = *count;
    db.EarningsCount = *earnings;
    db.DatabaseTitle = std::string(*title);
    db.EarningsFactor = static_cast<float>(*factor);
    for (int i = 1; i <= *earnings; ++i) {
        const auto year = in.number();
        const auto value = in.number();
        if (!year || !value)
            return 13;
        db.AnnualEarnings[i] = EarningsRow{*year, *value};
    }
    // The count was checked against the table before a single record is read.
    for (int i = 1; i <= *count; ++i) {
        const auto number = in.integer(std::numeric_limits<short>::min(), std::numeric_limits<short>::max());
        if (!number)
            return 13;
        const auto date = in.date();
        if (!date)
            return 13;
        const auto value = in.number();
        if (!value)
            return 13;
        db.TrendRecords[i] = TrendRecord{*number, *date, *value};
    }
    return in.atEnd() ? 0 : 13;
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
    for (int i = 1; i <= db.EarningsCount; ++i)
        if (!std::isfinite(db.AnnualEarnings[i].year) || !std::isfinite(db.AnnualEarnings[i].earnings))
            return false;
    for (int i = 1; i <= db.RecordCount; ++i) {
        const TrendRecord& r = db.TrendRecords[i];
        if (r.number < std::numeric_limits<short>::min() || r.number > std::numeric_limits<short>::max() ||
            !IsReadableDate(r.date) || !std::isfinite(r.value))
            return false;
    }
    return true;
}

std::string WriteTrendFile(const TrendDatabase& db)
{
    const int records = std::max(std::min(db.RecordCount, db.capacity()), 0);
    const int earnings = std::max(std::min(db.EarningsCount, MaxEarningsRows), 0);
    std::string text;
    text.reserve(64 + db.DatabaseTitle.size() + static_cast<std::size_t>(earnings + records) * 40);
    AppendInteger(text, records);
    text += ',';
    AppendInteger(text, earnings);
    text += ",\"";
    text += db.DatabaseTitle;
    text += "\",";
    AppendNumber(text, db.EarningsFactor);
    text += "\r\n";
    for (int i = 1; i <= earnings; ++i) {
        AppendNumber(text, db.AnnualEarnings[i].year);
        text += ',';
        AppendNumber(text, db.AnnualEarnings[i].earnings);
        text += "\r\n";
    }
    for (int i = 1; i <= records; ++i) {
        const TrendRecord& r = db.TrendRecords[i];
        AppendInteger(text, r.number);
        text += ",#";
        // The date as a date value: four-digit year, two-digit month and day.
        if (IsReadableDate(r.date)) {
            AppendDigits(text, r.date.year, 4);
            text += '-';
            AppendDigits(text, r.date.month, 2);
            text += '-';
            AppendDigits(text, r.date.day, 2);
        }
        text += "#,";
        AppendNumber(text, r.value);
        text += "\r\n";
    }
    return text;
}

int ReadTrendFile(std::string_view bytes, TrendDatabase& db)
{
    const int changed = db.DatabaseChanged;
    TrendDatabase read;
    ResetTrendDatabase(read, TrendCapacityOnOpen);
    read.DatabaseChanged = changed;
    if (bytes.size() > static_cast<std::size_t>(MaxTrendFileBytes) || ReadInto(bytes, read) != 0) {
        ResetTrendDatabase(db, TrendCapacityOnStart);
        return 13;
    }
    db = std::move(read);
    return 0;
}

} // namespace kestrova
