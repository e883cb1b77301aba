// For the tests and the fuzz target on x86-64 only: the x87 unit's long double and a SoftExtended
// made from the same 80 bits, each way, whether two results agree, and the unit's precision control.
#pragma once

#include "core/fasttotal/SoftExtended.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#if !(defined(__x86_64__) || defined(__i386__))
#error "X87Extended.h compares with the x87 unit of an x86 processor"
#endif

static_assert(std::numeric_limits<long double>::digits == 64 && sizeof(long double) >= 10,
              "long double must be the x87 80-bit format");

namespace x87 {

inline long double toLongDouble(core::SoftExtended value)
{
    unsigned char bytes[sizeof(long double)] = {};
    const std::uint64_t significand = value.significand();
    const std::uint16_t signAndExponent = value.signAndExponent();
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &signAndExponent, 2);
    long double result;
    std::memcpy(&result, bytes, sizeof result);
    return result;
}

inline core::SoftExtended fromLongDouble(long double value)
{
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof value);
    std::uint64_t significand;
    std::uint16_t signAndExponent;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&signAndExponent, bytes + 8, 2);
    return core::SoftExtended::fromBits(significand, signAndExponent);
}

// The same 80 bits, or both NaN.
inline bool sameResult(core::SoftExtended a, core::SoftExtended b)
{
    return (a.isNaN() && b.isNaN())
        || (a.significand() == b.significand() && a.signAndExponent() == b.signAndExponent());
}

inline bool sameResult(double a, double b)
{
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, &a, 8);
    std::memcpy(&y, &b, 8);
    return (std::isnan(a) && std::isnan(b)) || x == y;
}

// The precision control of the x87 control word: 3 is 64 bits of significand.
inline unsigned precisionControl()
{
    std::uint16_t word = 0;
    asm volatile("fnstcw %0" : "=m"(word));
    return (word >> 8) & 3u;
}

inline std::string describe(core::SoftExtended value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", static_cast<unsigned>(value.signAndExponent()),
                  static_cast<unsigned long long>(value.significand()));
    return text;
}

} // namespace x87
