// Products, bet returns and totals, compared to the bit.
#include "Failure.h"
#include "NumberText.h"
#include "Returns.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace {

struct Event {
    const char *odds;
    core::OutcomeCode outcome;
};

core::EventTable eventsOf(const std::vector<Event> &list)
{
    core::EventTable events;
    core::setDefaults(events);
    for (std::size_t i = 0; i < list.size(); ++i) {
        core::setOdds(events[i], core::numberEntry(list[i].odds, 0.0L, '.'));
        events[i].Outcome = list[i].outcome;
    }
    return events;
}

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

TEST(TotalReturn, DefaultsGiveThirtyNineSixteenths)
{
    core::EventTable events;
    core::setDefaults(events);
    core::CombinationTable table;
    core::BuildCombinations(table, 3.0, 6.0);
    for (std::int32_t r = 0; r < table.CombinationCount; ++r) {
        EXPECT_EQ(core::CombinationProduct(table, events, r, 3.0), 1.953125L);
        EXPECT_EQ(core::betReturn(table, events, r, 3.0, 20.0), 1.953125);
    }
    EXPECT_EQ(core::TotalReturn(table, events, 3.0, 20.0), 39.0625);
}

TEST(TotalReturn, MixedOutcomesSixEvents)
{
    const auto events = eventsOf({{"1.25", Won}, {"2.10", Lost}, {"1.80", Returned}, {"1.50", Won}, {"3.00", Won}, {"1.25", Won}});
    core::CombinationTable table;
    core::BuildCombinations(table, 3.0, 6.0);
    EXPECT_EQ(core::CombinationProduct(table, events, find(table, {1, 3, 4}), 3.0), 1.875L);
    EXPECT_EQ(core::CombinationProduct(table, events, find(table, {1, 4, 5}), 3.0), 5.625L);
    EXPECT_EQ(core::CombinationProduct(table, events, find(table, {2, 5, 6}), 3.0), 0.0L);
    EXPECT_EQ(core::TotalReturn(table, events, 3.0, 20.0), 35.59375);
}

TEST(TotalReturn, FourEventsTwoPerBetRoundsInDouble)
{
    const auto events = eventsOf({{"1.90", Won}, {"2.35", Won}, {"1.45", Lost}, {"1.75", Returned}});
    core::CombinationTable table;
    core::BuildCombinations(table, 2.0, 4.0);
    const double products[] = {4.465, 0, 1.9, 0, 2.35, 0};
    for (std::int32_t r = 0; r < 6; ++r)
        EXPECT_EQ(static_cast<double>(core::CombinationProduct(table, events, r, 2.0)), products[r]) << "row " << r;
    EXPECT_EQ(core::stakePerBet(table, 10.0), 10.0 / 6.0);
    EXPECT_EQ(core::TotalReturn(table, events, 2.0, 10.0), 14.524999999999999);
    EXPECT_EQ(core::generalText(core::TotalReturn(table, events, 2.0, 10.0), 6, 4, '.'), "14.525");
}

TEST(TotalReturn, SingleBetOfFiveEvents)
{
    const auto events = eventsOf({{"1.5", Won}, {"2", Won}, {"1.1", Won}, {"1.2", Won}, {"1.3", Won}});
    core::CombinationTable table;
    core::BuildCombinations(table, 5.0, 5.0);
    EXPECT_EQ(core::fixedText(core::CombinationProduct(table, events, 0, 5.0), 6, 4, '.'), "5.1480");
    EXPECT_EQ(core::TotalReturn(table, events, 5.0, 100.0), 514.8);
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
    auto events = eventsOf({{"1.37", Won}, {"2.91", Won}, {"1.05", Lost}, {"3.33", Won}, {"1.75", Returned},
                            {"7.77", Won}, {"1.01", Won}, {"2.22", Won}, {"0", Won}, {"-1.5", Won}, {"4.44", Won}});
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
    const char *expected = "Could not convert variant of type (Null) into type (Double)";
    try {
        core::TotalReturn(table, events, 3.0, std::nullopt);
        FAIL() << "no failure";
    } catch (const core::ConversionError &failure) {
        EXPECT_STREQ(failure.what(), expected);
    }
    EXPECT_THROW(core::betReturn(table, events, 0, 3.0, std::nullopt), core::ConversionError);
    try {
        core::CombinationProduct(table, events, 0, std::nullopt);
        FAIL() << "no failure";
    } catch (const core::ConversionError &failure) {
        EXPECT_STREQ(failure.what(), "Could not convert variant of type (Null) into type (Integer)");
    }
}

TEST(TotalReturn, BeyondTheDoubleRangeIsAnOverflow)
{
    auto events = eventsOf({});
    for (auto &event : events)
        core::setOdds(event, 9.0e14L);
    core::CombinationTable table;
    core::BuildCombinations(table, 24.0, 24.0);
    EXPECT_GT(core::CombinationProduct(table, events, 0, 24.0), 1e350L); // extended still holds it
    for (const auto &call : {std::function<void()>([&] { core::TotalReturn(table, events, 24.0, 20.0); }),
                             std::function<void()>([&] { core::betReturn(table, events, 0, 24.0, 20.0); })}) {
        try {
            call();
            FAIL() << "no failure";
        } catch (const core::FloatingPointError &failure) {
            EXPECT_STREQ(failure.what(), "Floating point overflow");
        }
    }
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
