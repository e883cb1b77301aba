// The enumeration of combinations into the table, on the combination walk.
#include "core/walk/Combinations.h"

#include "core/walk/CombinationWalk.h"

#include <cstring>
#include <stdexcept>

namespace core {

namespace {

// Every combination is written as one fixed-size move of this many bytes; the next combination
// overwrites the surplus, and the table keeps this much slack after its last row.
constexpr std::size_t CopyBytes = MaxEvents;

// The positions of a combination, 24 bytes held as three words. A position is set in registers:
// a byte written to memory and then read back as part of a wider word stalls the processor, and
// that would happen for every few combinations. No member initialisers: the walk keeps an
// uninitialised array of these for every run of combinations.
struct RowPrefix {
    std::uint64_t low;
    std::uint64_t middle;
    std::uint64_t high;

    static RowPrefix of(const std::array<std::uint8_t, MaxEvents> &positions)
    {
        RowPrefix prefix;
        std::memcpy(&prefix.low, &positions[0], 8);
        std::memcpy(&prefix.middle, &positions[8], 8);
        std::memcpy(&prefix.high, &positions[16], 8);
        return prefix;
    }

    // The word is picked by a branch, never by a reference: a word picked by reference would
    // have to live in memory, and reading it back after a partial write stalls. Within a run of
    // combinations the position is fixed, so the branch is always foreseen.
    void set(int position, int event)
    {
        const auto shift = 8u * (static_cast<unsigned>(position) % 8u);
        const std::uint64_t value = static_cast<std::uint64_t>(event) << shift;
        const std::uint64_t keep = ~(std::uint64_t{0xFF} << shift);
        if (position < 8)
            low = (low & keep) | value;
        else if (position < 16)
            middle = (middle & keep) | value;
        else
            high = (high & keep) | value;
    }

    void write(std::uint8_t *out) const
    {
        std::memcpy(out, &low, 8);
        std::memcpy(out + 8, &middle, 8);
        std::memcpy(out + 16, &high, 8);
    }
};

// Writes each combination the walk finishes as the next row of the table.
struct RowWriter {
    using State = RowPrefix;
    static constexpr bool ExtendsCheaply = true;

    std::uint8_t *out;
    std::size_t width;
    std::int32_t count;
    int firstPosition; // the positions before it are the prefix the walk extends

    RowPrefix extend(const RowPrefix &prefix, int position, int event) const
    {
        RowPrefix extended = prefix;
        extended.set(firstPosition + position, event);
        return extended;
    }

    void leaf(const RowPrefix &row)
    {
        row.write(out);
        out += width;
        ++count;
    }

    static bool proceed() { return true; }
};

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

void CombinationTable::reserveFor(int k, std::int64_t count)
{
    const std::size_t needed = static_cast<std::size_t>(count) * static_cast<std::size_t>(k) + CopyBytes;
    if (needed > capacity_) {
        // Left uninitialised: only enumerated combinations are ever read.
        rows_ = std::make_unique_for_overwrite<std::uint8_t[]>(needed);
        capacity_ = needed;
    }
    width_ = k;
}

void BuildCombinations(CombinationTable &table, EditValue kValue, EditValue nValue, const Bankers &bankers)
{
    fillCombinations(table, prepareCombinations(table, kValue, nValue, bankers));
}

SystemSize prepareCombinations(CombinationTable &table, EditValue kValue, EditValue nValue, const Bankers &bankers)
{
    table.setCount(0);
    table.eventCount_ = 0;
    table.bankers_ = 0;
    if (!kValue || !nValue)
        return {};
    const int k = toInteger(kValue);
    const int n = toInteger(nValue);
    if (n > MaxEvents)
        throw std::out_of_range("A system has at most 24 events");
    const int b = bankers.countAmong(n);
    if (k < 1 || k > n || b > k)
        return {};
    table.eventCount_ = n;
    table.bankers_ = bankers.among(n);
    const std::int64_t bets = binomial(n - b, k - b);
    table.reserveFor(k, bets);
    return {k, n, table.bankers_, static_cast<std::int32_t>(bets)};
}

void fillCombinations(CombinationTable &table, const SystemSize &system)
{
    if (system.bets != 0)
        AddCombinations(table, system.k, system.n, 1, 0);
}

bool bankersExceed(const Bankers &bankers, EditValue kValue, EditValue nValue)
{
    return kValue && nValue && bankers.countAmong(toInteger(nValue)) > toInteger(kValue);
}

void AddCombinations(CombinationTable &table, int k, int n, std::int32_t start, std::int32_t depth)
{
    assert(depth >= 0 && depth < k && start >= 1 && n <= MaxEvents);
    std::array<std::uint8_t, MaxEvents> candidates{};
    int candidateCount = 0;
    for (int event = start; event <= n; ++event)
        candidates[static_cast<std::size_t>(candidateCount++)] = static_cast<std::uint8_t>(event);
    const std::uint32_t bankersFromStart = table.bankers_ & ~((std::uint32_t{1} << (start - 1)) - 1u);
    const WalkShape shape(k - depth, candidates.data(), candidateCount, bankersFromStart);

    const std::int32_t count = table.CombinationCount;
    RowWriter writer{table.rows_.get() + static_cast<std::size_t>(count) * static_cast<std::size_t>(k),
                     static_cast<std::size_t>(k), count, depth};
    walkCombinations(shape, RowPrefix::of(table.CurrentCombination), writer);
    table.setCount(writer.count);
}

} // namespace core
