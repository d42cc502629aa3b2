// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/report_tools.h"
#include "core/compound_growth.h"
#include "core/messages.h"
#include "core/number_format.h"

namespace kestrova::report {

// Reads and checks all entries before calculating the first, so a badly typed last entry gives
// failure 2 even if an earlier one could not be calculated.
ToolResult RunCompound(const std::vector<std::string>& args, const CommonOptions& options)
{
    if (args.empty())
        return ToolFailure(2, "compound: give at least one entry COST,VALUE,YEARS[,NAME]");
    std::vector<CompoundInputs> entries;
    for (const std::string& arg : args) {
        // The name is the rest of the entry and may hold commas of its own.
        std::vector<std::string> fields;
        size_t start = 0;
        // Only the first three commas split. "100,200,5,Gold, old" gives the fields 100, 200 and 5
        // and leaves `start` at "Gold, old"; "100,200" stops at two fields and is refused below.
        while (fields.size() < 3) {
            const size_t comma = arg.find(',', start);
            fields.push_back(arg.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) {
                // Marks an entry without a name. The test below depends on it, because substr
                // throws when it starts past the end; after a trailing comma `start` equals the
                // length, which is allowed and gives an empty name.
                start = std::string::npos;
                break;
            }
            start = comma + 1;
        }
        if (fields.size() != 3)
            return ToolFailure(2, "compound: an entry is COST,VALUE,YEARS[,NAME], not " + QuoteArg(arg));
        CompoundInputs in;
        in.Name = start == std::string::npos ? std::string() : arg.substr(start);
        if (!IsPrintableText(in.Name) || CharacterCount(in.Name) > CompoundNameLength)
            return ToolFailure(2, "compound: a name is at most 25 printable characters, not " + QuoteArg(in.Name));
        // The three lists run in step with the order COST,VALUE,YEARS, and `i == 2` picks out the
        // years. The pointers lead into `in`, so the values must be read before it is added to
        // `entries`.
        Currency* values[] = {&in.Cost, &in.Value, &in.Years};
        const char* names[] = {"cost", "value", "years"};
        for (size_t i = 0; i < 3; ++i)
            if (const auto problem = ReadPlannerInput(names[i], fields[i], i == 2, *values[i]))
                return ToolFailure(2, "compound: " + *problem);
        entries.push_back(in);
    }

    CompoundTable table;
    // As in the comparisons tool, a 23rd entry is a failed calculation: nothing is printed.
    for (const CompoundInputs& in : entries) {
        try {
            AddCompoundEntry(table, in, options.currency);
        } catch (const CalcError& e) {
            return ToolFailure(1, MessageText(e.message));
        }
    }
    if (options.csv)
        return TableOutput(CompoundEntriesTable(table), options);
    ToolResult result;
    result.report = PrintCompoundComparisons(options.header, table, options.printerFont());
    return result;
}

} // namespace kestrova::report
