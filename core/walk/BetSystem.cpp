// A system's bet count, its size blocks and a row's events, all from a table of binomials.
#include "core/walk/BetSystem.h"

#include <bit>
#include <cassert>

namespace core {

namespace {

// C(m, j) for m and j from 0 to 24; C(24, 12), the largest, fits in 32 bits.
using BinomialTable = std::array<std::array<std::int32_t, MaxEvents + 1>, MaxEvents + 1>;

constexpr BinomialTable makeBinomials()
{
    BinomialTable table{};
    for (std::size_t m = 0; m <= MaxEvents; ++m) {
        table[m][0] = 1;
        for (std::size_t j = 1; j <= m; ++j)
            table[m][j] = table[m - 1][j - 1] + table[m - 1][j];
    }
    return table;
}

constexpr BinomialTable Binomials = makeBinomials();

std::int32_t choose(int m, int j)
{
    return j < 0 || j > m ? 0 : Binomials[static_cast<std::size_t>(m)][static_cast<std::size_t>(j)];
}

} // namespace

std::int32_t BetSystem::betsOfSize(int k) const
{
    assert(n >= 0 && n <= MaxEvents && (n == MaxEvents || bankers >> n == 0));
    if (!hasSize(k) || k > n)
        return 0;
    const int b = std::popcount(bankers);
    return choose(n - b, k - b);
}

std::int32_t BetSystem::betCount() const
{
    std::int32_t bets = 0;
    for (int k = 1; k <= n; ++k)
        bets += betsOfSize(k);
    return bets;
}

SizeBlock BetSystem::blockOfSize(int k) const
{
    std::int32_t first = 0;
    for (int smaller = 1; smaller < k; ++smaller)
        first += betsOfSize(smaller);
    return {k, first, betsOfSize(k)};
}

SizeBlock BetSystem::blockOf(std::int32_t row) const
{
    assert(row >= 0);
    std::int32_t first = 0;
    for (int k = 1; k <= n; ++k) {
        const std::int32_t bets = betsOfSize(k);
        if (row - first < bets)
            return {k, first, bets};
        first += bets;
    }
    assert(false && "a row beyond the system's bets");
    return {};
}

int BetSystem::largestSize() const
{
    for (int k = n; k >= 1; --k)
        if (betsOfSize(k) != 0)
            return k;
    return 0;
}

Bet BetSystem::unrank(std::int32_t row) const
{
    const SizeBlock block = blockOf(row);
    // The walk chooses the other events from those that are not bankers, in lexicographic order
    // of their indices among them; the bankers then fall into place, as every bet is ascending.
    std::array<std::uint8_t, MaxEvents> free{};
    int freeCount = 0;
    for (int event = 1; event <= n; ++event)
        if ((bankers >> (event - 1) & 1u) == 0)
            free[static_cast<std::size_t>(freeCount++)] = static_cast<std::uint8_t>(event);
    const int chosenWidth = block.size - std::popcount(bankers);

    // Position p takes the first index i whose combinations (those with i at p and later indices
    // after it, C(free - i - 1, chosen - p - 1) of them) reach past the rank left.
    std::int32_t rank = row - block.firstRow;
    std::uint32_t events = bankers;
    int index = 0;
    for (int position = 0; position < chosenWidth; ++position, ++index) {
        for (;;) {
            const std::int32_t from = choose(freeCount - index - 1, chosenWidth - position - 1);
            if (rank < from)
                break;
            rank -= from;
            ++index;
        }
        events |= std::uint32_t{1} << (free[static_cast<std::size_t>(index)] - 1);
    }
    assert(rank == 0 && index <= freeCount);

    Bet bet;
    for (; events != 0; events &= events - 1u)
        bet.events[static_cast<std::size_t>(bet.size++)] = static_cast<std::uint8_t>(std::countr_zero(events) + 1);
    return bet;
}

} // namespace core
