// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/fair_value_bands.h"

#include <algorithm>
#include <cmath>

#include "core/number_format.h"

namespace kestrova {

FairValueBands ComputeFairValueBands(const TrendDatabase& database)
{
    FairValueBands out;
    // The averages screen's price/earnings ratio uses the factor in this precision, so both agree.
    out.factor = static_cast<double>(database.EarningsFactor);
    // The stored count is held within the array before it is used as an index. Rows are numbered
    // from 1.
    const int count = std::clamp(database.EarningsCount, 0, MaxEarningsRows);
    const bool hasFactor = std::isfinite(out.factor) && out.factor > 0;
    if (count == 0 || !hasFactor) {
        out.missing = count == 0 && !hasFactor ? "The database holds no annual earnings and no times earnings factor."
                      : count == 0             ? "The database holds no annual earnings."
                                               : "The database holds no times earnings factor.";
        // A missing factor alone does not end the run: the rows are still listed so that their
        // years and earnings can be shown.
        if (count == 0)
            return out;
    }
    bool anyBand = false;
    for (int i = 1; i <= count; ++i) {
        const EarningsRow& row = database.AnnualEarnings[static_cast<std::size_t>(i)];
        FairValueBand band{row.year, row.earnings};
        // The year is tested first, so a row lacking both year and earnings is reported as NoYear.
        // Writing the tests as negated conditions sends values that are not finite into the gap as
        // well.
        if (!(std::isfinite(row.year) && row.year > 0))
            band.gap = BandGap::NoYear;
        else if (!(std::isfinite(row.earnings) && row.earnings > 0) || !std::isfinite(out.factor * row.earnings))
            band.gap = BandGap::NoProfit;
        // With a factor of 16 and earnings of 2.50 the fair price is 40, the low 32 and the high
        // 48.
        if (band.gap == BandGap::None && hasFactor) {
            band.fair = out.factor * row.earnings;
            band.low = LowBandMultiple * band.fair;
            band.high = HighBandMultiple * band.fair;
            anyBand = true;
        }
        out.years.push_back(band);
    }
    if (hasFactor && !anyBand)
        out.missing = "No earnings year of the database has a year and earnings above 0.";
    return out;
}

const FairValueBand* BandForYear(const FairValueBands& bands, int year)
{
    // This must come before the search, because without a factor a row can be free of a gap and
    // still carry prices of 0.
    if (!bands.missing.empty())
        return nullptr;
    const FairValueBand* found = nullptr;
    // The search does not depend on the order of the rows. With bands for 2023, 2022 and 2020, the
    // year 2021 gets that of 2020; of two rows with the same year the first one stays.
    for (const FairValueBand& band : bands.years)
        if (band.gap == BandGap::None && band.year <= year && (!found || band.year > found->year))
            found = &band;
    return found;
}

std::string FactorText(double factor, double multiple)
{
    // The factor is single precision: its seven digits, not the binary tail.
    std::string text = Trim(NumberToText(SevenDigits(SevenDigits(factor) * multiple)));
    // A legend reads "0.8", not the bare ".8" of a number without a pattern.
    const std::size_t point = text.find('.');
    // The second test catches a negative value, turning "-.8" into "-0.8".
    if (point != std::string::npos && (point == 0 || text[point - 1] == '-'))
        text.insert(point, "0");
    return text;
}

} // namespace kestrova

namespace kestrova {

ResultTable FairValueBandsTable(const FairValueBands& bands)
{
    const auto price = [](const char* name, const char* heading) {
        return ResultColumn{.name = name, .heading = heading, .kind = ColumnKind::Money, .pattern = "####,,##0.00"};
    };
    ResultTable table;
    table.title = "Fair-value bands";
    table.columns = {
        {.name = "year", .heading = "Year", .kind = ColumnKind::Decimal, .pattern = "0.####"},
        {.name = "earnings", .heading = "Earnings", .kind = ColumnKind::Decimal, .pattern = "####,,##0.00##"},
        price("low", "Low"), price("fair", "Fair"), price("high", "High"),
    };
    for (const FairValueBand& row : bands.years) {
        const bool band = row.gap == BandGap::None;
        // A row with a gap keeps its year and earnings but gets empty price cells, so that its
        // zeros are not read as prices.
        table.addRow({row.year, row.earnings, band ? ResultValue{row.low} : ResultValue{},
                      band ? ResultValue{row.fair} : ResultValue{},
                      band ? ResultValue{row.high} : ResultValue{}});
    }
    return table;
}

} // namespace kestrova
