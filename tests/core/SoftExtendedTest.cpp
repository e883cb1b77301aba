// SoftExtended: worked cases at the midpoints of every rounding it makes, which hold on any
// processor, and on x86-64 a comparison with the x87 unit itself, bit for bit, over hundreds of
// thousands of operands a run: random patterns, cancellation, distant exponents, results near
// overflow and underflow, denormals, exact ties and their neighbours, zeros, infinities and NaN.
#include "core/fasttotal/SoftExtended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include "tests/core/X87Extended.h"
#define SORVANTA_HAS_X87 1
#endif

namespace {

using core::SoftExtended;

constexpr std::uint64_t J = std::uint64_t{1} << 63; // the integer bit
constexpr std::uint64_t AllOnes = ~std::uint64_t{0};

constexpr SoftExtended ext(std::uint16_t signAndExponent, std::uint64_t significand)
{
    return SoftExtended::fromBits(significand, signAndExponent);
}

std::string bitsOf(SoftExtended value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04x:%016llx", static_cast<unsigned>(value.signAndExponent()),
                  static_cast<unsigned long long>(value.significand()));
    return text;
}

bool sameBits(SoftExtended a, SoftExtended b)
{
    return a.significand() == b.significand() && a.signAndExponent() == b.signAndExponent();
}

constexpr SoftExtended One = ext(0x3fff, J);
constexpr SoftExtended Largest = ext(0x7ffe, AllOnes);
constexpr SoftExtended Infinity = ext(0x7fff, J);
constexpr SoftExtended SmallestDenormal = ext(0x0000, 1);
constexpr SoftExtended SmallestNormal = ext(0x0001, J);

// Worked by hand: each row's exact result and where it lies between the two nearest extended
// values (the unit of the last place is 2^-63 at 1, 2^-64 just below 1, 2^-16445 for denormals).
struct ArithmeticCase {
    const char *name;
    char operation;
    SoftExtended a;
    SoftExtended b;
    SoftExtended expected;
};

std::ostream &operator<<(std::ostream &out, const ArithmeticCase &c) { return out << c.name; }

SoftExtended apply(char operation, SoftExtended a, SoftExtended b)
{
    switch (operation) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        return a / b;
    }
}

class WorkedArithmetic : public ::testing::TestWithParam<ArithmeticCase> { };

