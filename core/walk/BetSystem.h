// A system of bets as a value: n events, the sizes of its bets and its bankers; its bets counted
// and each one found from its row number by arithmetic, so no list of bets is ever stored.
#pragma once

#include "core/events/EventTable.h"

#include <array>
#include <cstdint>

namespace core {

// The events of one bet, ascending: the first `size` entries.
struct Bet {
    std::array<std::uint8_t, MaxEvents> events{};
    int size = 0;
};

// The rows of one size: they follow the rows of every smaller size of the system.
struct SizeBlock {
    int size = 0;
    std::int32_t firstRow = 0;
    std::int32_t bets = 0;
};

// n events (0 to 24), the sizes of its bets (bit k - 1 for k events per bet, bankers included)
// and the bankers among events 1 to n (bit e - 1 for event e). Its bets are those of each size,
// sizes ascending, and within a size the combinations that hold every banker, in lexicographic
// order: row by row what the combination walk visits for each size in turn. A size above n, or
// below the number of bankers, has no bets.
struct BetSystem {
    int n = 0;
    std::uint32_t sizes = 0;
    std::uint32_t bankers = 0;

    bool operator==(const BetSystem &) const = default;

    bool hasSize(int k) const { return k >= 1 && k <= MaxEvents && (sizes >> (k - 1) & 1u) != 0; }

    // The number of bets of k events: C(n - b, k - b) for b bankers when k is one of the sizes,
    // otherwise none.
    std::int32_t betsOfSize(int k) const;

    // The number of bets of every size, at most 2^24 - 1.
    std::int32_t betCount() const;

    // The rows of k events: where they start (the bets of the smaller sizes before them) and how
    // many they are.
    SizeBlock blockOfSize(int k) const;

    // The block that holds a row (0 to betCount() - 1).
    SizeBlock blockOf(std::int32_t row) const;

    // The largest size that has bets, 0 when none has: the widest row.
    int largestSize() const;

    // The events of a row (0 to betCount() - 1), the bankers among them.
    Bet unrank(std::int32_t row) const;
};

} // namespace core
