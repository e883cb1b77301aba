// Enumeration counts, order and the first and last combinations.
#include "core/walk/Combinations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

std::vector<int> rowOf(const core::CombinationTable &table, std::int32_t r)
{
    std::vector<int> members;
    for (int j = 1; j <= table.width(); ++j)
        members.push_back(table.entry(j, r));
    return members;
}

// Inclusive on both ends, e.g. range(1, 3) gives {1, 2, 3}; it is empty when from is greater than
// to.
std::vector<int> range(int from, int to)
{
    std::vector<int> members;
    for (int i = from; i <= to; ++i)
        members.push_back(i);
    return members;
}

// The expected count and the first, second and last rows of a k-of-n enumeration; second is left
// empty when there is only one row.
struct EnumerationCase {
    int n;
    int k;
    std::int32_t count;
    std::vector<int> first;
    std::vector<int> second;
    std::vector<int> last;
};
std::ostream &operator<<(std::ostream &out, const EnumerationCase &c) { return out << c.k << " of " << c.n; }

class Enumeration : public ::testing::TestWithParam<EnumerationCase> { };

TEST_P(Enumeration, CountsAndOrdersEveryCombination)
{
    const auto &c = GetParam();
    core::CombinationTable table;
    core::BuildCombinations(table, c.k, c.n);
    ASSERT_EQ(table.CombinationCount, c.count);
    EXPECT_EQ(rowOf(table, 0), c.first);
    // A single-row table has no row 1, so the second row is only checked when the count is above
    // one.
    if (c.count > 1) {
        EXPECT_EQ(rowOf(table, 1), c.second);
    }
    EXPECT_EQ(rowOf(table, c.count - 1), c.last);
    // The count must also equal n choose k, e.g. 6 choose 3 = 6·5·4 / 3! = 20.
    EXPECT_EQ(table.CombinationCount, core::binomial(c.n, c.k));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Systems, Enumeration, ::testing::Values(
    EnumerationCase{6, 3, 20, {1, 2, 3}, {1, 2, 4}, {4, 5, 6}},
    EnumerationCase{4, 2, 6, {1, 2}, {1, 3}, {3, 4}},
    EnumerationCase{7, 1, 7, {1}, {2}, {7}},
    EnumerationCase{9, 9, 1, range(1, 9), {}, range(1, 9)},
    EnumerationCase{24, 24, 1, range(1, 24), {}, range(1, 24)},
    EnumerationCase{24, 23, 24, range(1, 23), [] { auto v = range(1, 22); v.push_back(24); return v; }(), range(2, 24)},
    EnumerationCase{23, 3, 1771, {1, 2, 3}, {1, 2, 4}, {21, 22, 23}},
    EnumerationCase{24, 4, 10626, {1, 2, 3, 4}, {1, 2, 3, 5}, {21, 22, 23, 24}},
    EnumerationCase{24, 5, 42504, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 6}, {20, 21, 22, 23, 24}},
    EnumerationCase{24, 12, 2704156, range(1, 12), [] { auto v = range(1, 11); v.push_back(13); return v; }(), range(13, 24)}));
// clang-format on

TEST(Enumeration, EveryRowIsAscendingAndFollowsItsPredecessor)
{
    core::CombinationTable table;
    // 5 of 11 gives 462 rows, so every row can be checked in full.
    core::BuildCombinations(table, 5.0, 11.0);
    for (std::int32_t r = 0; r < table.CombinationCount; ++r) {
        const auto row = rowOf(table, r);
        for (std::size_t j = 1; j < row.size(); ++j)
            ASSERT_LT(row[j - 1], row[j]) << "row " << r;
        if (r > 0) {
            // Vector comparison is lexicographic, so each row strictly following the one before
            // means the table is in strictly increasing lexicographic order with no duplicates.
            ASSERT_LT(rowOf(table, r - 1), row) << "row " << r;
        }
    }
}