TEST_P(WorkedArithmetic, RoundsAsWorkedOut)
{
    const ArithmeticCase &c = GetParam();
    const SoftExtended result = apply(c.operation, c.a, c.b);
    if (c.expected.isNaN())
        EXPECT_TRUE(result.isNaN()) << bitsOf(result);
    else
        EXPECT_TRUE(sameBits(result, c.expected)) << bitsOf(result) << ", worked out " << bitsOf(c.expected);
#if SORVANTA_HAS_X87
    const long double a = x87::toLongDouble(c.a);
    const long double b = x87::toLongDouble(c.b);
    const long double unit = c.operation == '+' ? a + b
        : c.operation == '-'                    ? a - b
        : c.operation == '*'                    ? a * b
                                                : a / b;
    EXPECT_TRUE(x87::sameResult(x87::fromLongDouble(unit), c.expected))
        << "the x87 unit gives " << bitsOf(x87::fromLongDouble(unit));
#endif
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Midpoints, WorkedArithmetic, ::testing::Values(
    ArithmeticCase{"1 + 2^-64 ties to even, down", '+', One, ext(0x3fbf, J), One},
    ArithmeticCase{"1 + 3 * 2^-64 ties to even, up", '+', One, ext(0x3fc0, 0xc000000000000000), ext(0x3fff, J | 2)},
    ArithmeticCase{"1 + (2^-64 + 2^-127) is past the tie", '+', One, ext(0x3fbf, J | 1), ext(0x3fff, J | 1)},
    ArithmeticCase{"1 + (2^-64 - 2^-128) is short of the tie", '+', One, ext(0x3fbe, AllOnes), One},
    ArithmeticCase{"1 - 2^-65 ties to even, up to 1", '-', One, ext(0x3fbe, J), One},
    ArithmeticCase{"1 - 3 * 2^-66 rounds down to 1 - 2^-64", '-', One, ext(0x3fbe, 0xc000000000000000), ext(0x3ffe, AllOnes)},
    ArithmeticCase{"1 - (1 - 2^-64) is exact", '-', One, ext(0x3ffe, AllOnes), ext(0x3fbf, J)},
    ArithmeticCase{"x - x is +0", '-', ext(0xc000, 0x9000000000000000), ext(0xc000, 0x9000000000000000), ext(0x0000, 0)},
    ArithmeticCase{"-0 + -0 is -0", '+', ext(0x8000, 0), ext(0x8000, 0), ext(0x8000, 0)},
    ArithmeticCase{"-0 + +0 is +0", '+', ext(0x8000, 0), ext(0x0000, 0), ext(0x0000, 0)},
    ArithmeticCase{"the largest + half its unit ties up to infinity", '+', Largest, ext(0x7fbe, J), Infinity},
    ArithmeticCase{"the largest + less than half its unit stays", '+', Largest, ext(0x7fbd, AllOnes), Largest},
    ArithmeticCase{"the largest denormal + the smallest is the smallest normal", '+', ext(0x0000, AllOnes >> 1), SmallestDenormal, SmallestNormal},
    ArithmeticCase{"a pseudo-denormal + 0 is the normal of its value", '+', ext(0x0000, J), ext(0x0000, 0), SmallestNormal},
    ArithmeticCase{"infinity - infinity is NaN", '-', Infinity, Infinity, ext(0xffff, 0xc000000000000000)},
    ArithmeticCase{"an unnormal operand gives NaN", '+', ext(0x3fff, 1), One, ext(0xffff, 0xc000000000000000)},
    ArithmeticCase{"(1 + 2^-32)^2 ties to even, down", '*', ext(0x3fff, 0x8000000080000000), ext(0x3fff, 0x8000000080000000), ext(0x3fff, 0x8000000100000000)},
    ArithmeticCase{"(1 + 2^-32)(1 + 3 * 2^-32) ties to even, up", '*', ext(0x3fff, 0x8000000080000000), ext(0x3fff, 0x8000000180000000), ext(0x3fff, 0x8000000200000002)},
    ArithmeticCase{"(1 + 2^-63)^2 is short of the tie", '*', ext(0x3fff, J | 1), ext(0x3fff, J | 1), ext(0x3fff, J | 2)},
    ArithmeticCase{"the smallest denormal / 2 ties to +0", '*', SmallestDenormal, ext(0x3ffe, J), ext(0x0000, 0)},
    ArithmeticCase{"the smallest denormal * 3/4 rounds up to it", '*', SmallestDenormal, ext(0x3ffe, 0xc000000000000000), SmallestDenormal},
    ArithmeticCase{"the smallest denormal * -3/2 ties to even, two of it", '*', SmallestDenormal, ext(0xbfff, 0xc000000000000000), ext(0x8000, 2)},
    ArithmeticCase{"the smallest normal * (1 - 2^-64) ties up to the smallest normal", '*', SmallestNormal, ext(0x3ffe, AllOnes), SmallestNormal},
    ArithmeticCase{"the smallest normal * (1 - 2^-63) rounds down to a denormal", '*', SmallestNormal, ext(0x3ffe, AllOnes - 1), ext(0x0000, AllOnes >> 1)},
    ArithmeticCase{"the largest * 2 overflows", '*', Largest, ext(0x4000, J), Infinity},
    ArithmeticCase{"0 * infinity is NaN", '*', ext(0x0000, 0), Infinity, ext(0xffff, 0xc000000000000000)},
    ArithmeticCase{"1/3 rounds up", '/', One, ext(0x4000, 0xc000000000000000), ext(0x3ffd, 0xaaaaaaaaaaaaaaab)},
    ArithmeticCase{"2/3 rounds up", '/', ext(0x4000, J), ext(0x4000, 0xc000000000000000), ext(0x3ffe, 0xaaaaaaaaaaaaaaab)},
    ArithmeticCase{"1/10 rounds up", '/', One, ext(0x4002, 0xa000000000000000), ext(0x3ffb, 0xcccccccccccccccd)},
    ArithmeticCase{"-1/7 rounds down in magnitude", '/', ext(0xbfff, J), ext(0x4001, 0xe000000000000000), ext(0xbffc, 0x9249249249249249)},
    ArithmeticCase{"the smallest normal / 2^64 is a denormal tie to +0", '/', SmallestNormal, ext(0x403f, J), ext(0x0000, 0)},
    ArithmeticCase{"-1 / +0 is -infinity", '/', ext(0xbfff, J), ext(0x0000, 0), ext(0xffff, J)},
    ArithmeticCase{"0 / 0 is NaN", '/', ext(0x0000, 0), ext(0x8000, 0), ext(0xffff, 0xc000000000000000)},
    ArithmeticCase{"1 / -infinity is -0", '/', One, ext(0xffff, J), ext(0x8000, 0)}));
