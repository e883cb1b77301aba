// SoftExtended: the x87 80-bit extended number made with integers, so that on any processor its
// sums, differences, products, quotients and conversions come out to the bit as the x87 unit makes
// them on x86-64 (precision control at 64 bits, round to nearest, ties to even, every exception
// masked).
//
// The format is the x87's own: a sign, a 15-bit exponent field biased by 16383 and a 64-bit
// significand whose top bit, the integer bit, is written out. A field of 0 holds the denormals
// (value = significand · 2^-16445); one with the integer bit set is a pseudo-denormal, which the
// x87 unit reads as the same value and never makes. A field of 0x7fff holds the infinities
// (significand 2^63) and NaN. Patterns the unit refuses as operands (a nonzero field below 0x7fff
// without the integer bit, or 0x7fff without it) give NaN, as the unit's invalid operation does.
// NaN payloads follow the unit's choice only roughly; a NaN always stays a NaN.
//
// The arithmetic needs unsigned __int128, which GCC and Clang have on x86-64 and aarch64, and so
// does mingw g++; MSVC has no such type.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

#if !defined(__SIZEOF_INT128__)
#error "core/fasttotal/SoftExtended.h needs unsigned __int128 (GCC or Clang on x86-64 and aarch64, mingw g++)"
#endif

namespace core {

class SoftExtended;

namespace soft {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
constexpr std::uint16_t SignBit = 0x8000;
constexpr int ExponentBias = 16383;
constexpr int InfiniteField = 0x7fff;

enum class Kind : std::uint8_t { Zero, Finite, Infinite, NaN, Refused };

// An operand taken apart. A finite value is significand · 2^(exponent - 63) with the significand's
// top bit set, denormals included; a NaN keeps its significand.
struct Unpacked {
    Kind kind;
    bool negative;
    int exponent;
    std::uint64_t significand;
};

constexpr int leadingZeros(Wide value)
{
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

} // namespace soft

class SoftExtended {
public:
    // +0.
    constexpr SoftExtended() = default;

    // The value of an 80-bit pattern: the significand, and the sign and exponent field.
    static constexpr SoftExtended fromBits(std::uint64_t significand, std::uint16_t signAndExponent)
    {
        SoftExtended value;
        value.significand_ = significand;
        value.signAndExponent_ = signAndExponent;
        return value;
    }

    // A double, exactly; a signalling NaN comes out quiet.
    static constexpr SoftExtended fromDouble(double value);
    // A whole number, exactly.
    static constexpr SoftExtended fromInteger(std::int64_t value);
    static constexpr SoftExtended fromUnsigned(std::uint64_t value);

    constexpr std::uint64_t significand() const { return significand_; }
    constexpr std::uint16_t signAndExponent() const { return signAndExponent_; }
    constexpr bool signBit() const { return (signAndExponent_ & soft::SignBit) != 0; }
    constexpr bool isNaN() const;
    constexpr bool isInfinite() const;

    // Rounded to the nearest double, ties to even, with gradual underflow and overflow to infinity.
    constexpr double toDouble() const;
    // Truncated toward zero. Outside the range of std::int64_t, and for NaN, the x86 integer
    // indefinite, the smallest std::int64_t.
    constexpr std::int64_t toInt64() const;

    constexpr SoftExtended operator-() const { return fromBits(significand_, signAndExponent_ ^ soft::SignBit); }

    friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) { return a + -b; }
    friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b);
    constexpr SoftExtended &operator+=(SoftExtended other) { return *this = *this + other; }
    constexpr SoftExtended &operator-=(SoftExtended other) { return *this = *this - other; }
    constexpr SoftExtended &operator*=(SoftExtended other) { return *this = *this * other; }
    constexpr SoftExtended &operator/=(SoftExtended other) { return *this = *this / other; }

    // As numbers: the two zeros are equal, a pseudo-denormal equals the normal of its value, and
    // NaN is unordered with everything, itself included.
    friend constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);
    friend constexpr bool operator==(SoftExtended a, SoftExtended b) { return (a <=> b) == 0; }

private:
    std::uint64_t significand_ = 0;
    std::uint16_t signAndExponent_ = 0;
};

