// Fuzzes SoftExtended against the x87 unit: for any two 80-bit patterns, the sum, difference,
// product and quotient, the comparisons, the negation and the conversions to double and to whole
// numbers agree bit for bit with the unit's (NaN only as NaN).
//
// Input: two values of 10 bytes each, the 64-bit significand then the sign and exponent, both
// little-endian; the byte after them, when odd, moves the second's exponent to within four fields
// of the first's, where sums cancel and carry.
#include "tests/core/X87Extended.h"
#include "fuzz/FuzzSupport.h"
#include "core/fasttotal/SoftExtended.h"

#include <cstdint>
#include <string>

namespace {

using core::SoftExtended;

SoftExtended readValue(fuzz::ByteReader &input)
{
    const auto significand = input.integral<std::uint64_t>();
    const auto signAndExponent = input.integral<std::uint16_t>();
    return SoftExtended::fromBits(significand, signAndExponent);
}

std::string about(const char *operation, SoftExtended a, SoftExtended b, SoftExtended got, SoftExtended unit)
{
    return x87::describe(a) + " " + operation + " " + x87::describe(b) + " = " + x87::describe(got) + ", the unit "
        + x87::describe(unit);
}

void checkConversions(SoftExtended value)
{
    const long double unit = x87::toLongDouble(value);
    FUZZ_CHECK(x87::sameResult(value.toDouble(), static_cast<double>(unit)),
               "rounding " + x87::describe(value) + " to double: " + fuzz::describe(value.toDouble()) + ", the unit "
                   + fuzz::describe(static_cast<double>(unit)));
    const double asDouble = value.toDouble();
    FUZZ_CHECK(x87::sameResult(SoftExtended::fromDouble(asDouble), x87::fromLongDouble(asDouble)),
               "reading the double " + fuzz::describe(asDouble));
    // Truncation is compared only in the range of std::int64_t, where the conversion is defined.
    if (unit > -0x1p63L - 1.0L && unit < 0x1p63L)
        FUZZ_CHECK(value.toInt64() == static_cast<std::int64_t>(unit), "truncating " + x87::describe(value));
    const auto whole = static_cast<std::int64_t>(value.significand());
    FUZZ_CHECK(x87::sameResult(SoftExtended::fromInteger(whole), x87::fromLongDouble(static_cast<long double>(whole))),
               "reading the whole number " + std::to_string(whole));
    FUZZ_CHECK(x87::sameResult(SoftExtended::fromUnsigned(value.significand()),
                               x87::fromLongDouble(static_cast<long double>(value.significand()))),
               "reading the whole number " + std::to_string(value.significand()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    const SoftExtended a = readValue(input);
    SoftExtended b = readValue(input);
    const std::uint8_t near = input.byte();
    if ((near & 1u) != 0) {
        // From four fields below the first's to four above it.
        const auto field = static_cast<unsigned>(a.signAndExponent() & 0x7fff) + (near >> 1) % 9u - 4u;
        const auto moved = static_cast<std::uint16_t>((b.signAndExponent() & 0x8000) | (field & 0x7fff));
        b = SoftExtended::fromBits(b.significand(), moved);
    }
    const long double x = x87::toLongDouble(a);
    const long double y = x87::toLongDouble(b);

    const SoftExtended sum = x87::fromLongDouble(x + y);
    FUZZ_CHECK(x87::sameResult(a + b, sum), about("+", a, b, a + b, sum));
    const SoftExtended difference = x87::fromLongDouble(x - y);
    FUZZ_CHECK(x87::sameResult(a - b, difference), about("-", a, b, a - b, difference));
    const SoftExtended product = x87::fromLongDouble(x * y);
    FUZZ_CHECK(x87::sameResult(a * b, product), about("*", a, b, a * b, product));
    const SoftExtended quotient = x87::fromLongDouble(x / y);
    FUZZ_CHECK(x87::sameResult(a / b, quotient), about("/", a, b, a / b, quotient));

    FUZZ_CHECK((a == b) == (x == y) && (a != b) == (x != y) && (a < b) == (x < y) && (a <= b) == (x <= y)
                   && (a > b) == (x > y) && (a >= b) == (x >= y),
               "comparing " + x87::describe(a) + " and " + x87::describe(b));
    const SoftExtended negated = x87::fromLongDouble(-x);
    FUZZ_CHECK((-a).significand() == negated.significand() && (-a).signAndExponent() == negated.signAndExponent(),
               "negating " + x87::describe(a));

    checkConversions(a);
    checkConversions(b);
    return 0;
}
