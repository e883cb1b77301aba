// Decimal text read onto the x87 80-bit grid with integers only, so that every processor stores the
// same number for the same text: the value is rounded once, to nearest with ties to even, at a
// 64-bit significand and the x87 exponent range (infinity past the largest value, gradual underflow
// through the denormals to zero). Errors are reported as std::from_chars reports them for long
// double on x86-64 Linux.
//
// The text is what std::from_chars reads in its general format, infinity and NaN left out:
//   [-] digits [. [digits]] [(e|E) [+|-] digits]   or   [-] . digits [(e|E) [+|-] digits]
// The longest beginning of the text in that form is read; an exponent letter with no digit after
// it (and its sign) is left unread.
//
// The reading is exact. A decimal value D · 10^E is taken apart into 128 bits and whether anything
// lies below them (D · 5^E · 2^E as a whole number for E >= 0, the quotient D · 2^s / 5^-E and its
// remainder for E < 0), and those are rounded once. Digit strings of up to 19 significant digits
// with a decimal exponent within 27 of zero, which is every odds text a user types, are done in
// 128-bit arithmetic; every other one with a small unsigned big integer of 32-bit limbs.
//
// Digits past the first MaxSignificantDigits are replaced by one sticky bit, which cannot change
// the decision. Every point where the result changes (a midpoint between two neighbours on the
// grid, a denormal, the edge where tininess begins) is m · 2^k with m < 2^66 and k >= -16447: for
// k < 0 its significant digits are those of m · 5^-k, at most 11,516 ((2^66 - 1) · 5^16447 has
// that many), and for k >= 0 it is a whole number below 2^16384, of at most 4,933 digits. A value
// cut after more digits than that, with a nonzero digit dropped, lies strictly between two
// decimals of that many digits, and no such point lies strictly between them.
#pragma once

#include "core/fasttotal/SoftExtended.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <system_error>
#include <vector>

namespace core {

// The reading of a decimal text: where it stopped, the error std::from_chars gives, and the value
// rounded to the extended grid, also when it is out of range (then infinity, a denormal or zero).
struct ExtendedReading {
    const char *ptr = nullptr;
    std::errc ec = std::errc();
    SoftExtended rounded;
};

ExtendedReading readDecimalExtended(const char *first, const char *last);

// As std::from_chars(first, last, long double &) on x86-64 Linux: a text in the form above that is
// too large for the extended range, or that underflows as the x87 unit flags it (below 2^-16382
// even once rounded to 64 bits, and not a value on the grid), gives std::errc::result_out_of_range
// and leaves value as it was; no number at the start gives std::errc::invalid_argument, ptr at
// first.
inline std::from_chars_result decimalToExtended(const char *first, const char *last, SoftExtended &value)
{
    const ExtendedReading reading = readDecimalExtended(first, last);
    if (reading.ec == std::errc())
        value = reading.rounded;
    return {reading.ptr, reading.ec};
}

namespace decimal {

// More than the 11,516 significant digits of the longest point where rounding changes.
constexpr std::size_t MaxSignificantDigits = 11'600;

// The extended range in decimal digits: every value of at least 10^4933 overflows (the largest is
// about 1.19 · 10^4932), every value below 10^-4951 rounds to zero (half the smallest denormal,
// 2^-16446, is about 1.82 · 10^-4951).
constexpr long long OverflowDigitPlace = 4933;
constexpr long long ZeroDigitPlace = -4951;

// A whole number without sign in 32-bit limbs, least significant first, no zero limb on top.
class BigUnsigned {
public:
    BigUnsigned() = default;
    explicit BigUnsigned(std::uint64_t value)
    {
        for (; value != 0; value >>= 32)
            limbs_.push_back(static_cast<std::uint32_t>(value));
    }

    const std::vector<std::uint32_t> &limbs() const { return limbs_; }
    bool isZero() const { return limbs_.empty(); }

    std::size_t bitLength() const
    {
        if (limbs_.empty())
            return 0;
        return 32 * limbs_.size() - static_cast<std::size_t>(std::countl_zero(limbs_.back()));
    }

