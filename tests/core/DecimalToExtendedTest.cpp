// The reading of decimal text onto the x87 grid: worked cases that hold on any processor, and on
// x86-64 a comparison with std::from_chars(long double) of glibc, which rounds correctly, bit for
// bit, in the pointer and the error too: the odds a user types, the text forms the core hands over,
// random texts across the whole exponent range, exact midpoints between two neighbours on the grid
// and one digit either side, the edge of tininess, zeros, long runs of nines and texts far longer
// than the digits the reader keeps.
#include "core/fasttotal/DecimalToExtended.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include "tests/core/DecimalExpansion.h"
#include "tests/core/X87Extended.h"

#include <cmath>
#define SORVANTA_HAS_X87 1
#endif

namespace {

using core::SoftExtended;

// The sign and exponent, and the significand, in hexadecimal.
std::string bitsOf(SoftExtended value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%04x:%016llx", static_cast<unsigned>(value.signAndExponent()),
                  static_cast<unsigned long long>(value.significand()));
    return text;
}

core::ExtendedReading read(const std::string &text)
{
    return core::readDecimalExtended(text.data(), text.data() + text.size());
}

// Worked by hand: 0.1 = 0.1100 1100 ... · 2^-3, whose 65th bit and those after it round the 64
// kept ones up; 1.825 = 1.11010011 0011 ... likewise; 2^64 + 1 lies halfway between 2^64 and
// 2^64 + 2 and goes to the even 2^64; 2^64 + 3 lies halfway too and goes up to 2^64 + 4.
struct WorkedCase {
    const char *text;
    const char *expected; // its bits
};

class WorkedReading : public ::testing::TestWithParam<WorkedCase> { };

