// The shapes of combination walks: their candidates and the flat list of final pairs.
#include "core/walk/CombinationWalk.h"

#include <bit>
#include <cassert>

namespace core {

// Every event from 1 to n is a candidate and none is fixed, so the walk chooses all k events
// itself.
WalkShape::WalkShape(int k, int n) : count_(n), width_(k), chosenWidth_(k)
{
    assert(n >= 0 && n <= MaxEvents);
    for (int i = 0; i < n; ++i)
        candidates_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    fillPairs();
    fillTriples();
}

WalkShape::WalkShape(int k, const std::uint8_t *candidates, int count) : WalkShape(k, candidates, count, 0) { }

// Example: candidates {1,3,5,7}, fixed events 3 and 5 (mask 0b10100), k = 3. Both fixed bits are
// present, so the candidates become {1,7}, fixedCount is 2 and chosenWidth is 1.
WalkShape::WalkShape(int k, const std::uint8_t *candidates, int count, std::uint32_t fixed) : width_(k)
{
    assert(count >= 0 && count <= MaxEvents);
    std::uint32_t present = 0;
    for (int i = 0; i < count; ++i) {
        // Candidates must be ascending so that the pair and triple lists come out in lexicographic
        // order. Each event must lie between 1 and 32 for the bit shift to hold.
        assert(i == 0 || candidates[i - 1] < candidates[i]);
        const std::uint32_t bit = std::uint32_t{1} << (candidates[i] - 1);
        present |= bit;
        if ((fixed & bit) == 0)
            candidates_[static_cast<std::size_t>(count_++)] = candidates[i];
    }
    const int fixedCount = std::popcount(fixed);
    if ((fixed & ~present) != 0 || fixedCount > k) {
        count_ = 0; // no combination holds them all: a width above the candidates visits nothing
        chosenWidth_ = k;
    } else {
        fixed_ = fixed;
        chosenWidth_ = k - fixedCount;
    }
    fillPairs();
    fillTriples();
}

void WalkShape::fillPairs()
{
    for (int first = 0; first < count_; ++first) {
        // offsets_[first] is where the pairs starting at index first begin, so every pair from
        // that index on is a suffix of the list.
        offsets_[static_cast<std::size_t>(first)] = static_cast<std::uint16_t>(pairCount_);
        for (int second = first + 1; second < count_; ++second)
            pairs_[pairCount_++]
                = Pair{candidates_[static_cast<std::size_t>(first)], candidates_[static_cast<std::size_t>(second)]};
    }
    // Starts at or past count_ point at the end, so they give an empty range. With 4 candidates
    // the offsets are 0, 3, 5, 6, then 6 for every later start.
    for (std::size_t start = static_cast<std::size_t>(count_); start < offsets_.size(); ++start)
        offsets_[start] = static_cast<std::uint16_t>(pairCount_);
}

void WalkShape::fillTriples()
{
    for (int first = 0; first < count_; ++first) {
        // This is the same layout as the pairs: each first index marks where its suffix of triples
        // begins.
        tripleOffsets_[static_cast<std::size_t>(first)] = static_cast<std::uint16_t>(tripleCount_);
        for (int second = first + 1; second < count_; ++second)
            for (int third = second + 1; third < count_; ++third)
                triples_[tripleCount_++] = Triple{candidates_[static_cast<std::size_t>(first)],
                                                  candidates_[static_cast<std::size_t>(second)],
                                                  candidates_[static_cast<std::size_t>(third)]};
    }
    for (std::size_t start = static_cast<std::size_t>(count_); start < tripleOffsets_.size(); ++start)
        tripleOffsets_[start] = static_cast<std::uint16_t>(tripleCount_);
}

} // namespace core
