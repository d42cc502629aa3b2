#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/report_tools.h"

namespace kestrova::report {

std::optional<std::map<std::string, std::string>> ParseNamedArgs(
    const std::vector<std::string>& args, const std::vector<std::string>& allowed, std::string& error)
{
    std::map<std::string, std::string> named;
    for (const std::string& arg : args) {
        const size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0) {
            error = "expected name=value, got \"" + arg + "\"";
            return std::nullopt;
        }
        const std::string name = arg.substr(0, eq);
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            error = "unknown name \"" + name + "\"";
            return std::nullopt;
        }
        if (!named.emplace(name, arg.substr(eq + 1)).second) {
            error = "\"" + name + "\" given twice";
            return std::nullopt;
        }
    }
    return named;
}

std::optional<double> ParseNumberArg(const std::string& text)
{
    // Plain decimal only: no blanks, no exponent, no currency symbol, no thousands separators.
    if (text.empty() || text.size() > 40)
        return std::nullopt;
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digits)
        return std::nullopt;
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    double value = 0;
    const auto result = std::from_chars(begin, text.data() + text.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

ToolResult ToolFailure(int exitCode, const std::string& error)
{
    ToolResult result;
    result.exitCode = exitCode;
    result.error = error;
    return result;
}

std::string ShortestNumber(double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace kestrova::report
