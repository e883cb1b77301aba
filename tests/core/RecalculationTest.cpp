// The recalculation on two threads against the table built and the total made one after the
// other: the same rows, count and total to the bit, the same failures, whatever the system.
#include "core/walk/Combinations.h"
#include "core/numbers/Failure.h"
#include "core/returns/Recalculation.h"
#include "core/returns/Returns.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// Everything a recalculation leaves behind: the table, and the total as its bits or the failure
// as its type and text.
struct Outcome {
    // With the rows below, these fields make the defaulted == compare a whole table: a different
    // count, width, event count or banker mask fails just as a different byte does.
    std::int32_t count = 0;
    int width = 0;
    int eventCount = 0;
    std::uint32_t bankers = 0;
    // Holds count × width bytes copied as one run from row 0, so every entry of every row is
    // compared, including any left over from the larger system built first.
    std::vector<std::uint8_t> rows;
    // Holds either "bits " and the total's 64 bits in decimal, or the failure's dynamic type name
    // and text, so equal text demands the very same total to the bit or the very same failure.
    std::string total;

    bool operator==(const Outcome &) const = default;
};

// Prints the shape and the total for failure messages; the rows are left out, so a mismatch in
// them shows only as unequal outcomes.
std::ostream &operator<<(std::ostream &out, const Outcome &outcome)
{
    return out << outcome.count << " bets of " << outcome.width << " from " << outcome.eventCount << ", bankers "
               << outcome.bankers << ", total " << outcome.total;
}

// Calls total once; a std::exception it throws becomes its type and text, and anything else
// propagates and fails the test.
template <class Total>
std::string totalOf(Total &&total)
{
    try {
        // std::bit_cast needs total() to return an 8-byte trivially copyable value; comparing its
        // bits rather than the double keeps +0.0 apart from −0.0 and lets a NaN equal a NaN of the
        // same bits, where == would not.
        return "bits " + std::to_string(std::bit_cast<std::uint64_t>(total()));
    } catch (const std::exception &failure) {
        // typeid on the caught reference names the dynamic type thrown, not std::exception; its
        // spelling is the compiler's, but both sides of each comparison come from the same build.
        return std::string(typeid(failure).name()) + ": " + failure.what();
    }
}

Outcome outcomeOf(const core::CombinationTable &table, std::string total)
{
    Outcome outcome{table.CombinationCount, table.width(), table.eventCount(), table.bankers(), {}, std::move(total)};
    // With no combinations row(0) is never touched, so an empty table gives no rows.
    if (table.CombinationCount > 0)
        outcome.rows.assign(
            table.row(0),
            table.row(0) + static_cast<std::size_t>(table.CombinationCount) * static_cast<std::size_t>(table.width()));
    return outcome;
}

// Whatever the table's build throws, as type and text; empty when it throws nothing.
template <class Build>
std::string buildFailureOf(Build &&build)
{
    try {
        build();
    } catch (const std::exception &failure) {
        return std::string(typeid(failure).name()) + ": " + failure.what();
    }
    return {};
}

// Default keeps the odds setDefaults gave; the others overwrite every event's odds.
enum class Odds { Default, Varied, Huge, Two };

core::EventTable eventsWith(Odds odds)
{
    core::EventTable events;
    core::setDefaults(events);
    // Every entry of the table is set, not just the first n, so events outside a system are also
    // the same for both recalculations.
    for (std::size_t e = 0; e < events.size(); ++e) {
        switch (odds) {
        case Odds::Default:
            break;
        case Odds::Varied:
            // Odds climb 1.05, 1.42, 1.79 and so on; indexes 3, 8, 13, 18 and 23 are lost and 2, 9
            // and 16 returned, the lost test going first so index 23, which fits both, is lost.
            core::setOdds(events[e], 1.05L + 0.37L * static_cast<long double>(e));
            events[e].Outcome = e % 5 == 3 ? core::OutcomeCode::Lost
                : e % 7 == 2               ? core::OutcomeCode::Returned
                                           : core::OutcomeCode::Won;
            break;
        case Odds::Huge:
            // With stake 1e300 over 184756 bets of 10, each bet's return, about 5.4e294 × 9e140,
            // is already past the double range.
            core::setOdds(events[e], 9.0e14L);
            break;
        case Odds::Two:
            // Every product is 2^k, so only the sum overflows: 1 of 4 with stake 2^1023 gives
            // 2^1021 a bet, returns of 2^1022, and four of them reach 2^1024.
            core::setOdds(events[e], 2.0L);
            break;
        }
    }
    return events;
}

// One parametrised case: k, n and stake are EditValues, so a case can give none with std::nullopt;
// bankers are event numbers passed to Bankers::mark.
struct System {
    const char *name;
    core::EditValue k;
    core::EditValue n;
    std::vector<int> bankers;
    core::EditValue stake;
    Odds odds;
    const char *failure = ""; // the end of the text the build or the total fails with, if it fails
};

std::ostream &operator<<(std::ostream &out, const System &system) { return out << system.name; }

