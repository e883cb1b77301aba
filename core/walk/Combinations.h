// Every combination of k events out of n, in lexicographic order.
#pragma once

#include "core/numbers/EditValue.h"
#include "core/events/EventTable.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace core {

class CombinationTable;

// The system two edits and the bankers describe: k events per bet out of n, the bankers among
// events 1 to n (bit e - 1 for event e) and the number of bets. No bets, and nothing else set,
// while either edit has no value, k is not within 1 to n, or the bankers are more than k.
struct SystemSize {
    int k = 0;
    int n = 0;
    std::uint32_t bankers = 0;
    std::int32_t bets = 0;
};

// The number of combinations a table holds: any reader uses it as a number, only the
// enumeration changes it.
class CombinationCounter {
public:
    CombinationCounter() = default;
    CombinationCounter(const CombinationCounter &) = default;
    constexpr operator std::int32_t() const noexcept { return value_; }

private:
    friend class CombinationTable;
    CombinationCounter &operator=(const CombinationCounter &) = default;
    std::int32_t value_ = 0;
};

// The combinations of the last enumeration, k event numbers (one byte each) per combination,
// rows numbered from 0. With bankers, only the combinations that hold every banker. The storage
// grows to the largest enumeration seen and is never shrunk or cleared; readers stop at CombinationCount and at k, so entries left by an earlier, larger
// enumeration are never read.
class CombinationTable {
public:
    // Event number at position j (1 to k, as the combinations grid numbers its event columns) of
    // combination r (0 to CombinationCount - 1).
    std::uint8_t entry(int j, std::int32_t r) const
    {
        assert(j >= 1 && j <= width_ && r >= 0 && r < CombinationCount);
        return row(r)[j - 1];
    }

    // The k events of combination r, ascending: element i is position i + 1.
    const std::uint8_t *row(std::int32_t r) const
    {
        assert(r >= 0 && r < CombinationCount);
        return rows_.get() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width_);
    }

    // k of the last enumeration: the number of events in each stored combination.
    int width() const { return width_; }

    // n of the last enumeration, and its bankers among events 1 to n (bit e - 1 for event e):
    // every stored combination holds them all.
    int eventCount() const { return eventCount_; }
    std::uint32_t bankers() const { return bankers_; }

    // Bytes reserved for combinations, for memory reports.
    std::size_t capacityBytes() const { return capacity_; }

    // The number of combinations stored by the last enumeration.
    CombinationCounter CombinationCount;

private:
    friend SystemSize prepareCombinations(CombinationTable &table, EditValue kValue, EditValue nValue,
                                          const Bankers &bankers);
    friend void AddCombinations(CombinationTable &table, int k, int n, std::int32_t start, std::int32_t depth);

    void reserveFor(int k, std::int64_t count);
    void setCount(std::int32_t count) { CombinationCount.value_ = count; }

    // The prefix AddCombinations extends: its first `depth` positions.
    std::array<std::uint8_t, MaxEvents> CurrentCombination{};

    std::unique_ptr<std::uint8_t[]> rows_;
    std::size_t capacity_ = 0;
    int width_ = 0;
    int eventCount_ = 0;
    std::uint32_t bankers_ = 0;
};

// The number of combinations of k out of n, for sizing and for the analysis's counts; a table's count
// is enumerated.
std::int64_t binomial(int n, int k);

// Enumerates every combination of k out of n events that holds every banker among events 1 to n
// into the table: C(n - b, k - b) of them for b such bankers, none when b is above k, and only
// those are visited. No value in either edit gives zero combinations. n above 24 throws
// std::out_of_range.
void BuildCombinations(CombinationTable &table, EditValue kValue, EditValue nValue, const Bankers &bankers = {});

// BuildCombinations in two steps. The first leaves the table as BuildCombinations leaves it but
// with no combination stored yet (its count 0, its storage reserved, n and the bankers recorded)
// and returns the system; it throws as BuildCombinations does. The second enumerates them. Between
// the two, the system is known without reading the table, so other work on it can start at once.
SystemSize prepareCombinations(CombinationTable &table, EditValue kValue, EditValue nValue,
                               const Bankers &bankers = {});
void fillCombinations(CombinationTable &table, const SystemSize &system);

// Whether the bankers among events 1 to n are more than k, so that no bet can hold them all. False
// while either edit has no value.
bool bankersExceed(const Bankers &bankers, EditValue kValue, EditValue nValue);

// One step of the enumeration: stores every combination that extends the table's current prefix
// of `depth` events with events from start to n and holds the table's bankers from start on, in
// lexicographic order.
void AddCombinations(CombinationTable &table, int k, int n, std::int32_t start, std::int32_t depth);

} // namespace core
