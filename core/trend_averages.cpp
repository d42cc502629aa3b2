#include "core/trend_averages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return NumberToText(std::strtod(buffer, nullptr));
}

// The value a message 27 names: record i's data value, or nothing past the last record.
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
    for (const LabelText& label : labels)
        if (label.name == name)
            found = &label.text;
    return found;
}

AveragesResult ComputeAverages(const TrendDatabase& db, const std::string& currency)
{
    AveragesResult r;
    const int n = std::min(db.RecordCount, db.capacity());
    r.labels.push_back({"Label2", db.DatabaseTitle});
    if (n <= 1)
        return r;

    auto fail = [&](int i) {
        r.message = 27;
        r.messageDetail = ValueText(db, i);
        return r;
    };
    const auto v = [&](int i) { return db.TrendRecords[static_cast<std::size_t>(i)].value; };

    double S2 = 0, S4 = 0, S6 = 0, S8 = 0, S26 = 0, S52 = 0, S104 = 0, SAll = 0;
    r.High = r.Low = r.Last = v(1);
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        if (!std::isfinite(v(i)))
            return fail(i);
        sum += v(i);
        if (r.High < v(i))
            r.High = v(i);
        if (r.Low > v(i))
            r.Low = v(i);
        switch (i) {
        case 2: S2 = sum; break;
        case 4: S4 = sum; break;
        case 6: S6 = sum; break;
        case 8: S8 = sum; break;
        case 26: S26 = sum; break;
        case 52: S52 = sum; break;
        case 104: S104 = sum; break;
        default: break;
        }
        if (i == n)
            SAll = sum;
    }
    // After the record loop a failure names the empty row after the last record.
    const int after = n + 1;
    r.A2 = S2 / 2;
    r.A4 = S4 / 4;
    r.A6 = S6 / 6;
    r.A8 = S8 / 8;
    r.A26 = S26 / 26;
    r.A52 = S52 / 52;
    r.A104 = S104 / 104;
    r.AAll = SAll / n;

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
    for (int i = 1; i <= earningsCount - 1; ++i) {
        if (!Divide(db.AnnualEarnings[static_cast<std::size_t>(i)].earnings,
                    db.AnnualEarnings[static_cast<std::size_t>(i + 1)].earnings, quotient))
            return fail(i);
        r.Change[static_cast<std::size_t>(i)] = quotient - 1;
    }
    if (r.A2 > r.A8)
        r.direction = "Upswing";
    if (r.A2 < r.A8)
        r.direction = "Downswing";
    if (r.A2 == r.A8)
        r.direction = "Sideways";
    if (r.A8 == 0)
        r.direction = "Need 8 Points";
    r.Target = r.Last * r.R + r.Last;

    auto& out = r.labels;
    const double averages[] = {r.A2, r.A4, r.A6, r.A8, r.A26, r.A52, r.A104, r.AAll};
    const char* averageLabels[] = {"Label11", "Label12", "Label13", "Label14",
                                   "Label15", "Label35", "Label29", "Label53"};
    for (int k = 0; k < 8; ++k)
        out.push_back({averageLabels[k], Fmt(averages[k], AveragePattern) + " "});
    out.push_back({"Label52", NumberToText(n) + " Weeks (All)"});
    out.push_back({"Label16", r.direction + " "});
    out.push_back({"Label41", Fmt(r.Last, AveragePattern) + "   "});
    out.push_back({"Label19", Fmt(r.High, AveragePattern) + "   "});
    out.push_back({"Label20", Fmt(r.Low, AveragePattern) + "   "});
    out.push_back({"Label27", Fmt(r.HighLow, "###,,###.00%")});
    out.push_back({"Label37", Fmt(r.LastHigh, "#,,###.00%")});
    out.push_back({"Label38", Fmt(r.LastLow, "####.00%")});
    const double latestYear = db.AnnualEarnings[1].year;
    if (latestYear != 0) {
        out.push_back({"Label42", " Annual Earnings " + Plain(latestYear)});
        out.push_back({"Label43", currency + Fmt(E, "#,,###.00") + "   "});
    } else {
        out.push_back({"Label42", " Annual Earnings "});
        out.push_back({"Label43", ""});
    }
    for (int k = 1; k <= 4; ++k) {
        const double newer = db.AnnualEarnings[static_cast<std::size_t>(k)].year;
        const double older = db.AnnualEarnings[static_cast<std::size_t>(k + 1)].year;
        if (older != 0) {
            out.push_back({ChangeCaptions[k - 1], " Change " + Plain(older) + " - " + Plain(newer)});
            out.push_back({ChangeFigures[k - 1], Fmt(r.Change[static_cast<std::size_t>(k)], "###.00%")});
        } else {
            out.push_back({ChangeCaptions[k - 1], ""});
            out.push_back({ChangeFigures[k - 1], ""});
        }
    }
    r.riskInRed = r.R < 0;
    out.push_back({"Label17", Fmt(r.R, "###.00%")});
    if (E != 0) {
        const char* move = r.R > 0 ? " Could Rise to:" : " Could Drop to:";
        if (r.R == 0)
            move = " Could Remain at:";
        out.push_back({"Label49", move});
        out.push_back({"Label50", Fmt(r.Target, "##,,###.00") + "   "});
        out.push_back({"Label10", " Risk at" + SingleText(db.EarningsFactor) + " times Earnings"});
        out.push_back({"Label22", Fmt(r.PE, "###,,###.00") + "   "});
    } else {
        for (const char* name : {"Label49", "Label50", "Label10", "Label22"})
            out.push_back({name, ""});
    }
    r.computed = true;
    return r;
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