TEST_P(WorkedReading, RoundsAsWorkedOut)
{
    const WorkedCase &c = GetParam();
    const core::ExtendedReading reading = read(c.text);
    EXPECT_EQ(reading.ec, std::errc());
    EXPECT_EQ(bitsOf(reading.rounded), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, WorkedReading, ::testing::Values(
    WorkedCase{"0.1", "3ffb:cccccccccccccccd"},
    WorkedCase{"-0.1e0", "bffb:cccccccccccccccd"},
    WorkedCase{"1.825", "3fff:e99999999999999a"},
    WorkedCase{"2.50", "4000:a000000000000000"},
    WorkedCase{"1.5e+3", "4009:bb80000000000000"},
    WorkedCase{"18446744073709551615", "403e:ffffffffffffffff"},
    WorkedCase{"18446744073709551617", "403f:8000000000000000"},
    WorkedCase{"18446744073709551619", "403f:8000000000000002"},
    WorkedCase{"0.18446744073709551617e20", "403f:8000000000000000"},
    WorkedCase{"-0", "8000:0000000000000000"},
    WorkedCase{"0.000e-99999999999999999999", "0000:0000000000000000"}));
// clang-format on

TEST(DecimalToExtended, LeavesTheValueAloneWhenOutOfRangeOrNoNumber)
{
    const SoftExtended sentinel = SoftExtended::fromInteger(42);
    for (const std::string text : {"1e5000", "-1e-5000", "1e-4940", "-", ".", "e5", "+1"}) {
        SoftExtended value = sentinel;
        const std::from_chars_result result = core::decimalToExtended(text.data(), text.data() + text.size(), value);
        EXPECT_NE(result.ec, std::errc()) << text;
        EXPECT_EQ(bitsOf(value), "4004:a800000000000000") << text; // 42
    }
    SoftExtended value = sentinel;
    const std::string text = "12.5e-1x";
    const std::from_chars_result result = core::decimalToExtended(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ec, std::errc());
    EXPECT_EQ(result.ptr, text.data() + 7);
    EXPECT_EQ(bitsOf(value), "3fff:a000000000000000");
}

TEST(DecimalToExtended, RoundsOutOfRangeToInfinityOrZero)
{
    EXPECT_EQ(bitsOf(read("1e5000").rounded), "7fff:8000000000000000");
    EXPECT_EQ(bitsOf(read("-1e99999999999999999999").rounded), "ffff:8000000000000000");
    EXPECT_EQ(bitsOf(read("-1e-5000").rounded), "8000:0000000000000000");
    EXPECT_EQ(read("-1e-5000").ec, std::errc::result_out_of_range);
}

#if SORVANTA_HAS_X87

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t Ones = ~std::uint64_t{0};

SoftExtended pattern(std::uint16_t signAndExponent, std::uint64_t significand)
{
    return SoftExtended::fromBits(significand, signAndExponent);
}

// What glibc's from_chars makes of a text, into a value that starts as 42.
struct Reference {
    std::ptrdiff_t consumed;
    std::errc ec;
    SoftExtended value;
};

Reference fromChars(const std::string &text)
{
    long double value = 42.0L;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return {end - text.data(), ec, x87::fromLongDouble(value)};
}

// Reads the text both ways and tells any difference: in what was read, the error, the value that
// from_chars stores, and (out of range) the rounded value against glibc's strtold.
::testing::AssertionResult readsAsFromChars(const std::string &text)
{
    const Reference reference = fromChars(text);
    SoftExtended value = x87::fromLongDouble(42.0L);
    const std::from_chars_result result = core::decimalToExtended(text.data(), text.data() + text.size(), value);
    const std::string shown = text.size() > 80 ? text.substr(0, 40) + "..." + text.substr(text.size() - 40) : text;
    if (result.ptr - text.data() != reference.consumed || result.ec != reference.ec
        || !x87::sameResult(value, reference.value))
        return ::testing::AssertionFailure()
            << shown << ": read " << result.ptr - text.data() << " characters, error " << static_cast<int>(result.ec)
            << ", " << bitsOf(value) << "; from_chars " << reference.consumed << ", " << static_cast<int>(reference.ec)
            << ", " << bitsOf(reference.value);
    if (result.ec == std::errc::result_out_of_range) {
        const SoftExtended strtold = x87::fromLongDouble(std::strtold(text.c_str(), nullptr));
        const SoftExtended rounded = read(text).rounded;
        if (!x87::sameResult(rounded, strtold))
            return ::testing::AssertionFailure()
                << shown << ": rounded " << bitsOf(rounded) << ", strtold " << bitsOf(strtold);
    }
    return ::testing::AssertionSuccess();
}

TEST(DecimalToExtendedAgainstFromChars, ReadsTheOddsUsersType)
{
    for (const char *text :
         {"1.255", "1E-2", "1E500", "1.065",        "0.295",  "1.825",   "1.01", "1.1",  "1.3", "1.33",
          "1.45",  "1.7",  "1.75",  "1.8",          "1.85",   "1.9",     "1.95", "2.05", "2.1", "2.2",
          "2.375", "2.50", "2.675", "2.9",          "3.1",    "3.333",   "3.4",  "4.33", "5.5", "6.75",
          "7.2",   "9.99", "10.5",  "11",           "13.13",  "15",      "21.0", "34",   "67",  "101",
          "251",   "501",  "1001",  "1234.5678e-3", "0.0001", "99999.99"})
        EXPECT_TRUE(readsAsFromChars(text));
}

// numberEntry hands over [-] digits "." digits "0e" [-] digits, the exponent below 5000.
TEST(DecimalToExtendedAgainstFromChars, ReadsTheFormsTheCoreHandsOver)
{
    for (const char *text : {"1.8250e0", "-1.8250e0", "0.0e0", "-0.0e0", "0.2950e0", "12.0e-3", "1.0e500", "1.0e-500",
                             "1.0e4999", "1.0e-4999", "0.0e4999", "-0.50e-4950", "0.10e-4950", "3.0e-4951", "1.0e4932",
                             "1.1e4932", "123456789012345678901234567890123456789.01234567890e-12"})
        EXPECT_TRUE(readsAsFromChars(text));
}

// The longest beginning in the form is read, as from_chars reads it; no number is an error.
TEST(DecimalToExtendedAgainstFromChars, ReadsTheSameBeginning)
{
    for (const char *text : {"",     "-",     ".",     "-.",    "+1",     "--1",  " 1",
                             ".5",   "-.5",   "5.",    "5.e3",  "1e",     "1e+",  "1e-",
                             "1E+5", "1e+-5", "1.2.3", "12abc", "0x1p3",  "1e5x", "1,5",
                             "-e5",  ".e5",   "007",   "1ee5",  "1e0005", "1e-0", "9e99999999999999999999999999"})
        EXPECT_TRUE(readsAsFromChars(text));
}

// Infinity and NaN are no text the core hands over, and no number here.
TEST(DecimalToExtended, ReadsNoInfinityOrNaN)
{
    for (const std::string text : {"inf", "-infinity", "nan", "NAN(1)"})
        EXPECT_EQ(read(text).ec, std::errc::invalid_argument) << text;
}

TEST(DecimalToExtendedAgainstFromChars, KeepsTheSignOfZero)
{
    for (const char *text : {"0", "-0", "0.", "-0.", "-.0", "000.000", "-0e0", "-0e99999", "0e-99999", "-0.0e-4999",
                             "-000000000000000000000000000000000000000000000000000000000000000"})
        EXPECT_TRUE(readsAsFromChars(text));
}

TEST(DecimalToExtendedAgainstFromChars, ReadsLongRunsOfNines)
{
    for (const std::size_t count : {1u, 19u, 20u, 21u, 40u, 400u, 5000u, 12000u}) {
        const std::string nines(count, '9');
        EXPECT_TRUE(readsAsFromChars(nines));
        EXPECT_TRUE(readsAsFromChars("0." + nines));
        EXPECT_TRUE(readsAsFromChars("-9." + nines + "e4931"));
        EXPECT_TRUE(readsAsFromChars("1." + nines + "e4932"));
        EXPECT_TRUE(readsAsFromChars("1.18973149535723176502" + nines + "e4932"));
        EXPECT_TRUE(readsAsFromChars(nines + "e-4970"));
        EXPECT_TRUE(readsAsFromChars("0." + nines + "e-4950"));
    }
}

// Random digit strings of 1 to 40 digits with the point anywhere, most with exponents near the
// odds (the 128-bit path and the big integers' beside it), the rest across the whole range.
TEST(DecimalToExtendedAgainstFromChars, ReadsRandomTexts)
{
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 24000; ++i) {
        const std::size_t count = 1 + random() % 40;
        std::string text = random() % 2 != 0 ? "-" : "";
        const std::size_t point = random() % (count + 2);
        for (std::size_t k = 0; k < count; ++k) {
            if (k == point)
                text += '.';
            // Runs of zeros and nines now and then, where roundings and carries meet.
            const auto kind = random() % 8;
            text += kind == 0 ? '0' : kind == 1 ? '9' : static_cast<char>('0' + random() % 10);
        }
        const auto range = random() % 10;
        long long exponent = 0;
        if (range < 7)
            exponent = static_cast<long long>(random() % 61) - 30;
        else if (range < 9)
            exponent = static_cast<long long>(random() % 9920) - 4960;
        else
            exponent = static_cast<long long>(random() % 60) + (random() % 2 != 0 ? 4910 : -4990);
        if (exponent != 0 || random() % 2 != 0) {
            text += random() % 2 != 0 ? 'e' : 'E';
            text += std::to_string(exponent);
        }
        ASSERT_TRUE(readsAsFromChars(text));
    }
}