class ConcurrentRecalculation : public ::testing::TestWithParam<System> { };

TEST_P(ConcurrentRecalculation, EqualsTheTableThenTheTotalToTheBit)
{
    const System &system = GetParam();
    const core::EventTable events = eventsWith(system.odds);
    core::Bankers bankers;
    for (const int event : system.bankers)
        bankers.mark(event, true);

    // Each table first holds a larger system, so that entries left over from it would show.
    core::CombinationTable sequential;
    core::BuildCombinations(sequential, 9.0, 18.0);
    // The reference first builds the table alone, then computes TotalReturn only if the build
    // threw nothing.
    const std::string sequentialFailure
        = buildFailureOf([&] { core::BuildCombinations(sequential, system.k, system.n, bankers); });
    // A failed build still leaves a table whose shape and rows are compared, with the failure text
    // in place of a total.
    const Outcome expected
        = outcomeOf(sequential,
                    sequentialFailure.empty()
                        ? totalOf([&] { return core::TotalReturn(sequential, events, system.k, system.stake); })
                        : sequentialFailure);
    // Checks that each case takes the path its failure field promises, so a case meant to fail
    // cannot pass by succeeding on both sides.
    if (*system.failure == '\0')
        EXPECT_TRUE(expected.total.starts_with("bits ")) << expected;
    else
        EXPECT_TRUE(expected.total.ends_with(system.failure)) << expected;

    // From 0 bets on two threads always; from no number of bets never; and as the window runs it.
    for (const std::int32_t concurrentFrom : {0, std::numeric_limits<std::int32_t>::max(), core::ConcurrentBets}) {
        // Each threshold gets a fresh table filled with the same larger system, so every run
        // starts from the state the reference did.
        core::CombinationTable table;
        core::BuildCombinations(table, 9.0, 18.0);
        core::RecalculatedTotal total;
        const std::string failure = buildFailureOf([&] {
            // recalculate both builds and totals; whatever it throws is caught here and must match
            // the reference build's failure text, type name included.
            total = core::recalculate(table, events, system.k, system.n, bankers, system.stake, concurrentFrom);
        });
        EXPECT_EQ(failure, sequentialFailure) << "from " << concurrentFrom << " bets";
        // The total's own failures, such as an overflow, surface through value() and are compared
        // as text like the reference's.
        EXPECT_EQ(outcomeOf(table, failure.empty() ? totalOf([&] { return total.value(); }) : failure), expected)
            << "from " << concurrentFrom << " bets";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Systems, ConcurrentRecalculation, ::testing::Values(
    System{"Large", 10.0, 20.0, {}, 20.0, Odds::Default},
    System{"LargeWithLostAndReturnedEvents", 9.0, 19.0, {}, 37.5, Odds::Varied},
    System{"TwoBankers", 11.0, 21.0, {6, 18}, 20.0, Odds::Varied},
    System{"FourBankersOneLost", 10.0, 20.0, {3, 4, 9, 15}, 20.0, Odds::Varied},
    System{"BankersAreAllTheBet", 3.0, 20.0, {1, 2, 20}, 20.0, Odds::Default},
    System{"TooManyBankers", 2.0, 20.0, {1, 2, 20}, 20.0, Odds::Default},
    System{"BankersBeyondTheEvents", 4.0, 6.0, {5, 7, 24}, 20.0, Odds::Varied},
    System{"Small", 2.0, 5.0, {}, 20.0, Odds::Varied},
    System{"NoStake", 10.0, 20.0, {}, std::nullopt, Odds::Default, "(Null) into type (Double)"},
    System{"NoStakeSmall", 2.0, 5.0, {}, std::nullopt, Odds::Default, "(Null) into type (Double)"},
    System{"InfiniteStake", 10.0, 20.0, {}, std::numeric_limits<double>::infinity(), Odds::Default, "Invalid floating point operation"},
    System{"EveryReturnOverflows", 10.0, 20.0, {}, 1e300, Odds::Huge, "Floating point overflow"},
    System{"OnlyTheSumOverflows", 1.0, 4.0, {}, std::ldexp(1.0, 1023), Odds::Two, "Floating point overflow"},
    System{"OnlyTheSumOverflowsLarge", 10.0, 20.0, {}, std::numeric_limits<double>::max(), Odds::Two, "Floating point overflow"},
    System{"NoK", std::nullopt, 20.0, {}, 20.0, Odds::Default},
    System{"NoN", 10.0, std::nullopt, {}, 20.0, Odds::Default},
    System{"KAboveN", 8.0, 6.0, {}, 20.0, Odds::Default},
    System{"KOutOfIntegerRange", 1e10, 6.0, {}, 20.0, Odds::Default, "(Double) into type (Integer)"},
    System{"TooManyEvents", 10.0, 25.0, {}, 20.0, Odds::Default, "at most 24 events"}),
    [](const ::testing::TestParamInfo<System> &system) { return std::string(system.param.name); });
// clang-format on

} // namespace
