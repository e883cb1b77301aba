// The total's walk of every size from 4 to 20 of 24, with bankers and without, as the first walk on
// its thread and again with its table of tails kept: both totals have the x87 walk's bits, and the
// walks long enough to repay a table made for them take their last positions at once on their
// first run.
#include "core/fasttotal/ExtendedSteps.h"
#include "core/fasttotal/ReturnSumByTails.h"
#include "core/returns/Returns.h"
#include "core/walk/CombinationWalk.h"
#include "core/walk/Combinations.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>

namespace {

// 24 events won at everyday odds, one returned.
core::EventTable everydayEvents()
{
    core::EventTable events;
    core::setDefaults(events);
    for (int e = 0; e < 24; ++e) {
        core::EventRecord &event = events[static_cast<std::size_t>(e)];
        core::setOdds(event, static_cast<long double>(105 + 37 * e) / 100.0L);
        event.Outcome = e == 9 ? core::OutcomeCode::Returned : core::OutcomeCode::Won;
    }
    return events;
}

TEST(FirstWalkByTails, FirstAndRepeatedWalksHaveTheX87Bits)
{
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma") || !core::multiplyUsesFma())
        GTEST_SKIP() << "the processor has no AVX2 and FMA, or the fused multiply-add is turned off";
    const core::EventTable events = everydayEvents();
    const core::ScaledOdds odds = core::effectiveOddsOf(events);
    for (const std::uint32_t bankers : {0u, 0b1u, 0b100000000001000000000000u}) {
        const int b = std::popcount(bankers);
        for (int k = 4 + b; k <= 20; ++k) {
            const core::WalkShape shape = core::returningShape(events, k, 24, bankers);
            const double perBet = core::stakePerBet(static_cast<std::int32_t>(core::binomial(24 - b, k - b)), 20.0);
            core::indouble::dropKeptTails();
            const std::uint64_t before = core::indouble::walksByTailsOnThisThread();
            const std::optional<double> first = core::sumOfReturns(shape, odds, perBet);
            if (b == 0 && k >= 6 && k <= 18) {
                EXPECT_EQ(core::indouble::walksByTailsOnThisThread(), before + 1)
                    << k << " of 24: the first walk did not take its tails at once";
            }
            const std::optional<double> again = core::sumOfReturns(shape, odds, perBet);
            core::useFmaWhereAvailable(false);
            const std::optional<double> x87 = core::sumOfReturns(shape, odds, perBet);
            core::useFmaWhereAvailable(true);
            ASSERT_TRUE(first.has_value() && again.has_value() && x87.has_value());
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*first), std::bit_cast<std::uint64_t>(*x87))
                << k << " of 24, bankers " << bankers << ", the first walk";
            EXPECT_EQ(std::bit_cast<std::uint64_t>(*again), std::bit_cast<std::uint64_t>(*x87))
                << k << " of 24, bankers " << bankers << ", the walk again";
        }
    }
}

} // namespace