    // this · factor + addend.
    void multiplyAdd(std::uint64_t factor, std::uint64_t addend)
    {
        soft::Wide carry = addend;
        std::uint32_t *limb = limbs_.data();
        for (std::size_t i = 0, size = limbs_.size(); i < size; ++i) {
            const soft::Wide product = soft::Wide{limb[i]} * factor + carry;
            limb[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        for (; carry != 0; carry >>= 32)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void multiplyByPowerOfFive(long long count)
    {
        constexpr std::uint64_t FiveToThe27 = 7'450'580'596'923'828'125;
        for (; count >= 27; count -= 27)
            multiplyAdd(FiveToThe27, 0);
        std::uint64_t rest = 1;
        for (; count > 0; --count)
            rest *= 5;
        multiplyAdd(rest, 0);
    }

    void shiftLeft(std::size_t bits)
    {
        if (limbs_.empty() || bits == 0)
            return;
        const std::size_t whole = bits / 32;
        const unsigned part = static_cast<unsigned>(bits % 32);
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t &limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0)
                limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0);
    }

    // The quotient of a / b and whether a remainder is left; b is not zero.
    static BigUnsigned divide(const BigUnsigned &a, const BigUnsigned &b, bool &remainderLeft);

private:
    void trim()
    {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};

// Long division of Knuth's algorithm D (The Art of Computer Programming, volume 2, 4.3.1) on
// 32-bit limbs: both operands shifted so that the divisor's top bit is set, each quotient limb
// estimated from the remainder's top two limbs and corrected at most twice.
inline BigUnsigned BigUnsigned::divide(const BigUnsigned &a, const BigUnsigned &b, bool &remainderLeft)
{
    const std::vector<std::uint32_t> &u = a.limbs_;
    const std::vector<std::uint32_t> &v = b.limbs_;
    BigUnsigned quotient;
    if (u.size() < v.size()) {
        remainderLeft = !a.isZero();
        return quotient;
    }
    constexpr std::uint64_t Base = std::uint64_t{1} << 32;
    const std::size_t n = v.size();
    const std::size_t m = u.size();
    quotient.limbs_.assign(m - n + 1, 0);
    if (n == 1) {
        std::uint64_t rest = 0;
        for (std::size_t j = m; j-- > 0;) {
            const std::uint64_t part = (rest << 32) | u[j];
            quotient.limbs_[j] = static_cast<std::uint32_t>(part / v[0]);
            rest = part % v[0];
        }
        remainderLeft = rest != 0;
        quotient.trim();
        return quotient;
    }

    const unsigned shift = static_cast<unsigned>(std::countl_zero(v.back()));
    const auto shifted = [shift](const std::vector<std::uint32_t> &limbs, std::size_t size) {
        std::vector<std::uint32_t> result(size, 0);
        for (std::size_t i = 0; i < limbs.size(); ++i) {
            const std::uint64_t wide = std::uint64_t{limbs[i]} << shift;
            result[i] |= static_cast<std::uint32_t>(wide);
            if (i + 1 < size)
                result[i + 1] |= static_cast<std::uint32_t>(wide >> 32);
        }
        return result;
    };
    const std::vector<std::uint32_t> vn = shifted(v, n);
    std::vector<std::uint32_t> un = shifted(u, m + 1);

    for (std::size_t j = m - n + 1; j-- > 0;) {
        const std::uint64_t top = (std::uint64_t{un[j + n]} << 32) | un[j + n - 1];
        std::uint64_t estimate = top / vn[n - 1];
        std::uint64_t rest = top % vn[n - 1];
        while (estimate >= Base || estimate * vn[n - 2] > ((rest << 32) | un[j + n - 2])) {
            --estimate;
            rest += vn[n - 1];
            if (rest >= Base)
                break;
        }
        // un[j .. j + n] -= estimate · vn
        std::uint64_t borrow = 0;
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t product = estimate * vn[i] + carry;
            carry = product >> 32;
            const std::uint64_t low = product & 0xffff'ffffu;
            const std::uint64_t limb = un[i + j];
            un[i + j] = static_cast<std::uint32_t>(limb - low - borrow);
            borrow = limb < low + borrow ? 1 : 0;
        }
        const std::uint64_t limb = un[j + n];
        un[j + n] = static_cast<std::uint32_t>(limb - carry - borrow);
        const bool negative = limb < carry + borrow;
        if (negative) {
            // The estimate was one too large: add the divisor back.
            --estimate;
            std::uint64_t sum = 0;
            for (std::size_t i = 0; i < n; ++i) {
                sum += std::uint64_t{un[i + j]} + vn[i];
                un[i + j] = static_cast<std::uint32_t>(sum);
                sum >>= 32;
            }
            un[j + n] = static_cast<std::uint32_t>(un[j + n] + sum);
        }
        quotient.limbs_[j] = static_cast<std::uint32_t>(estimate);
    }
    remainderLeft = std::any_of(un.begin(), un.end(), [](std::uint32_t limb) { return limb != 0; });
    quotient.trim();
    return quotient;
}

// A nonzero number's top 128 bits, its top bit set, and whether any bit below them is set.
struct TopBits {
    soft::Wide bits;
    long long bitLength;
    bool sticky;
};

inline TopBits topBits(soft::Wide value)
{
    const int zeros = soft::leadingZeros(value);
    return {value << zeros, 128 - zeros, false};
}

inline TopBits topBits(const BigUnsigned &value)
{
    const std::vector<std::uint32_t> &limbs = value.limbs();
    const std::size_t length = value.bitLength();
    if (length <= 128) {
        soft::Wide whole = 0;
        for (std::size_t i = limbs.size(); i-- > 0;)
            whole = (whole << 32) | limbs[i];
        return topBits(whole);
    }
    // Bits length - 128 .. length - 1, taken from the limbs that hold them.
    const std::size_t low = length - 128;
    soft::Wide bits = 0;
    for (std::size_t i = limbs.size(); i-- > low / 32;) {
        const unsigned offset = static_cast<unsigned>(low % 32);
        if (i == low / 32)
            bits = (bits << (32 - offset)) | (limbs[i] >> offset);
        else
            bits = (bits << 32) | limbs[i];
    }
    bool sticky = (limbs[low / 32] & ((std::uint32_t{1} << (low % 32)) - 1)) != 0;
    for (std::size_t i = 0; i < low / 32 && !sticky; ++i)
        sticky = limbs[i] != 0;
    return {bits, static_cast<long long>(length), sticky};
}

// The value top.bits · 2^(top.bitLength - 128 + scale), with top.sticky below it, rounded.
inline ExtendedReading rounded(bool negative, const TopBits &top, long long scale)
{
    constexpr int SmallestNormalExponent = 1 - soft::ExponentBias;
    ExtendedReading reading;
    const long long exponent = top.bitLength - 1 + scale; // of the top bit
    if (exponent >= soft::InfiniteField - soft::ExponentBias) {
        reading.rounded = soft::infinity(negative);
        reading.ec = std::errc::result_out_of_range;
        return reading;
    }
    if (exponent < SmallestNormalExponent - 66) {
        // Below half the smallest denormal.
        reading.rounded = soft::zero(negative);
        reading.ec = std::errc::result_out_of_range;
        return reading;
    }
    reading.rounded = soft::roundToExtended(negative, static_cast<int>(exponent), top.bits, top.sticky);
    if (reading.rounded.isInfinite()) {
        reading.ec = std::errc::result_out_of_range;
        return reading;
    }

    // Tiny as the x87 unit judges it, after rounding: the value rounded to 64 bits with no lower
    // limit on the exponent stays below the smallest normal, 2^-16382. Just below it, the kept bits
    // are all ones, which are odd, so half a unit or more carries into 2^-16382.
    constexpr std::uint64_t Half = std::uint64_t{1} << 63;
    const bool carriesToNormal = exponent == SmallestNormalExponent - 1
        && static_cast<std::uint64_t>(top.bits >> 64) == ~std::uint64_t{0}
        && static_cast<std::uint64_t>(top.bits) >= Half;
    const bool tiny = exponent < SmallestNormalExponent && !carriesToNormal;
    // Inexact: a bit set below those the grid keeps at this exponent (64, fewer for a denormal).
    const long long dropped = exponent >= SmallestNormalExponent ? 64 : 64 + (SmallestNormalExponent - exponent);
    const bool inexact
        = top.sticky || (dropped >= 128 ? top.bits != 0 : (top.bits & ((soft::Wide{1} << dropped) - 1)) != 0);
    if (tiny && inexact)
        reading.ec = std::errc::result_out_of_range;
    return reading;
}

// The digits of the text, which may stand on both sides of a decimal point, read as one string.
class Digits {
public:
    Digits(const char *integer, std::size_t integerCount, const char *fraction, std::size_t fractionCount)
        : integer_(integer), integerCount_(integerCount), fraction_(fraction), fractionCount_(fractionCount)
    { }
    std::size_t size() const { return integerCount_ + fractionCount_; }
    char operator[](std::size_t i) const { return i < integerCount_ ? integer_[i] : fraction_[i - integerCount_]; }

private:
    const char *integer_;
    std::size_t integerCount_;
    const char *fraction_;
    std::size_t fractionCount_;
};

// Digits from..to-1 as a whole number, nineteen at a time.
inline BigUnsigned wholeNumber(const Digits &digits, std::size_t from, std::size_t to)
{
    constexpr std::uint64_t TenToThe19 = 10'000'000'000'000'000'000u;
    BigUnsigned number;
    std::size_t i = from;
    const auto next = [&](std::size_t count) {
        std::uint64_t part = 0;
        for (const std::size_t end = i + count; i < end; ++i)
            part = part * 10 + static_cast<std::uint64_t>(digits[i] - '0');
        return part;
    };
    number.multiplyAdd(1, next((to - from) % 19));
    while (i < to)
        number.multiplyAdd(TenToThe19, next(19));
    return number;
}

// 5^count for count up to 27, which a 64-bit integer holds.
inline std::uint64_t smallPowerOfFive(int count)
{
    std::uint64_t power = 1;
    for (int i = 0; i < count; ++i)
        power *= 5;
    return power;
}

// significand · 10^exponent rounded, for significands of up to 19 digits and exponents of -27..27.
inline ExtendedReading roundedSmall(bool negative, std::uint64_t significand, int exponent)
{
    if (exponent >= 0) {
        // significand · 5^exponent is exact in 128 bits; the 2^exponent goes to the scale.
        const soft::Wide product = soft::Wide{significand} * smallPowerOfFive(exponent);
        return rounded(negative, topBits(product), exponent);
    }
    // significand / 5^-exponent to 128 bits and a sticky bit, as SoftExtended's division makes it.
    const int count = -exponent;
    const std::uint64_t power = smallPowerOfFive(count);
    const int aShift = std::countl_zero(significand);
    const int bShift = std::countl_zero(power);
    const std::uint64_t a = significand << aShift;
    const std::uint64_t b = power << bShift;
    const int shift = a >= b ? 63 : 64;
    const soft::Wide numerator = soft::Wide{a} << shift;
    const soft::Wide high = numerator / b;
    const soft::Wide rest = (numerator % b) << 64;
    const soft::Wide low = rest / b;
    const TopBits top{(high << 64) | low, 128, rest % b != 0};
    // a / b is top.bits · 2^-(shift + 64); the value is a / b · 2^(bShift - aShift - count).
    return rounded(negative, top, bShift - aShift - count - shift - 64);
}

} // namespace decimal

inline ExtendedReading readDecimalExtended(const char *first, const char *last)
{
    using namespace decimal;
    const auto isDigit = [last](const char *at) { return at != last && *at >= '0' && *at <= '9'; };
    ExtendedReading reading;
    reading.ptr = first;

    const char *at = first;
    const bool negative = at != last && *at == '-';
    if (negative)
        ++at;
    const char *integer = at;
    while (isDigit(at))
        ++at;
    const auto integerCount = static_cast<std::size_t>(at - integer);
    const char *fraction = at;
    std::size_t fractionCount = 0;
    if (at != last && *at == '.') {
        fraction = ++at;
        while (isDigit(at))
            ++at;
        fractionCount = static_cast<std::size_t>(at - fraction);
    }
    if (integerCount == 0 && fractionCount == 0) {
        reading.ec = std::errc::invalid_argument;
        return reading;
    }

    // The exponent, held below a bound far past any exponent that could matter, so that it cannot
    // overflow and a huge one still tells overflow from underflow.
    constexpr long long ExponentBound = 1'000'000'000'000'000;
    long long exponent = 0;
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char *sign = at + 1;
        const bool negativeExponent = sign != last && *sign == '-';
        const char *digit = sign != last && (*sign == '-' || *sign == '+') ? sign + 1 : sign;
        if (isDigit(digit)) {
            for (at = digit; isDigit(at); ++at) {
                if (exponent < ExponentBound)
                    exponent = exponent * 10 + (*at - '0');
            }
            if (negativeExponent)
                exponent = -exponent;
        }
    }
    reading.ptr = at;

