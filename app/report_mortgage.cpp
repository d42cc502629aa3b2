#include "app/report_tools.h"

namespace kestrova::report {

ToolResult RunMortgage(const std::vector<std::string>&, const CommonOptions&)
{
    ToolResult result;
    result.exitCode = 2;
    result.error = "not available yet";
    return result;
}

ToolResult RunLoan(const std::vector<std::string>&, const CommonOptions&)
{
    ToolResult result;
    result.exitCode = 2;
    result.error = "not available yet";
    return result;
}

} // namespace kestrova::report
