// The analysis: worked cases by hand, and for random systems every what-if total against the
// window's total for the same outcomes, to the bit.
#include "core/analysis/Analysis.h"
#include "core/walk/BetSystem.h"
#include "core/walk/Combinations.h"
#include "core/walk/Covers.h"
#include "core/numbers/NumberText.h"
#include "core/returns/Returns.h"
#include "core/returns/SystemReturns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr auto Won = core::OutcomeCode::Won;
constexpr auto Lost = core::OutcomeCode::Lost;
constexpr auto Returned = core::OutcomeCode::Returned;

core::Ticket inputOf(const std::vector<const char *> &odds, int perBet, core::EditValue stake)
{
    core::Ticket input{.stake = 20.0};
    core::setDefaults(input.events);
    for (std::size_t i = 0; i < odds.size(); ++i)
        core::setOdds(input.events[i], core::numberEntry(odds[i], 0.0L, '.'));
    input.n = static_cast<int>(odds.size());
    input.k = perBet;
    input.stake = stake;
    return input;
}

core::Analysis analysed(const core::Ticket &input)
{
    const std::optional<core::Analysis> result = core::analyse(input);
    if (!result)
        throw std::logic_error("no analysis without a stop request");
    return *result;
}

std::string text(core::Money value) { return core::moneyText(value, '.'); }

// One what-if row as the pane shows it.
struct RowCase {
    int losing;
    std::string minReturn;
    std::vector<int> minLosers;
    std::string maxReturn;
    std::vector<int> maxLosers;
    std::int32_t winningBets;
    std::string minProfit;
    std::string maxProfit;
};

struct WorkedCase {
    const char *name;
    std::vector<const char *> odds;
    int perBet;
    double stake;
    std::string stakePerBet;
    std::string maxReturn;
    std::vector<RowCase> rows;
    std::optional<int> possible;
    std::optional<int> certain;
};
std::ostream &operator<<(std::ostream &out, const WorkedCase &c) { return out << c.name; }

class WorkedAnalysis : public ::testing::TestWithParam<WorkedCase> { };

TEST_P(WorkedAnalysis, GivesTheFiguresWorkedByHand)
{
    const auto &c = GetParam();
    const core::Analysis result = analysed(inputOf(c.odds, c.perBet, c.stake));
    EXPECT_EQ(text(result.stakePerBet), c.stakePerBet);
    EXPECT_EQ(text(result.maxReturn), c.maxReturn);
    ASSERT_EQ(result.whatIf.size(), c.rows.size());
    for (std::size_t j = 0; j < c.rows.size(); ++j) {
        const core::WhatIfRow &row = result.whatIf[j];
        const RowCase &expected = c.rows[j];
        SCOPED_TRACE("losing " + std::to_string(expected.losing));
        EXPECT_EQ(row.losing, expected.losing);
        EXPECT_EQ(text(row.minReturn), expected.minReturn);
        EXPECT_EQ(row.minLosers, expected.minLosers);
        EXPECT_EQ(text(row.maxReturn), expected.maxReturn);
        EXPECT_EQ(row.maxLosers, expected.maxLosers);
        EXPECT_EQ(row.minWinningBets, expected.winningBets);
        EXPECT_EQ(row.maxWinningBets, expected.winningBets);
        EXPECT_EQ(text(row.minProfit), expected.minProfit);
        EXPECT_EQ(text(row.maxProfit), expected.maxProfit);
    }
    ASSERT_TRUE(result.breakEven);
    EXPECT_EQ(result.breakEven->possible, c.possible);
    EXPECT_EQ(result.breakEven->certain, c.certain);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Systems, WorkedAnalysis, ::testing::Values(
    // Bets 9.92, 10.385 and 10.72 at 10 each.
    WorkedCase{"two of three", {"3.10", "3.20", "3.35"}, 2, 30.0, "10", "310.25",
               {{0, "310.25", {}, "310.25", {}, 3, "280.25", "280.25"},
                {1, "99.2", {3}, "107.2", {1}, 1, "69.2", "77.2"},
                {2, "0", {2, 3}, "0", {1, 2}, 0, "-30", "-30"},
                {3, "0", {1, 2, 3}, "0", {1, 2, 3}, 0, "-30", "-30"}},
               2, 2},
    // Singles: a profit is possible with the 4.00 alone, certain only with two winners.
    WorkedCase{"singles", {"2.00", "1.50", "4.00"}, 1, 3.0, "1", "7.5",
               {{0, "7.5", {}, "7.5", {}, 3, "4.5", "4.5"},
                {1, "3.5", {3}, "6", {2}, 2, "0.5", "3"},
                {2, "1.5", {1, 3}, "4", {1, 2}, 1, "-1.5", "1"},
                {3, "0", {1, 2, 3}, "0", {1, 2, 3}, 0, "-3", "-3"}},
               1, 2},
    // Equal odds: the lower event number counts as the lower odds.
    WorkedCase{"equal odds", {"2.00", "2.00", "2.00", "2.00"}, 2, 12.0, "2", "48",
               {{0, "48", {}, "48", {}, 6, "36", "36"},
                {1, "24", {4}, "24", {1}, 3, "12", "12"},
                {2, "8", {3, 4}, "8", {1, 2}, 1, "-4", "-4"},
                {3, "0", {2, 3, 4}, "0", {1, 2, 3}, 0, "-12", "-12"},
                {4, "0", {1, 2, 3, 4}, "0", {1, 2, 3, 4}, 0, "-12", "-12"}},
               3, 3},
    // No number of winners makes a profit at odds below 1.
    WorkedCase{"odds below one", {"0.50", "0.90", "0"}, 1, 3.0, "1", "1.4",
               {{0, "1.4", {}, "1.4", {}, 3, "-1.6", "-1.6"},
                {1, "0.5", {2}, "1.4", {3}, 2, "-2.5", "-1.6"},
                {2, "0", {1, 2}, "0.9", {1, 3}, 1, "-3", "-2.1"},
                {3, "0", {1, 2, 3}, "0", {1, 2, 3}, 0, "-3", "-3"}},
               std::nullopt, std::nullopt}));
