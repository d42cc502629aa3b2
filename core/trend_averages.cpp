// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/trend_averages.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"

namespace kestrova {

namespace {

// Works out moving averages, high and low comparisons, earnings figures, a target and a market
// direction from a trend database, and turns them into the texts a screen shows. ComputeAverages
// does the arithmetic and copies the title, currency and earnings into its result, so texts()
// needs no database. AverageLines joins those texts with the window captions of AverageCaptions
// into plain lines, and ClearedAverages fills the same figure struct with zeros. A run that stops
// early leaves `computed` false, and texts() then gives the title alone.
const char* const AveragePattern = "####,,###.00";

std::string Fmt(double value, const char* pattern) { return FormatNumber(value, pattern); }

// A number as a text without its sign blank ("1995").
std::string Plain(double value) { return Trim(NumberToText(value)); }

// A single-precision value as text, with the seven digits it holds.
std::string SingleText(float value)
{
    // Widening shows digits a float does not really hold: 15.1f becomes 15.1000003815 as a double,
    // so the value is brought back to seven digits before it is turned into text.
    return NumberToText(SevenDigits(static_cast<double>(value)));
}

// A fraction as "###.00%" shows it, in percent.
double ShownPercent(double fraction) { return RoundAsShown(fraction * 100.0, 2); }

// The value CheckDataValues names: the record's data value, or nothing past the last record.
std::string ValueText(const TrendDatabase& db, int row)
{
    // Rows count from 1, so row 0 is refused. The test against size() keeps the index inside the
    // vector even if RecordCount is larger.
    if (row < 1 || row > db.RecordCount || row >= static_cast<int>(db.TrendRecords.size()))
        return {};
    return NumberToText(db.TrendRecords[static_cast<std::size_t>(row)].value);
}

// A quotient the routine stops at: a zero divisor or a result that is not a number.
bool Divide(double numerator, double denominator, double& result)
{
    // The divisor is tested before the division, and `result` is then left as it was. A quotient
    // that overflows, such as 1e300 / 1e-300, is caught only afterwards, when it is already stored
    // in `result`.
    if (denominator == 0 || !std::isfinite(numerator) || !std::isfinite(denominator))
        return false;
    result = numerator / denominator;
    return std::isfinite(result);
}

} // namespace

AveragesResult ComputeAverages(const TrendDatabase& db, const std::string& currency)
{
    AveragesResult result;
    // The smaller figure limits every row read below, so a RecordCount above the capacity cannot
    // lead past the storage.
    const int count = std::min(db.RecordCount, db.capacity());
    result.title = db.DatabaseTitle;
    // One record gives nothing to compare. This is not a failure: the message stays None and only
    // the title is filled in.
    if (count <= 1)
        return result;

    // Returns a copy of the result as it stands: figures stored before the failure stay in it,
    // while `computed` is still false.
    auto fail = [&](int row) {
        result.message = Message::CheckDataValues;
        result.messageDetail = ValueText(db, row);
        return result;
    };
    const auto valueAt = [&](int row) { return db.TrendRecords[static_cast<std::size_t>(row)].value; };

    // One pass: the running sum, taken as each window's sum where the window ends, the highest
    // and the lowest value; a value that is not a number stops it there.
    static constexpr int Windows[] = {2, 4, 6, 8, 26, 52, 104};
    // A window longer than the series keeps its 0 here, and its average is then 0 as well.
    double windowSums[7] = {};
    // High and low start from the first value and not from 0, which would be a wrong high for a
    // series of negative values.
    double high = valueAt(1);
    double low = valueAt(1);
    double sum = 0;
    // The row is not reset between windows, so each record is added once. With 5 records the
    // passes add rows 1-2, 3-4 and 5, and the later ones add nothing; with 200 the last pass adds
    // rows 105 to 200.
    int row = 1;
    for (int window = 0; window <= 7; ++window) {
        const int stop = window < 7 ? std::min(Windows[window], count) : count;
        for (; row <= stop; ++row) {
            const double value = valueAt(row);
            if (!std::isfinite(value)) {
                // High and low cover the rows before the failing one, except that a bad row 1 has
                // already seeded both.
                result.highValue = high;
                result.lowValue = low;
                result.lastValue = valueAt(1);
                return fail(row);
            }
            sum += value;
            // A sum past the largest double is no average: the record that overflowed it is named.
            if (!std::isfinite(sum)) {
                result.highValue = high;
                result.lowValue = low;
                result.lastValue = valueAt(1);
                return fail(row);
            }
            high = high < value ? value : high;
            low = low > value ? value : low;
        }
        // With 5 records the pass for 6 stops at row 5, and its sum of five values must not be
        // divided by 6, so it is not stored.
        if (window < 7 && Windows[window] <= count)
            windowSums[window] = sum;
    }
    result.highValue = high;
    result.lowValue = low;
    result.lastValue = valueAt(1);
    // After the record loop a failure names the empty row after the last record.
    const int after = count + 1;
    result.averageOf2 = windowSums[0] / 2;
    result.averageOf4 = windowSums[1] / 4;
    result.averageOf6 = windowSums[2] / 6;
    result.averageOf8 = windowSums[3] / 8;
    result.averageOf26 = windowSums[4] / 26;
    result.averageOf52 = windowSums[5] / 52;
    result.averageOf104 = windowSums[6] / 104;
    result.averageOfAll = sum / count;

    double quotient = 0;
    // A low of 0 stops the run here, with the averages already in the result.
    if (!Divide(result.highValue, result.lowValue, quotient))
        return fail(after);
    // A high of 60 over a low of 40 gives 1.5, kept as the fraction 0.5 and shown as 50 percent.
    result.highOverLow = quotient - 1;
    if (!Divide(result.lastValue, result.lowValue, quotient))
        return fail(after);
    result.lastOverLow = quotient - 1;
    if (!Divide(result.lastValue, result.highValue, quotient))
        return fail(after);
    result.lastOverHigh = quotient - 1;

    const double latestEarnings = db.AnnualEarnings[1].earnings;
    const double factor = static_cast<double>(db.EarningsFactor);
    if (latestEarnings != 0) {
        // With a last value of 60, earnings of 2 and a factor of 20, the ratio is 30 and (30 - 20)
        // / 30 is 0.3333, so the risk becomes -0.3333: the value would have to fall by a third to
        // stand at 20 times earnings. A ratio of 0 stops the run in the second division.
        if (!Divide(result.lastValue, latestEarnings, result.priceEarningsRatio) ||
            !Divide(result.priceEarningsRatio - factor, result.priceEarningsRatio, quotient))
            return fail(after);
        result.risk = -quotient;
    }
    // The limit keeps `pair + 1` inside the earnings array, which has MaxEarningsRows + 1 entries
    // with the first year at index 1.
    const int earningsCount = std::min(db.EarningsCount, MaxEarningsRows);
    // Pairs of years count from 1, the latest first; a zero divisor names the record of that number.
    for (int pair = 1; pair <= earningsCount - 1; ++pair) {
        if (!Divide(db.AnnualEarnings[static_cast<std::size_t>(pair)].earnings,
                    db.AnnualEarnings[static_cast<std::size_t>(pair + 1)].earnings, quotient))
            return fail(pair);
        // Earnings of 2.20 after 2.00 give 0.10. Pair 1, the latest two years, goes to slot 0.
        result.earningsChanges[static_cast<std::size_t>(pair - 1)] = quotient - 1;
    }
    // The two averages as they are shown, in cents: equal figures beside the word mean "Sideways".
    const double shownOf2 = RoundAsShown(result.averageOf2, 2);
    const double shownOf8 = RoundAsShown(result.averageOf8, 2);
    // Averages of 10.004 and 10.001 both round to 10.00 and so count as equal.
    if (shownOf2 > shownOf8)
        result.direction = "Upswing";
    if (shownOf2 < shownOf8)
        result.direction = "Downswing";
    if (shownOf2 == shownOf8)
        result.direction = "Sideways";
    // Fewer than eight records leave this average at 0. The test comes last because it has to
    // replace the word chosen above.
    if (result.averageOf8 == 0)
        result.direction = "Need 8 Points";
    // In the example above this is 60 * -0.3333 + 60 = 40, which is the factor 20 times the
    // earnings of 2. Without earnings the risk is 0 and the target equals the last value.
    result.target = result.lastValue * result.risk + result.lastValue;
    // Rounded first, so that a risk of -0.00004, shown as zero percent, is not marked red.
    result.riskInRed = ShownPercent(result.risk) < 0;
    result.currency = currency;
    result.recordCount = count;
    result.earnings = db.AnnualEarnings;
    result.earningsFactor = db.EarningsFactor;
    // Set only after the last step that can fail, since texts() and AverageLines rely on it.
    result.computed = true;
    return result;
}

AverageTexts AveragesResult::texts() const
{
    AverageTexts texts;
    texts.title = title;
    if (!computed)
        return texts;
    AverageFigureTexts& figures = texts.figures;
    AverageYearCaptions& captions = texts.captions;
    // Same order as the windows in AverageCaptions, with the average of all values in the eighth
    // place.
    const double averages[] = {averageOf2,  averageOf4,  averageOf6,   averageOf8,
                               averageOf26, averageOf52, averageOf104, averageOfAll};
    for (std::size_t window = 0; window < figures.movingAverages.size(); ++window)
        figures.movingAverages[window] = Fmt(averages[window], AveragePattern) + " ";
    figures.allValuesCaption = NumberToText(recordCount) + " Weeks (All)";
    figures.direction = direction + " ";
    figures.lastValue = Fmt(lastValue, AveragePattern) + "   ";
    figures.highValue = Fmt(highValue, AveragePattern) + "   ";
    figures.lowValue = Fmt(lowValue, AveragePattern) + "   ";
    figures.highOverLow = Fmt(highOverLow, "###,,###.00%");
    figures.lastOverHigh = Fmt(lastOverHigh, "#,,###.00%");
    figures.lastOverLow = Fmt(lastOverLow, "####.00%");
    const double latestEarnings = earnings[1].earnings;
    const double latestYear = earnings[1].year;
    captions.latestEarnings = std::string(FixedAverageCaptions.latestEarnings) + " ";
    // A year of 0 marks an empty earnings row: the caption then carries no year and the figure
    // stays empty.
    if (latestYear != 0) {
        captions.latestEarnings += Plain(latestYear);
        figures.latestEarnings = currency + Fmt(latestEarnings, "#,,###.00") + "   ";
    }
    // Pair 0 compares rows 1 and 2. With the years 1995, 1994 and 1993 filled, two pairs get texts
    // and the other two stay empty.
    for (std::size_t pair = 0; pair < figures.earningsChanges.size(); ++pair) {
        const double newer = earnings[pair + 1].year;
        const double older = earnings[pair + 2].year;
        if (older != 0) {
            captions.earningsChanges[pair] = " Change " + Plain(older) + " - " + Plain(newer);
            figures.earningsChanges[pair] = Fmt(earningsChanges[pair], "###.00%");
        }
    }
    figures.risk = Fmt(risk, "###.00%");
    // Without earnings the factor caption, the move caption, the target and the ratio stay empty,
    // which makes AverageLines leave out their rows.
    if (latestEarnings != 0) {
        // The move as its label shows it, in hundredths of a percent, so the text agrees with it.
        const double shown = ShownPercent(risk);
        const char* move = shown > 0 ? " Could Rise to:" : " Could Drop to:";
        if (shown == 0)
            move = " Could Remain at:";
        figures.riseOrDrop = move;
        figures.target = Fmt(target, "##,,###.00") + "   ";
        // No blank follows "at" because the number's text brings its own sign blank.
        captions.riskFactor = " Risk at" + SingleText(earningsFactor) + " times Earnings";
        figures.priceEarningsRatio = Fmt(priceEarningsRatio, "###,,###.00") + "   ";
    }
    return texts;
}

AverageWindowCaptions AverageCaptions(bool showAsValues, int recordCount)
{
    // Must match the window sizes in ComputeAverages, in value and order, or captions would stand
    // beside the wrong averages.
    static constexpr int Sizes[] = {2, 4, 6, 8, 26, 52, 104};
    const std::string unit = showAsValues ? " Data values" : " Weeks";
    AverageWindowCaptions captions;
    captions.toggle = showAsValues ? "Change to Weeks" : "Change to Data Values";
    for (std::size_t window = 0; window < captions.windows.size(); ++window)
        captions.windows[window] = " " + std::to_string(Sizes[window]) + unit;
    captions.allValues = NumberToText(recordCount) + (showAsValues ? " Values (All)" : " Weeks (All)");
    return captions;
}

AverageFigureTexts ClearedAverages(int recordCount, const std::string& currency)
{
    AverageFigureTexts figures;
    // The trailing blanks here and below are those texts() adds, so cleared and computed figures
    // end alike.
    figures.movingAverages.fill(Fmt(0, AveragePattern) + " ");
    figures.allValuesCaption = NumberToText(recordCount) + " Weeks (All)";
    figures.lastValue = figures.highValue = figures.lowValue = Fmt(0, AveragePattern) + "   ";
    figures.highOverLow = Fmt(0, "###,,###.00%");
    figures.lastOverHigh = Fmt(0, "#,,###.00%");
    figures.lastOverLow = Fmt(0, "####.00%");
    figures.latestEarnings = currency + ".00   ";
    figures.priceEarningsRatio = Fmt(0, "###,,###.00") + "   ";
    figures.risk = Fmt(0, "###.00%");
    figures.target = Fmt(0, "##,,###.00") + "   ";
    return figures;
}

std::vector<std::string> AverageLines(const AveragesResult& result, int recordCount)
{
    if (!result.computed)
        return {};
    const AverageTexts texts = result.texts();
    const AverageFigureTexts& figures = texts.figures;
    const AverageYearCaptions& captions = texts.captions;
    const AverageWindowCaptions windows = AverageCaptions(false, recordCount);
    const AverageFixedCaptions& fixed = FixedAverageCaptions;
    struct Row {
        std::string caption;
        // Refers to a string inside `texts`, which therefore has to outlive the rows. The caption
        // is a copy because some captions are plain character pointers.
        const std::string& figure;
    };
    std::vector<Row> rows;
    // There are seven window captions but eight averages; the eighth is added after the loop with
    // its own caption.
    for (std::size_t window = 0; window < windows.windows.size(); ++window)
        rows.push_back({windows.windows[window], figures.movingAverages[window]});
    rows.push_back({figures.allValuesCaption, figures.movingAverages.back()});
    rows.push_back({fixed.direction, figures.direction});
    rows.push_back({fixed.lastValue, figures.lastValue});
    rows.push_back({fixed.lastOverHigh, figures.lastOverHigh});
    rows.push_back({fixed.lastOverLow, figures.lastOverLow});
    rows.push_back({fixed.highValue, figures.highValue});
    rows.push_back({fixed.lowValue, figures.lowValue});
    rows.push_back({fixed.highOverLow, figures.highOverLow});
    rows.push_back({captions.latestEarnings, figures.latestEarnings});
    for (std::size_t pair = 0; pair < figures.earningsChanges.size(); ++pair)
        rows.push_back({captions.earningsChanges[pair], figures.earningsChanges[pair]});
    rows.push_back({fixed.priceEarningsRatio, figures.priceEarningsRatio});
    rows.push_back({captions.riskFactor, figures.risk});
    rows.push_back({figures.riseOrDrop, figures.target});

    std::vector<std::string> lines;
    for (const Row& row : rows) {
        std::string caption = Trim(row.caption);
        // A caption that ends in a colon already ("Could Rise to:") takes no second one.
        if (!caption.empty() && caption.back() == ':')
            caption.pop_back();
        // Drops the rows texts() left empty, such as pairs of years without earnings.
        if (caption.empty() || row.figure.empty())
            continue;
        lines.push_back(caption + ": " + row.figure);
    }
    return lines;
}

} // namespace kestrova
