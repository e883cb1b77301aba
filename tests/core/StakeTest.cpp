// A stake typed as the total or as each bet's, and the other figure made from it.
#include "core/numbers/Failure.h"
#include "core/returns/Stake.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

constexpr auto Total = core::StakeBasis::Total;
constexpr auto PerBet = core::StakeBasis::PerBet;

struct StakeCase {
    const char *what;
    core::Stake stake;
    std::int32_t bets;
    double perBet;
    double total;
};

std::ostream &operator<<(std::ostream &out, const StakeCase &c) { return out << c.what; }

class StakeConversion : public ::testing::TestWithParam<StakeCase> { };

TEST_P(StakeConversion, GivesThePerBetAndTotalStakes)
{
    const auto &c = GetParam();
    EXPECT_EQ(c.stake.perBet(c.bets), c.perBet);
    EXPECT_EQ(c.stake.total(c.bets), c.total);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bases, StakeConversion, ::testing::Values(
    StakeCase{"a 50p Lucky 15 costs 7.50", {PerBet, 0.5}, 15, 0.5, 7.5},
    StakeCase{"a 7.50 Lucky 15 is 50p a bet", {Total, 7.5}, 15, 0.5, 7.5},
    StakeCase{"a 1 Yankee costs 11", {PerBet, 1.0}, 11, 1.0, 11.0},
    // 0.1 is 3602879701896397 / 2^55; three of it lie halfway between two doubles, and the tie
    // goes to the even one, above 0.3.
    StakeCase{"the total rounded once to the nearest double", {PerBet, 0.1}, 3, 0.1, 0.30000000000000004},
    StakeCase{"every size of 24 events", {PerBet, 100.0}, 16777215, 100.0, 1677721500.0}));
// clang-format on

TEST(StakeConversion, NoAmountIsAConversionFailure)
{
    for (const core::StakeBasis basis : {Total, PerBet}) {
        EXPECT_THROW((core::Stake{basis, std::nullopt}.perBet(4)), core::ConversionError);
        EXPECT_THROW((core::Stake{basis, std::nullopt}.total(4)), core::ConversionError);
    }
}

} // namespace
