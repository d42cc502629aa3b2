// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "app/report_tools.h"
#include "core/fair_value_bands.h"
#include "core/number_format.h"
#include "core/trend_database.h"
#include "app/report_modules.h"

namespace kestrova::report {

namespace {

// Prints, for each earnings year of a trend database, the prices at a low, a fair and a high
// multiple of its times earnings factor. ComputeFairValueBands does the arithmetic; RunBands lays
// out its rows, or returns them as a table for CSV. The printout alone goes on to place the last
// data value against the band of its year, through Standing.
constexpr const char* PricePattern = "####,,##0.00";
constexpr const char* EarningsPattern = "####,,##0.00##";

// Columns of the table: the year, the earnings, then the three prices.
constexpr int YearColumn = 3, YearWidth = 6;
// Each column starts one past the end of the one before: 3 + 6 + 1 = 10, 10 + 12 + 1 = 23, then
// steps of 14 + 1 to 38 and 53. A changed width moves all that follow.
constexpr int EarningsColumn = 10, EarningsWidth = 12;
constexpr int PriceColumns[] = {23, 38, 53};
constexpr int PriceWidth = 14;

std::string YearText(double year) { return Trim(NumberToText(year)); }

// Whatever is not NoYear is reported as an earnings gap, so this is called only for rows whose gap
// is not None.
std::string GapText(BandGap gap)
{
    return gap == BandGap::NoYear ? "no band: the row has no year" : "no band: earnings not above 0";
}

// Where the last data value stands against the band of its year.
std::string Standing(double value, const FairValueBand& band)
{
    const std::string range = " the band of " + YearText(band.year) + " (" + FormatNumber(band.low, PricePattern) +
                              " to " + FormatNumber(band.high, PricePattern) + ")";
    // The edges belong to the band: with 80 to 120, a value of 80 is "in" and 79.99 is "below".
    // The values are compared unrounded, though the band is printed by PricePattern.
    if (value < band.low)
        return "below" + range;
    if (value > band.high)
        return "above" + range;
    const std::string fair = " its fair value " + FormatNumber(band.fair, PricePattern);
    return "in" + range + ", " + (value < band.fair ? "below" + fair : value > band.fair ? "above" + fair : "at" + fair);
}

} // namespace

ToolResult RunBands(const std::vector<std::string>& args, const CommonOptions& options)
{
    if (args.size() != 1 || args[0].empty())
        return ToolFailure(2, args.empty() ? "bands: give the FILE.ksv" : "bands: give one FILE.ksv, not also " +
                                                                             QuoteArg(args.size() > 1 ? args[1] : ""));
    TrendDatabase db;
    if (auto failed = ReadTrendArg(args[0], db))
        return *failed;
    const FairValueBands bands = ComputeFairValueBands(db);
    // `missing` is itself the start of the error sentence, and empty when the bands could be
    // worked out.
    if (!bands.missing.empty())
        return ToolFailure(1, bands.missing + " Fair-value bands need annual earnings and a times earnings factor "
                                              "above 0 (the database editor holds both).");

    // In the order of the price columns, low, fair, high; the rows below pick their prices by the
    // same index, so the two must change together.
    const double multiples[] = {LowBandMultiple, 1.0, HighBandMultiple};
    if (options.csv)
        return TableOutput(FairValueBandsTable(bands), options);
    ToolResult result;
    Report& out = result.report;
    StartToolPrintout(out, options);
    // A database without a title is named by the file argument.
    out.at(2, "Fair-value bands of " + (db.DatabaseTitle.empty() ? args[0] : db.DatabaseTitle));
    out.endLine();
    out.at(2, "The price at which the price/earnings ratio is " + FactorText(bands.factor, LowBandMultiple) + ", " +
                  FactorText(bands.factor) + " (the times earnings factor) and " +
                  FactorText(bands.factor, HighBandMultiple));
    out.endLine();
    out.endLine();
    out.figure(YearColumn, YearWidth, "Year");
    out.figure(EarningsColumn, EarningsWidth, "Earnings");
    for (int k = 0; k < 3; ++k)
        out.figure(PriceColumns[k], PriceWidth, "At " + FactorText(bands.factor, multiples[k]) + " times");
    out.endLine();
    for (const FairValueBand& b : bands.years) {
        out.figure(YearColumn, YearWidth, b.gap == BandGap::NoYear ? "" : YearText(b.year));
        out.figure(EarningsColumn, EarningsWidth, FormatNumber(b.earnings, EarningsPattern));
        if (b.gap == BandGap::None) {
            for (int k = 0; k < 3; ++k)
                out.figure(PriceColumns[k], PriceWidth, FormatNumber(k == 0 ? b.low : k == 1 ? b.fair : b.high,
                                                                     PricePattern));
        } else {
            // The reason stands in place of the three prices and runs across their columns.
            out.at(PriceColumns[0] + 2, GapText(b.gap));
        }
        out.endLine();
    }

    if (db.RecordCount > 0) {
        // Record 1 is taken as the latest one, and the count above makes sure it exists.
        const TrendRecord& last = db.TrendRecords[1];
        // Null when the date is not valid or no band is found for its year; both print the same
        // "no earnings year" text.
        const FairValueBand* band = last.date.isValid() ? BandForYear(bands, last.date.year) : nullptr;
        out.endLine();
        out.at(2, "Last data value " + FormatNumber(last.value, EarningsPattern) + " on " +
                      FormatDate(last.date, LocaleDatePattern()) + ": " +
                      (band ? Standing(last.value, *band) : std::string("no earnings year before it")));
        out.endLine();
    }
    out.finish();
    return result;
}

} // namespace kestrova::report
