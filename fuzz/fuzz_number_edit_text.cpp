// Fuzzes the number edit's text rules: every beginning of a typeable text is typeable and reads as
// a number, swapping separators never changes a reading, and rounding and limiting keep their
// promises (no more decimals than kept, within half a unit of the last place, inside the limits).
//
// Input: the first byte picks the separator (its value modulo 4: 0 ",", 1 U+066B, 2 ".", 3 "'",
// so "," "." and "'" pick themselves), the second the decimals (a digit from "0" to "4" keeps that
// many), the third the limits ("0" none, "1" 1..23, "2" 0.01..1e9, "3" 3..24); the remaining
// bytes are the text, one UTF-16 unit each, with the byte 0xFF standing for U+066B.
#include "fuzz/FuzzSupport.h"
#include "core/numbers/NumberEditText.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr char16_t ArabicSeparator = u'\u066b';

struct Limits {
    double minimum;
    double maximum;
};

std::string describe(std::optional<double> number)
{
    return number ? fuzz::describe(*number) : std::string("no number");
}

std::string narrow(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text)
        out += c == ArabicSeparator ? '\xff' : static_cast<char>(c);
    return fuzz::quoted(out);
}

bool sameReading(std::optional<double> a, std::optional<double> b)
{
    if (!a || !b)
        return !a && !b;
    return fuzz::sameValue(*a, *b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ByteReader bytes(data, size);
    const char16_t separators[] = {u',', ArabicSeparator, u'.', u'\''};
    const char16_t separator = separators[bytes.byte() % 4];
    const int decimals = (bytes.byte() + 2) % 5; // "0" is 48
    const Limits limits[] = {{5.0, 5.0}, {1.0, 23.0}, {0.01, 1e9}, {3.0, 24.0}};
    const Limits limit = limits[bytes.byte() % 4];
    std::u16string text;
    while (!bytes.exhausted()) {
        const std::uint8_t unit = bytes.byte();
        text += unit == 0xff ? ArabicSeparator : static_cast<char16_t>(unit);
    }

    const std::optional<double> read = core::typedNumber(text, separator);
    const std::string about = "text " + narrow(text) + " with separator " + narrow(std::u16string(1, separator))
        + " and " + std::to_string(decimals) + " decimals, read " + describe(read);

    FUZZ_CHECK(!read || (!std::isnan(*read) && !std::signbit(*read)), "a typed number is never negative: " + about);
    FUZZ_CHECK(!core::isBlank(text) || (read && *read == 0.0), "a blank text reads as 0: " + about);
    const std::u16string normal = core::withSeparator(text, separator);
    FUZZ_CHECK(sameReading(core::typedNumber(normal, separator), read),
               "the separator swap must not change the reading: " + about);

    if (core::mayBeTyped(normal, u"", decimals, separator)) {
        FUZZ_CHECK(core::typedNumber(normal, separator).has_value(), "a typeable text must read: " + about);
        // Typed one character at a time, each text on the way is judged too.
        if (normal.size() <= 256) {
            for (std::size_t length = 0; length < normal.size(); ++length)
                FUZZ_CHECK(core::mayBeTyped(std::u16string_view(normal).substr(0, length), u"", decimals, separator),
                           "every beginning of a typeable text must be typeable, here " + std::to_string(length)
                               + " units: " + about);
        }
    }

    if (!read)
        return 0;
    const double number = *read;
    if (std::isfinite(number)) {
        const double rounded = core::roundedHalfEven(number, decimals);
        const std::string roundedAbout = about + ", rounded " + fuzz::describe(rounded);
        FUZZ_CHECK(rounded >= 0.0 && !std::signbit(rounded), "rounding keeps the sign: " + roundedAbout);
        FUZZ_CHECK(fuzz::sameValue(core::roundedHalfEven(rounded, decimals), rounded),
                   "a rounded number rounds to itself: " + roundedAbout);
        // Half a unit of the last kept place, plus the cut to 15 significant digits the half is
        // judged on (half a unit of the 15th digit) and the final rounding to double.
        const double bound = 0.5 * std::pow(10.0, -decimals) * (1.0 + 1e-12) + number * 1e-14;
        FUZZ_CHECK(std::fabs(rounded - number) <= bound, "rounding moves at most half a unit: " + roundedAbout);
    }
    const double limited = core::roundedAndLimited(number, decimals, limit.minimum, limit.maximum);
    if (limit.minimum < limit.maximum)
        FUZZ_CHECK(limited >= limit.minimum && limited <= limit.maximum,
                   "a limited number stays inside the limits: " + about + ", limited " + fuzz::describe(limited));
    return 0;
}
