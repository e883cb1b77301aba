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

class CombinationTable;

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
// rows numbered from 0. The storage grows to the largest enumeration seen and is never shrunk or
// cleared; readers stop at CombinationCount and at k, so entries left by an earlier, larger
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

    // Bytes reserved for combinations, for memory reports.
    std::size_t capacityBytes() const { return capacity_; }

    // The number of combinations stored by the last enumeration.
    CombinationCounter CombinationCount;

private:
    friend void BuildCombinations(CombinationTable &table, EditValue kValue, EditValue nValue);
    friend void AddCombinations(CombinationTable &table, int k, int n, std::int32_t start, std::int32_t depth);

    void reserveFor(int k, int n);
    void setCount(std::int32_t count) { CombinationCount.value_ = count; }

    // The generator's working state: the prefix the next step extends (positions 0 to depth - 1),
    // the first event of the outermost step and the current depth.
    std::array<std::uint8_t, MaxEvents> CurrentCombination{};
    std::int32_t startValue = 1;
    std::int32_t depth = 0;

    std::unique_ptr<std::uint8_t[]> rows_;
    std::size_t capacity_ = 0;
    int width_ = 0;
};

// The number of combinations of k out of n, for sizing and for the analysis's counts; a table's count
// is enumerated.
std::int64_t binomial(int n, int k);

// Enumerates every combination of k out of n events into the table. No value in either edit
// gives zero combinations. n above 24 throws std::out_of_range.
void BuildCombinations(CombinationTable &table, EditValue kValue, EditValue nValue);

// One step of the enumeration: stores every combination that extends the table's current prefix
// of `depth` events with events from start to n, in lexicographic order.
void AddCombinations(CombinationTable &table, int k, int n, std::int32_t start, std::int32_t depth);

} // namespace core
