// The figures of exact odds and the newer results: worked by hand, and for decimal odds won, lost
// or returned the bits every figure had before odds became ratios.
#include "core/analysis/Analysis.h"
#include "core/walk/BetSystem.h"
#include "core/walk/Combinations.h"
#include "core/fasttotal/ExtendedSteps.h"
#include "core/events/OddsEntry.h"
#include "core/returns/Returns.h"
#include "core/returns/SystemReturns.h"
#include "tests/core/TestEvents.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstring>
#include <ostream>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace {

using core::OddsFormat;
using core::OutcomeCode;

using Event = testing_support::TestEvent;
using testing_support::eventsOf;

// Compares all 64 bits, so +0.0 and −0.0 differ and NaNs of the same bits match.
bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }
// Compares only the first 10 bytes, the x87 extended value; the padding after it can hold anything
// and is skipped.
bool sameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

struct EffectiveCase {
    Event event;
    long double scaled; // the effective odds × 10000, rounded once
};
// Names a case in test output by its odds text and outcome.
std::ostream &operator<<(std::ostream &out, const EffectiveCase &c)
{
    return out << c.event.odds << ' ' << core::outcomeText(c.event.outcome);
}

class EffectiveOdds : public ::testing::TestWithParam<EffectiveCase> { };

TEST_P(EffectiveOdds, AreTheExactRatioRoundedOnce)
{
    const core::EventTable events = eventsOf({GetParam().event});
    // The bits must match, so each expected value is the long double quotient in the case: 5/6 won
    // is decimal 11/6, giving 110000.0L / 6.0L, and half won averages with a return, (19000 +
    // 10000) / 2 = 14500.
    EXPECT_TRUE(sameBits(core::EffectiveOdds(events[0]), GetParam().scaled));
}

constexpr auto Decimal = OddsFormat::Decimal;
constexpr auto Fractional = OddsFormat::Fractional;
constexpr auto American = OddsFormat::American;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Results, EffectiveOdds,
    ::testing::Values(EffectiveCase{{"5/6", Fractional, OutcomeCode::Won}, 110000.0L / 6.0L},
                      EffectiveCase{{"1.90", Decimal, OutcomeCode::HalfWon}, 14500.0L},
                      EffectiveCase{{"4.00", Decimal, OutcomeCode::DeadHeat3}, 40000.0L / 3.0L},
                      EffectiveCase{{"5/2", Fractional, OutcomeCode::DeadHeat2}, 17500.0L},
                      EffectiveCase{{"10/11", Fractional, OutcomeCode::DeadHeat4}, 52500.0L / 11.0L},
                      EffectiveCase{{"-110", American, OutcomeCode::HalfWon}, 160000.0L / 11.0L},
                      EffectiveCase{{"-110", American, OutcomeCode::HalfLost}, 5000.0L},
                      EffectiveCase{{"-110", American, OutcomeCode::Returned}, 10000.0L},
                      EffectiveCase{{"-110", American, OutcomeCode::Lost}, 0.0L},
                      EffectiveCase{{"-2", Decimal, OutcomeCode::HalfWon}, -5000.0L}));
// clang-format on

// The odds of the largest decimal odds there are: every part still fits, and the result is exact.
TEST(EffectiveOdds, HoldAtTheEndsOfTheDecimalRange)
{
    core::EventRecord event;
    event.Odds = 9223372036854775800; // whole hundredths, the largest below 2^63
    event.Outcome = OutcomeCode::HalfWon;
    // Half won gives (9223372036854775800 + 10000) / 2 = 4611686018427392900; that sum exceeds
    // 2^63 − 1, yet the result must come out exact.
    EXPECT_TRUE(sameBits(core::EffectiveOdds(event), 4611686018427392900.0L));
    event.Odds = -event.Odds;
    event.Outcome = OutcomeCode::DeadHeat3;
    // Negated odds with a dead heat of three take one division by 3, rounded once in long double.
    EXPECT_TRUE(sameBits(core::EffectiveOdds(event), -9223372036854775800.0L / 3.0L));
}

TEST(ExactOdds, ReturnTheBookmakersFigure)
{
    const core::EventTable events = eventsOf({{"5/6", Fractional, OutcomeCode::Won}});
    const double total = core::TotalReturn(events, core::SystemSize{1, 1, 0, 1}, 100.0);
    EXPECT_NEAR(total, 550.0 / 3.0, 1e-12); // 183.3333…, where the rounded 1.83 would give 183
}

struct SystemCase {
    const char *what;
    std::vector<Event> events;
    double total; // doubles, stake 30: 10 × the sum of the three products
};
std::ostream &operator<<(std::ostream &out, const SystemCase &c) { return out << c.what; }