// clang-format on

struct DoubleCase {
    const char *name;
    SoftExtended value;
    double expected;
};

std::ostream &operator<<(std::ostream &out, const DoubleCase &c) { return out << c.name; }

class WorkedToDouble : public ::testing::TestWithParam<DoubleCase> { };

TEST_P(WorkedToDouble, RoundsAsWorkedOut)
{
    const DoubleCase &c = GetParam();
    const double result = c.value.toDouble();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(result), std::bit_cast<std::uint64_t>(c.expected))
        << result << ", worked out " << c.expected;
#if SORVANTA_HAS_X87
    EXPECT_TRUE(x87::sameResult(static_cast<double>(x87::toLongDouble(c.value)), c.expected));
#endif
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Midpoints, WorkedToDouble, ::testing::Values(
    DoubleCase{"1 + 2^-53 ties to even, down", ext(0x3fff, J | 0x400), 1.0},
    DoubleCase{"1 + 2^-53 + 2^-63 is past the tie", ext(0x3fff, J | 0x401), 0x1.0000000000001p0},
    DoubleCase{"1 + 2^-53 - 2^-64 is short of the tie", ext(0x3fff, J | 0x3ff), 1.0},
    DoubleCase{"-(1 + 3 * 2^-53) ties to even, up", ext(0xbfff, J | 0xc00), -0x1.0000000000002p0},
    DoubleCase{"2^-1075 ties to +0", ext(0x3bcc, J), 0.0},
    DoubleCase{"2^-1075 (1 + 2^-63) rounds up to the smallest denormal", ext(0x3bcc, J | 1), 0x1p-1074},
    DoubleCase{"3 * 2^-1075 ties to even, two denormal units", ext(0x3bcd, 0xc000000000000000), 0x1p-1073},
    DoubleCase{"2^-1022 - 2^-1075 ties up to the smallest normal", ext(0x3c00, 0xfffffffffffff800), 0x1p-1022},
    DoubleCase{"2^-1022 - 2^-1075 - 2^-1086 rounds down to the largest denormal", ext(0x3c00, 0xfffffffffffff7ff), 0x0.fffffffffffffp-1022},
    DoubleCase{"the largest double + half its unit ties up to infinity", ext(0x43fe, 0xfffffffffffffc00), std::numeric_limits<double>::infinity()},
    DoubleCase{"the largest double + less than half its unit stays", ext(0x43fe, 0xfffffffffffffbff), 0x1.fffffffffffffp1023},
    DoubleCase{"an extended denormal is -0 in double", ext(0x8000, 1), -0.0},
    DoubleCase{"the largest extended is infinity", Largest, std::numeric_limits<double>::infinity()}));
// clang-format on

TEST(SoftExtended, ConvertsExactly)
{
    EXPECT_TRUE(sameBits(SoftExtended::fromDouble(0x1p-1074), ext(0x3bcd, J)));
    EXPECT_TRUE(sameBits(SoftExtended::fromDouble(-0x1.8p-1073), ext(0xbbce, 0xc000000000000000)));
    EXPECT_TRUE(sameBits(SoftExtended::fromDouble(0x1.fffffffffffffp1023), ext(0x43fe, 0xfffffffffffff800)));
    EXPECT_TRUE(sameBits(SoftExtended::fromDouble(-0.0), ext(0x8000, 0)));
    EXPECT_TRUE(SoftExtended::fromDouble(std::numeric_limits<double>::quiet_NaN()).isNaN());
    EXPECT_TRUE(sameBits(SoftExtended::fromInteger(INT64_MIN), ext(0xc03e, J)));
    EXPECT_TRUE(sameBits(SoftExtended::fromInteger(-1), ext(0xbfff, J)));
    EXPECT_TRUE(sameBits(SoftExtended::fromInteger(0), ext(0x0000, 0)));
    EXPECT_TRUE(sameBits(SoftExtended::fromUnsigned(UINT64_MAX), ext(0x403e, AllOnes)));
    EXPECT_TRUE(sameBits(SoftExtended::fromUnsigned(10), ext(0x4002, 0xa000000000000000)));

    EXPECT_EQ(ext(0x4000, 0xbfffffffffffffff).toInt64(), 2);  // just under 3
    EXPECT_EQ(ext(0xc000, 0xa000000000000000).toInt64(), -2); // -2.5
    EXPECT_EQ(ext(0x3ffe, AllOnes).toInt64(), 0);             // just under 1
    EXPECT_EQ(ext(0x403d, AllOnes).toInt64(), INT64_MAX);     // 2^63 - 1
    EXPECT_EQ(ext(0xc03e, J).toInt64(), INT64_MIN);           // -2^63
    EXPECT_EQ(ext(0x403e, J).toInt64(), INT64_MIN);           // 2^63: out of range
    EXPECT_EQ(ext(0x3fff, 0x8000000000000000).toInt64(), 1);
}