// clang-format on

TEST(Analysis, FiguresForTheOutcomesAsEntered)
{
    core::Ticket input = inputOf({"3.10", "3.20", "3.35"}, 2, 30.0);
    input.events[1].Outcome = Lost;
    const core::Analysis result = analysed(input);
    EXPECT_EQ(result.bets, 3);
    EXPECT_EQ(result.stake, 30.0);
    EXPECT_EQ(text(result.totalReturn), "103.85");
    EXPECT_EQ(text(result.profit), "73.85");
    EXPECT_EQ(core::percentText(result.returnOnStake, ','), "246,167%");
    EXPECT_EQ(text(result.maxReturn), "310.25"); // outcomes play no part in the maximum
}

TEST(Analysis, NegativeOddsGiveNoTable)
{
    const core::Analysis result = analysed(inputOf({"2.00", "-1.50", "3.00"}, 2, 10.0));
    EXPECT_TRUE(result.negativeOdds);
    EXPECT_TRUE(result.whatIf.empty());
    EXPECT_FALSE(result.breakEven);
    ASSERT_TRUE(result.maxReturn); // every event won is still one case the window can show
    EXPECT_FALSE(core::NegativeOddsNote.empty());
}

TEST(Analysis, NegativeOddsAreNamedForASystemWithoutBetsToo)
{
    // No bets: k above n, more bankers than k; the flag still says what the events hold.
    core::Ticket above = inputOf({"2.00", "-1.50", "3.00"}, 4, 10.0);
    core::Ticket bankers = inputOf({"2.00", "3.00", "-1.50"}, 2, 10.0);
    for (const int event : {1, 2, 3})
        bankers.bankers.mark(event, true);
    for (const core::Ticket &input : {above, bankers}) {
        const core::Analysis result = analysed(input);
        EXPECT_EQ(result.bets, 0);
        EXPECT_TRUE(result.negativeOdds);
        EXPECT_TRUE(result.whatIf.empty());
    }
    // Odds below zero beyond the events of the system are no odds of it.
    core::Ticket beyond = inputOf({"2.00", "3.00", "4.00", "-1.50"}, 4, 10.0);
    beyond.n = 3;
    EXPECT_FALSE(analysed(beyond).negativeOdds);
}

TEST(Analysis, AnEmptyStakeLeavesOnlyTheLosersAndCounts)
{
    const core::Analysis result = analysed(inputOf({"3.10", "3.20", "3.35"}, 2, std::nullopt));
    EXPECT_EQ(result.bets, 3);
    for (const core::Money money :
         {result.stake, result.stakePerBet, result.totalReturn, result.profit, result.returnOnStake, result.maxReturn})
        EXPECT_FALSE(money);
    ASSERT_EQ(result.whatIf.size(), 4u);
    EXPECT_EQ(result.whatIf[1].maxLosers, std::vector<int>{1});
    EXPECT_EQ(result.whatIf[1].minWinningBets, 1);
    EXPECT_FALSE(result.whatIf[1].minReturn);
    EXPECT_FALSE(result.breakEven);
    EXPECT_EQ(text(result.whatIf[1].maxProfit), "");
}