class ResultSystem : public ::testing::TestWithParam<SystemCase> { };

TEST_P(ResultSystem, ReturnsTheFigureWorkedByHand)
{
    const core::EventTable events = eventsOf(GetParam().events);
    // Mask 0b10 over three events gives the three doubles of the ticket below (k = 2, n = 3), so a
    // total stake of 30 is 10 a bet.
    const core::BetSystem system{3, 0b10, 0};
    const double total = *core::systemTotalReturn(system, events, core::Stake{core::StakeBasis::Total, 30.0});
    EXPECT_NEAR(total, GetParam().total, 1e-10);
    core::Ticket input{.stake = 20.0};
    input.events = events;
    input.n = 3;
    input.k = 2;
    input.stake = 30.0;
    // The analysis of the same ticket must reach the very bits systemTotalReturn gave, not just a
    // near value.
    const core::Analysis analysis = *core::analyse(input);
    EXPECT_TRUE(sameBits(*analysis.totalReturn, total));
}

INSTANTIATE_TEST_SUITE_P(
    Doubles, ResultSystem,
    ::testing::Values(
        // 11/6 × 1.45 + 11/6 × 4/3 + 1.45 × 4/3, times 10.
        SystemCase{"a fraction won, half won, a dead heat of three",
                   {{"5/6", Fractional, OutcomeCode::Won},
                    {"1.90", Decimal, OutcomeCode::HalfWon},
                    {"4.00", Decimal, OutcomeCode::DeadHeat3}},
                   70.0 + 13.0 / 36.0},
        // A half-lost event counts 1/2 and its bets are walked: 11/6 × 1.45 + 11/6 × 0.5 + 1.45 × 0.5.
        SystemCase{"half lost",
                   {{"5/6", Fractional, OutcomeCode::Won},
                    {"1.90", Decimal, OutcomeCode::HalfWon},
                    {"4.00", Decimal, OutcomeCode::HalfLost}},
                   43.0},
        // Won at odds of 0 (text that is no number) returns nothing, as lost does: 1.45 × 1.5 only.
        SystemCase{"odds of zero",
                   {{"x", Decimal, OutcomeCode::Won},
                    {"1.90", Decimal, OutcomeCode::HalfWon},
                    {"1/2", Fractional, OutcomeCode::Won}},
                   21.75}));

TEST(ExactOdds, BoundTheProductsByTheirEffectiveOdds)
{
    const core::EventTable events = eventsOf({{"5/6", Fractional, OutcomeCode::Won},
                                              {"1.90", Decimal, OutcomeCode::HalfWon},
                                              {"4.00", Decimal, OutcomeCode::DeadHeat3}});
    // The bound multiplies the two largest effective odds among bets of two: 11/6 and 1.45, the
    // half won 1.90, passing over 4.00, which a dead heat of three makes 1.3333….
    const core::ProductBound bound = core::productBound(events, 3, 2);
    EXPECT_NEAR(static_cast<double>(bound.magnitude), 11.0 / 6.0 * 1.45, 1e-15); // 4.00 counts only 1.3333…
    EXPECT_FALSE(bound.negative);
}

TEST(ExactOdds, OrderTheLossesAsRatios)
{
    // 5/6 is 1.8333…, below 1.84 though its stored numerator is larger.
    core::Ticket input{.stake = 20.0};
    // Evens is 2.0, which counts as 1.5 when half won.
    input.events = eventsOf({{"1.84", Decimal, OutcomeCode::Won},
                             {"5/6", Fractional, OutcomeCode::Won},
                             {"evens", Fractional, OutcomeCode::HalfWon}});
    input.n = 3;
    input.k = 1;
    input.stake = 30.0;
    const core::Analysis analysis = *core::analyse(input);
    // With one loser, losing event 2, the lowest odds at 1.8333…, leaves the most, and losing
    // event 3, counted won at 2.0, leaves the least; ordering by stored numerators would pick
    // event 1 instead.
    EXPECT_EQ(analysis.whatIf[1].maxLosers, std::vector<int>{2});
    EXPECT_EQ(analysis.whatIf[1].minLosers, std::vector<int>{3});
    // What-if rows count the events won at their odds; the total as entered counts 2 half won as 1.5.
    EXPECT_NEAR(*analysis.maxReturn, 10.0 * (1.84 + 11.0 / 6.0 + 2.0), 1e-10);
    EXPECT_NEAR(*analysis.totalReturn, 10.0 * (1.84 + 11.0 / 6.0 + 1.5), 1e-10);
}

