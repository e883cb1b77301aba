// The depth-first generator of combinations and the storage it fills.
#include "Combinations.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace core {

namespace {

// Every combination is written as one fixed-size move of this many bytes; the next combination
// overwrites the surplus, and the table keeps this much slack after its last row.
constexpr std::size_t CopyBytes = MaxEvents;

} // namespace

TailPairs::TailPairs(int n)
{
    for (int first = 1; first <= n; ++first) {
        offsets_[static_cast<std::size_t>(first)] = size_;
        for (int second = first + 1; second <= n; ++second)
            pairs_[size_++] = Pair{static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
    }
    for (std::size_t start = static_cast<std::size_t>(std::max(n, 0)) + 1; start < offsets_.size(); ++start)
        offsets_[start] = size_;
}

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
    table.tailPairs_ = TailPairs(n);
    AddCombinations(table, k, n, table.startValue, table.depth);
}

namespace {

// The first positions of a combination, 24 bytes held as three words. A position is set in
// registers: a byte written to memory and then read back as part of a wider word stalls the
// processor, and that would happen for every few combinations.
struct RowPrefix {
    std::uint64_t low = 0;
    std::uint64_t middle = 0;
    std::uint64_t high = 0;

    static RowPrefix of(const CombinationTable &table)
    {
        RowPrefix prefix;
        std::memcpy(&prefix.low, &table.CurrentCombination[1], 8);
        std::memcpy(&prefix.middle, &table.CurrentCombination[9], 8);
        std::memcpy(&prefix.high, &table.CurrentCombination[17], 8);
        return prefix;
    }

    void write(std::uint8_t *out) const
    {
        std::memcpy(out, &low, 8);
        std::memcpy(out + 8, &middle, 8);
        std::memcpy(out + 16, &high, 8);
    }
};

// Where position j (1 to 24) lies in a RowPrefix.
struct PositionSlot {
    explicit PositionSlot(int j)
        : word(static_cast<unsigned>(j - 1) / 8u), shift(8u * (static_cast<unsigned>(j - 1) % 8u)),
          keep(~(std::uint64_t{0xFF} << shift))
    {
    }

    void set(RowPrefix &prefix, int e) const
    {
        std::uint64_t &target = word == 0 ? prefix.low : word == 1 ? prefix.middle : prefix.high;
        target = (target & keep) | (static_cast<std::uint64_t>(e) << shift);
    }

    unsigned word;
    unsigned shift;
    std::uint64_t keep;
};

// Stores the combinations whose last event runs from `first` to `last` after the prefix.
void storeCombinations(CombinationTable &table, std::uint8_t *rows, int k, RowPrefix prefix, int first, int last)
{
    std::int32_t count = table.CombinationCount;
    std::uint8_t *out = rows + static_cast<std::size_t>(count) * static_cast<std::size_t>(k);
    for (int i = first; i <= last; ++i) {
        prefix.write(out);
        out[k - 1] = static_cast<std::uint8_t>(i);
        out += k;
        ++count;
    }
    table.CombinationCount = count;
    if (first <= last)
        table.CurrentCombination[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(last);
}

} // namespace

void AddCombinations(CombinationTable &table, int k, int n, std::int32_t start, std::int32_t &depth)
{
    ++depth;
    // Events past n - (k - depth) leave too few larger events to finish a combination.
    const int last = n - (k - depth);
    auto &current = table.CurrentCombination;
    if (depth == k) {
        storeCombinations(table, table.rows_.get(), k, RowPrefix::of(table), start, last);
    } else if (depth + 1 == k) {
        // The last two positions are filled here, from one flat list of pairs: the innermost
        // runs are short, and a call or a loop exit for every few combinations would cost more
        // than the work.
        RowPrefix prefix = RowPrefix::of(table);
        const PositionSlot secondLast(depth);
        const PositionSlot lastSlot(k);
        const TailPairs &pairs = table.tailPairs_;
        std::uint8_t *out = table.rows_.get() + static_cast<std::size_t>(table.CombinationCount) * static_cast<std::size_t>(k);
        std::int32_t count = table.CombinationCount;
        const TailPairs::Pair *pair = pairs.begin(start);
        for (; pair != pairs.end(); ++pair) {
            secondLast.set(prefix, pair->first);
            lastSlot.set(prefix, pair->second);
            prefix.write(out);
            out += k;
            ++count;
        }
        table.CombinationCount = count;
        if (pair != pairs.begin(start)) {
            current[static_cast<std::size_t>(depth)] = (pair - 1)->first;
            current[static_cast<std::size_t>(k)] = (pair - 1)->second;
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
