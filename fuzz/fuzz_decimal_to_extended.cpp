// Fuzzes the decimal reading onto the extended grid against glibc's std::from_chars(long double):
// for any text, the same characters read, the same error and the same stored value, bit for bit,
// and out of range the rounded value that strtold gives.
//
// Input: a first byte that chooses the text. Even: the rest of the bytes are the text. Odd: a text
// near a point of the grid, from an 80-bit pattern (10 bytes, the significand then the sign and
// exponent, little-endian) and one more byte: the pattern's exact expansion, or the midpoint between
// it and its neighbour above; then the last digit one less or one more, or zeros and a 1 appended,
// or the digits cut after a count of them given by the next two bytes. A last byte, when not a
// multiple of 4, moves the exponent near 1.
#include "tests/core/DecimalExpansion.h"
#include "tests/core/X87Extended.h"
#include "core/fasttotal/DecimalToExtended.h"
#include "fuzz/FuzzSupport.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

using core::SoftExtended;

std::string shown(const std::string &text)
{
    return fuzz::quoted(text.size() > 200 ? text.substr(0, 100) + "..." + text.substr(text.size() - 100) : text);
}

std::string nearGridPoint(fuzz::ByteReader &input)
{
    const auto significand = input.integral<std::uint64_t>();
    auto signAndExponent = input.integral<std::uint16_t>();
    const std::uint8_t choice = input.byte();
    const std::size_t cut = input.integral<std::uint16_t>();
    // Three times in four the exponent is moved to within 64 of 1, where the odds are and the
    // expansions are short; otherwise it stays anywhere in the range.
    if (input.byte() % 4 != 0)
        signAndExponent
            = static_cast<std::uint16_t>((signAndExponent & 0x8000) | (0x3fff - 64 + (signAndExponent & 0x7f)));
    // Repacked: pseudo-denormals as normals, and a refused pattern or NaN as the largest value.
    SoftExtended value = SoftExtended::fromBits(significand, signAndExponent) + SoftExtended();
    if (value.isNaN() || value.isInfinite())
        value = SoftExtended::fromBits(~std::uint64_t{0},
                                       static_cast<std::uint16_t>(0x7ffe | (signAndExponent & 0x8000)));
    const long double low = std::fabs(x87::toLongDouble(value));
    const int exponent = std::max(std::ilogbl(low), -16382);
    const int places = std::max(0, 63 - exponent);

    std::string number = digits::scaled(low, places);
    int scale = places;
    if ((choice & 1) != 0) {
        const long double high = std::nextafterl(low, INFINITY);
        const std::string above
            = std::isinf(high) ? digits::times(digits::scaled(0x1p16383L, places), 2) : digits::scaled(high, places);
        number = digits::times(digits::add(number, above), 5);
        scale = places + 1;
    }
    switch ((choice >> 1) % 5) {
    case 0:
        break;
    case 1:
        number = digits::subtract(number, number == "0" ? "0" : "1");
        break;
    case 2:
        number = digits::add(number, "1");
        break;
    case 3: {
        const int zeros = (choice >> 4) * 300;
        number += std::string(static_cast<std::size_t>(zeros), '0') + "1";
        scale += zeros + 1;
        break;
    }
    default: {
        const std::size_t keep = cut % (number.size() + 1);
        scale -= static_cast<int>(number.size() - keep);
        number = keep == 0 ? "0" : number.substr(0, keep);
    }
    }
    return (value.signBit() ? "-" : "") + number + "e" + std::to_string(-scale);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    const std::uint8_t mode = input.byte();
    std::string text;
    if ((mode & 1) == 0)
        text.assign(reinterpret_cast<const char *>(data) + (size == 0 ? 0 : 1), size == 0 ? 0 : size - 1);
    else
        text = nearGridPoint(input);

    const char *first = text.data();
    const char *last = text.data() + text.size();
    const core::ExtendedReading reading = core::readDecimalExtended(first, last);
    // from_chars reads infinity and NaN, which the reader leaves to its callers as no number.
    const char *word = first != last && *first == '-' ? first + 1 : first;
    if (word != last && (*word == 'i' || *word == 'I' || *word == 'n' || *word == 'N')) {
        FUZZ_CHECK(reading.ec == std::errc::invalid_argument && reading.ptr == first, "reading " + shown(text));
        return 0;
    }

    long double unit = 42.0L;
    const std::from_chars_result expected = std::from_chars(first, last, unit);
    SoftExtended value = x87::fromLongDouble(42.0L);
    const std::from_chars_result result = core::decimalToExtended(first, last, value);
    FUZZ_CHECK(result.ptr == expected.ptr && result.ec == expected.ec,
               "reading " + shown(text) + ": " + std::to_string(result.ptr - first) + " characters, error "
                   + std::to_string(static_cast<int>(result.ec)) + "; from_chars "
                   + std::to_string(expected.ptr - first) + ", " + std::to_string(static_cast<int>(expected.ec)));
    FUZZ_CHECK(x87::sameResult(value, x87::fromLongDouble(unit)),
               "reading " + shown(text) + ": " + x87::describe(value) + ", from_chars "
                   + x87::describe(x87::fromLongDouble(unit)));
    FUZZ_CHECK(reading.ptr == result.ptr && reading.ec == result.ec, "reading " + shown(text) + " twice");
    if (result.ec == std::errc()) {
        FUZZ_CHECK(x87::sameResult(reading.rounded, value), "reading " + shown(text) + " twice");
    } else if (result.ec == std::errc::result_out_of_range) {
        // strtold reads the same number (it stops at the same place) and keeps its rounded value.
        const std::string number(first, result.ptr);
        const SoftExtended rounded = x87::fromLongDouble(std::strtold(number.c_str(), nullptr));
        FUZZ_CHECK(x87::sameResult(reading.rounded, rounded),
                   "rounding " + shown(text) + ": " + x87::describe(reading.rounded) + ", strtold "
                       + x87::describe(rounded));
    }
    return 0;
}
