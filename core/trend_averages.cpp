// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_averages.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"

namespace kestrova {

const std::array<AverageRow, 23> AverageRows = {{
    {"Label4", "Label11"},   {"Label5", "Label12"},  {"Label6", "Label13"},  {"Label7", "Label14"},
    {"Label8", "Label15"},   {"Label34", "Label35"}, {"Label28", "Label29"}, {"Label52", "Label53"},
    {"Label9", "Label16", " Market Direction"},
    {"Label40", "Label41", " Last Data Value"},
    {"Label36", "Label37", " High and Last Data Value"},
    {"Label45", "Label38", " Low and Last Data Value"},
    {"Label18", "Label19", " High Value from all Data"},
    {"Label3", "Label20", " Low Value from all Data"},
    {"Label26", "Label27", " Difference        ="},
    {"Label42", "Label43", " Annual Earnings"},
    {"Label23", "Label24"},  {"Label44", "Label31"}, {"Label46", "Label32"}, {"Label47", "Label33"},
    {"Label21", "Label22", " Price/Earnings Ratio"},
    {"Label10", "Label17"}, {"Label49", "Label50"},
}};

namespace {

const char* const AveragePattern = "####,,###.00";
const char* const ChangeCaptions[] = {"Label23", "Label44", "Label46", "Label47"};
const char* const ChangeFigures[] = {"Label24", "Label31", "Label32", "Label33"};

std::string Fmt(double value, const char* pattern) { return FormatNumber(value, pattern); }

// A number as a text without its sign blank ("1995").
std::string Plain(double value) { return Trim(NumberToText(value)); }

// A single-precision value as text, with the seven digits it holds.
std::string SingleText(float value)
{
    return NumberToText(SevenDigits(static_cast<double>(value)));
}

// A fraction as "###.00%" shows it, in percent.
double ShownPercent(double fraction) { return RoundAsShown(fraction * 100.0, 2); }

// The value CheckDataValues names: record i's data value, or nothing past the last record.
std::string ValueText(const TrendDatabase& db, int i)
{
    if (i < 1 || i > db.RecordCount || i >= static_cast<int>(db.TrendRecords.size()))
        return {};
    return NumberToText(db.TrendRecords[static_cast<std::size_t>(i)].value);
}

// A quotient the routine stops at: a zero divisor or a result that is not a number.
bool Divide(double numerator, double denominator, double& result)
{
    if (denominator == 0 || !std::isfinite(numerator) || !std::isfinite(denominator))
        return false;
    result = numerator / denominator;
    return std::isfinite(result);
}

} // namespace

const std::string* AveragesResult::text(const std::string& name) const
{
    const std::string* found = nullptr;
    for (const LabelText& label : labels())
        if (label.name == name)
            found = &label.text;
    return found;
}

AveragesResult ComputeAverages(const TrendDatabase& db, const std::string& currency)
{
    AveragesResult r;
    const int n = std::min(db.RecordCount, db.capacity());
    r.title = db.DatabaseTitle;
    if (n <= 1)
        return r;

    auto fail = [&](int i) {
        r.message = Message::CheckDataValues;
        r.messageDetail = ValueText(db, i);
        return r;
    };
    const auto v = [&](int i) { return db.TrendRecords[static_cast<std::size_t>(i)].value; };

    // One pass: the running sum, taken as each window's sum where the window ends, the highest
    // and the lowest value; a value that is not a number stops it there.
    static constexpr int Windows[] = {2, 4, 6, 8, 26, 52, 104};
    double windowSums[7] = {};
    double high = v(1);
    double low = v(1);
    double sum = 0;
    int i = 1;
    for (int w = 0; w <= 7; ++w) {
        const int stop = w < 7 ? std::min(Windows[w], n) : n;
        for (; i <= stop; ++i) {
            const double x = v(i);
            if (!std::isfinite(x)) {
                r.High = high;
                r.Low = low;
                r.Last = v(1);
                return fail(i);
            }
            sum += x;
            // A sum past the largest double is no average: the record that overflowed it is named.
            if (!std::isfinite(sum)) {
                r.High = high;
                r.Low = low;
                r.Last = v(1);
                return fail(i);
            }
            high = high < x ? x : high;
            low = low > x ? x : low;
        }
        if (w < 7 && Windows[w] <= n)
            windowSums[w] = sum;
    }
    r.High = high;
    r.Low = low;
    r.Last = v(1);
    // After the record loop a failure names the empty row after the last record.
    const int after = n + 1;
    r.A2 = windowSums[0] / 2;
    r.A4 = windowSums[1] / 4;
    r.A6 = windowSums[2] / 6;
    r.A8 = windowSums[3] / 8;
    r.A26 = windowSums[4] / 26;
    r.A52 = windowSums[5] / 52;
    r.A104 = windowSums[6] / 104;
    r.AAll = sum / n;

    double quotient = 0;
    if (!Divide(r.High, r.Low, quotient))
        return fail(after);
    r.HighLow = quotient - 1;
    if (!Divide(r.Last, r.Low, quotient))
        return fail(after);
    r.LastLow = quotient - 1;
    if (!Divide(r.Last, r.High, quotient))
        return fail(after);
    r.LastHigh = quotient - 1;

    const double E = db.AnnualEarnings[1].earnings;
    const double F = static_cast<double>(db.EarningsFactor);
    if (E != 0) {
        if (!Divide(r.Last, E, r.PE) || !Divide(r.PE - F, r.PE, quotient))
            return fail(after);
        r.R = -quotient;
    }
    const int earningsCount = std::min(db.EarningsCount, MaxEarningsRows);
    for (int k = 1; k <= earningsCount - 1; ++k) {
        if (!Divide(db.AnnualEarnings[static_cast<std::size_t>(k)].earnings,
                    db.AnnualEarnings[static_cast<std::size_t>(k + 1)].earnings, quotient))
            return fail(k);
        r.Change[static_cast<std::size_t>(k)] = quotient - 1;
    }
    // The two averages as they are shown, in cents: equal figures beside the word mean "Sideways".
    const double a2 = RoundAsShown(r.A2, 2);
    const double a8 = RoundAsShown(r.A8, 2);
    if (a2 > a8)
        r.direction = "Upswing";
    if (a2 < a8)
        r.direction = "Downswing";
    if (a2 == a8)
        r.direction = "Sideways";
    if (r.A8 == 0)
        r.direction = "Need 8 Points";
    r.Target = r.Last * r.R + r.Last;
    r.riskInRed = ShownPercent(r.R) < 0;
    r.currency = currency;
    r.recordCount = n;
    r.earnings = db.AnnualEarnings;
    r.earningsFactor = db.EarningsFactor;
    r.computed = true;
    return r;
}

const std::vector<LabelText>& AveragesResult::labels() const
{
    if (labelsMade_)
        return labels_;
    labelsMade_ = true;
    auto& out = labels_;
    out.reserve(40);
    out.push_back({"Label2", title});
    if (!computed)
        return out;
    const double averages[] = {A2, A4, A6, A8, A26, A52, A104, AAll};
    const char* averageLabels[] = {"Label11", "Label12", "Label13", "Label14",
                                   "Label15", "Label35", "Label29", "Label53"};
    for (int k = 0; k < 8; ++k)
        out.push_back({averageLabels[k], Fmt(averages[k], AveragePattern) + " "});
    out.push_back({"Label52", NumberToText(recordCount) + " Weeks (All)"});
    out.push_back({"Label16", direction + " "});
    out.push_back({"Label41", Fmt(Last, AveragePattern) + "   "});
    out.push_back({"Label19", Fmt(High, AveragePattern) + "   "});
    out.push_back({"Label20", Fmt(Low, AveragePattern) + "   "});
    out.push_back({"Label27", Fmt(HighLow, "###,,###.00%")});
    out.push_back({"Label37", Fmt(LastHigh, "#,,###.00%")});
    out.push_back({"Label38", Fmt(LastLow, "####.00%")});
    const double E = earnings[1].earnings;
    const double latestYear = earnings[1].year;
    if (latestYear != 0) {
        out.push_back({"Label42", " Annual Earnings " + Plain(latestYear)});
        out.push_back({"Label43", currency + Fmt(E, "#,,###.00") + "   "});
    } else {
        out.push_back({"Label42", " Annual Earnings "});
        out.push_back({"Label43", ""});
    }
    for (int k = 1; k <= 4; ++k) {
        const double newer = earnings[static_cast<std::size_t>(k)].year;
        const double older = earnings[static_cast<std::size_t>(k + 1)].year;
        if (older != 0) {
            out.push_back({ChangeCaptions[k - 1], " Change " + Plain(older) + " - " + Plain(newer)});
            out.push_back({ChangeFigures[k - 1], Fmt(Change[static_cast<std::size_t>(k)], "###.00%")});
        } else {
            out.push_back({ChangeCaptions[k - 1], ""});
            out.push_back({ChangeFigures[k - 1], ""});
        }
    }
    out.push_back({"Label17", Fmt(R, "###.00%")});
    if (E != 0) {
        // The move as its label shows it, in hundredths of a percent, so the text agrees with it.
        const double shown = ShownPercent(R);
        const char* move = shown > 0 ? " Could Rise to:" : " Could Drop to:";
        if (shown == 0)
            move = " Could Remain at:";
        out.push_back({"Label49", move});
        out.push_back({"Label50", Fmt(Target, "##,,###.00") + "   "});
        out.push_back({"Label10", " Risk at" + SingleText(earningsFactor) + " times Earnings"});
        out.push_back({"Label22", Fmt(PE, "###,,###.00") + "   "});
    } else {
        for (const char* name : {"Label49", "Label50", "Label10", "Label22"})
            out.push_back({name, ""});
    }
    return out;
}

std::vector<LabelText> AverageCaptions(bool showAsValues, int recordCount)
{
    const char* windows[] = {"Label4", "Label5", "Label6", "Label7", "Label8", "Label34", "Label28"};
    const int sizes[] = {2, 4, 6, 8, 26, 52, 104};
    const std::string unit = showAsValues ? " Data values" : " Weeks";
    std::vector<LabelText> out;
    out.push_back({"WeekPoints", showAsValues ? "Change to Weeks" : "Change to Data Values"});
    for (int k = 0; k < 7; ++k)
        out.push_back({windows[k], " " + std::to_string(sizes[k]) + unit});
    out.push_back({"Label52", NumberToText(recordCount) + (showAsValues ? " Values (All)" : " Weeks (All)")});
    return out;
}

std::vector<LabelText> ClearedAverages(int recordCount, const std::string& currency)
{
    std::vector<LabelText> out;
    for (const char* name : {"Label11", "Label12", "Label13", "Label14", "Label15", "Label35", "Label29", "Label53"})
        out.push_back({name, Fmt(0, AveragePattern) + " "});
    out.push_back({"Label52", NumberToText(recordCount) + " Weeks (All)"});
    out.push_back({"Label16", ""});
    for (const char* name : {"Label41", "Label19", "Label20"})
        out.push_back({name, Fmt(0, AveragePattern) + "   "});
    out.push_back({"Label27", Fmt(0, "###,,###.00%")});
    out.push_back({"Label37", Fmt(0, "#,,###.00%")});
    out.push_back({"Label38", Fmt(0, "####.00%")});
    out.push_back({"Label43", currency + ".00   "});
    for (const char* name : ChangeFigures)
        out.push_back({name, ""});
    out.push_back({"Label22", Fmt(0, "###,,###.00") + "   "});
    out.push_back({"Label17", Fmt(0, "###.00%")});
    out.push_back({"Label49", ""});
    out.push_back({"Label50", Fmt(0, "##,,###.00") + "   "});
    return out;
}

std::vector<std::string> AverageLines(const AveragesResult& result, int recordCount)
{
    const std::vector<LabelText> captions = AverageCaptions(false, recordCount);
    auto captionOf = [&](const AverageRow& row) -> std::string {
        if (const std::string* written = result.text(row.caption))
            return *written;
        for (const LabelText& c : captions)
            if (c.name == row.caption)
                return c.text;
        return row.fixedCaption ? row.fixedCaption : "";
    };
    std::vector<std::string> lines;
    for (const AverageRow& row : AverageRows) {
        std::string caption = Trim(captionOf(row));
        // A caption that ends in a colon already ("Could Rise to:") takes no second one.
        if (!caption.empty() && caption.back() == ':')
            caption.pop_back();
        const std::string* figure = result.text(row.figure);
        if (caption.empty() || !figure || figure->empty())
            continue;
        lines.push_back(caption + ": " + *figure);
    }
    return lines;
}

} // namespace kestrova
