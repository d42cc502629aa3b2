#include <cmath>

#include "app/report_tools.h"

namespace kestrova::report {

std::optional<std::string> ReadPlannerInput(const std::string& name, const std::string& text, bool whole,
                                            Currency& value)
{
    const std::optional<double> v = ParseNumberArg(text);
    if (!v || *v < 0)
        return name + ": not a number of 0 or more: " + text;
    if (whole && *v != std::floor(*v))
        return name + ": not a whole number of 0 or more: " + text;
    try {
        value = Currency::fromDouble(*v);
    } catch (const CalcError&) {
        return name + ": too large: " + text;
    }
    return std::nullopt;
}

} // namespace kestrova::report