    const Digits digits(integer, integerCount, fraction, fractionCount);
    std::size_t begin = 0;
    while (begin < digits.size() && digits[begin] == '0')
        ++begin;
    if (begin == digits.size()) {
        reading.rounded = soft::zero(negative);
        return reading;
    }
    std::size_t end = digits.size();
    while (digits[end - 1] == '0')
        --end;
    // The value is digits[begin..end) · 10^decimalExponent.
    long long decimalExponent
        = exponent - static_cast<long long>(fractionCount) + static_cast<long long>(digits.size() - end);
    bool sticky = false;
    if (end - begin > MaxSignificantDigits) {
        decimalExponent += static_cast<long long>(end - begin - MaxSignificantDigits);
        end = begin + MaxSignificantDigits;
        sticky = true; // the last digit dropped is not zero
    }
    const auto count = static_cast<long long>(end - begin);

    // digits · 10^decimalExponent lies in [10^(count - 1 + decimalExponent), 10^(count + decimalExponent)).
    if (count - 1 + decimalExponent >= OverflowDigitPlace) {
        reading.rounded = soft::infinity(negative);
        reading.ec = std::errc::result_out_of_range;
        return reading;
    }
    if (count + decimalExponent <= ZeroDigitPlace) {
        reading.rounded = soft::zero(negative);
        reading.ec = std::errc::result_out_of_range;
        return reading;
    }

