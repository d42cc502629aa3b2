#include "app/report_tools.h"

namespace kestrova::report {

ToolResult RunGrowth(const std::vector<std::string>&, const CommonOptions&)
{
    ToolResult result;
    result.exitCode = 2;
    result.error = "not available yet";
    return result;
}

ToolResult RunComparisons(const std::vector<std::string>&, const CommonOptions&)
{
    ToolResult result;
    result.exitCode = 2;
    result.error = "not available yet";
    return result;
}

} // namespace kestrova::report
