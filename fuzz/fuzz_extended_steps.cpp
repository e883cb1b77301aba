// Fuzzes the extended steps made from double operations: for any two doubles, the sum and the
// product rounded to extended then to double agree bit for bit with the x87 unit's, the product
// with the fused multiply-add, without it and from the exact model; the loose check of a sum
// marks every sum that rounds twice otherwise, and so does the check made from the return alone
// wherever the sums stay in one binade.
//
// Input: two doubles, 8 bytes each, little-endian; the first byte after them, when odd, moves the
// second's exponent next to the first's, where sums cancel and carry.
#include "core/fasttotal/ExtendedSteps.h"
#include "fuzz/FuzzSupport.h"
#include "core/fasttotal/ReturnTotalInBlocks.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

bool sameBits(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::string about(double a, double b, double got, double expected)
{
    return fuzz::describe(a) + " and " + fuzz::describe(b) + ": " + fuzz::describe(got) + ", the x87 unit "
        + fuzz::describe(expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    const auto first = input.integral<std::uint64_t>();
    auto second = input.integral<std::uint64_t>();
    const std::uint8_t near = input.byte();
    if ((near & 1u) != 0) {
        const std::uint64_t shifted = first + (static_cast<std::uint64_t>((near >> 1) % 70) << 52);
        second = (second & ~core::extended::ExponentBits) | (shifted & core::extended::ExponentBits);
    }
    const double a = std::bit_cast<double>(first);
    const double b = std::bit_cast<double>(second);

    const double sum = core::x87Add(a, b);
    FUZZ_CHECK(sameBits(core::x87ExactAdd(a, b), sum), "sum of " + about(a, b, core::x87ExactAdd(a, b), sum));
    // The loose check the walk's loops use marks every sum the exact rule moves.
    const double t = a + b;
    const double bRounded = t - a;
    const double error = (a - (t - bRounded)) + (b - bRounded);
    FUZZ_CHECK(!core::extended::roundsTwiceAway(t, error)
                   || core::extended::mayRoundTwiceAway(std::bit_cast<std::uint64_t>(t), error) == 1u,
               "the loose check misses the sum of " + fuzz::describe(a) + " and " + fuzz::describe(b));
    // The check from the return: a sum and a return that is not negative, the sum after it in the
    // same binade.
    const core::indouble::AdditionCheck check(a, true);
    FUZZ_CHECK(!(b >= 0.0) || !check.holdsFor(t) || sameBits(sum, t) || check.marks(b) == 1u,
               "the check from the return misses the sum of " + fuzz::describe(a) + " and " + fuzz::describe(b));
    const double product = core::x87Multiply(a, b);
    core::useFmaWhereAvailable(true);
    const double fused = core::x87ExactMultiply(a, b);
    FUZZ_CHECK(sameBits(fused, product), "product (fused where available) of " + about(a, b, fused, product));
    const double unfused = core::x87ExactMultiplyWithoutFma(a, b);
    FUZZ_CHECK(sameBits(unfused, product), "product without a fused multiply-add of " + about(a, b, unfused, product));
    const double model = core::x87MultiplyModel(a, b);
    FUZZ_CHECK(sameBits(model, product), "product from the exact model of " + about(a, b, model, product));
    return 0;
}
