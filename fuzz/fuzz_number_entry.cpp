// Fuzzes number entry: a text the grammar of a typed number rejects must give the fallback, and an
// accepted one the value strtold reads from the same number under the "C" locale.
//
// Input: the first byte picks the separator (bit 1 set: ".", clear: ","; so a seed that starts
// with the separator itself picks it), the remaining bytes are the text.
#include "fuzz/FuzzSupport.h"
#include "core/numbers/NumberText.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Two fallbacks no reading depends on: a text that really reads -7777 gives -7777 with both,
// while a rejected text gives each call its own fallback.
constexpr long double Fallback = -7777.0L;
constexpr long double OtherFallback = 31337.25L;

// The parts of a text the grammar accepts.
struct TypedNumber {
    bool negative = false;
    std::string_view integerDigits;
    std::string_view fractionDigits;
    int exponent = 0;

    // The same number as strtold reads it in the "C" locale.
    std::string normalText() const
    {
        std::string text = negative ? "-" : "";
        text += integerDigits.empty() ? std::string_view("0") : integerDigits;
        text += '.';
        text += fractionDigits;
        text += 'e';
        text += std::to_string(exponent);
        return text;
    }
};

bool allDigits(std::string_view text) { return text.find_first_not_of("0123456789") == std::string_view::npos; }

// The grammar, checked piece by piece from the outside in: the spaces around the number, the
// sign, the split at the exponent letter, the split at the separator.
std::optional<TypedNumber> matchTypedNumber(std::string_view text, char separator)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt; // empty, or spaces only
    const std::size_t last = text.find_last_not_of(' ');
    std::string_view body = text.substr(first, last - first + 1);

    TypedNumber number;
    if (body.front() == '+' || body.front() == '-') {
        number.negative = body.front() == '-';
        body.remove_prefix(1);
    }

    std::string_view mantissa = body;
    std::optional<std::string_view> exponentPart;
    if (const std::size_t letter = body.find_first_of("Ee"); letter != std::string_view::npos) {
        mantissa = body.substr(0, letter);
        exponentPart = body.substr(letter + 1);
    }

    // At least one digit or the separator, and at most one separator.
    if (mantissa.empty())
        return std::nullopt;
    const std::size_t separatorAt = mantissa.find(separator);
    number.integerDigits = mantissa.substr(0, separatorAt);
    if (separatorAt != std::string_view::npos)
        number.fractionDigits = mantissa.substr(separatorAt + 1);
    if (!allDigits(number.integerDigits) || !allDigits(number.fractionDigits))
        return std::nullopt;

    if (exponentPart) {
        std::string_view digits = *exponentPart;
        bool negativeExponent = false;
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
            negativeExponent = digits.front() == '-';
            digits.remove_prefix(1);
        }
        if (!allDigits(digits))
            return std::nullopt;
        // A digit is taken only while the exponent so far is below 500; one left over rejects the text.
        int exponent = 0;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (exponent >= 500)
                return std::nullopt;
            exponent = exponent * 10 + (digits[i] - '0');
        }
        number.exponent = negativeExponent ? -exponent : exponent;
    }
    return number;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = (data[0] & 2) != 0 ? '.' : ',';
    const std::string_view text(reinterpret_cast<const char *>(data + 1), size - 1);

    const long double read = core::numberEntry(text, Fallback, separator);
    const long double readAgain = core::numberEntry(text, OtherFallback, separator);
    const bool fellBack = fuzz::sameValue(read, Fallback) && fuzz::sameValue(readAgain, OtherFallback);
    const std::string about = "text " + fuzz::quoted(text) + " with separator '" + separator + "', read "
        + fuzz::describe(read) + " and " + fuzz::describe(readAgain);

    FUZZ_CHECK(!std::isnan(read) && !std::isnan(readAgain), about);
    FUZZ_CHECK(fellBack || fuzz::sameValue(read, readAgain), "a read value must not depend on the fallback: " + about);

    const std::optional<TypedNumber> typed = matchTypedNumber(text, separator);
    if (!typed) {
        FUZZ_CHECK(fellBack, "a text outside the grammar must give the fallback: " + about);
        return 0;
    }

    const std::string normal = typed->normalText();
    char *end = nullptr;
    errno = 0;
    const long double expected = std::strtold(normal.c_str(), &end);
    const bool outOfRange = errno == ERANGE;
    FUZZ_CHECK(end == normal.c_str() + normal.size(), "strtold must read the whole of " + normal);
    const std::string against = about + "; strtold(\"" + normal + "\") gives " + fuzz::describe(expected)
        + (outOfRange ? " with ERANGE" : "");

    if (outOfRange && std::isinf(expected)) {
        FUZZ_CHECK(fellBack, "a number beyond the extended range must give the fallback: " + against);
    } else if (outOfRange) {
        // Below the normal range strtold may give a subnormal or zero; the entry reads such a
        // number as zero of the typed sign, or as the same subnormal.
        const bool signedZero = read == 0.0L && std::signbit(read) == typed->negative;
        FUZZ_CHECK(!fellBack && (signedZero || fuzz::sameValue(read, expected)),
                   "a number too small to hold must read as zero: " + against);
    } else {
        // Both round the decimal correctly to 64 bits, so they agree to the bit.
        FUZZ_CHECK(!fellBack && fuzz::sameValue(read, expected), "a number must read as strtold reads it: " + against);
    }
    return 0;
}