TEST(Analysis, ASystemWithoutBetsHasOnlyItsCountsAndStake)
{
    struct NoBets {
        int n;
        int k;
        std::vector<int> bankers;
        bool tooManyBankers;
    };
    for (const NoBets &system : {NoBets{3, 4, {}, false}, NoBets{3, 0, {}, false}, NoBets{0, 1, {}, false},
                                 NoBets{6, 2, {1, 3, 5}, true}, NoBets{6, 0, {1}, false}}) {
        SCOPED_TRACE(testing::Message() << system.n << " events, " << system.k << " per bet");
        core::Ticket input = inputOf({}, system.k, 20.0);
        input.n = system.n;
        for (const int event : system.bankers)
            input.bankers.mark(event, true);
        const core::Analysis result = analysed(input);
        EXPECT_EQ(result.bets, 0);
        EXPECT_EQ(result.stake, core::Money(20.0)); // the stake typed is still the stake
        for (const core::Money money :
             {result.stakePerBet, result.totalReturn, result.profit, result.returnOnStake, result.maxReturn})
            EXPECT_FALSE(money);
        EXPECT_TRUE(result.whatIf.empty());
        EXPECT_FALSE(result.breakEven);
        EXPECT_EQ(core::tooManyBankers(result), system.tooManyBankers);
    }
    core::Ticket tooMany = inputOf({}, 3, 20.0);
    tooMany.n = 25;
    EXPECT_THROW(core::analyse(tooMany), std::out_of_range);
}

TEST(Analysis, TotalsBeyondTheDoubleRangeShowOverflow)
{
    core::Ticket input = inputOf({}, 24, 20.0);
    input.n = 24;
    for (core::EventRecord &event : input.events)
        core::setOdds(event, 9.0e14L);
    const core::Analysis result = analysed(input);
    EXPECT_EQ(text(result.totalReturn), "Overflow");
    EXPECT_EQ(text(result.profit), "Overflow");
    EXPECT_EQ(core::percentText(result.returnOnStake, '.'), "Overflow");
    EXPECT_EQ(text(result.whatIf[0].maxReturn), "Overflow");
    EXPECT_EQ(text(result.whatIf[1].maxReturn), "0"); // one lost event leaves no bet
    EXPECT_EQ(result.breakEven->possible, 24);
}

TEST(Analysis, AStopRequestGivesNothing)
{
    core::Ticket input = inputOf({}, 12, 20.0);
    input.n = 24;
    std::stop_source source;
    source.request_stop();
    EXPECT_FALSE(core::analyse(input, source.get_token()));
    input.stake = std::nullopt;
    EXPECT_FALSE(core::analyse(input, source.get_token()));
    // Every size of 24 events, whose totals are walked on two threads.
    input.stake = 20.0;
    input.sizes = core::sizesFrom(1, 24);
    EXPECT_FALSE(core::analyse(input, source.get_token()));
}

// The window's total for these outcomes, through the table as the window fills it.
double windowTotal(const core::EventTable &events, int n, int k, double stake)
{
    core::CombinationTable table;
    core::BuildCombinations(table, k, n);
    return core::TotalReturn(table, events, k, stake);
}

