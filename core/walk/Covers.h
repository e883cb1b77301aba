// The named covers: systems of every size within a range over a few events, known by name.
#pragma once

#include "core/walk/BetSystem.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace core {

// The sizes from `smallest` to `largest` (bit k - 1 for size k) that are sizes at all: 1 to 24.
// None when the range holds none, as for an empty events-per-bet edit (0 to 0).
constexpr std::uint32_t sizesFrom(int smallest, int largest)
{
    if (smallest < 1)
        smallest = 1;
    if (largest > MaxEvents)
        largest = MaxEvents;
    return largest < smallest ? 0u
                              : ((std::uint32_t{1} << largest) - 1u) & ~((std::uint32_t{1} << (smallest - 1)) - 1u);
}

struct NamedCover {
    std::string_view name;        // as it is shown
    std::string_view commandName; // as it is typed on the command line: lower case, no spaces
    std::string_view alias;       // another name it is typed as; empty for none
    int n;
    std::uint32_t sizes;

    BetSystem system() const { return {n, sizes, 0}; }
};

// By number of events; of two covers over the same events, the one without singles first.
inline constexpr std::array<NamedCover, 10> NamedCovers{{
    {"Trixie", "trixie", "", 3, sizesFrom(2, 3)},
    {"Patent", "patent", "", 3, sizesFrom(1, 3)},
    {"Yankee", "yankee", "", 4, sizesFrom(2, 4)},
    {"Lucky 15", "lucky15", "", 4, sizesFrom(1, 4)},
    {"Canadian", "canadian", "superyankee", 5, sizesFrom(2, 5)},
    {"Lucky 31", "lucky31", "", 5, sizesFrom(1, 5)},
    {"Heinz", "heinz", "", 6, sizesFrom(2, 6)},
    {"Lucky 63", "lucky63", "", 6, sizesFrom(1, 6)},
    {"Super Heinz", "superheinz", "", 7, sizesFrom(2, 7)},
    {"Goliath", "goliath", "", 8, sizesFrom(2, 8)},
}};

// The cover typed as `name` (its command-line name or alias, in any case), or null for none.
const NamedCover *findCover(std::string_view name);

// Every bet of two or more of n events.
constexpr BetSystem fullCover(int n) { return {n, sizesFrom(2, n), 0}; }

// Every bet of n events, singles included.
constexpr BetSystem fullCoverWithSingles(int n) { return {n, sizesFrom(1, n), 0}; }

} // namespace core