TEST(SoftExtended, OrdersAsNumbers)
{
    const SoftExtended nan = ext(0x7fff, 0xc000000000000000);
    EXPECT_TRUE(ext(0x8000, 0) == ext(0x0000, 0));
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(nan != nan);
    EXPECT_FALSE(nan < One || nan > One || nan <= One || nan >= One);
    EXPECT_TRUE(ext(0x0000, J) == SmallestNormal); // a pseudo-denormal
    EXPECT_TRUE(ext(0x0000, AllOnes >> 1) < SmallestNormal);
    EXPECT_TRUE(ext(0x8000, 1) < ext(0x0000, 0));
    EXPECT_TRUE(ext(0xbfff, J) < ext(0x8000, 1));
    EXPECT_TRUE(ext(0xffff, J) < ext(0xfffe, AllOnes));
    EXPECT_TRUE(ext(0x3fff, J | 1) > One);
    EXPECT_TRUE(ext(0x3fff, 1) != ext(0x3fff, 1)); // an unnormal is refused: unordered
}

static_assert((One + One).signAndExponent() == 0x4000, "the arithmetic runs at compile time");
static_assert(SoftExtended::fromInteger(7) / SoftExtended::fromInteger(2) == SoftExtended::fromDouble(3.5));

#if SORVANTA_HAS_X87

TEST(SoftExtendedAgainstX87, TheUnitRunsAtSixtyFourBits)
{
    EXPECT_EQ(x87::precisionControl(), 3u);
    volatile long double tiny = 0x1p-63L;
    EXPECT_NE(1.0L + tiny, 1.0L);
}

// Draws operands, deterministically from the seed.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) { }

    std::uint64_t bits() { return random_(); }
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool coin() { return (random_() & 1) != 0; }

    // A finite value of the given exponent field, written as the unit writes it; a significand
    // without the integer bit is moved up into a lower field, and into the denormals.
    static SoftExtended finite(bool negative, int field, std::uint64_t significand)
    {
        if (field <= 0)
            field = 0;
        if (field > 0x7ffe)
            field = 0x7ffe;
        if (significand == 0)
            field = 0;
        if (field > 0 && (significand & J) == 0) {
            const int shift = std::countl_zero(significand) < field - 1 ? std::countl_zero(significand) : field - 1;
            significand <<= shift;
            field -= shift;
            if ((significand & J) == 0)
                field = 0;
        }
        if (field == 0)
            significand &= ~J;
        return ext(static_cast<std::uint16_t>((negative ? 0x8000 : 0) | field), significand);
    }

    SoftExtended withField(int field) { return finite(coin(), field, bits() | J); }
    SoftExtended anyFinite() { return withField(uniform(0, 0x7ffe)); }
    SoftExtended anyPattern() { return ext(static_cast<std::uint16_t>(bits()), bits()); }
    SoftExtended denormal() { return finite(coin(), 0, bits() >> uniform(1, 63)); }

    // Zeros, infinities, NaN (quiet and signalling), the limits, patterns the unit refuses.
    SoftExtended special()
    {
        // clang-format off
        static const SoftExtended values[] = {
            ext(0x0000, 0),     ext(0x8000, 0),     Infinity,           ext(0xffff, J),
            ext(0x7fff, 0xc000000000000001),        ext(0xffff, J | 1), Largest,
            ext(0xfffe, AllOnes), SmallestNormal,   ext(0x8001, J),     SmallestDenormal,
            ext(0x8000, 1),     ext(0x0000, AllOnes >> 1),              ext(0x0000, J | 5),
            One,                ext(0xbfff, J),     ext(0x3fff, 5),     ext(0x7fff, 0),
            ext(0x4000, 0),
        };
        // clang-format on
        return values[uniform(0, static_cast<int>(std::size(values)) - 1)];
    }

    // A value near a: the same exponent field or the one next to it, the significand moved by a
    // few units, some bits, or many.
    SoftExtended near(SoftExtended a)
    {
        const int field = (a.signAndExponent() & 0x7fff) + uniform(-1, 1);
        const std::uint64_t delta = bits() >> uniform(0, 63);
        const std::uint64_t significand = coin() ? a.significand() + delta : a.significand() - delta;
        return finite(coin(), field, significand | (field > 0 ? J : 0));
    }

    static int fieldOf(SoftExtended value) { return value.signAndExponent() & 0x7fff; }

