// The one walk: combinations of any list of candidates in lexicographic order, the state of each
// prefix carried down, and a visitor that can end the walk.
#include "core/walk/CombinationWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace {

// Collects every combination as the list of its events, carried position by position.
struct Collector {
    using State = std::vector<int>;
    static constexpr bool ExtendsCheaply = false;

    std::vector<std::vector<int>> *combinations;
    std::vector<int> *positions; // every position extend was asked for, in order

    State extend(const State &prefix, int position, int event) const
    {
        positions->push_back(position);
        State extended = prefix;
        extended.push_back(event);
        return extended;
    }
    void leaf(const State &combination) { combinations->push_back(combination); }
    static bool proceed() { return true; }
};

// The same, as a type of its own, and with its last one or two events added in one step where
// the walk offers it.
struct PlainCollector : Collector { };
struct FinishingCollector : Collector {
    void leafAfter(const State &prefix, int position, int event) { leaf(extend(prefix, position, event)); }
};
struct PairFinishingCollector : FinishingCollector {
    void leafAfterPair(const State &prefix, int position, int first, int second)
    {
        leaf(extend(extend(prefix, position, first), position + 1, second));
    }
};

// The same with its last `width` events added at once, where the walk offers it.
template <int Width>
struct TailFinishingCollector : PairFinishingCollector {
    const core::WalkShape *shape = nullptr;
    static int tailWidth() { return Width; }
    void leavesAfterTails(const State &prefix, int position, int start)
    {
        const int count = shape->candidateCount();
        std::vector<int> indices;
        const auto choose = [&](const auto &self, int from) -> void {
            if (static_cast<int>(indices.size()) == Width) {
                State combination = prefix;
                for (std::size_t i = 0; i < indices.size(); ++i)
                    combination = extend(combination, position + static_cast<int>(i), shape->candidate(indices[i]));
                leaf(combination);
                return;
            }
            for (int i = from; i < count; ++i) {
                indices.push_back(i);
                self(self, i + 1);
                indices.pop_back();
            }
        };
        choose(choose, start);
    }
};

// Every combination of k of the candidates, by choosing in order: the reference to compare with.
void choose(const std::vector<int> &candidates, std::size_t from, int k, std::vector<int> &prefix,
            std::vector<std::vector<int>> &out)
{
    if (k == 0) {
        out.push_back(prefix);
        return;
    }
    for (std::size_t i = from; i < candidates.size(); ++i) {
        prefix.push_back(candidates[i]);
        choose(candidates, i + 1, k - 1, prefix, out);
        prefix.pop_back();
    }
}

// Every combination of k of the candidates that holds the fixed events, in order.
template <class Visitor>
void expectEveryCombinationInOrder(std::uint32_t fixed)
{
    const std::vector<int> candidates = {2, 3, 5, 8, 13, 21, 24};
    const std::vector<std::uint8_t> bytes(candidates.begin(), candidates.end());
    for (int k = 0; k <= static_cast<int>(candidates.size()) + 1; ++k) {
        std::vector<std::vector<int>> visited;
        std::vector<int> positions;
        Visitor collector{{&visited, &positions}};
        const core::WalkShape shape(k, bytes.data(), static_cast<int>(bytes.size()), fixed);
        if constexpr (requires { collector.leavesAfterTails(Collector::State{}, 0, 0); })
            collector.shape = &shape;
        EXPECT_TRUE(core::walkCombinations(shape, Collector::State{}, collector));

        std::vector<std::vector<int>> every;
        std::vector<int> prefix;
        if (k >= 1)
            choose(candidates, 0, k, prefix, every);
        std::vector<std::vector<int>> expected;
        for (const std::vector<int> &combination : every)
            if (std::all_of(candidates.begin(), candidates.end(), [&](int event) {
                    return (fixed >> (event - 1) & 1u) == 0
                        || std::find(combination.begin(), combination.end(), event) != combination.end();
                }))
                expected.push_back(combination);
        EXPECT_EQ(visited, expected) << "k = " << k << ", fixed events " << fixed;
        EXPECT_TRUE(std::all_of(positions.begin(), positions.end(), [k](int p) { return p >= 0 && p < k; }));
    }
}

TEST(CombinationWalk, VisitsEveryCombinationOfTheCandidatesInOrder)
{
    // None fixed, the first, one inside, the last, and several.
    for (const std::uint32_t fixed : {0u, 1u << 1, 1u << 7, 1u << 23, (1u << 2) | (1u << 12) | (1u << 23)}) {
        expectEveryCombinationInOrder<PlainCollector>(fixed);
        expectEveryCombinationInOrder<FinishingCollector>(fixed);
        expectEveryCombinationInOrder<PairFinishingCollector>(fixed);
        expectEveryCombinationInOrder<TailFinishingCollector<4>>(fixed);
        expectEveryCombinationInOrder<TailFinishingCollector<5>>(fixed);
    }
}

// Counts combinations and ends the walk at a given poll.
struct Stopper {
    using State = int;
    static constexpr bool ExtendsCheaply = true;

    int stopAtPoll;
    int polls = 0;
    std::int64_t combinations = 0;
    std::int64_t longestStretch = 0; // the most combinations between two polls
    std::int64_t sinceLastPoll = 0;

    static int extend(int, int, int) { return 0; }
    void leaf(int)
    {
        ++combinations;
        longestStretch = std::max(longestStretch, ++sinceLastPoll);
    }
    bool proceed()
    {
        sinceLastPoll = 0;
        return ++polls != stopAtPoll;
    }
};

TEST(CombinationWalk, AVisitorEndsTheWalkWithinAFewThousandCombinations)
{
    const core::WalkShape shape(12, 24);
    Stopper whole{0};
    EXPECT_TRUE(core::walkCombinations(shape, 0, whole));
    EXPECT_EQ(whole.combinations, 2704156);
    EXPECT_LE(whole.longestStretch, 24 * 23 / 2 * 24); // one sweep of runs of pairs at most

    Stopper stopped{40};
    EXPECT_FALSE(core::walkCombinations(shape, 0, stopped));
    EXPECT_EQ(stopped.polls, 40);
    EXPECT_LT(stopped.combinations, whole.combinations);
}

} // namespace
