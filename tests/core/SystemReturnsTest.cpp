// A system of several sizes: worked figures, every bet and the total against today's systems of
// one size to the bit, the stake's two bases, and the failures.
#include "core/walk/Combinations.h"
#include "core/walk/Covers.h"
#include "tests/core/FailsWith.h"
#include "core/numbers/Failure.h"
#include "core/returns/Returns.h"
#include "core/returns/SystemReturns.h"
#include "tests/core/TestEvents.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <ostream>
#include <random>
#include <stop_token>
#include <vector>

namespace {

using testing_support::failsWith;

constexpr auto Won = core::OutcomeCode::Won;
constexpr auto Lost = core::OutcomeCode::Lost;
constexpr auto Returned = core::OutcomeCode::Returned;
constexpr auto Total = core::StakeBasis::Total;
constexpr auto PerBet = core::StakeBasis::PerBet;

using Event = testing_support::TestEvent;
using testing_support::eventsOf;

core::Bankers bankersOf(std::uint32_t mask)
{
    core::Bankers bankers;
    for (int event = 1; event <= core::MaxEvents; ++event)
        bankers.mark(event, (mask >> (event - 1) & 1u) != 0);
    return bankers;
}

bool sameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

// An extended value's 80 significant bits; the rest of its storage is padding.
bool sameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

struct WorkedCase {
    const char *what;
    const char *cover;
    std::vector<Event> events;
    core::Stake stake;
    double total;
};

std::ostream &operator<<(std::ostream &out, const WorkedCase &c) { return out << c.what; }

class WorkedCover : public ::testing::TestWithParam<WorkedCase> { };

TEST_P(WorkedCover, ReturnsTheBookmakersFigure)
{
    const auto &c = GetParam();
    const core::BetSystem system = core::findCover(c.cover)->system();
    EXPECT_EQ(core::systemTotalReturn(system, eventsOf(c.events), c.stake), c.total);
}

const std::vector<Event> YankeeWon{{2.0L, Won}, {3.5L, Won}, {4.0L, Won}, {1.5L, Won}};
const std::vector<Event> YankeeOneLost{{2.0L, Won}, {3.5L, Won}, {4.0L, Won}, {1.5L, Lost}};

// A Yankee at 2.00, 3.50, 4.00 and 1.50: doubles 7 + 8 + 3 + 14 + 5.25 + 6, trebles 28 + 10.5 +
// 12 + 21, the fourfold 42. A Patent at 2, 3 and 4: singles 9, doubles 6 + 8 + 12, the treble 24.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Covers, WorkedCover, ::testing::Values(
    WorkedCase{"1 Yankee, all four won", "yankee", YankeeWon, {PerBet, 1.0}, 156.75},
    WorkedCase{"1 Yankee, the 1.50 lost", "yankee", YankeeOneLost, {PerBet, 1.0}, 57.0},
    WorkedCase{"11 total on a Yankee, all four won", "yankee", YankeeWon, {Total, 11.0}, 156.75},
    WorkedCase{"1 Patent", "patent", {{2.0L, Won}, {3.0L, Won}, {4.0L, Won}}, {PerBet, 1.0}, 59.0},
    WorkedCase{"1 Patent, the 3 void", "patent", {{2.0L, Won}, {3.0L, Returned}, {4.0L, Won}}, {PerBet, 1.0},
               2 + 1 + 4 + 2 + 8 + 4 + 8}));
// clang-format on

// Random odds and outcomes over 24 events; a few lost and returned.
core::EventTable randomEvents(std::mt19937 &random)
{
    std::uniform_int_distribution<int> hundredths(101, 2500);
    std::uniform_int_distribution<int> outcome(0, 9);
    core::EventTable events;
    for (core::EventRecord &event : events) {
        core::setOdds(event, static_cast<long double>(hundredths(random)) / 100.0L);
        const int o = outcome(random);
        event.Outcome = o == 0 ? Lost : o == 1 ? Returned : Won;
    }
    return events;
}