private:
    std::mt19937_64 random_;
};

// Records the differences from the unit, keeping the first few to show.
class Differences {
public:
    // describe() makes the text only for a difference.
    template <class Describe>
    void check(bool same, Describe describe)
    {
        if (same)
            return;
        ++count_;
        if (shown_.size() < 8)
            shown_.push_back(describe());
    }
    int count() const { return count_; }
    std::string shown() const
    {
        std::string text;
        for (const std::string &line : shown_)
            text += line + "\n";
        return text;
    }

private:
    int count_ = 0;
    std::vector<std::string> shown_;
};

// How many of the unit's results fell in each class: the draws must reach every one.
struct ResultClasses {
    int zeros = 0;
    int denormals = 0;
    int normals = 0;
    int infinities = 0;
    int nans = 0;

    void count(SoftExtended result)
    {
        const int field = Operands::fieldOf(result);
        if (result.isNaN())
            ++nans;
        else if (result.isInfinite())
            ++infinities;
        else if (field == 0 && result.significand() == 0)
            ++zeros;
        else if (field == 0)
            ++denormals;
        else
            ++normals;
    }
};

void expectEveryClass(const ResultClasses &classes, int least)
{
    EXPECT_GE(classes.zeros, least);
    EXPECT_GE(classes.denormals, least);
    EXPECT_GE(classes.normals, least);
    EXPECT_GE(classes.infinities, least);
    EXPECT_GE(classes.nans, least);
}

constexpr int Pairs = 200'000;

std::string about(const char *operation, SoftExtended a, SoftExtended b, SoftExtended got, SoftExtended unit)
{
    return bitsOf(a) + " " + operation + " " + bitsOf(b) + " = " + bitsOf(got) + ", the unit " + bitsOf(unit);
}

// The comparisons and the negation of every pair as well.
void checkOrder(Differences &differences, SoftExtended a, SoftExtended b)
{
    const long double x = x87::toLongDouble(a);
    const long double y = x87::toLongDouble(b);
    const bool same = (a == b) == (x == y) && (a != b) == (x != y) && (a < b) == (x < y) && (a <= b) == (x <= y)
        && (a > b) == (x > y) && (a >= b) == (x >= y);
    differences.check(same, [&] { return "comparing " + bitsOf(a) + " and " + bitsOf(b); });
    differences.check(sameBits(-a, x87::fromLongDouble(-x)), [&] { return "negating " + bitsOf(a); });
}

using Pair = std::pair<SoftExtended, SoftExtended>;

// The pairs every operation shares: random finite values, any 80-bit pattern, special values with
// others, denormals with denormals and with others, near neighbours, and distant exponents.
Pair commonPair(Operands &draw, int kind)
{
    switch (kind) {
    case 0:
        return {draw.anyFinite(), draw.anyFinite()};
    case 1:
        return {draw.anyPattern(), draw.coin() ? draw.anyPattern() : draw.anyFinite()};
    case 2:
        return draw.coin() ? std::pair{draw.special(), draw.anyFinite()} : std::pair{draw.anyFinite(), draw.special()};
    case 3:
        return {draw.special(), draw.special()};
    case 4:
        return {draw.denormal(), draw.coin() ? draw.denormal() : draw.withField(draw.uniform(1, 80))};
    case 5: {
        const SoftExtended a = draw.withField(draw.uniform(0, 0x7ffe));
        return {a, draw.near(a)};
    }
    default: {
        const SoftExtended a = draw.anyFinite();
        return {a, draw.withField(Operands::fieldOf(a) - draw.uniform(0, 200))};
    }
    }
}
constexpr int CommonKinds = 7;

