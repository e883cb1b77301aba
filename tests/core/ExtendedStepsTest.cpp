// The double forms of the extended steps against the x87 unit itself, bit for bit: every pair of
// notable values, probes on both sides of the threshold where rounding twice starts to differ, at
// exponents across the range, random and near-midpoint pairs, and a long chain of additions. The
// multiplication is checked with the fused multiply-add and without it.
#include "core/fasttotal/ExtendedSteps.h"
#include "core/fasttotal/ReturnTotalInBlocks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using core::x87Add;
using core::x87ExactAdd;
using core::x87ExactMultiply;
using core::x87Multiply;

bool sameBits(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::string pair(double a, double b)
{
    char text[96];
    std::snprintf(text, sizeof text, "%a, %a", a, b);
    return text;
}

double fromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

// Zeros, subnormals, the limits, powers of two and their neighbours, odd significands, values at
// the exponent fields where the rules change, halves and everyday odds and stakes, both signs.
std::vector<double> notableValues()
{
    std::vector<double> magnitudes = {0.0,
                                      std::numeric_limits<double>::denorm_min(),
                                      3 * std::numeric_limits<double>::denorm_min(),
                                      fromBits(0x000fffffffffffff),
                                      DBL_MIN,
                                      fromBits(0x0010000000000001),
                                      DBL_MAX,
                                      fromBits(0x7fefffffffffffe),
                                      std::numeric_limits<double>::infinity(),
                                      std::numeric_limits<double>::quiet_NaN(),
                                      0.1,
                                      0.5,
                                      1.05,
                                      1.42,
                                      2.5,
                                      3.0,
                                      20.0,
                                      1.0 / 3.0,
                                      999.995,
                                      1e15,
                                      9007199254740991.0};
    for (const int exponent : {-1074, -1060, -1023, -1022, -1011, -1010, -1009, -970, -969, -960, -53,  -52, -1,
                               0,     1,     52,    53,    63,    64,    512,   995,  996,  1000, 1022, 1023}) {
        const double power = std::ldexp(1.0, exponent);
        magnitudes.push_back(power);
        magnitudes.push_back(std::nextafter(power, 0.0));
        magnitudes.push_back(std::nextafter(power, HUGE_VAL));
        magnitudes.push_back(std::ldexp(1.0 + 0x1p-52 + 0x1p-11, exponent));
        magnitudes.push_back(std::ldexp(1.5 - 0x1p-52, exponent));
    }
    std::vector<double> values;
    for (const double magnitude : magnitudes) {
        values.push_back(magnitude);
        values.push_back(-magnitude);
    }
    return values;
}

// Runs a check with the multiplication's fused form, where the processor has one, and without it.
template <class Check>
void withAndWithoutFma(Check check)
{
    for (const bool fma : {true, false}) {
        core::useFmaWhereAvailable(fma);
        SCOPED_TRACE(core::multiplyUsesFma() ? "with a fused multiply-add" : "without a fused multiply-add");
        check();
    }
    core::useFmaWhereAvailable(true);
}

void expectSameSteps(double a, double b)
{
    EXPECT_PRED2(sameBits, x87ExactAdd(a, b), x87Add(a, b)) << "sum of " << pair(a, b);
    EXPECT_PRED2(sameBits, x87ExactMultiply(a, b), x87Multiply(a, b)) << "product of " << pair(a, b);
}

TEST(ExtendedStepsTest, EveryPairOfNotableValuesAddsAndMultipliesAsX87)
{
    const std::vector<double> values = notableValues();
    withAndWithoutFma([&] {
        for (const double a : values)
            for (const double b : values)
                expectSameSteps(a, b);
    });
}

// An odd and an even significand at exponent E, plus an addend just inside, at and just outside
// 2^E · (2^-53 - 2^-64), and at half a unit, of either sign: a threshold one unit off fails here.
TEST(ExtendedStepsTest, SumsOnBothSidesOfTheDoubleRoundingThresholdAddAsX87)
{
    for (int exponent = -1022; exponent <= 1023; exponent += 7) {
        const double threshold = std::ldexp(0x1p-53 - 0x1p-64, exponent);
        const double halfUnit = std::ldexp(0x1p-53, exponent);
        for (const double base : {std::ldexp(1.0 + 0x1p-52, exponent), std::ldexp(1.0 + 0x1p-51, exponent),
                                  std::ldexp(2.0 - 0x1p-52, exponent)})
            for (const double addend :
                 {threshold, std::nextafter(threshold, 0.0), std::nextafter(threshold, 1.0), halfUnit,
                  std::nextafter(halfUnit, 0.0), threshold + std::ldexp(1.0, exponent - 66)})
                for (const double sign : {1.0, -1.0})
                    for (const double baseSign : {1.0, -1.0}) {
                        const double a = baseSign * base;
                        const double b = sign * addend;
                        EXPECT_PRED2(sameBits, x87ExactAdd(a, b), x87Add(a, b)) << pair(a, b);
                        // The loose check that loops use marks every sum the exact rule moves.
                        const double t = a + b;
                        const double bRounded = t - a;
                        const double error = (a - (t - bRounded)) + (b - bRounded);
                        if (core::extended::roundsTwiceAway(t, error)) {
                            EXPECT_EQ(core::extended::mayRoundTwiceAway(std::bit_cast<std::uint64_t>(t), error), 1u)
                                << pair(a, b);
                        }
                    }
    }
}

// Products a × (1 + d · 2^-52) whose exact value lies at a chosen distance from a midpoint of the
// double grid: the significand of a is picked so that a · d leaves the fraction 2^51 + r of 2^52.
TEST(ExtendedStepsTest, ProductsNearMidpointsAndTheThresholdMultiplyAsX87)
{
    std::mt19937_64 random(12);
    std::vector<std::pair<double, double>> pairs;
    constexpr std::uint64_t Mask = (std::uint64_t{1} << 52) - 1u;
    constexpr std::int64_t Threshold = -(std::int64_t{1} << 40); // half a unit less 2^-12 of a unit
    for (std::uint64_t d = 1; d < 400; d += 2) {
        std::uint64_t inverse = d; // Newton's iteration for the inverse of d modulo 2^64
        for (int i = 0; i < 6; ++i)
            inverse *= 2u - d * inverse;
        const std::int64_t offsets[]
            = {Threshold - 1,
               Threshold,
               Threshold + 1,
               -1,
               0,
               1,
               static_cast<std::int64_t>(random() % (std::uint64_t{1} << 42)) - (std::int64_t{1} << 41)};
        for (const std::int64_t r : offsets) {
            const std::uint64_t fraction = (std::uint64_t{1} << 51) + static_cast<std::uint64_t>(r);
            const std::uint64_t significand = (std::uint64_t{1} << 52) | ((fraction * inverse) & Mask);
            const double b = 1.0 + static_cast<double>(d) * 0x1p-52;
            for (int exponent = -1080; exponent <= 1023; exponent += 13)
                pairs.emplace_back(std::ldexp(static_cast<double>(significand), exponent - 52), b);
        }
    }
    withAndWithoutFma([&] {
        for (const auto &[a, b] : pairs) {
            EXPECT_PRED2(sameBits, x87ExactMultiply(a, b), x87Multiply(a, b)) << pair(a, b);
            EXPECT_PRED2(sameBits, x87ExactMultiply(-b, a), x87Multiply(-b, a)) << pair(-b, a);
        }
    });
}

// Any bit patterns, and pairs of nearby exponents, where sums cancel and carry.
TEST(ExtendedStepsTest, RandomPairsAddAndMultiplyAsX87)
{
    std::mt19937_64 random(7);
    std::vector<std::pair<double, double>> pairs;
    for (int i = 0; i < 400000; ++i) {
        const std::uint64_t bits = random();
        const auto nearby = static_cast<std::uint64_t>(static_cast<std::int64_t>(random() % 140) - 70) << 52;
        pairs.emplace_back(fromBits(bits), fromBits(random()));
        pairs.emplace_back(
            fromBits(bits),
            fromBits((random() & ~core::extended::ExponentBits) | ((bits + nearby) & core::extended::ExponentBits)));
    }
    withAndWithoutFma([&] {
        for (const auto &[a, b] : pairs)
            expectSameSteps(a, b);
    });
}

TEST(ExtendedStepsTest, TheModelMultipliesAsX87)
{
    std::mt19937_64 random(3);
    for (int i = 0; i < 200000; ++i) {
        const double a = fromBits(random());
        const double b = fromBits(random() >> (i % 3 == 0 ? 2 : 0)); // a third of them small, for tiny products
        EXPECT_PRED2(sameBits, core::x87MultiplyModel(a, b), x87Multiply(a, b)) << pair(a, b);
    }
}

// The check of an addition made from the return alone, at sums across the exponent range: returns
// whose distance to the sum's grid lies a few extended units on either side of where rounding
// twice starts to differ, with a sum of either last bit, and returns as large as the sum itself.
// Every addition that rounds otherwise on the x87 unit is marked; one well inside is not.
TEST(ExtendedStepsTest, TheCheckFromTheReturnMarksEveryAdditionThatRoundsTwiceOtherwise)
{
    std::mt19937_64 random(11);
    int otherwise = 0;
    for (int exponent = -960; exponent <= 960; exponent += 7) {
        const double unit = std::ldexp(1.0, exponent - 52); // of the sums' binade
        const double extendedUnit = std::ldexp(1.0, exponent - 63);
        for (int sample = 0; sample < 40; ++sample) {
            const std::uint64_t fraction = random() & ((std::uint64_t{1} << 51) - 1u);
            const double sum = std::ldexp(static_cast<double>((std::uint64_t{1} << 52) | fraction), exponent - 52);
            const core::indouble::AdditionCheck check(sum, true);
            // Whole units below a quarter of the sum, or as large as it.
            const double units = sample % 4 == 0 ? std::ldexp(static_cast<double>(random() % (1u << 20)), exponent - 20)
                                                 : static_cast<double>(random() % 100000) * unit;
            for (const double side : {1.0, -1.0})
                for (int offset = -4; offset <= 4; ++offset) {
                    // Half a unit less half an extended unit, where rounding twice starts to differ.
                    const double distance = side * (unit / 2 - extendedUnit / 2 + offset * extendedUnit / 4);
                    const double bet = units + distance;
                    if (bet < 0 || bet - units != distance)
                        continue;
                    const double plain = sum + bet;
                    if (!check.holdsFor(plain))
                        continue;
                    if (x87Add(sum, bet) != plain) {
                        ++otherwise;
                        EXPECT_EQ(check.marks(bet), 1u) << pair(sum, bet);
                    }
                    if (offset <= -4) {
                        EXPECT_EQ(check.marks(units + side * (unit / 2 - 4 * extendedUnit)), 0u) << pair(sum, bet);
                    }
                }
        }
    }
    EXPECT_GT(otherwise, 10000) << otherwise;
    // A sum of zero, and returns that may be negative, mark every return.
    EXPECT_EQ(core::indouble::AdditionCheck(0.0, true).marks(1.0), 1u);
    EXPECT_EQ(core::indouble::AdditionCheck(1024.0, false).marks(1.0), 1u);
    EXPECT_EQ(core::indouble::AdditionCheck(1024.0, true).marks(1.0), 0u);
    EXPECT_EQ(core::indouble::AdditionCheck(1024.0, true).marks(std::numeric_limits<double>::infinity()), 1u);
    EXPECT_EQ(core::indouble::AdditionCheck(1024.0, true).marks(std::numeric_limits<double>::quiet_NaN()), 1u);
}

// A running total of returns, odds times stakes, step by step over a million bets, and the same
// total made a block at a time, read at random points between and within blocks.
TEST(ExtendedStepsTest, AChainOfReturnsAddsUpAsX87)
{
    std::mt19937_64 random(5);
    std::uniform_int_distribution<int> odds(101, 99999);
    const double perBet = 20.0 / 735471.0;
    double exact = 0.0;
    double reference = 0.0;
    core::indouble::ReturnTotalInBlocks blocks(perBet, 0.0, true);
    for (int i = 0; i < 1000000; ++i) {
        const double product = odds(random) / 100.0 * (odds(random) / 100.0);
        const double bet = x87ExactMultiply(product, perBet);
        ASSERT_PRED2(sameBits, bet, x87Multiply(product, perBet)) << pair(product, perBet);
        exact = x87ExactAdd(exact, bet);
        reference = x87Add(reference, bet);
        ASSERT_PRED2(sameBits, exact, reference) << "after " << i + 1 << " bets";
        blocks.add(product);
        if (random() % 997 == 0) {
            ASSERT_PRED2(sameBits, blocks.total(), reference) << "after " << i + 1 << " bets, in blocks";
        }
    }
    EXPECT_PRED2(sameBits, blocks.total(), reference);
}

} // namespace
