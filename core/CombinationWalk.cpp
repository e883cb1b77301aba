// The shapes of combination walks: their candidates and the flat list of final pairs.
#include "CombinationWalk.h"

#include <cassert>

namespace core {

// Candidates are simply 1 to n. For n = 4 the pairs come out as (1,2), (1,3), (1,4), (2,3), (2,4),
// (3,4).
WalkShape::WalkShape(int k, int n) : count_(n), width_(k)
{
    assert(n >= 0 && n <= MaxEvents);
    for (int i = 0; i < n; ++i)
        candidates_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    fillPairs();
}

WalkShape::WalkShape(int k, const std::uint8_t *candidates, int count) : count_(count), width_(k)
{
    assert(count >= 0 && count <= MaxEvents);
    for (int i = 0; i < count; ++i) {
        // Candidates must be strictly ascending, so each pair holds its smaller event first and
        // the list stays in lexicographic order.
        assert(i == 0 || candidates[i - 1] < candidates[i]);
        candidates_[static_cast<std::size_t>(i)] = candidates[i];
    }
    fillPairs();
}

void WalkShape::fillPairs()
{
    for (int first = 0; first < count_; ++first) {
        // offsets_[first] is the index of the first pair starting with that candidate. For n = 4
        // the offsets are 0, 3, 5 and 6.
        offsets_[static_cast<std::size_t>(first)] = static_cast<std::uint16_t>(pairCount_);
        for (int second = first + 1; second < count_; ++second)
            pairs_[pairCount_++] = Pair{candidates_[static_cast<std::size_t>(first)], candidates_[static_cast<std::size_t>(second)]};
    }
    // Every slot past the last candidate points at the end of the list, so a run started beyond
    // the candidates is empty.
    for (std::size_t start = static_cast<std::size_t>(count_); start < offsets_.size(); ++start)
        offsets_[start] = static_cast<std::uint16_t>(pairCount_);
}

} // namespace core