// Checks an operation on Pairs operand pairs: the kinds every operation shares, then its own kinds
// of pair, each pair in either order; compare() checks the pair against the unit and returns the
// unit's result. The comparisons and the negation are checked on every pair too.
template <class OwnPair, class Compare>
void checkPairs(std::uint64_t seed, int ownKinds, OwnPair ownPair, Compare compare)
{
    Operands draw(seed);
    Differences differences;
    ResultClasses classes;
    for (int i = 0; i < Pairs; ++i) {
        const int kind = i % (CommonKinds + ownKinds);
        auto [a, b] = kind < CommonKinds ? commonPair(draw, kind) : ownPair(draw, kind - CommonKinds);
        if (draw.coin())
            std::swap(a, b);
        classes.count(compare(differences, a, b));
        checkOrder(differences, a, b);
    }
    EXPECT_EQ(differences.count(), 0) << differences.shown();
    expectEveryClass(classes, 500);
}

constexpr int Bias = 0x3fff;

// A sum whose exact value lies on a midpoint of a's grid, or one unit of b's grid either side: b's
// bits below a's last place are exactly one half, and b is 1 to 64 places lower.
Pair tieForSum(Operands &draw)
{
    const SoftExtended a = draw.withField(draw.uniform(1, 0x7ffe));
    const int distance = draw.uniform(1, 64);
    std::uint64_t significand = J;
    if (distance < 64)
        significand |= (draw.bits() << distance) | (std::uint64_t{1} << (distance - 1));
    significand += static_cast<std::uint64_t>(draw.uniform(-1, 1));
    return {a, Operands::finite(draw.coin(), Operands::fieldOf(a) - distance, significand)};
}

TEST(SoftExtendedAgainstX87, AddsAndSubtracts)
{
    const auto ownPair = [](Operands &draw, int kind) -> Pair {
        switch (kind) {
        case 0:
            return tieForSum(draw);
        case 1: // sums near the largest value
            return {draw.withField(draw.uniform(0x7ffc, 0x7ffe)), draw.withField(draw.uniform(0x7fb0, 0x7ffe))};
        default: { // cancellation down into the denormals
            const SoftExtended a = draw.withField(draw.uniform(0, 3));
            return {a, draw.near(a)};
        }
        }
    };
    checkPairs(0x5eed'0001, 3, ownPair, [](Differences &differences, SoftExtended a, SoftExtended b) {
        const long double x = x87::toLongDouble(a);
        const long double y = x87::toLongDouble(b);
        const SoftExtended sum = x87::fromLongDouble(x + y);
        const SoftExtended difference = x87::fromLongDouble(x - y);
        differences.check(x87::sameResult(a + b, sum), [&] { return about("+", a, b, a + b, sum); });
        differences.check(x87::sameResult(a - b, difference), [&] { return about("-", a, b, a - b, difference); });
        return sum;
    });
}

// The multiplicative inverse of an odd number modulo 2^64.
std::uint64_t inverse(std::uint64_t odd)
{
    std::uint64_t x = odd;
    for (int i = 0; i < 5; ++i)
        x *= 2 - odd * x;
    return x;
}

// A product whose low 64 bits are chosen: a midpoint, one unit either side of it, or one unit from
// a value the grid holds; or an exact tie from trailing zeros that add up to 63 or 62.
std::pair<std::uint64_t, std::uint64_t> tieForProduct(Operands &draw)
{
    if (draw.coin()) {
        const int zerosOfA = draw.uniform(0, 63);
        const int zerosOfB = draw.uniform(62, 63) - zerosOfA;
        const std::uint64_t a = (draw.bits() | J | (std::uint64_t{1} << zerosOfA)) >> zerosOfA << zerosOfA;
        const std::uint64_t b = zerosOfB < 0
            ? draw.bits() | J | 1
            : (draw.bits() | J | (std::uint64_t{1} << zerosOfB)) >> zerosOfB << zerosOfB;
        return {a, b};
    }
    static constexpr std::uint64_t lowBits[] = {J, J - 1, J + 1, J >> 1, (J >> 1) - 1, (J >> 1) + 1, 1, AllOnes};
    const std::uint64_t a = draw.bits() | J | 1;
    const std::uint64_t b = lowBits[draw.uniform(0, 7)] * inverse(a);
    return {a, b | J};
}