TEST(Enumeration, NoValueOrImpossibleSystemGivesNothing)
{
    const std::pair<core::EditValue, core::EditValue> cases[]
        = {{std::nullopt, 6.0}, {3.0, std::nullopt}, {0.0, 6.0}, {7.0, 6.0}, {-1.0, 6.0}};
    for (const auto &[k, n] : cases) {
        core::CombinationTable table;
        // Filling the table with 3 of 6 first shows that a refused system resets an earlier count
        // to zero, rather than just leaving a fresh table empty.
        core::BuildCombinations(table, 3.0, 6.0);
        core::BuildCombinations(table, k, n);
        EXPECT_EQ(table.CombinationCount, 0);
    }
}

TEST(Enumeration, FractionalValuesRoundHalfToEven)
{
    core::CombinationTable table;
    core::BuildCombinations(table, 2.5, 4.0); // k = 2
    // 4 choose 2 = 6.
    EXPECT_EQ(table.CombinationCount, 6);
    core::BuildCombinations(table, 3.5, 4.0); // k = 4
    // 4 choose 4 = 1.
    EXPECT_EQ(table.CombinationCount, 1);
}

TEST(Enumeration, ShrinkingKeepsTheStorageAndReadsOnlyTheNewRows)
{
    core::CombinationTable table;
    core::BuildCombinations(table, 12.0, 24.0);
    const std::size_t capacity = table.capacityBytes();
    // 12 of 24 has 2,704,156 rows of 12 one-byte entries, with 64 bytes of slack allowed.
    EXPECT_LE(capacity, 2704156u * 12u + 64u); // k bytes per combination
    core::BuildCombinations(table, 2.0, 4.0);
    EXPECT_EQ(table.capacityBytes(), capacity);
    // The rows of 2 of 4 are {1,2}, {1,3}, {1,4}, {2,3}, {2,4}, {3,4}, so row 5 is the last new
    // row, read from storage that still holds the older 12-wide bytes.
    EXPECT_EQ(rowOf(table, 5), (std::vector<int>{3, 4}));
}

TEST(Enumeration, GrowingAgainAfterShrinkingGivesTheRowsOfAFreshTable)
{
    // The storage keeps the bytes of every earlier enumeration; rows of another width laid over
    // them, within the old size or beyond it, must read as a table that never held anything else.
    const std::pair<int, int> systems[] = {{12, 24}, {2, 4}, {11, 24}, {3, 6}, {5, 11}, {12, 24}};
    core::CombinationTable table;
    for (const auto &[k, n] : systems) {
        core::BuildCombinations(table, k, n);
        core::CombinationTable fresh;
        core::BuildCombinations(fresh, k, n);
        ASSERT_EQ(table.CombinationCount, fresh.CombinationCount) << k << " of " << n;
        ASSERT_EQ(table.width(), k);
        // Rows are compared as one run of count·k bytes starting at row(0), which assumes the rows
        // are contiguous, k bytes each.
        const std::size_t bytes = static_cast<std::size_t>(fresh.CombinationCount) * static_cast<std::size_t>(k);
        EXPECT_TRUE(std::equal(table.row(0), table.row(0) + bytes, fresh.row(0))) << k << " of " << n;
    }
}

TEST(Enumeration, OnlyTheEnumerationWritesTheCount)
{
    // Read as a number anywhere; assigned nowhere outside the enumeration.
    static_assert(std::is_convertible_v<core::CombinationCounter, std::int32_t>);
    // These checks run at compile time, so any assignment from an int32 or another counter fails
    // to build.
    static_assert(!std::is_assignable_v<core::CombinationCounter &, std::int32_t>);
    static_assert(!std::is_assignable_v<core::CombinationCounter &, core::CombinationCounter>);
    core::CombinationTable table;
    core::BuildCombinations(table, 2.0, 5.0);
    const std::int32_t count = table.CombinationCount;
    EXPECT_EQ(count, 10);
}

TEST(Enumeration, MoreThanTwentyFourEventsIsRefused)
{
    core::CombinationTable table;
    // 24 events is the largest n accepted (see the 24-of-24 case); one more throws.
    EXPECT_THROW(core::BuildCombinations(table, 3.0, 25.0), std::out_of_range);
}

} // namespace
