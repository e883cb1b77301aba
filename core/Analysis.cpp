// The analysis figures. Unfinished: only the text forms are in place; analyse() follows on the
// combination walk.
#include "Analysis.h"

#include "NumberText.h"

#include <cmath>
#include <stdexcept>

namespace core {

std::optional<Analysis> analyse(const AnalysisInput &, std::stop_token)
{
    throw std::logic_error("analyse is not written yet");
}

std::string moneyText(Money value, char separator)
{
    return value ? totalText(*value, separator) : std::string();
}

std::string eventListText(const std::vector<int> &eventNumbers)
{
    std::string text;
    for (const int event : eventNumbers) {
        if (!text.empty())
            text += ", ";
        text += integerText(event);
    }
    return text;
}

std::string percentText(Money value, char separator)
{
    if (!value)
        return {};
    if (!std::isfinite(*value))
        return std::string(OverflowText);
    return generalText(*value, 6, 4, separator) + "%";
}

} // namespace core
