// Conversions of edit values to numbers.
#include "core/numbers/EditValue.h"

#include "core/numbers/Failure.h"

#include <cmath>
#include <limits>

namespace core {

std::int32_t toInteger(EditValue value)
{
    if (!value)
        throw ConversionError("Null", "Integer");
    // nearbyint follows the default rounding mode: to nearest, ties to even.
    const double whole = std::nearbyint(*value);
    if (!(whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max()))
        throw ConversionError("Double", "Integer");
    return static_cast<std::int32_t>(whole);
}

double toDouble(EditValue value)
{
    if (!value)
        throw ConversionError("Null", "Double");
    return *value;
}

} // namespace core