TEST(SoftExtendedAgainstX87, Multiplies)
{
    const auto ownPair = [](Operands &draw, int kind) -> Pair {
        switch (kind) {
        case 0: // products well inside the range
            return {draw.withField(draw.uniform(Bias - 8000, Bias + 8000)),
                    draw.withField(draw.uniform(Bias - 8000, Bias + 8000))};
        case 1: { // ties, their neighbours and near-exact products, mostly near 1, some at the denormals
            const auto [a, b] = tieForProduct(draw);
            const int field = draw.uniform(0, 3) == 0 ? draw.uniform(1, 4) : Bias + draw.uniform(-3, 3);
            return {Operands::finite(draw.coin(), field, a),
                    Operands::finite(draw.coin(), Bias - draw.uniform(0, 3), b)};
        }
        case 2: { // products near the largest value
            const int field = draw.uniform(Bias, 0x7ffe);
            return {draw.withField(field), draw.withField(0x7ffe + Bias - field + draw.uniform(-2, 1))};
        }
        case 3: { // products at the bottom of the normal range and in the denormals
            const int field = draw.uniform(1, Bias);
            return {draw.withField(field), draw.withField(Bias - field + draw.uniform(-66, 2))};
        }
        default: {
            // Denormal ties: a value of the lowest binade times a power of two, the bits that fall
            // off exactly one half, or one unit either side.
            const int places = draw.uniform(1, 63);
            const std::uint64_t significand = ((draw.bits() | J) >> places << places | std::uint64_t{1} << (places - 1))
                + static_cast<std::uint64_t>(draw.uniform(-1, 1));
            return {Operands::finite(draw.coin(), 1, significand), Operands::finite(draw.coin(), Bias - places, J)};
        }
        }
    };
    checkPairs(0x5eed'0002, 5, ownPair, [](Differences &differences, SoftExtended a, SoftExtended b) {
        const SoftExtended unit = x87::fromLongDouble(x87::toLongDouble(a) * x87::toLongDouble(b));
        differences.check(x87::sameResult(a * b, unit), [&] { return about("*", a, b, a * b, unit); });
        return unit;
    });
}

__extension__ typedef unsigned __int128 Wide;

// A quotient within a few units of 2^-128 of a midpoint, above or below it (a quotient never lies
// on one), or a quotient the grid holds exactly, or one unit of the dividend either side of it.
std::pair<std::uint64_t, std::uint64_t> nearTieForQuotient(Operands &draw)
{
    if (draw.coin()) {
        const int width = draw.uniform(1, 63);
        const std::uint64_t quotient = (draw.bits() | J) >> (64 - width);
        const std::uint64_t divisor = (draw.bits() | J) >> width;
        const std::uint64_t dividend = quotient * divisor + static_cast<std::uint64_t>(draw.uniform(-1, 1));
        return {dividend << std::countl_zero(dividend), divisor << std::countl_zero(divisor)};
    }
    for (;;) {
        // The midpoint m = 2^64 + low, odd; the divisor makes m * divisor end in a few set bits
        // (or a few short of 2^64), and the dividend is m * divisor / 2^64 rounded the other way.
        const std::uint64_t low = draw.bits() | 1;
        const std::uint64_t rest = static_cast<std::uint64_t>(draw.uniform(1, 1000));
        const bool above = draw.coin();
        const std::uint64_t divisor = (above ? std::uint64_t{0} - rest : rest) * inverse(low);
        if ((divisor & J) == 0)
            continue;
        const Wide product = Wide{low} * divisor;
        const Wide high = Wide{divisor} + (product >> 64);
        if ((high >> 64) != 0)
            continue;
        const auto dividend = static_cast<std::uint64_t>(high) + (above ? 1 : 0);
        if (dividend < J)
            continue;
        return {dividend, divisor};
    }
}