namespace soft {

constexpr Unpacked unpack(SoftExtended value)
{
    const bool negative = value.signBit();
    const int field = value.signAndExponent() & 0x7fff;
    const std::uint64_t significand = value.significand();
    if (field == InfiniteField) {
        if (significand == IntegerBit)
            return {Kind::Infinite, negative, 0, significand};
        return {(significand & IntegerBit) != 0 ? Kind::NaN : Kind::Refused, negative, 0, significand};
    }
    if (field == 0) {
        if (significand == 0)
            return {Kind::Zero, negative, 0, 0};
        // A denormal, or a pseudo-denormal, read as the exponent field 1.
        const int shift = std::countl_zero(significand);
        return {Kind::Finite, negative, 1 - ExponentBias - shift, significand << shift};
    }
    if ((significand & IntegerBit) == 0)
        return {Kind::Refused, negative, 0, significand};
    return {Kind::Finite, negative, field - ExponentBias, significand};
}

constexpr SoftExtended pack(bool negative, int field, std::uint64_t significand)
{
    return SoftExtended::fromBits(significand,
                                  static_cast<std::uint16_t>((negative ? SignBit : 0) | static_cast<unsigned>(field)));
}

constexpr SoftExtended zero(bool negative) { return pack(negative, 0, 0); }
constexpr SoftExtended infinity(bool negative) { return pack(negative, InfiniteField, IntegerBit); }
// What the x87 unit gives for an invalid operation: the negative quiet NaN it calls indefinite.
constexpr SoftExtended defaultNaN() { return pack(true, InfiniteField, IntegerBit | QuietBit); }

// The result of an operation with a NaN or a refused operand: the indefinite for a refused one,
// otherwise the NaN with the larger significand, made quiet.
constexpr SoftExtended nanResult(const Unpacked &a, const Unpacked &b)
{
    if (a.kind == Kind::Refused || b.kind == Kind::Refused)
        return defaultNaN();
    const Unpacked &chosen = a.kind != Kind::NaN ? b : b.kind != Kind::NaN ? a : a.significand >= b.significand ? a : b;
    return pack(chosen.negative, InfiniteField, chosen.significand | QuietBit);
}

constexpr bool isNaNKind(const Unpacked &value) { return value.kind == Kind::NaN || value.kind == Kind::Refused; }

// Rounds significand · 2^(exponent - 127), with the significand's top bit set and sticky telling
// whether anything nonzero lies below it, to the 64-bit grid of its binade, or to the denormals'
// grid of 2^-16445 below the normal range, to nearest, ties to even; past the largest value,
// infinity.
constexpr SoftExtended roundToExtended(bool negative, int exponent, Wide significand, bool sticky)
{
    constexpr std::uint64_t Half = std::uint64_t{1} << 63;
    int field = exponent + ExponentBias;
    if (field >= 1) {
        auto kept = static_cast<std::uint64_t>(significand >> 64);
        const auto rest = static_cast<std::uint64_t>(significand);
        if (rest > Half || (rest == Half && (sticky || (kept & 1) != 0))) {
            ++kept;
            if (kept == 0) {
                kept = IntegerBit;
                ++field;
            }
        }
        if (field >= InfiniteField)
            return infinity(negative);
        return pack(negative, field, kept);
    }
    // Below the normal range: the value is less than 2^-16382, and its bits from 2^-16445 on stay.
    const int shift = 65 - field;
    if (shift > 128)
        return zero(negative); // below half the smallest denormal
    const Wide rest = shift == 128 ? significand : significand & ((Wide{1} << shift) - 1);
    const Wide half = Wide{1} << (shift - 1);
    auto kept = shift == 128 ? std::uint64_t{0} : static_cast<std::uint64_t>(significand >> shift);
    if (rest > half || (rest == half && (sticky || (kept & 1) != 0)))
        ++kept;
    // A denormal rounded up to 2^63 is the smallest normal, with its field of 1.
    return pack(negative, (kept & IntegerBit) != 0 ? 1 : 0, kept);
}

// A finite value written again in the form the unit makes: a pseudo-denormal becomes a normal.
constexpr SoftExtended repack(const Unpacked &value)
{
    return roundToExtended(value.negative, value.exponent, Wide{value.significand} << 64, false);
}

constexpr SoftExtended add(const Unpacked &x, const Unpacked &y)
{
    if (isNaNKind(x) || isNaNKind(y))
        return nanResult(x, y);
    if (x.kind == Kind::Infinite) {
        if (y.kind == Kind::Infinite && x.negative != y.negative)
            return defaultNaN();
        return infinity(x.negative);
    }
    if (y.kind == Kind::Infinite)
        return infinity(y.negative);
    if (x.kind == Kind::Zero && y.kind == Kind::Zero)
        return zero(x.negative && y.negative); // to nearest, -0 only from two of them
    if (x.kind == Kind::Zero)
        return repack(y);
    if (y.kind == Kind::Zero)
        return repack(x);

    const bool xLarger = x.exponent != y.exponent ? x.exponent > y.exponent : x.significand >= y.significand;
    const Unpacked &a = xLarger ? x : y;
    const Unpacked &b = xLarger ? y : x;
    // The larger one with 63 bits of room below it and one above for a carry; the smaller shifted
    // to its place, whatever falls off folded into the lowest bit, far below the rounding.
    const Wide larger = Wide{a.significand} << 63;
    const Wide smallerInPlace = Wide{b.significand} << 63;
    const int distance = a.exponent - b.exponent;
    Wide smaller = 1;
    if (distance < 127) {
        smaller = smallerInPlace >> distance;
        if (distance > 0 && (smallerInPlace & ((Wide{1} << distance) - 1)) != 0)
            smaller |= 1;
    }
    Wide sum = a.negative == b.negative ? larger + smaller : larger - smaller;
    if (sum == 0)
        return zero(false); // an exact cancellation is +0 when rounding to nearest
    const int shift = leadingZeros(sum);
    sum <<= shift;
    return roundToExtended(a.negative, a.exponent + 1 - shift, sum, false);
}

constexpr SoftExtended multiply(const Unpacked &a, const Unpacked &b)
{
    if (isNaNKind(a) || isNaNKind(b))
        return nanResult(a, b);
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::Infinite || b.kind == Kind::Infinite)
        return a.kind == Kind::Zero || b.kind == Kind::Zero ? defaultNaN() : infinity(negative);
    if (a.kind == Kind::Zero || b.kind == Kind::Zero)
        return zero(negative);
    Wide product = Wide{a.significand} * b.significand;
    const int shift = leadingZeros(product);
    product <<= shift;
    return roundToExtended(negative, a.exponent + b.exponent + 1 - shift, product, false);
}