// Events 1 to n won, the listed ones lost.
core::EventTable withLosers(core::EventTable events, int n, const std::vector<int> &losers)
{
    for (int e = 1; e <= n; ++e)
        events[static_cast<std::size_t>(e - 1)].Outcome
            = std::find(losers.begin(), losers.end(), e) != losers.end() ? Lost : Won;
    return events;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Random events and stake: few distinct odds, so that equal odds are common; zero odds now and
// then; any result; any stake in cents.
void randomEventsAndStake(core::Ticket &input, std::mt19937 &random)
{
    const int spread = std::uniform_int_distribution(1, 6)(random);
    for (core::EventRecord &event : input.events) {
        event.Odds = 10000 + 3700 * std::uniform_int_distribution(0, spread)(random);
        if (std::uniform_int_distribution(0, 15)(random) == 0)
            event.Odds = 0;
        event.Outcome = std::array{Won, Lost, Returned}[std::uniform_int_distribution(0, 2)(random)];
    }
    input.stake = std::uniform_int_distribution(1, 100000000)(random) / 100.0;
}

TEST(Analysis, EveryWhatIfTotalIsTheWindowsTotalForThatCase)
{
    std::mt19937 random(20261215);
    for (int system = 0; system < 300; ++system) {
        const int n = std::uniform_int_distribution(3, 11)(random);
        const int k = std::uniform_int_distribution(1, n)(random);
        core::Ticket input{.stake = 20.0};
        input.n = n;
        input.k = k;
        randomEventsAndStake(input, random);
        const core::Analysis result = analysed(input);
        const std::string about = std::to_string(k) + " of " + std::to_string(n) + ", system " + std::to_string(system);

        ASSERT_TRUE(sameBits(*result.totalReturn, windowTotal(input.events, n, k, *input.stake))) << about;
        ASSERT_TRUE(sameBits(*result.maxReturn, windowTotal(withLosers(input.events, n, {}), n, k, *input.stake)))
            << about;
        ASSERT_EQ(result.whatIf.size(), static_cast<std::size_t>(n + 1)) << about;
        for (const core::WhatIfRow &row : result.whatIf) {
            const std::string at = about + ", losing " + std::to_string(row.losing);
            for (const auto &[total, losers] :
                 {std::pair{*row.minReturn, row.minLosers}, {*row.maxReturn, row.maxLosers}}) {
                ASSERT_EQ(losers.size(), static_cast<std::size_t>(row.losing)) << at;
                const core::EventTable events = withLosers(input.events, n, losers);
                ASSERT_TRUE(sameBits(total, windowTotal(events, n, k, *input.stake))) << at;
            }
            // The greatest loses the lowest odds, the least the highest; the lower number first among equals.
            for (int e = 1; e <= n; ++e) {
                const auto odds = [&](int event) { return input.events[static_cast<std::size_t>(event - 1)].Odds; };
                const bool lowLoses = std::find(row.maxLosers.begin(), row.maxLosers.end(), e) != row.maxLosers.end();
                const bool highLoses = std::find(row.minLosers.begin(), row.minLosers.end(), e) != row.minLosers.end();
                for (int other = 1; other <= n; ++other) {
                    const bool otherBelow = odds(other) < odds(e) || (odds(other) == odds(e) && other < e);
                    if (lowLoses && otherBelow) {
                        ASSERT_NE(std::find(row.maxLosers.begin(), row.maxLosers.end(), other), row.maxLosers.end())
                            << at;
                    }
                    if (highLoses && !otherBelow && other != e) {
                        ASSERT_NE(std::find(row.minLosers.begin(), row.minLosers.end(), other), row.minLosers.end())
                            << at;
                    }
                }
            }
            ASSERT_LE(*row.minReturn, *row.maxReturn) << at;
            ASSERT_EQ(row.maxWinningBets, core::binomial(n - row.losing, k)) << at;
        }
    }
}

TEST(Analysis, NoChoiceOfLosersGoesBeyondTheLeastAndGreatest)
{
    // Every choice of lost events, against the row's bounds. Equal odds in another order may
    // round the last bit the other way, hence the relative slack of a few rounding steps.
    const core::Ticket input = inputOf({"1.35", "2.10", "2.10", "3.75", "1.01", "6.40", "2.10"}, 3, 70.0);
    const int n = input.n;
    const core::Analysis result = analysed(input);
    for (unsigned mask = 0; mask < (1u << n); ++mask) {
        std::vector<int> losers;
        for (int e = 1; e <= n; ++e)
            if ((mask & (1u << (e - 1))) != 0)
                losers.push_back(e);
        const core::WhatIfRow &row = result.whatIf[losers.size()];
        const double total = windowTotal(withLosers(input.events, n, losers), n, input.k, 70.0);
        const double slack = 64 * std::numeric_limits<double>::epsilon() * *row.maxReturn;
        EXPECT_LE(total, *row.maxReturn + slack) << "mask " << mask;
        EXPECT_GE(total, *row.minReturn - slack) << "mask " << mask;
    }
}

// A random system of several sizes, with bankers now and then, as the analysis reads it.
core::Ticket randomSystem(std::mt19937 &random)
{
    core::Ticket input{.stake = 20.0};
    input.n = std::uniform_int_distribution(3, 10)(random);
    const int n = input.n;
    while (std::popcount(input.sizes) < 2)
        input.sizes = std::uniform_int_distribution<std::uint32_t>(1, (1u << n) - 1)(random);
    for (int banker = std::uniform_int_distribution(0, 2)(random); banker > 0; --banker)
        input.bankers.mark(std::uniform_int_distribution(1, n)(random), true);
    randomEventsAndStake(input, random);
    input.stakeBasis
        = std::uniform_int_distribution(0, 1)(random) == 0 ? core::StakeBasis::Total : core::StakeBasis::PerBet;
    return input;
}

// The total of a system's bets, one by one in row order, from each bet's own product of its
// events' effective odds: each return and each addition on the x87 unit, as defined, and no walk.
double betByBetTotal(const core::BetSystem &system, const core::EventTable &events, double perBet)
{
    double total = 0.0;
    for (std::int32_t r = 0; r < system.betCount(); ++r) {
        const core::Bet bet = system.unrank(r);
        const long double product = core::productOfEvents(events, bet.events.data(), bet.size);
        const double betReturn = static_cast<double>(static_cast<long double>(static_cast<double>(product)) * perBet);
        total = static_cast<double>(static_cast<long double>(total) + betReturn);
    }
    return total;
}

// Every total of a system of several sizes is the system's total for that case, to the bit: the
// sizes walked in turn with one running sum, each what-if row losing the same events in all of them.
TEST(Analysis, SeveralSizesGiveTheSystemsTotalForEveryCase)
{
    std::mt19937 random(31);
    for (int trial = 0; trial < 200; ++trial) {
        const core::Ticket input = randomSystem(random);
        const int n = input.n;
        const core::BetSystem system{n, input.sizes, input.bankers.among(n)};
        const core::Stake stake{input.stakeBasis, input.stake};
        const core::Analysis result = analysed(input);
        const std::string about = "n " + std::to_string(n) + ", sizes " + std::to_string(input.sizes) + ", bankers "
            + std::to_string(system.bankers) + ", trial " + std::to_string(trial);

        ASSERT_EQ(result.bets, system.betCount()) << about;
        ASSERT_EQ(result.perBet, 0) << about;
        ASSERT_TRUE(sameBits(*result.totalReturn, *core::systemTotalReturn(system, input.events, stake))) << about;
        ASSERT_TRUE(
            sameBits(*result.maxReturn, *core::systemTotalReturn(system, withLosers(input.events, n, {}), stake)))
            << about;
        ASSERT_EQ(result.whatIf.size(), static_cast<std::size_t>(n + 1)) << about;
        for (const core::WhatIfRow &row : result.whatIf) {
            const std::string at = about + ", losing " + std::to_string(row.losing);
            for (const auto &[total, losers, winning] : {std::tuple{*row.minReturn, row.minLosers, row.minWinningBets},
                                                         {*row.maxReturn, row.maxLosers, row.maxWinningBets}}) {
                const core::EventTable events = withLosers(input.events, n, losers);
                ASSERT_TRUE(sameBits(total, *core::systemTotalReturn(system, events, stake))) << at;
                ASSERT_TRUE(sameBits(total, betByBetTotal(system, events, *result.stakePerBet))) << at;
                std::int32_t allWon = 0;
                for (std::int32_t r = 0; r < system.betCount(); ++r) {
                    const core::Bet bet = system.unrank(r);
                    allWon += std::none_of(bet.events.begin(), bet.events.begin() + bet.size, [&](int e) {
                        return std::find(losers.begin(), losers.end(), e) != losers.end();
                    });
                }
                ASSERT_EQ(winning, allWon) << at;
            }
            ASSERT_LE(*row.minReturn, *row.maxReturn) << at;
        }
    }
}

// A system large enough for its totals to be walked on two threads, and its middle sizes by their
// last positions at once: every total still the system's total for that case, to the bit, and the
// same bet by bet without the walk.
TEST(Analysis, ALargeSystemOfSeveralSizesGivesTheSystemsTotalForEveryCase)
{
    std::mt19937 random(47);
    core::Ticket input{.stake = 20.0};
    input.n = 18;
    input.sizes = core::sizesFrom(2, 18);
    randomEventsAndStake(input, random);
    const int n = input.n;
    const core::BetSystem system{n, input.sizes, input.bankers.among(n)};
    ASSERT_EQ(system.betCount(), (1 << 18) - 1 - 18);
    const core::Stake stake{input.stakeBasis, input.stake};
    const core::Analysis result = analysed(input);
    EXPECT_TRUE(sameBits(*result.totalReturn, *core::systemTotalReturn(system, input.events, stake)));
    ASSERT_EQ(result.whatIf.size(), static_cast<std::size_t>(n + 1));
    for (const core::WhatIfRow &row : result.whatIf)
        for (const auto &[total, losers] : {std::pair{*row.minReturn, row.minLosers}, {*row.maxReturn, row.maxLosers}})
            EXPECT_TRUE(sameBits(total, *core::systemTotalReturn(system, withLosers(input.events, n, losers), stake)))
                << "losing " << row.losing;
    // The rows each thread walks, bet by bet without the walk.
    EXPECT_TRUE(sameBits(*result.totalReturn, betByBetTotal(system, input.events, *result.stakePerBet)));
    for (std::size_t j = 0; j <= 2; ++j) {
        const core::WhatIfRow &row = result.whatIf[j];
        for (const auto &[total, losers] : {std::pair{*row.minReturn, row.minLosers}, {*row.maxReturn, row.maxLosers}})
            EXPECT_TRUE(
                sameBits(total, betByBetTotal(system, withLosers(input.events, n, losers), *result.stakePerBet)))
                << "losing " << j << ", bet by bet";
    }
}

// A stake typed per bet gives every return a total stake gives when it divides to the same stake
// per bet; only the total stake, and the profits from it, may differ.
TEST(Analysis, PerBetAndTotalStakesAgreeAtTheSameStakePerBet)
{
    std::mt19937 random(15);
    for (int trial = 0; trial < 60; ++trial) {
        core::Ticket total = randomSystem(random);
        if (trial % 3 == 0)
            total.sizes = 1u << (std::countr_zero(total.sizes)); // one size too
        total.stakeBasis = core::StakeBasis::Total;
        const core::Analysis byTotal = analysed(total);
        core::Ticket perBet = total;
        perBet.stakeBasis = core::StakeBasis::PerBet;
        perBet.stake = *byTotal.stakePerBet;
        const core::Analysis byBet = analysed(perBet);
        const std::string about = "sizes " + std::to_string(total.sizes) + ", trial " + std::to_string(trial);

        ASSERT_TRUE(sameBits(*byBet.stakePerBet, *byTotal.stakePerBet)) << about;
        EXPECT_EQ(*byTotal.totalStake, *total.stake) << about;
        EXPECT_EQ(*byBet.totalStake, *byBet.stakePerBet * byBet.bets) << about;
        ASSERT_TRUE(sameBits(*byBet.totalReturn, *byTotal.totalReturn)) << about;
        ASSERT_TRUE(sameBits(*byBet.maxReturn, *byTotal.maxReturn)) << about;
        for (std::size_t j = 0; j < byTotal.whatIf.size(); ++j) {
            ASSERT_TRUE(sameBits(*byBet.whatIf[j].minReturn, *byTotal.whatIf[j].minReturn)) << about;
            ASSERT_TRUE(sameBits(*byBet.whatIf[j].maxReturn, *byTotal.whatIf[j].maxReturn)) << about;
        }
    }
}

// The figures a bookmaker gives for a Yankee at 1 a bet: 2.00, 3.50, 4.00 and 1.50, all won and
// with the 1.50 lost.
TEST(Analysis, AYankeeAtOneABet)
{
    core::Ticket input = inputOf({"2.00", "3.50", "4.00", "1.50"}, 0, 1.0);
    input.sizes = core::findCover("yankee")->sizes;
    input.stakeBasis = core::StakeBasis::PerBet;
    const core::Analysis allWon = analysed(input);
    EXPECT_EQ((std::vector{allWon.bets, allWon.whatIf[1].maxWinningBets}), (std::vector<std::int32_t>{11, 4}));
    EXPECT_EQ(*allWon.totalStake, 11.0);
    EXPECT_EQ(*allWon.totalReturn, 156.75);
    EXPECT_EQ(*allWon.profit, 145.75);
    // Lose the 1.50 and the doubles 7 + 8 + 14 and the treble 28 are left.
    EXPECT_EQ(*allWon.whatIf[1].maxReturn, 57.0);
    EXPECT_EQ(allWon.whatIf[1].maxLosers, std::vector{4});
    input.events[3].Outcome = Lost;
    EXPECT_EQ(*analysed(input).totalReturn, 57.0);
}

} // namespace