TEST(SoftExtendedAgainstX87, Divides)
{
    const auto ownPair = [](Operands &draw, int kind) -> Pair {
        switch (kind) {
        case 0: { // near ties and exact quotients, mostly near 1, some at the denormals
            const auto [a, b] = nearTieForQuotient(draw);
            const int field = draw.uniform(0, 3) == 0 ? draw.uniform(1, 4) : Bias + draw.uniform(-3, 3);
            return {Operands::finite(draw.coin(), field, a),
                    Operands::finite(draw.coin(), Bias + draw.uniform(0, 3), b)};
        }
        case 1: { // quotients near the largest value
            const int field = draw.uniform(Bias, 0x7ffe);
            return {draw.withField(field), draw.withField(field - 0x7ffe + Bias + draw.uniform(-1, 2))};
        }
        case 2: { // quotients at the bottom of the normal range and in the denormals
            const int field = draw.uniform(1, Bias);
            return {draw.withField(field), draw.withField(field + Bias + draw.uniform(-2, 66))};
        }
        default: // quotients well inside the range
            return {draw.withField(draw.uniform(Bias - 8000, Bias + 8000)),
                    draw.withField(draw.uniform(Bias - 8000, Bias + 8000))};
        }
    };
    checkPairs(0x5eed'0003, 4, ownPair, [](Differences &differences, SoftExtended a, SoftExtended b) {
        const SoftExtended unit = x87::fromLongDouble(x87::toLongDouble(a) / x87::toLongDouble(b));
        differences.check(x87::sameResult(a / b, unit), [&] { return about("/", a, b, a / b, unit); });
        return unit;
    });
}

TEST(SoftExtendedAgainstX87, ConvertsToDouble)
{
    Operands draw(0x5eed'0004);
    Differences differences;
    int denormalDoubles = 0;
    for (int i = 0; i < Pairs; ++i) {
        const int kind = i % 4;
        SoftExtended value;
        if (kind == 0) {
            value = draw.anyPattern();
        } else if (kind == 1) {
            value = draw.coin() ? draw.special() : draw.anyFinite();
        } else {
            // Exponents over the whole range of double, its denormals and a little beyond, the bits
            // below the rounding place exactly one half, one unit either side, or random.
            const int exponent = draw.uniform(-1080, 1025);
            const int places = exponent >= -1022 ? 11 : 11 - 1022 - exponent;
            std::uint64_t significand = draw.bits() | J;
            if (kind == 3 && places < 64) {
                significand = (significand >> places << places | std::uint64_t{1} << (places - 1))
                    + static_cast<std::uint64_t>(draw.uniform(-1, 1));
            }
            value = Operands::finite(draw.coin(), exponent + 0x3fff, significand);
        }
        const double unit = static_cast<double>(x87::toLongDouble(value));
        differences.check(x87::sameResult(value.toDouble(), unit),
                          [&] { return "rounding " + bitsOf(value) + " to double"; });
        if (unit != 0 && std::abs(unit) < 0x1p-1022)
            ++denormalDoubles;
    }
    EXPECT_EQ(differences.count(), 0) << differences.shown();
    EXPECT_GE(denormalDoubles, 1000);
}

TEST(SoftExtendedAgainstX87, ConvertsFromDoubleAndWholeNumbersAndToInt64)
{
    Operands draw(0x5eed'0005);
    Differences differences;
    for (int i = 0; i < Pairs; ++i) {
        std::uint64_t bits = draw.bits();
        if (draw.uniform(0, 7) == 0)
            bits &= ~(std::uint64_t{0x7ff} << 52); // the denormal doubles
        const double number = std::bit_cast<double>(bits);
        const SoftExtended fromDouble = SoftExtended::fromDouble(number);
        differences.check(x87::sameResult(fromDouble, x87::fromLongDouble(number)),
                          [&] { return "reading the double " + bitsOf(fromDouble); });

        const std::uint64_t whole = draw.bits() >> draw.uniform(0, 63);
        const auto signedWhole = static_cast<std::int64_t>(draw.coin() ? whole : std::uint64_t{0} - whole);
        differences.check(
            sameBits(SoftExtended::fromUnsigned(whole), x87::fromLongDouble(static_cast<long double>(whole))),
            [&] { return "reading the whole number " + std::to_string(whole); });
        differences.check(sameBits(SoftExtended::fromInteger(signedWhole),
                                   x87::fromLongDouble(static_cast<long double>(signedWhole))),
                          [&] { return "reading the whole number " + std::to_string(signedWhole); });

        // Truncation of values in the range of std::int64_t: fields up to 2^62, and -2^63 itself.
        const SoftExtended value = i == 0 ? ext(0xc03e, J) : draw.withField(draw.uniform(0x3ff0, 0x3fff + 62));
        const auto truncated = static_cast<std::int64_t>(x87::toLongDouble(value));
        differences.check(value.toInt64() == truncated, [&] { return "truncating " + bitsOf(value); });
    }
    EXPECT_EQ(differences.count(), 0) << differences.shown();
}

#else

TEST(SoftExtendedAgainstX87, NeedsAnX87Unit) { GTEST_SKIP() << "no x87 unit on this processor"; }

#endif

} // namespace
