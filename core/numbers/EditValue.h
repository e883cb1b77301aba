// The value of a number edit: a number, or nothing while the edit is empty.
#pragma once

#include <cstdint>
#include <optional>

namespace core {

using EditValue = std::optional<double>;

// The value as a whole number, halves to even; no value throws ConversionError (Null → Integer).
std::int32_t toInteger(EditValue value);

// The value as a double; no value throws ConversionError (Null → Double).
double toDouble(EditValue value);

} // namespace core
