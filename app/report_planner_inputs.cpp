// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "app/report_tools.h"

namespace kestrova::report {

// Writes the caller's value only after every test has passed, so a refused text leaves the default
// in place; with whole set, 12 is accepted and 12.5 refused.
std::optional<std::string> ReadPlannerInput(const std::string& name, const std::string& text, bool whole,
                                            Currency& value)
{
    const std::optional<double> v = ParseNumberArg(text);
    if (!v || *v < 0 || *v > MaxAmount || (whole && *v != std::floor(*v))) {
        const std::string rule = whole ? "a whole number from 0 to 1,000,000,000,000" : AmountRule;
        return name + ": " + rule + ", not " + QuoteArg(text);
    }
    value = Currency::fromDouble(*v);
    return std::nullopt;
}

} // namespace kestrova::report
