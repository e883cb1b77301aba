// Failures of the calculation, carrying the exact text the user is shown.
#pragma once

#include <stdexcept>
#include <string>

namespace core {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing or unusable edit value was read as a number.
struct ConversionError : Failure {
    ConversionError(const std::string &from, const std::string &to)
        : Failure("Could not convert variant of type (" + from + ") into type (" + to + ")")
    { }
};

// Floating-point arithmetic that has no representable result.
struct FloatingPointError : Failure {
    using Failure::Failure;
    static FloatingPointError invalidOperation() { return FloatingPointError("Invalid floating point operation"); }
    static FloatingPointError overflow() { return FloatingPointError("Floating point overflow"); }
};

// A failure's text as it is reported: a "." is added when the last character sorts after ".".
// The text is UTF-8, so any character beyond ASCII ends in a byte that sorts after it too.
inline std::string reportText(std::string message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

} // namespace core