// The old arithmetic: decimal odds × 10000 when won, 10000 when returned, 0 when lost.
long double oldEffectiveOdds(const core::EventRecord &event)
{
    // Half results and dead heats fall to 0 here; the test below draws only won, lost and
    // returned, where the old and new arithmetic must agree.
    switch (event.Outcome) {
    case OutcomeCode::Won:
        return static_cast<long double>(event.Odds);
    case OutcomeCode::Returned:
        return 10000.0L;
    default:
        return 0.0L;
    }
}

// Every bet of the system in row order, each product, return and addition made the old way.
double oldTotal(const core::BetSystem &system, const core::EventTable &events, double perBet)
{
    // Starts from +0.0 and adds bets in unrank order, since x87Add rounds each sum and another
    // order could change the last bit.
    double total = 0.0;
    for (std::int32_t row = 0; row < system.betCount(); ++row) {
        const core::Bet bet = system.unrank(row);
        long double product = 1.0L;
        for (int j = 0; j < bet.size; ++j)
            product = (product * oldEffectiveOdds(events[bet.events[static_cast<std::size_t>(j)] - 1u])) / 10000.0L;
        total = core::x87Add(total, core::betReturnOf(product, perBet));
    }
    return total;
}

TEST(DecimalOdds, WonLostOrReturnedGiveTheBitsTheyAlwaysGave)
{
    // The seed is fixed, so a failing trial number names the same ticket on every run.
    std::mt19937 random(20261217);
    const auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int trial = 0; trial < 300; ++trial) {
        const int n = draw(1, 9);
        core::Ticket input{.stake = 20.0};
        core::setDefaults(input.events);
        for (int e = 0; e < n; ++e) {
            core::EventRecord &event = input.events[static_cast<std::size_t>(e)];
            // One draw in six gives negative odds down to −5.00 and the rest 0 to 1000.00, all in
            // hundredths; a draw of 0 gives odds of zero.
            core::setOdds(event, draw(0, 5) == 0 ? -draw(0, 500) / 100.0L : draw(0, 100000) / 100.0L);
            event.Outcome = std::array{OutcomeCode::Won, OutcomeCode::Lost, OutcomeCode::Returned}[draw(0, 2)];
        }
        input.n = n;
        // Draws a nonzero mask of bet sizes among 1 to n.
        input.sizes = static_cast<std::uint32_t>(draw(1, (1 << n) - 1));
        for (int e = 1; e <= n; ++e)
            input.bankers.mark(e, draw(0, 6) == 0);
        input.stake = draw(1, 100000) / 100.0;
        const core::BetSystem system{n, input.sizes, input.bankers.among(n)};
        // Bankers can leave no bet, for instance when they outnumber every drawn size; such
        // tickets have no total to compare.
        if (system.betCount() == 0)
            continue;
        // The total stake is split over the bets, and both the old and the new totals use this
        // same per-bet figure.
        const double perBet = core::Stake{core::StakeBasis::Total, input.stake}.perBet(system.betCount());
        SCOPED_TRACE("trial " + std::to_string(trial));

        // Only won, lost and returned decimal odds are drawn, so the walk must take its
        // whole-number form, the one the old arithmetic describes.
        ASSERT_TRUE(std::holds_alternative<core::ScaledOdds>(core::walkOddsOf(input.events, n)));
        const double expected = oldTotal(system, input.events, perBet);
        EXPECT_TRUE(
            sameBits(*core::systemTotalReturn(system, input.events, core::Stake{core::StakeBasis::Total, input.stake}),
                     expected));
        EXPECT_TRUE(sameBits(*core::analyse(input)->totalReturn, expected));
        // The last row's product, stepped the old way, must also match rowProduct to the bit.
        const core::Bet last = system.unrank(system.betCount() - 1);
        long double product = 1.0L;
        for (int j = 0; j < last.size; ++j)
            product
                = (product * oldEffectiveOdds(input.events[last.events[static_cast<std::size_t>(j)] - 1u])) / 10000.0L;
        EXPECT_TRUE(sameBits(core::rowProduct(system, input.events, system.betCount() - 1), product));

        // The extended walk, given the same whole numbers, gives the same bits as the integer one.
        const auto scaled = std::get<core::ScaledOdds>(core::walkOddsOf(input.events, n));
        // Each scaled odd is a whole 64-bit number, and long double's 64-bit significand holds it
        // exactly, so both walks see the same values.
        core::ExtendedOdds extended{};
        for (std::size_t e = 0; e < scaled.size(); ++e)
            extended[e] = static_cast<long double>(scaled[e]);
        // The walk is shaped for the largest bet size in the system.
        const int k = system.largestSize();
        const core::WalkShape shape = core::returningShape(input.events, k, n, system.bankers);
        EXPECT_TRUE(sameBits(*core::sumOfReturns(shape, scaled, perBet), *core::sumOfReturns(shape, extended, perBet)));
    }
}

} // namespace
