// A system of several sizes: its bets counted, and every row's events found by arithmetic exactly
// where the combination walk puts them, size after size.
#include "core/walk/BetSystem.h"
#include "core/walk/Combinations.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

namespace {

core::Bankers bankersOf(std::uint32_t mask)
{
    core::Bankers bankers;
    for (int event = 1; event <= core::MaxEvents; ++event)
        bankers.mark(event, (mask >> (event - 1) & 1u) != 0);
    return bankers;
}

std::vector<int> eventsOf(const core::Bet &bet) { return {bet.events.begin(), bet.events.begin() + bet.size}; }

std::vector<int> rowOf(const core::CombinationTable &table, std::int32_t r)
{
    return {table.row(r), table.row(r) + table.width()};
}

// The rows today's enumeration gives for each size k (element k - 1), with the bankers.
std::vector<std::vector<std::vector<int>>> rowsBySize(int n, std::uint32_t bankers)
{
    std::vector<std::vector<std::vector<int>>> rows(static_cast<std::size_t>(n));
    core::CombinationTable table;
    for (int k = 1; k <= n; ++k) {
        core::BuildCombinations(table, k, n, bankersOf(bankers));
        for (std::int32_t r = 0; r < table.CombinationCount; ++r)
            rows[static_cast<std::size_t>(k - 1)].push_back(rowOf(table, r));
    }
    return rows;
}

TEST(BetSystem, EveryRowIsTheWalksRowOfItsSizeInTurn)
{
    for (int n = 0; n <= 9; ++n) {
        for (std::uint32_t bankers = 0; bankers < (1u << n); ++bankers) {
            const auto rows = rowsBySize(n, bankers);
            for (std::uint32_t sizes = 0; sizes < (1u << n); ++sizes) {
                const core::BetSystem system{n, sizes, bankers};
                std::int32_t row = 0;
                for (int k = 1; k <= n; ++k) {
                    if (!system.hasSize(k))
                        continue;
                    for (const std::vector<int> &expected : rows[static_cast<std::size_t>(k - 1)]) {
                        const core::Bet bet = system.unrank(row++);
                        if (eventsOf(bet) != expected) {
                            FAIL() << "n " << n << ", sizes " << sizes << ", bankers " << bankers << ", row "
                                   << row - 1;
                        }
                    }
                }
                ASSERT_EQ(system.betCount(), row) << "n " << n << ", sizes " << sizes << ", bankers " << bankers;
            }
        }
    }
}

// Every size of 24 events, with and without bankers: the first and last row of each size and a
// sample between, against today's table of that size.
TEST(BetSystem, RowsAtFullScaleAreTheWalksRows)
{
    for (const std::uint32_t bankers : {0u, (1u << 2) | (1u << 16), 1u << 23}) {
        const core::BetSystem system{24, (1u << 24) - 1u, bankers};
        std::mt19937 random(24);
        core::CombinationTable table;
        for (int k = 1; k <= 24; ++k) {
            core::BuildCombinations(table, k, 24, bankersOf(bankers));
            const core::SizeBlock block = system.blockOfSize(k);
            ASSERT_EQ(block.bets, table.CombinationCount) << "size " << k;
            if (block.bets == 0)
                continue;
            std::vector<std::int32_t> ranks{0, block.bets - 1};
            std::uniform_int_distribution<std::int32_t> anyRank(0, block.bets - 1);
            for (int i = 0; i < 50; ++i)
                ranks.push_back(anyRank(random));
            for (const std::int32_t rank : ranks)
                ASSERT_EQ(eventsOf(system.unrank(block.firstRow + rank)), rowOf(table, rank))
                    << "size " << k << ", rank " << rank << ", bankers " << bankers;
        }
        EXPECT_EQ(system.betCount(), bankers == 0 ? 16777215 : 1 << (24 - std::popcount(bankers)));
    }
}

struct BlockCase {
    core::BetSystem system;
    std::int32_t row;
    core::SizeBlock block;
};

std::ostream &operator<<(std::ostream &out, const BlockCase &c)
{
    return out << "n " << c.system.n << ", sizes " << c.system.sizes << ", row " << c.row;
}

class BlockOfRow : public ::testing::TestWithParam<BlockCase> { };

TEST_P(BlockOfRow, IsTheSizeWhoseRowsHoldIt)
{
    const auto &c = GetParam();
    const core::SizeBlock block = c.system.blockOf(c.row);
    EXPECT_EQ(block.size, c.block.size);
    EXPECT_EQ(block.firstRow, c.block.firstRow);
    EXPECT_EQ(block.bets, c.block.bets);
}

// Sizes 2, 3 and 5 of 6 events: 15 doubles, then 20 trebles, then 6 fivefolds.
constexpr core::BetSystem Sizes235{6, 0b10110, 0};
// Sizes 1 to 4 of 5 events with event 2 a banker: no singles without it, 1 single, 4 doubles, 6
// trebles, 4 fourfolds.
constexpr core::BetSystem Banker2{5, 0b1111, 0b10};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Systems, BlockOfRow, ::testing::Values(
    BlockCase{Sizes235, 0, {2, 0, 15}},
    BlockCase{Sizes235, 14, {2, 0, 15}},      // last double
    BlockCase{Sizes235, 15, {3, 15, 20}},     // first treble
    BlockCase{Sizes235, 34, {3, 15, 20}},
    BlockCase{Sizes235, 35, {5, 35, 6}},      // the missing size 4 is skipped
    BlockCase{Sizes235, 40, {5, 35, 6}},
    BlockCase{Banker2, 0, {1, 0, 1}},         // the banker alone
    BlockCase{Banker2, 1, {2, 1, 4}},
    BlockCase{Banker2, 14, {4, 11, 4}}));
// clang-format on

TEST(BetSystem, SizesWithoutBetsCountNone)
{
    // Sizes above n, and sizes below the number of bankers, have no bets.
    const core::BetSystem system{4, 0b111111, 0b1011};
    EXPECT_EQ(system.betsOfSize(1), 0);
    EXPECT_EQ(system.betsOfSize(2), 0);
    EXPECT_EQ(system.betsOfSize(3), 1);
    EXPECT_EQ(system.betsOfSize(4), 1);
    EXPECT_EQ(system.betsOfSize(5), 0);
    EXPECT_EQ(system.betCount(), 2);
    EXPECT_EQ(system.largestSize(), 4);
    EXPECT_EQ(eventsOf(system.unrank(0)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(eventsOf(system.unrank(1)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ((core::BetSystem{4, 0, 0}.largestSize()), 0);
}

} // namespace