constexpr SoftExtended divide(const Unpacked &a, const Unpacked &b)
{
    if (isNaNKind(a) || isNaNKind(b))
        return nanResult(a, b);
    const bool negative = a.negative != b.negative;
    if (a.kind == Kind::Infinite)
        return b.kind == Kind::Infinite ? defaultNaN() : infinity(negative);
    if (b.kind == Kind::Infinite)
        return zero(negative);
    if (a.kind == Kind::Zero)
        return b.kind == Kind::Zero ? defaultNaN() : zero(negative);
    if (b.kind == Kind::Zero)
        return infinity(negative);
    // 128 bits of the quotient, its top bit set, and whether a remainder is left.
    const int shift = a.significand >= b.significand ? 63 : 64;
    const Wide numerator = Wide{a.significand} << shift;
    const Wide high = numerator / b.significand;
    const Wide rest = ((numerator % b.significand) << 64);
    const Wide low = rest / b.significand;
    const bool sticky = rest % b.significand != 0;
    return roundToExtended(negative, a.exponent - b.exponent + 63 - shift, (high << 64) | low, sticky);
}

// Magnitudes in order, zero below every other value.
constexpr std::strong_ordering compareMagnitudes(const Unpacked &a, const Unpacked &b)
{
    const auto rank = [](const Unpacked &value) { return static_cast<int>(value.kind); };
    if (a.kind != Kind::Finite || b.kind != Kind::Finite)
        return rank(a) <=> rank(b);
    if (a.exponent != b.exponent)
        return a.exponent <=> b.exponent;
    return a.significand <=> b.significand;
}

} // namespace soft

constexpr SoftExtended SoftExtended::fromDouble(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0x7ff)
        return fraction == 0
            ? soft::infinity(negative)
            : soft::pack(negative, soft::InfiniteField, soft::IntegerBit | soft::QuietBit | fraction << 11);
    if (field == 0) {
        if (fraction == 0)
            return soft::zero(negative);
        // fraction · 2^-1074, every denormal double a normal extended
        const int shift = std::countl_zero(fraction);
        return soft::pack(negative, soft::ExponentBias - 1011 - shift, fraction << shift);
    }
    return soft::pack(negative, field - 1023 + soft::ExponentBias, (fraction | std::uint64_t{1} << 52) << 11);
}

constexpr SoftExtended SoftExtended::fromUnsigned(std::uint64_t value)
{
    if (value == 0)
        return SoftExtended();
    const int shift = std::countl_zero(value);
    return soft::pack(false, 63 - shift + soft::ExponentBias, value << shift);
}

