#include "core/trend_database.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace kestrova {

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
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = gap; i <= n - 1; ++i) {
            for (int j = i - gap + 1; j >= 1; j -= gap) {
                const CalendarDate& upper = rows[j].date;
                const CalendarDate& lower = rows[j + gap].date;
                if (!upper.isValid() || !lower.isValid())
                    return 23;
                // Equal dates are never swapped.
                if (upper >= lower)
                    break;
                std::swap(rows[j], rows[j + gap]);
            }
        }
    }
    // A single record is never compared, so its date is checked here.
    if (n == 1 && !rows[1].date.isValid())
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
std::string FileNumber(double value)
{
    if (value == 0)
        return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0)
        text.erase(1, 1);
    return text;
}

std::string FileNumber(float value)
{
    if (value == 0)
        return "0";
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    else if (text.rfind("-0.", 0) == 0)
        text.erase(1, 1);
    return text;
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
        if (!startField() || text_[pos_] != '"')
            return std::nullopt;
        const std::size_t close = text_.find('"', pos_ + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        const std::string_view inside = text_.substr(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        if (!endField())
            return std::nullopt;
        return inside;
    }

    std::optional<CalendarDate> date()
    {
        if (!startField() || text_[pos_] != '#')
            return std::nullopt;
        const std::size_t close = text_.find('#', pos_ + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        const auto date = CalendarDate::fromIso(text_.substr(pos_ + 1, close - pos_ - 1));
        pos_ = close + 1;
        if (!date || !endField())
            return std::nullopt;
        return date;
    }

    std::optional<double> number()
    {
        if (!startField())
            return std::nullopt;
        const std::size_t end = text_.find_first_of(",\r\n", pos_);
        std::string_view field = text_.substr(pos_, end == std::string_view::npos ? std::string_view::npos : end - pos_);
        pos_ += field.size();
        while (!field.empty() && (field.back() == ' ' || field.back() == '\t'))
            field.remove_suffix(1);
        if (field.empty() || !endField())
            return std::nullopt;
        double value = 0;
        // from_chars takes ".5" as well as "0.5"; it refuses blanks, thousands separators and "+".
        const auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (ec != std::errc() || ptr != field.data() + field.size() || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    // A whole number in `low`..`high`.
    std::optional<int> integer(int low, int high)
    {
        const auto value = number();
        if (!value || *value != std::floor(*value) || *value < low || *value > high)
            return std::nullopt;
        return static_cast<int>(*value);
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
    const auto count = in.integer(0, TrendCapacityOnOpen);
    const auto earnings = in.integer(0, MaxEarningsRows);
    if (!count || !earnings)
        return 13;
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

std::string WriteTrendFile(const TrendDatabase& db)
{
    const int records = std::min(db.RecordCount, db.capacity());
    const int earnings = std::min(db.EarningsCount, MaxEarningsRows);
    std::string text;
    text.reserve(64 + static_cast<std::size_t>(std::max(records, 0)) * 40);
    text += std::to_string(std::max(records, 0)) + "," + std::to_string(std::max(earnings, 0)) + ",\"" +
            db.DatabaseTitle + "\"," + FileNumber(db.EarningsFactor) + "\r\n";
    for (int i = 1; i <= earnings; ++i)
        text += FileNumber(db.AnnualEarnings[i].year) + "," + FileNumber(db.AnnualEarnings[i].earnings) + "\r\n";
    for (int i = 1; i <= records; ++i) {
        const TrendRecord& r = db.TrendRecords[i];
        text += std::to_string(r.number) + ",#" + r.date.toIso() + "#," + FileNumber(r.value) + "\r\n";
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