// A value on the grid and its neighbour above, both as long double (the unit of the last place is
// 2^(exponent - 63), and 2^-16445 among the denormals); their midpoint written out exactly is a tie,
// and one digit less or more in its last place is short of it or past it.
struct Neighbours {
    long double low;
    long double high;
    int places; // decimals that write both exactly, and their midpoint with one more
};

Neighbours neighboursAbove(SoftExtended value)
{
    // A pseudo-denormal pattern written again as the normal of its value.
    const long double low = x87::toLongDouble(value + SoftExtended());
    const long double high = std::nextafterl(low, INFINITY);
    const int exponent = std::max(std::ilogbl(low), -16382);
    return {low, high, std::max(0, 63 - exponent)};
}

void checkMidpoint(const Neighbours &pair, bool negative)
{
    const std::string low = digits::scaled(pair.low, pair.places);
    const std::string high = std::isinf(pair.high) ? digits::times(digits::scaled(0x1p16383L, pair.places), 2)
                                                   : digits::scaled(pair.high, pair.places);
    // (low + high) / 2 · 10^(places + 1)
    const std::string midpoint = digits::times(digits::add(low, high), 5);
    const std::string exponent = "e-" + std::to_string(pair.places + 1);
    const std::string sign = negative ? "-" : "";
    const SoftExtended lowValue = x87::fromLongDouble(negative ? -pair.low : pair.low);
    const SoftExtended highValue = x87::fromLongDouble(negative ? -pair.high : pair.high);
    const bool lowIsEven = (lowValue.significand() & 1) == 0;

    const std::string tie = sign + midpoint + exponent;
    const std::string below = sign + digits::subtract(midpoint, "1") + exponent;
    const std::string above = sign + digits::add(midpoint, "1") + exponent;
    for (const std::string &text : {tie, below, above, sign + low + "e-" + std::to_string(pair.places)})
        ASSERT_TRUE(readsAsFromChars(text)) << "between " << bitsOf(lowValue) << " and " << bitsOf(highValue);
    const auto same
        = [](const std::string &text, SoftExtended expected) { return x87::sameResult(read(text).rounded, expected); };
    EXPECT_TRUE(same(tie, lowIsEven ? lowValue : highValue)) << bitsOf(lowValue);
    EXPECT_TRUE(same(below, lowValue)) << bitsOf(lowValue);
    EXPECT_TRUE(same(above, highValue)) << bitsOf(lowValue);
}

TEST(DecimalToExtendedAgainstFromChars, RoundsMidpointsToEvenAndTheirNeighboursAway)
{
    std::mt19937_64 random(4932);
    for (int i = 0; i < 100; ++i) {
        // Exponent fields near 1 and the odds most often, denormals and the top now and then.
        const auto range = random() % 6;
        std::uint16_t field = 0;
        std::uint64_t significand = random() | IntegerBit;
        if (range == 0) {
            field = 0;
            significand = random() >> (random() % 64);
        } else if (range == 1) {
            field = static_cast<std::uint16_t>(1 + random() % 40);
        } else if (range == 2) {
            field = static_cast<std::uint16_t>(0x7ffe - random() % 40);
        } else {
            field = static_cast<std::uint16_t>(0x3fff - 70 + random() % 140);
        }
        if (random() % 8 == 0)
            significand = (random() % 2 != 0 ? Ones : IntegerBit) ^ (random() % 2);
        checkMidpoint(neighboursAbove(pattern(field, significand)), random() % 2 != 0);
    }
}