// Systems of several sizes give, bet by bet and in order, the products of today's systems of
// each size, and their returns at the same stake per bet; their total is those returns added in
// order; a system of one size with a total stake is today's system to the bit.
TEST(SystemReturns, AreTodaysSystemsOfOneSizeBetByBet)
{
    std::mt19937 random(15);
    for (int trial = 0; trial < 40; ++trial) {
        const int n = std::uniform_int_distribution<int>(1, 11)(random);
        const std::uint32_t all = (1u << n) - 1u;
        const std::uint32_t sizes = std::uniform_int_distribution<std::uint32_t>(1, all)(random);
        std::uniform_int_distribution<std::uint32_t> anyEvents(0, all);
        const std::uint32_t bankers = trial % 3 == 0 ? anyEvents(random) & anyEvents(random) : 0u; // a quarter of them
        const core::EventTable events = randomEvents(random);
        const core::BetSystem system{n, sizes, bankers};
        const double perBet = 0.37;
        const core::Stake stake{PerBet, perBet};
        SCOPED_TRACE(::testing::Message() << "n " << n << ", sizes " << sizes << ", bankers " << bankers);

        double total = 0.0;
        std::int32_t row = 0;
        core::CombinationTable table;
        for (int k = 1; k <= n; ++k) {
            if (!system.hasSize(k))
                continue;
            core::BuildCombinations(table, k, n, bankersOf(bankers));
            if (table.CombinationCount == 0)
                continue;
            const core::BetSystem single{n, 1u << (k - 1), bankers};
            const double singleTotalStake = 3.0 * table.CombinationCount + 1.0;
            const double singlePerBet = core::Stake{Total, singleTotalStake}.perBet(table.CombinationCount);
            for (std::int32_t r = 0; r < table.CombinationCount; ++r, ++row) {
                const long double product = core::rowProduct(system, events, row);
                ASSERT_TRUE(sameBits(product, core::CombinationProduct(table, events, r, k))) << "row " << row;
                const double bet = core::rowReturn(system, events, row, perBet);
                ASSERT_TRUE(sameBits(bet, core::rowReturn(single, events, r, perBet))) << "row " << row;
                ASSERT_TRUE(sameBits(core::rowReturn(single, events, r, singlePerBet),
                                     core::betReturn(table, events, r, k, singleTotalStake)))
                    << "row " << row;
                total = static_cast<double>(static_cast<long double>(total) + static_cast<long double>(bet));
            }
            EXPECT_TRUE(sameBits(*core::systemTotalReturn(single, events, {Total, singleTotalStake}),
                                 core::TotalReturn(table, events, k, singleTotalStake)))
                << "size " << k;
        }
        ASSERT_EQ(row, system.betCount());
        EXPECT_TRUE(sameBits(*core::systemTotalReturn(system, events, stake), total));
    }
}

// A stake typed per bet gives the figures a total stake gives when it divides to the same stake
// per bet.
TEST(SystemReturns, PerBetAndTotalStakesAgreeAtTheSameStakePerBet)
{
    std::mt19937 random(63);
    const core::EventTable events = randomEvents(random);
    for (const core::BetSystem &system :
         {core::findCover("lucky63")->system(), core::fullCover(12), core::BetSystem{10, 0b1010100, 0b1001}}) {
        for (const double totalStake : {1.0, 10.0, 57.0, 123.45}) {
            const core::Stake total{Total, totalStake};
            const core::Stake perBet{PerBet, total.perBet(system.betCount())};
            EXPECT_TRUE(sameBits(*core::systemTotalReturn(system, events, total),
                                 *core::systemTotalReturn(system, events, perBet)))
                << "n " << system.n << ", sizes " << system.sizes << ", stake " << totalStake;
        }
    }
}

TEST(SystemReturns, OverflowsWhenTheSumOfSeveralSizesLeavesTheDoubleRange)
{
    // Two singles and a double on odds of 2 at 2^1021 a bet: the singles add up to 2^1023, the
    // double returns 2^1023 and takes the total to 2^1024, beyond the double range.
    const core::EventTable events = eventsOf({{2.0L, Won}, {2.0L, Won}});
    const core::BetSystem patentOfTwo{2, 0b11, 0};
    const core::Stake stake{PerBet, std::ldexp(1.0, 1021)};
    EXPECT_EQ(*core::systemTotalReturn(core::BetSystem{2, 0b01, 0}, events, stake), std::ldexp(1.0, 1023));
    EXPECT_EQ(*core::systemTotalReturn(core::BetSystem{2, 0b10, 0}, events, stake), std::ldexp(1.0, 1023));
    EXPECT_TRUE(failsWith<core::FloatingPointError>([&] { core::systemTotalReturn(patentOfTwo, events, stake); },
                                                    "Floating point overflow"));
}

TEST(SystemReturns, FailsAsTodaysTotalFails)
{
    core::EventTable huge;
    for (core::EventRecord &event : huge)
        core::setOdds(event, 9.0e14L);
    // The singles return finite figures; the one bet of all 24 does not.
    const core::BetSystem singlesAndAll{24, 1u | 1u << 23, 0};
    EXPECT_TRUE(failsWith<core::FloatingPointError>(
        [&] {
            core::systemTotalReturn(singlesAndAll, huge, {Total, 20.0});
        },
        "Floating point overflow"));
    EXPECT_TRUE(failsWith<core::FloatingPointError>([&] { core::rowReturn(singlesAndAll, huge, 24, 1.0); },
                                                    "Floating point overflow"));
    EXPECT_GT(core::rowReturn(singlesAndAll, huge, 23, 1.0), 8.9e14);

    const core::EventTable events = eventsOf({});
    EXPECT_TRUE(failsWith<core::ConversionError>(
        [&] {
            core::systemTotalReturn(core::fullCover(5), events, {PerBet, std::nullopt});
        },
        "Could not convert variant of type (Null) into type (Double)"));
    // No bets read no stake.
    EXPECT_EQ(core::systemTotalReturn(core::BetSystem{5, 0, 0}, events, {Total, std::nullopt}), 0.0);
}

TEST(SystemReturns, AStopEndsTheTotalWithNothing)
{
    std::stop_source source;
    source.request_stop();
    EXPECT_EQ(core::systemTotalReturn(core::fullCover(10), eventsOf({}), {Total, 20.0}, source.get_token()),
              std::nullopt);
}

} // namespace