    ExtendedReading value;
    if (count <= 19 && decimalExponent >= -27 && decimalExponent <= 27) {
        std::uint64_t significand = 0;
        for (std::size_t i = begin; i < end; ++i)
            significand = significand * 10 + static_cast<std::uint64_t>(digits[i] - '0');
        value = roundedSmall(negative, significand, static_cast<int>(decimalExponent));
    } else if (decimalExponent >= 0) {
        BigUnsigned number = wholeNumber(digits, begin, end);
        number.multiplyByPowerOfFive(decimalExponent);
        TopBits top = topBits(number);
        top.sticky = top.sticky || sticky;
        value = rounded(negative, top, decimalExponent);
    } else {
        // digits · 2^shift / 5^-decimalExponent, with at least 129 bits of quotient.
        const BigUnsigned numerator = wholeNumber(digits, begin, end);
        BigUnsigned divisor(1);
        divisor.multiplyByPowerOfFive(-decimalExponent);
        const long long shift = std::max<long long>(
            0, 129 + static_cast<long long>(divisor.bitLength()) - static_cast<long long>(numerator.bitLength()));
        BigUnsigned scaled = numerator;
        scaled.shiftLeft(static_cast<std::size_t>(shift));
        bool remainderLeft = false;
        const BigUnsigned quotient = BigUnsigned::divide(scaled, divisor, remainderLeft);
        TopBits top = topBits(quotient);
        top.sticky = top.sticky || remainderLeft || sticky;
        value = rounded(negative, top, decimalExponent - shift);
    }
    value.ptr = reading.ptr;
    return value;
}

} // namespace core
