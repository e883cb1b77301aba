// The multiplication in extended then double, from double operations: the exact error of the double
// product from a fused multiply-add or from Dekker's product, and an integer model for what neither
// takes. The fused form is compiled for processors that have it and chosen once, at run time, so
// the program runs on any x86-64.
#include "core/fasttotal/ExtendedSteps.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstdint>

namespace core {

namespace {

__extension__ typedef unsigned __int128 Wide;

// Below this exponent field the product's error may fall under the smallest subnormal, or the
// product itself may round on the subnormal grid: the model settles it.
constexpr std::uint64_t LowestFastField = 64;

std::uint64_t fieldOf(double value) { return (std::bit_cast<std::uint64_t>(value) & extended::ExponentBits) >> 52; }

// Whether hi, the double product, leaves the fast forms: zero, tiny, infinite or NaN.
bool outsideFastRange(double hi) { return fieldOf(hi) - LowestFastField >= 0x7ff - LowestFastField; }

double settled(double hi, double error)
{
    if (extended::nearHalfUnit(hi, error) && extended::roundsTwiceAway(hi, error)) [[unlikely]]
        return extended::towardError(hi, error);
    return hi;
}

// The significand of a finite nonzero double as a whole number with its top bit at bit 52, and the
// power of two it is scaled by.
struct Scaled {
    std::uint64_t significand;
    int exponent;
};

Scaled scaledOf(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto field = static_cast<int>((bits & extended::ExponentBits) >> 52);
    std::uint64_t significand = bits & ((std::uint64_t{1} << 52) - 1u);
    if (field != 0)
        return {significand | (std::uint64_t{1} << 52), field - 1075};
    const int shift = std::countl_zero(significand) - 11;
    return {significand << shift, -1074 - shift};
}

// Rounds `value >> shift` to nearest, ties to even (shift 1 to 127).
Wide roundedShift(Wide value, int shift)
{
    const Wide one = 1;
    const Wide kept = value >> shift;
    const Wide rest = value & ((one << shift) - 1u);
    const Wide half = one << (shift - 1);
    return rest > half || (rest == half && (kept & 1u) != 0) ? kept + 1u : kept;
}

__attribute__((target("fma"))) double multiplyFused(double a, double b)
{
    const double hi = a * b;
    if (outsideFastRange(hi)) [[unlikely]]
        return x87MultiplyModel(a, b);
    return settled(hi, __builtin_fma(a, b, -hi));
}

// Veltkamp's split of a double into two halves of 26 bits each.
struct Halves {
    double high;
    double low;
};
Halves split(double value)
{
    const double scaled = value * 134217729.0; // 2^27 + 1
    const double high = scaled - (scaled - value);
    return {high, value - high};
}

// SORVANTA_NO_FMA in the environment turns the fused form off for good, so that a whole test run
// can check the other form on a processor that has one.
bool usesFma(bool wanted)
{
    __builtin_cpu_init(); // the flag below is set before the constructors that would otherwise do it
    return wanted && std::getenv("SORVANTA_NO_FMA") == nullptr && __builtin_cpu_supports("fma");
}

std::atomic<bool> fmaInUse{usesFma(true)};

} // namespace

double x87ExactMultiplyWithoutFma(double a, double b)
{
    const double hi = a * b;
    // The split overflows past about 2^996, and the partial products lose bits below the normal
    // range, so operands near either end go to the model.
    const std::uint64_t aField = fieldOf(a);
    const std::uint64_t bField = fieldOf(b);
    if (outsideFastRange(hi) || aField - 1u >= 1990u || bField - 1u >= 1990u || fieldOf(hi) >= 0x7fe) [[unlikely]]
        return x87MultiplyModel(a, b);
    const Halves x = split(a);
    const Halves y = split(b);
    const double error = ((x.high * y.high - hi) + x.high * y.low + x.low * y.high) + x.low * y.low;
    return settled(hi, error);
}

double x87MultiplyModel(double a, double b)
{
    // Zeros, infinities and NaN: one rounding or none, the same both ways.
    if (a == 0.0 || b == 0.0 || !std::isfinite(a) || !std::isfinite(b))
        return a * b;
    const bool negative = std::signbit(a) != std::signbit(b);
    const Scaled x = scaledOf(a);
    const Scaled y = scaledOf(b);
    // The exact product, its top bit moved to bit 127.
    Wide product = static_cast<Wide>(x.significand) * y.significand;
    const int leading = std::countl_zero(static_cast<std::uint64_t>(product >> 64)); // the top is at bit 104 or 105
    product <<= leading;
    int exponent = x.exponent + y.exponent - leading; // product · 2^exponent

    // Rounded to the 64 bits of extended; the exponent stays far inside extended's range.
    Wide extendedValue = roundedShift(product, 64);
    exponent += 64;
    if ((extendedValue >> 64) != 0) { // the rounding carried past the top bit
        extendedValue >>= 1;
        exponent += 1;
    }
    // Then to the double grid: 53 bits, or fewer where the value is subnormal.
    const int top = exponent + 63; // the value's binary exponent
    const int quantum = top - 52 > -1074 ? top - 52 : -1074;
    const int shift = quantum - exponent; // 11 or more
    double magnitude = 0.0;
    if (shift <= 64) {
        const auto doubleValue = static_cast<std::uint64_t>(roundedShift(extendedValue, shift));
        magnitude = std::ldexp(static_cast<double>(doubleValue), quantum); // infinite past the largest double
    }
    return negative ? -magnitude : magnitude;
}

double x87ExactMultiply(double a, double b)
{
    if (fmaInUse.load(std::memory_order_relaxed))
        return multiplyFused(a, b);
    return x87ExactMultiplyWithoutFma(a, b);
}

bool multiplyUsesFma() { return fmaInUse.load(std::memory_order_relaxed); }

void useFmaWhereAvailable(bool use) { fmaInUse.store(usesFma(use), std::memory_order_relaxed); }

} // namespace core
