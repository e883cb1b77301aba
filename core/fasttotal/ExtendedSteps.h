// The two steps of the returns arithmetic that work on doubles in extended precision, an addition
// and a multiplication each rounded to extended and then to double, made from double operations to
// the same bits. The x87 unit makes them with a store that rounds on the chain of the total; the
// double unit makes one in well under a nanosecond, and the rare case where rounding twice differs
// from rounding once is found from the exact error of the double result and settled apart.
#pragma once

#include <bit>
#include <cstdint>

namespace core {

// The steps as the x87 unit makes them: the reference every other form must equal.
inline double x87Add(double a, double b)
{
    return static_cast<double>(static_cast<long double>(a) + static_cast<long double>(b));
}
inline double x87Multiply(double a, double b)
{
    return static_cast<double>(static_cast<long double>(a) * static_cast<long double>(b));
}

namespace extended {

constexpr std::uint64_t SignBit = std::uint64_t{1} << 63;
constexpr std::uint64_t ExponentBits = std::uint64_t{0x7ff} << 52;

// Whether t, a double result whose exact value is t + error, rounds to another double when the exact
// value is first rounded to extended: t's last bit is set and the error reaches to within half an
// extended unit of half a double unit, 2^E · (2^-53 - 2^-64) for t's exponent E. Below an exponent
// field of 13 the exact value of a sum or a product of doubles fits in extended, so it rounds once.
inline std::uint64_t roundsTwiceAwayBit(std::uint64_t bits, double error)
{
    const std::uint64_t field = (bits & ExponentBits) >> 52;
    // 2^E times 2^-53 - 2^-64, exact from an exponent field of 13 on.
    const double threshold = std::bit_cast<double>(bits & ExponentBits) * 0x1.ffcp-54;
    const std::uint64_t size = std::bit_cast<std::uint64_t>(error) & ~SignBit;
    // Each part is a 1 in the top bit when it rules the step out: the error below the threshold
    // (as magnitudes, the bits order as the values), an exponent field below 13, an infinite or
    // NaN t. Worked out in integers, so the compiler makes no branch on t's last bit, which would
    // be taken half the time, and a loop of them runs several at a time.
    const std::uint64_t ruledOut
        = (size - std::bit_cast<std::uint64_t>(threshold)) | (field - 13u) | (std::uint64_t{2046} - field);
    return bits & ~(ruledOut >> 63) & 1u;
}
inline bool roundsTwiceAway(double t, double error)
{
    return roundsTwiceAwayBit(std::bit_cast<std::uint64_t>(t), error) != 0;
}

// roundsTwiceAway without the guards at the ends of the exponent range, for results far inside
// it: 1 wherever roundsTwiceAway holds, and elsewhere only for a NaN-free error at a tiny t. Its
// few branchless operations let a loop check several results at a time; whatever it marks is
// settled by the exact step.
inline std::uint64_t mayRoundTwiceAway(std::uint64_t bits, double error)
{
    const double threshold = std::bit_cast<double>(bits & ExponentBits) * 0x1.ffcp-54;
    return static_cast<std::uint64_t>(__builtin_fabs(error) >= threshold) & bits & 1u;
}

// A cheap first look: whether t's error, made 2^-9 larger, moves t when added to it. It does
// whenever roundsTwiceAway holds (the error is then above half a unit, and t, not a power of two,
// has the same unit on either side), and for only about one sum in a few hundred otherwise.
inline bool nearHalfUnit(double t, double error) { return t + error * 0x1.008p0 != t; }

// What moves t one unit in the last place toward its error, added to t's bits: 1 outward, -1 (as
// an unsigned number) inward. t's last bit is set where it is used, so its magnitude stays in its
// binade going down; going up from the largest double gives infinity, as the x87 unit does.
inline std::uint64_t stepTowardError(std::uint64_t bits, double error)
{
    const std::uint64_t inward = ((bits ^ std::bit_cast<std::uint64_t>(error)) & SignBit) >> 62; // 2 or 0
    return std::uint64_t{1} - inward;
}

// t moved one unit in the last place toward its error.
inline double towardError(double t, double error)
{
    const auto bits = std::bit_cast<std::uint64_t>(t);
    return std::bit_cast<double>(bits + stepTowardError(bits, error));
}

} // namespace extended

// a + b rounded to extended, then to double, as x87Add gives it, bit for bit (NaN for NaN, its
// payload aside).
inline double x87ExactAdd(double a, double b)
{
    const double t = a + b;
    // The exact error of t (Knuth's two-sum), off the chain of a running total.
    const double bRounded = t - a;
    const double error = (a - (t - bRounded)) + (b - bRounded);
    if (extended::nearHalfUnit(t, error) && extended::roundsTwiceAway(t, error)) [[unlikely]]
        return extended::towardError(t, error);
    return t;
}

// a × b rounded to extended, then to double, as x87Multiply gives it, bit for bit (NaN for NaN, its
// payload aside). Uses a fused multiply-add where the processor has one.
double x87ExactMultiply(double a, double b);

// The same without a fused multiply-add, whatever the processor: Dekker's exact product, with the
// operands and results it cannot take settled by the exact model.
double x87ExactMultiplyWithoutFma(double a, double b);

// The exact model of the multiplication: the 106-bit product rounded to 64 bits, then to the
// double grid, subnormals included. Slow; it settles the cases the fast forms flag.
double x87MultiplyModel(double a, double b);

// Whether x87ExactMultiply and the total's walk use a fused multiply-add: the processor has one,
// unless turned off, as the tests do to run the other form on any processor (or the environment
// variable SORVANTA_NO_FMA does for a whole run).
bool multiplyUsesFma();
void useFmaWhereAvailable(bool use);

} // namespace core
