// The named covers: their events, sizes and number of bets, and finding them by what is typed.
#include "core/walk/Covers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

namespace {

// bets is the total over every size from smallest to n, e.g. Trixie = 3 doubles + 1 treble = 4,
// and Patent adds 3 singles for 7.
struct CoverCase {
    std::string_view typed;
    std::string_view name;
    int n;
    int smallest;
    std::int32_t bets;
};

std::ostream &operator<<(std::ostream &out, const CoverCase &c) { return out << c.typed; }

class NamedCover : public ::testing::TestWithParam<CoverCase> { };

TEST_P(NamedCover, IsFoundWithItsEventsSizesAndBets)
{
    const auto &c = GetParam();
    const core::NamedCover *cover = core::findCover(c.typed);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->name, c.name);
    EXPECT_EQ(cover->n, c.n);
    EXPECT_EQ(cover->system().betCount(), c.bets);
    // Every size from 1 to 24 is checked, and it must be present exactly when it lies from
    // smallest to n.
    for (int k = 1; k <= 24; ++k)
        EXPECT_EQ(cover->system().hasSize(k), k >= c.smallest && k <= c.n) << "size " << k;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Covers, NamedCover, ::testing::Values(
    CoverCase{"trixie", "Trixie", 3, 2, 4},
    CoverCase{"patent", "Patent", 3, 1, 7},
    CoverCase{"yankee", "Yankee", 4, 2, 11},
    CoverCase{"lucky15", "Lucky 15", 4, 1, 15},
    CoverCase{"canadian", "Canadian", 5, 2, 26},
    CoverCase{"superyankee", "Canadian", 5, 2, 26},
    CoverCase{"lucky31", "Lucky 31", 5, 1, 31},
    CoverCase{"heinz", "Heinz", 6, 2, 57},
    CoverCase{"lucky63", "Lucky 63", 6, 1, 63},
    CoverCase{"superheinz", "Super Heinz", 7, 2, 120},
    CoverCase{"goliath", "Goliath", 8, 2, 247},
    CoverCase{"Lucky15", "Lucky 15", 4, 1, 15},          // any case
    CoverCase{"SUPERYANKEE", "Canadian", 5, 2, 26}));
// clang-format on

TEST(NamedCover, OtherNamesFindNone)
{
    // Only whole names match: a prefix, an extra character or an inner space finds nothing.
    for (const std::string_view typed : {"", "lucky", "lucky 15", "lucky155", "super", "yankees", "fullcover"})
        EXPECT_EQ(core::findCover(typed), nullptr) << typed;
}

TEST(FullCover, IsEverySizeFromTwoOrOne)
{
    // Sizes 2 to 4 of 4 give 6 + 4 + 1 = 11 bets, the Yankee.
    EXPECT_EQ(core::fullCover(4), core::findCover("yankee")->system());
    EXPECT_EQ(core::fullCoverWithSingles(8).betCount(), 255);
    // 24 events have 2^24 − 1 = 16,777,215 nonempty subsets; leaving out the 24 singles gives the
    // full cover.
    EXPECT_EQ(core::fullCover(24).betCount(), 16777215 - 24);
    EXPECT_EQ(core::fullCoverWithSingles(24).betCount(), 16777215);
    // One event has no size from 2 up, so the cover without singles is empty.
    EXPECT_EQ(core::fullCover(1).betCount(), 0);
    EXPECT_EQ(core::fullCoverWithSingles(1).betCount(), 1);
}

} // namespace

// A range is cut to the sizes there are, so an empty events-per-bet edit (0 to 0) gives none.
TEST(SizesFrom, HoldsOnlyTheSizesThereAre)
{
    // Size k sets bit k − 1: sizes 2 to 4 set bits 1 to 3, giving 0b1110.
    EXPECT_EQ(core::sizesFrom(2, 4), 0b1110u);
    EXPECT_EQ(core::sizesFrom(1, 24), 0xFFFFFFu);
    EXPECT_EQ(core::sizesFrom(5, 3), 0u);
    EXPECT_EQ(core::sizesFrom(0, 0), 0u);
    // Size 0 is cut, so this leaves sizes 1 and 2.
    EXPECT_EQ(core::sizesFrom(0, 2), 0b11u);
    // Only sizes 23 and 24 exist, giving bits 22 and 23.
    EXPECT_EQ(core::sizesFrom(23, 30), 0xC00000u);
}
