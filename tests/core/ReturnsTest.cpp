// Products, bet returns and totals, compared to the bit.
#include "tests/core/FailsWith.h"
#include "core/numbers/Failure.h"
#include "core/numbers/NumberText.h"
#include "core/returns/Returns.h"
#include "tests/core/TestEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using testing_support::failsWith;

using Event = testing_support::TestEvent;
using testing_support::eventsOf;

constexpr auto Won = core::OutcomeCode::Won;
constexpr auto Lost = core::OutcomeCode::Lost;
constexpr auto Returned = core::OutcomeCode::Returned;

// The index of a combination given by its members.
std::int32_t find(const core::CombinationTable &table, std::vector<int> members)
{
    for (std::int32_t r = 0; r < table.CombinationCount; ++r) {
        std::vector<int> row(table.row(r), table.row(r) + table.width());
        if (row == members)
            return r;
    }
    return -1;
}

// A bet of a worked example. Every field but `members` may be left out where the example does
// not work it out.
struct WorkedBet {
    std::vector<int> members;                // none: every bet of the system
    std::optional<long double> product = {}; // compared as `Precision` says
    std::optional<double> betReturn = {};
    std::string_view productText = {}; // fixed form, 6 digits and 4 decimals
};

// How a worked product is compared: to the bit in extended (a product that is exact there), or
// after rounding to double (a decimal product, written as the double nearest to it).
enum class Precision { Extended, Double };

struct WorkedTotal {
    std::string_view name;
    std::vector<Event> events; // the first events; the rest keep their defaults
    double k;
    double n;
    double stake;
    Precision precision;
    std::vector<WorkedBet> bets;
    double total;
    std::optional<double> stakePerBet = {};
    std::string_view totalText = {}; // general form, 6 digits
};
std::ostream &operator<<(std::ostream &out, const WorkedTotal &c) { return out << c.name; }

class WorkedTotals : public ::testing::TestWithParam<WorkedTotal> { };

