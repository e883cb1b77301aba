// Whole numbers wider than 64 bits, for exact arithmetic on the parts of odds ratios.
#pragma once

namespace core {

// A 128-bit integer: the product of two 64-bit parts always fits.
__extension__ typedef __int128 WideInt;

inline WideInt magnitude(WideInt x) { return x < 0 ? -x : x; }

// The greatest common divisor of the magnitudes; gcd(0, b) is |b|.
inline WideInt greatestCommonDivisor(WideInt a, WideInt b)
{
    a = magnitude(a);
    b = magnitude(b);
    while (b != 0) {
        const WideInt rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

} // namespace core
