// The figures of the bet list written by its own digit maker, against to_chars with 17 significant
// digits in the general form (printf's %.17g) on many doubles, the awkward ones above all.
#include "core/output/BetListCsv.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string generalForm(double value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr);
}

void expectSameText(double value)
{
    ASSERT_EQ(core::listFigure(value), generalForm(value))
        << "bits " << std::hex << std::bit_cast<std::uint64_t>(value);
}

// Each value and its neighbours a few steps either side.
void expectSameAround(double value)
{
    double below = value;
    double above = value;
    for (int step = 0; step < 4; ++step) {
        expectSameText(below);
        expectSameText(above);
        below = std::nextafter(below, -std::numeric_limits<double>::infinity());
        above = std::nextafter(above, std::numeric_limits<double>::infinity());
    }
}

TEST(ListFigure, PowersOfTenAndTheirNeighboursAreWrittenAsToCharsWritesThem)
{
    for (int exponent = -30; exponent <= 40; ++exponent) {
        const double power = std::pow(10.0, exponent);
        expectSameAround(power);
        expectSameAround(9.9999999999999999 * power); // rounds up to the next power of ten
        expectSameAround(5.0 * power);
        expectSameAround(1.5 * power);
    }
    // Where the form turns from fixed to scientific, and the ends of the quick range.
    for (const double value : {1e-4, 1e-5, 1e17, 1e35, 1e16, 0.0001, 99999999999999999.0, 0.5, 1.0, 2.0})
        expectSameAround(value);
}

TEST(ListFigure, ExactHalvesAtTheSeventeenthDigitRoundToEven)
{
    // m / 4 for m near 2^53 has 18 significant digits ending in 5: an exact tie at 17 digits.
    for (std::uint64_t m = (std::uint64_t{1} << 53) - 4096; m < (std::uint64_t{1} << 53); ++m) {
        expectSameText(static_cast<double>(m) / 4.0);
        expectSameText(static_cast<double>(m) / 8.0);
        expectSameText(static_cast<double>(m) * 16.0);
    }
    // Whole numbers above 10^17 with their last digits cut off.
    for (std::uint64_t m = 100000000000000000u; m < 100000000000000000u + 4096u; ++m)
        expectSameText(static_cast<double>(m * 8u));
}

TEST(ListFigure, RandomDoublesOfEveryKindAreWrittenAsToCharsWritesThem)
{
    std::mt19937_64 random(20261218u);
    // Any bit pattern: every exponent, signs, subnormals, zero; the infinities and NaN give "".
    for (int i = 0; i < 300000; ++i) {
        const double value = std::bit_cast<double>(random());
        if (std::isfinite(value))
            expectSameText(value);
        else
            EXPECT_EQ(core::listFigure(value), "");
    }
    // Figures as bet lists hold them: from 10^-6 to 10^36, spread evenly over the exponents.
    std::uniform_real_distribution<double> exponent(-6.0, 36.0);
    for (int i = 0; i < 300000; ++i)
        expectSameText(std::pow(10.0, exponent(random)));
    // Products of odds in hundredths, times stakes in hundredths, as the list's rows have them.
    std::uniform_int_distribution<int> hundredths(101, 5000);
    for (int i = 0; i < 100000; ++i) {
        long double product = 1.0L;
        for (int j = 0; j < 12; ++j)
            product = (product * static_cast<long double>(hundredths(random) * 100)) / 10000.0L;
        expectSameText(static_cast<double>(product));
        expectSameText(static_cast<double>(product) * (hundredths(random) / 100.0));
    }
}

TEST(ListFigure, ExtremesAreWrittenAsToCharsWritesThem)
{
    for (const double value :
         {0.0, -0.0, std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
          std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(), -1.5, -1e-5, -1e35})
        expectSameText(value);
}

} // namespace