TEST(DecimalToExtendedAgainstFromChars, RoundsTheMidpointsAtTheEdges)
{
    for (const SoftExtended value :
         {pattern(0x0000, 0), pattern(0x0000, 1), pattern(0x0000, 2), pattern(0x0000, Ones >> 1),
          pattern(0x0001, IntegerBit), pattern(0x0001, IntegerBit | 1), pattern(0x3ffe, Ones),
          pattern(0x3fff, IntegerBit), pattern(0x403e, Ones), pattern(0x7ffe, Ones - 1), pattern(0x7ffe, Ones)})
        checkMidpoint(neighboursAbove(value), false);
}

// Just below 2^-16382 the x87 unit judges tininess after rounding to 64 bits: from
// 2^-16382 - 2^-16447 on, the value rounds to 2^-16382 whatever the exponent's floor, and is no
// underflow; below it, it is (though it too rounds to 2^-16382 on the denormals' grid). An exact
// denormal is none.
TEST(DecimalToExtendedAgainstFromChars, JudgesTininessAfterRounding)
{
    const int places = 16447;
    const std::string smallestNormal = digits::scaled(0x1p-16382L, places);
    const std::string quarterOfSmallestDenormal = digits::times(digits::scaled(0x1p-16445L, places - 2), 25);
    const std::string edge = digits::subtract(smallestNormal, quarterOfSmallestDenormal);
    const std::string exponent = "e-" + std::to_string(places);
    for (const std::string &text : {edge, digits::subtract(edge, "1"), digits::add(edge, "1")})
        ASSERT_TRUE(readsAsFromChars(text + exponent));
    EXPECT_EQ(read(edge + exponent).ec, std::errc());
    // A denormal written out exactly is no underflow.
    const std::string smallestDenormal = digits::scaled(0x1p-16445L, 16445) + "e-16445";
    ASSERT_TRUE(readsAsFromChars(smallestDenormal));
    EXPECT_EQ(read(smallestDenormal).ec, std::errc());
    EXPECT_EQ(read(digits::subtract(edge, "1") + exponent).ec, std::errc::result_out_of_range);
    EXPECT_TRUE(x87::sameResult(read(digits::subtract(edge, "1") + exponent).rounded, pattern(0x0001, IntegerBit)));
}

// Texts with more significant digits than the reader keeps: a tie written out (11,500 digits among
// the denormals) and then zeros is still a tie, a nonzero digit far past the cut moves it up, and
// a tie one short at its last digit stays below however many nines follow.
TEST(DecimalToExtendedAgainstFromChars, KeepsTheDecisionPastTheDigitsItKeeps)
{
    const Neighbours pair = neighboursAbove(pattern(0x0000, 0x5555555555555555));
    const std::string low = digits::scaled(pair.low, pair.places);
    const std::string midpoint = digits::times(digits::add(low, digits::scaled(pair.high, pair.places)), 5);
    ASSERT_GT(midpoint.size(), 11000u);
    const std::string exponent = "e-" + std::to_string(pair.places + 1 + 3000);
    const std::string tie = midpoint + std::string(3000, '0') + exponent;
    const std::string above = midpoint + std::string(2999, '0') + "1" + exponent;
    const std::string below = digits::subtract(midpoint, "1") + std::string(3000, '9') + exponent;
    for (const std::string &text : {tie, above, below})
        EXPECT_TRUE(readsAsFromChars(text));
    EXPECT_TRUE(x87::sameResult(read(tie).rounded, x87::fromLongDouble(pair.high))); // 0x...56 is even
    EXPECT_TRUE(x87::sameResult(read(above).rounded, x87::fromLongDouble(pair.high)));
    EXPECT_TRUE(x87::sameResult(read(below).rounded, x87::fromLongDouble(pair.low)));
    // And far above one: 1, a great many zeros, a 1.
    std::string one = "1.";
    one.append(20000, '0').append("1");
    EXPECT_TRUE(readsAsFromChars(one));
    std::string oneScaled = "1";
    oneScaled.append(30000, '0').append("e-30000");
    EXPECT_TRUE(readsAsFromChars(oneScaled));
}

#else

TEST(DecimalToExtendedAgainstFromChars, NeedsAnX87Unit) { GTEST_SKIP() << "no x87 long double on this processor"; }

#endif

} // namespace