constexpr SoftExtended SoftExtended::fromInteger(std::int64_t value)
{
    const bool negative = value < 0;
    const SoftExtended magnitude = fromUnsigned(negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                                         : static_cast<std::uint64_t>(value));
    return negative ? -magnitude : magnitude;
}

constexpr bool SoftExtended::isNaN() const { return soft::isNaNKind(soft::unpack(*this)); }

constexpr bool SoftExtended::isInfinite() const { return soft::unpack(*this).kind == soft::Kind::Infinite; }

constexpr double SoftExtended::toDouble() const
{
    const soft::Unpacked value = soft::unpack(*this);
    const std::uint64_t sign = value.negative ? std::uint64_t{1} << 63 : 0;
    switch (value.kind) {
    case soft::Kind::Zero:
        return std::bit_cast<double>(sign);
    case soft::Kind::Infinite:
        return std::bit_cast<double>(sign | std::uint64_t{0x7ff} << 52);
    case soft::Kind::NaN:
    case soft::Kind::Refused:
        return std::bit_cast<double>(sign | std::uint64_t{0xfff} << 51 | value.significand >> 11);
    case soft::Kind::Finite:
        break;
    }
    int exponent = value.exponent;
    if (exponent >= -1022) {
        std::uint64_t kept = value.significand >> 11;
        const std::uint64_t rest = value.significand & 0x7ff;
        if (rest > 0x400 || (rest == 0x400 && (kept & 1) != 0)) {
            ++kept;
            if (kept == std::uint64_t{1} << 53) {
                kept >>= 1;
                ++exponent;
            }
        }
        if (exponent > 1023)
            return std::bit_cast<double>(sign | std::uint64_t{0x7ff} << 52);
        const auto field = static_cast<std::uint64_t>(exponent + 1023);
        return std::bit_cast<double>(sign | field << 52 | (kept & ((std::uint64_t{1} << 52) - 1)));
    }
    // Below the normal range of double: the grid of 2^-1074. A denormal rounded up to 2^52 is the
    // smallest normal double, whose bits are the same number.
    const int shift = 11 - 1022 - exponent;
    if (shift > 64)
        return std::bit_cast<double>(sign);
    const std::uint64_t rest = shift == 64 ? value.significand : value.significand & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    std::uint64_t kept = shift == 64 ? 0 : value.significand >> shift;
    if (rest > half || (rest == half && (kept & 1) != 0))
        ++kept;
    return std::bit_cast<double>(sign | kept);
}

constexpr std::int64_t SoftExtended::toInt64() const
{
    constexpr std::int64_t Indefinite = INT64_MIN;
    const soft::Unpacked value = soft::unpack(*this);
    if (value.kind == soft::Kind::Zero)
        return 0;
    if (value.kind != soft::Kind::Finite)
        return Indefinite;
    if (value.exponent < 0)
        return 0;
    if (value.exponent < 63) {
        const auto magnitude = static_cast<std::int64_t>(value.significand >> (63 - value.exponent));
        return value.negative ? -magnitude : magnitude;
    }
    return Indefinite; // -2^63 itself included, which is the same number
}

constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) { return soft::add(soft::unpack(a), soft::unpack(b)); }

constexpr SoftExtended operator*(SoftExtended a, SoftExtended b)
{
    return soft::multiply(soft::unpack(a), soft::unpack(b));
}

constexpr SoftExtended operator/(SoftExtended a, SoftExtended b)
{
    return soft::divide(soft::unpack(a), soft::unpack(b));
}

constexpr std::partial_ordering operator<=>(SoftExtended a, SoftExtended b)
{
    const soft::Unpacked x = soft::unpack(a);
    const soft::Unpacked y = soft::unpack(b);
    if (soft::isNaNKind(x) || soft::isNaNKind(y))
        return std::partial_ordering::unordered;
    const bool xZero = x.kind == soft::Kind::Zero;
    const bool yZero = y.kind == soft::Kind::Zero;
    if (xZero && yZero)
        return std::partial_ordering::equivalent;
    if (xZero || yZero || x.negative != y.negative) {
        // The signs decide; a zero counts as neither.
        const int xSign = xZero ? 0 : x.negative ? -1 : 1;
        const int ySign = yZero ? 0 : y.negative ? -1 : 1;
        return xSign <=> ySign;
    }
    const std::strong_ordering magnitudes = soft::compareMagnitudes(x, y);
    return x.negative ? 0 <=> magnitudes : magnitudes;
}

} // namespace core
