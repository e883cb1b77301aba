// The depth-first generator of combinations and the storage it fills.
#include "Combinations.h"

#include <cstring>
#include <stdexcept>

namespace core {

namespace {

// Every combination is written as one fixed-size move of this many bytes; the next combination
// overwrites the surplus, and the table keeps this much slack after its last row.
constexpr std::size_t CopyBytes = MaxEvents;

} // namespace

std::int64_t binomial(int n, int k)
{
    if (k < 0 || k > n)
        return 0;
    std::int64_t result = 1;
    for (int i = 1; i <= k; ++i)
        result = result * (n - k + i) / i;
    return result;
}

void CombinationTable::reserveFor(int k, int n)
{
    const std::size_t needed = static_cast<std::size_t>(binomial(n, k)) * static_cast<std::size_t>(k) + CopyBytes;
    if (needed > capacity_) {
        // Left uninitialised: only enumerated combinations are ever read.
        rows_ = std::make_unique_for_overwrite<std::uint8_t[]>(needed);
        capacity_ = needed;
    }
    width_ = k;
}

void BuildCombinations(CombinationTable &table, EditValue kValue, EditValue nValue)
{
    table.CombinationCount = 0;
    table.startValue = 1;
    table.depth = 0;
    if (!kValue || !nValue)
        return;
    const int k = toInteger(kValue);
    const int n = toInteger(nValue);
    if (n > MaxEvents)
        throw std::out_of_range("A system has at most 24 events");
    if (k < 1 || k > n)
        return;
    table.reserveFor(k, n);
    AddCombinations(table, k, n, table.startValue, table.depth);
}

namespace {

// Stores the combinations whose last event runs from `first` to `last` after the prefix held in
// CurrentCombination. Only the last position changes here: the prefix is copied and the last
// event written straight into the row, so no read waits on a byte just written.
void storeCombinations(CombinationTable &table, std::uint8_t *rows, int k, int first, int last)
{
    auto &current = table.CurrentCombination;
    std::array<std::uint8_t, CopyBytes> prefix;
    std::memcpy(prefix.data(), &current[1], CopyBytes);
    std::int32_t count = table.CombinationCount;
    std::uint8_t *out = rows + static_cast<std::size_t>(count) * static_cast<std::size_t>(k);
    for (int i = first; i <= last; ++i) {
        std::memcpy(out, prefix.data(), CopyBytes);
        out[k - 1] = static_cast<std::uint8_t>(i);
        out += k;
        ++count;
    }
    table.CombinationCount = count;
    if (first <= last)
        current[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(last);
}

} // namespace

void AddCombinations(CombinationTable &table, int k, int n, std::int32_t start, std::int32_t &depth)
{
    ++depth;
    // Events past n - (k - depth) leave too few larger events to finish a combination.
    const int last = n - (k - depth);
    auto &current = table.CurrentCombination;
    if (depth == k) {
        storeCombinations(table, table.rows_.get(), k, start, last);
    } else if (depth + 1 == k) {
        // The last two positions are filled here without a further call: the innermost runs
        // are short, and a call for every few combinations would cost more than the work.
        for (int i = start; i <= last; ++i) {
            current[static_cast<std::size_t>(depth)] = static_cast<std::uint8_t>(i);
            ++depth;
            storeCombinations(table, table.rows_.get(), k, i + 1, n);
            --depth;
        }
    } else {
        for (int i = start; i <= last; ++i) {
            current[static_cast<std::size_t>(depth)] = static_cast<std::uint8_t>(i);
            AddCombinations(table, k, n, i + 1, depth);
        }
    }
    --depth;
}

} // namespace core
