// Every combination of k events out of n, in lexicographic order.
#pragma once

#include "EditValue.h"
#include "EventTable.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace core {

// The last two events of every combination, in lexicographic order: all pairs (e, f) with
// e < f <= n. The pairs whose first event is at least s are a suffix of the list, so one list
// serves every start; walking it flat spares a short inner loop for every few combinations.
class TailPairs {
public:
    explicit TailPairs(int n = 0);
    struct Pair {
        std::uint8_t first;
        std::uint8_t second;
    };
    const Pair *begin(int start) const { return pairs_.data() + offsets_[static_cast<std::size_t>(start)]; }
    const Pair *end() const { return pairs_.data() + size_; }

private:
    std::array<Pair, MaxEvents *(MaxEvents - 1) / 2> pairs_{};
    std::array<std::size_t, MaxEvents + 2> offsets_{};
    std::size_t size_ = 0;
};

// The combinations of the last enumeration, k event numbers (one byte each) per combination.
// The storage grows to the largest enumeration seen and is never shrunk or cleared; readers stop
// at CombinationCount and at k, so entries left by an earlier, larger enumeration are never read.
class CombinationTable {
public:
    // Event number at position j (1 to k) of combination r (0 to CombinationCount - 1).
    std::uint8_t entry(int j, std::int32_t r) const
    {
        assert(j >= 1 && j <= width_ && r >= 0 && r < CombinationCount);
        return rows_[static_cast<std::size_t>(r) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(j - 1)];
    }

    // The k events of combination r, ascending.
    const std::uint8_t *row(std::int32_t r) const
    {
        assert(r >= 0 && r < CombinationCount);
        return rows_.get() + static_cast<std::size_t>(r) * static_cast<std::size_t>(width_);
    }

    // k of the last enumeration: the number of events in each stored combination.
    int width() const { return width_; }

    // Bytes reserved for combinations, for memory reports.
    std::size_t capacityBytes() const { return capacity_; }

    // The number of combinations stored by the last enumeration.
    std::int32_t CombinationCount = 0;

    // The partial combination being built, positions 1 to 24 (index 0 unused).
    std::array<std::uint8_t, 1 + MaxEvents> CurrentCombination{};

    // The generator's counters: first event of the outermost level and the current depth.
    std::int32_t startValue = 1;
    std::int32_t depth = 0;

private:
    friend void BuildCombinations(CombinationTable &table, EditValue kValue, EditValue nValue);
    friend void AddCombinations(CombinationTable &table, int k, int n, std::int32_t start, std::int32_t &depth);

    void reserveFor(int k, int n);

    std::unique_ptr<std::uint8_t[]> rows_;
    TailPairs tailPairs_;
    std::size_t capacity_ = 0;
    int width_ = 0;
};

// The number of combinations of k out of n, for sizing only (the count itself is enumerated).
std::int64_t binomial(int n, int k);

// Enumerates every combination of k out of n events into the table. No value in either edit
// gives zero combinations. n above 24 throws std::out_of_range.
void BuildCombinations(CombinationTable &table, EditValue kValue, EditValue nValue);

// The recursive step: tries events start..n at the next depth, storing each finished combination.
void AddCombinations(CombinationTable &table, int k, int n, std::int32_t start, std::int32_t &depth);

} // namespace core