TEST_P(WorkedTotals, GiveTheWorkedFigures)
{
    const auto &c = GetParam();
    const core::EventTable events = eventsOf(c.events);
    core::CombinationTable table;
    core::BuildCombinations(table, c.k, c.n);
    for (const WorkedBet &bet : c.bets) {
        std::vector<std::int32_t> rows;
        if (bet.members.empty()) {
            for (std::int32_t r = 0; r < table.CombinationCount; ++r)
                rows.push_back(r);
        } else {
            const std::int32_t r = find(table, bet.members);
            ASSERT_GE(r, 0) << "no such bet";
            rows.push_back(r);
        }
        for (const std::int32_t r : rows) {
            SCOPED_TRACE(::testing::Message() << "row " << r);
            const long double product = core::CombinationProduct(table, events, r, c.k);
            if (bet.product && c.precision == Precision::Extended) {
                EXPECT_EQ(product, *bet.product);
            }
            if (bet.product && c.precision == Precision::Double) {
                EXPECT_EQ(static_cast<double>(product), static_cast<double>(*bet.product));
            }
            if (bet.betReturn) {
                EXPECT_EQ(core::betReturn(table, events, r, c.k, c.stake), *bet.betReturn);
            }
            if (!bet.productText.empty()) {
                EXPECT_EQ(core::fixedText(product, 6, 4, '.'), bet.productText);
            }
        }
    }
    if (c.stakePerBet) {
        EXPECT_EQ(core::stakePerBet(table, c.stake), *c.stakePerBet);
    }
    const double total = core::TotalReturn(table, events, c.k, c.stake);
    EXPECT_EQ(total, c.total);
    if (!c.totalText.empty()) {
        EXPECT_EQ(core::generalText(total, 6, 4, '.'), c.totalText);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Systems, WorkedTotals,
    ::testing::Values(
        WorkedTotal{.name = "DefaultsGiveThirtyNineSixteenths",
                    .events = {},
                    .k = 3.0, .n = 6.0, .stake = 20.0,
                    .precision = Precision::Extended,
                    .bets = {{.members = {}, .product = 1.953125L, .betReturn = 1.953125}},
                    .total = 39.0625},
        WorkedTotal{.name = "MixedOutcomesSixEvents",
                    .events = {{"1.25", Won}, {"2.10", Lost}, {"1.80", Returned}, {"1.50", Won}, {"3.00", Won}, {"1.25", Won}},
                    .k = 3.0, .n = 6.0, .stake = 20.0,
                    .precision = Precision::Extended,
                    .bets = {{.members = {1, 3, 4}, .product = 1.875L},
                             {.members = {1, 4, 5}, .product = 5.625L},
                             {.members = {2, 5, 6}, .product = 0.0L}},
                    .total = 35.59375},
        WorkedTotal{.name = "FourEventsTwoPerBetRoundsInDouble",
                    .events = {{"1.90", Won}, {"2.35", Won}, {"1.45", Lost}, {"1.75", Returned}},
                    .k = 2.0, .n = 4.0, .stake = 10.0,
                    .precision = Precision::Double,
                    .bets = {{.members = {1, 2}, .product = 4.465},
                             {.members = {1, 3}, .product = 0.0},
                             {.members = {1, 4}, .product = 1.9},
                             {.members = {2, 3}, .product = 0.0},
                             {.members = {2, 4}, .product = 2.35},
                             {.members = {3, 4}, .product = 0.0}},
                    .total = 14.524999999999999,
                    .stakePerBet = 10.0 / 6.0,
                    .totalText = "14.525"},
        WorkedTotal{.name = "SingleBetOfFiveEvents",
                    .events = {{"1.5", Won}, {"2", Won}, {"1.1", Won}, {"1.2", Won}, {"1.3", Won}},
                    .k = 5.0, .n = 5.0, .stake = 100.0,
                    .precision = Precision::Double,
                    .bets = {{.members = {1, 2, 3, 4, 5}, .productText = "5.1480"}},
                    .total = 514.8}),
    [](const ::testing::TestParamInfo<WorkedTotal> &row) { return std::string(row.param.name); });
// clang-format on

TEST(ProductBound, TakesTheLargestMagnitudesAndNotesASign)
{
    // Effective odds 2, -900000, 1.5, 0 (lost at 50) and 1 (returned at -7); the sixth is beyond n.
    const core::EventTable events
        = eventsOf({{"2", Won}, {"-900000", Won}, {"1.5", Won}, {"50", Lost}, {"-7", Returned}, {"-1000000", Won}});
    const core::ProductBound two = core::productBound(events, 5, 2);
    EXPECT_EQ(two.magnitude, 1800000.0L); // 900000 × 2, though the product of the two is negative
    EXPECT_TRUE(two.negative);
    const core::ProductBound positive = core::productBound(eventsOf({{"2", Won}, {"3", Won}, {"-5", Lost}}), 3, 3);
    EXPECT_EQ(positive.magnitude, 0.0L); // 3 × 2 × 0: a lost event's odds are 0 whatever was typed
    EXPECT_FALSE(positive.negative);
}

TEST(TotalReturn, AllReturnedGivesTheStakeBack)
{
    auto events = eventsOf({});
    for (auto &event : events)
        event.Outcome = Returned;
    core::CombinationTable table;
    core::BuildCombinations(table, 7.0, 19.0);
    // Each of the 50388 additions may round by half an ulp of the running total.
    const double bound = table.CombinationCount * 123.45 * std::numeric_limits<double>::epsilon();
    EXPECT_NEAR(core::TotalReturn(table, events, 7.0, 123.45), 123.45, bound);
}

TEST(TotalReturn, MatchesTheSumOfTheBetReturnsToTheBit)
{
    // The total carries partial products from row to row; it must equal the row-by-row sum.
    // clang-format off
    auto events = eventsOf({{"1.37", Won}, {"2.91", Won}, {"1.05", Lost}, {"3.33", Won}, {"1.75", Returned},
                            {"7.77", Won}, {"1.01", Won}, {"2.22", Won}, {"0", Won}, {"-1.5", Won}, {"4.44", Won}});
    // clang-format on
    core::CombinationTable table;
    for (double k : {1.0, 4.0, 6.0, 11.0}) {
        core::BuildCombinations(table, k, 11.0);
        double sum = 0.0;
        for (std::int32_t r = 0; r < table.CombinationCount; ++r)
            sum = static_cast<double>(static_cast<long double>(sum) + core::betReturn(table, events, r, k, 77.7));
        EXPECT_EQ(core::TotalReturn(table, events, k, 77.7), sum) << "k = " << k;
    }
}

TEST(TotalReturn, NoStakeFailsWithTheConversionText)
{
    core::EventTable events;
    core::setDefaults(events);
    core::CombinationTable table;
    core::BuildCombinations(table, 3.0, 6.0);
    EXPECT_TRUE(failsWith<core::ConversionError>([&] { core::TotalReturn(table, events, 3.0, std::nullopt); },
                                                 "Could not convert variant of type (Null) into type (Double)"));
    EXPECT_THROW(core::betReturn(table, events, 0, 3.0, std::nullopt), core::ConversionError);
    EXPECT_TRUE(failsWith<core::ConversionError>([&] { core::CombinationProduct(table, events, 0, std::nullopt); },
                                                 "Could not convert variant of type (Null) into type (Integer)"));
}

TEST(TotalReturn, BeyondTheDoubleRangeIsAnOverflow)
{
    auto events = eventsOf({});
    for (auto &event : events)
        core::setOdds(event, 9.0e14L);
    core::CombinationTable table;
    core::BuildCombinations(table, 24.0, 24.0);
    EXPECT_GT(core::CombinationProduct(table, events, 0, 24.0), 1e350L); // extended still holds it
    EXPECT_TRUE(failsWith<core::FloatingPointError>([&] { core::TotalReturn(table, events, 24.0, 20.0); },
                                                    "Floating point overflow"));
    EXPECT_TRUE(failsWith<core::FloatingPointError>([&] { core::betReturn(table, events, 0, 24.0, 20.0); },
                                                    "Floating point overflow"));
}

TEST(TotalReturn, OverflowsWhenOnlyTheSumLeavesTheDoubleRange)
{
    // Four single bets on odds of 2 share a stake of 2^1023: each returns 2^1022, a finite double,
    // and the running total reaches 2^1024 at the fourth, beyond the double range.
    const auto events = eventsOf({{"2", Won}, {"2", Won}, {"2", Won}, {"2", Won}});
    const double stake = std::ldexp(1.0, 1023);
    core::CombinationTable table;
    core::BuildCombinations(table, 1.0, 4.0);
    for (std::int32_t r = 0; r < table.CombinationCount; ++r)
        EXPECT_EQ(core::betReturn(table, events, r, 1.0, stake), std::ldexp(1.0, 1022)) << "row " << r;
    EXPECT_TRUE(failsWith<core::FloatingPointError>([&] { core::TotalReturn(table, events, 1.0, stake); },
                                                    "Floating point overflow"));
}

TEST(TotalReturn, NoCombinationsIsZero)
{
    core::EventTable events;
    core::setDefaults(events);
    core::CombinationTable table;
    core::BuildCombinations(table, std::nullopt, 6.0);
    EXPECT_EQ(core::TotalReturn(table, events, 3.0, 20.0), 0.0);
}
} // namespace
