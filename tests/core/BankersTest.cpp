// Bankers: worked systems by hand, the banker system against today's system filtered to the
// combinations that hold the bankers (bit for bit), and the analysis against every choice of lost
// events.
#include "core/analysis/Analysis.h"
#include "core/walk/CombinationWalk.h"
#include "core/walk/Combinations.h"
#include "core/numbers/NumberText.h"
#include "core/returns/Returns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr auto Won = core::OutcomeCode::Won;
constexpr auto Lost = core::OutcomeCode::Lost;
constexpr auto Returned = core::OutcomeCode::Returned;

core::Bankers bankersOf(const std::vector<int> &events)
{
    core::Bankers bankers;
    for (const int event : events)
        bankers.mark(event, true);
    return bankers;
}

std::vector<int> rowOf(const core::CombinationTable &table, std::int32_t r)
{
    return std::vector<int>(table.row(r), table.row(r) + table.width());
}

std::vector<std::vector<int>> rowsOf(const core::CombinationTable &table)
{
    std::vector<std::vector<int>> rows;
    for (std::int32_t r = 0; r < table.CombinationCount; ++r)
        rows.push_back(rowOf(table, r));
    return rows;
}

bool holdsAll(const std::vector<int> &row, const core::Bankers &bankers, int n)
{
    const std::vector<int> wanted = bankers.eventsAmong(n);
    return std::includes(row.begin(), row.end(), wanted.begin(), wanted.end());
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// An extended value's 80 significant bits; the rest of its storage is padding.
bool sameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

TEST(Bankers, MarksStayBeyondTheEventsShown)
{
    core::Bankers bankers = bankersOf({2, 7, 24});
    EXPECT_TRUE(bankers.holds(7));
    EXPECT_FALSE(bankers.holds(3));
    EXPECT_EQ(bankers.countAmong(6), 1); // 7 and 24 hidden, still marked
    EXPECT_EQ(bankers.among(6), 0b10u);
    EXPECT_EQ(bankers.eventsAmong(24), (std::vector<int>{2, 7, 24}));
    EXPECT_EQ(bankers.countAmong(0), 0);
    bankers.mark(7, false);
    bankers.mark(2, true); // marking twice keeps one mark
    EXPECT_EQ(bankers.eventsAmong(24), (std::vector<int>{2, 24}));
}

// Records what the walk hands a visitor: each combination as the calls that built it.
template <bool Cheaply>
struct CallRecorder {
    struct State {
        std::array<int, core::MaxEvents> positions;
        std::array<int, core::MaxEvents> events;
        int length;
    };
    static constexpr bool ExtendsCheaply = Cheaply;

    std::vector<std::vector<int>> *combinations;
    bool *inOrder;

    State extend(const State &prefix, int position, int event) const
    {
        State next = prefix;
        next.positions[static_cast<std::size_t>(next.length)] = position;
        next.events[static_cast<std::size_t>(next.length++)] = event;
        return next;
    }

    void leaf(const State &combination)
    {
        for (int i = 0; i < combination.length; ++i)
            *inOrder = *inOrder && combination.positions[static_cast<std::size_t>(i)] == i;
        combinations->emplace_back(combination.events.begin(), combination.events.begin() + combination.length);
    }

    static bool proceed() { return true; }
};

// Every combination of k of the candidates that holds the fixed events, by brute force, in
// lexicographic order.
std::vector<std::vector<int>> bruteForce(int k, const std::vector<std::uint8_t> &candidates, std::uint32_t fixed)
{
    std::vector<std::vector<int>> combinations;
    const int count = static_cast<int>(candidates.size());
    for (unsigned mask = 0; mask < (1u << count); ++mask) {
        std::vector<int> members;
        std::uint32_t held = 0;
        for (int i = 0; i < count; ++i) {
            if ((mask & (1u << i)) != 0) {
                members.push_back(candidates[static_cast<std::size_t>(i)]);
                held |= std::uint32_t{1} << (candidates[static_cast<std::size_t>(i)] - 1);
            }
        }
        if (static_cast<int>(members.size()) == k && (held & fixed) == fixed)
            combinations.push_back(members);
    }
    std::sort(combinations.begin(), combinations.end());
    return combinations;
}

template <bool Cheaply>
void expectWalkOf(int k, const std::vector<std::uint8_t> &candidates, std::uint32_t fixed, const std::string &at)
{
    std::vector<std::vector<int>> combinations;
    bool inOrder = true;
    CallRecorder<Cheaply> recorder{&combinations, &inOrder};
    const core::WalkShape shape(k, candidates.data(), static_cast<int>(candidates.size()), fixed);
    EXPECT_TRUE(core::walkCombinations(shape, typename CallRecorder<Cheaply>::State{{}, {}, 0}, recorder)) << at;
    EXPECT_TRUE(inOrder) << at;
    EXPECT_EQ(combinations, k == 0 ? std::vector<std::vector<int>>{} : bruteForce(k, candidates, fixed)) << at;
}

TEST(BankerWalk, HandsTheVisitorEachCombinationPositionByPosition)
{
    // Every fixed set and width over some events 1 to 9 with a few left out, both kinds of visitor:
    // the bankers placed among the chosen events, in order, and lexicographic order overall. A
    // fixed event missing from the candidates, or more fixed events than k, leaves nothing.
    const std::vector<std::uint8_t> candidates = {1, 2, 4, 5, 6, 8, 9};
    for (std::uint32_t fixed = 0; fixed < (1u << 9); fixed += 1u + (fixed % 5u)) {
        for (int k = 0; k <= 8; ++k) {
            const std::string at = "k " + std::to_string(k) + ", fixed mask " + std::to_string(fixed);
            expectWalkOf<true>(k, candidates, fixed, at);
            expectWalkOf<false>(k, candidates, fixed, at);
        }
    }
}

struct Event {
    const char *odds;
    core::OutcomeCode outcome;
};

struct BankerCase {
    const char *name;
    std::vector<Event> events;
    int k;
    std::vector<int> bankers;
    double stake;
    std::vector<std::vector<int>> rows;
    std::vector<long double> products;
    double total;
};
std::ostream &operator<<(std::ostream &out, const BankerCase &c) { return out << c.name; }

class WorkedBankers : public ::testing::TestWithParam<BankerCase> { };

TEST_P(WorkedBankers, ListsTheBetsThatHoldTheBankers)
{
    const auto &c = GetParam();
    core::EventTable events;
    core::setDefaults(events);
    for (std::size_t i = 0; i < c.events.size(); ++i) {
        core::setOdds(events[i], core::numberEntry(c.events[i].odds, 0.0L, '.'));
        events[i].Outcome = c.events[i].outcome;
    }
    const int n = static_cast<int>(c.events.size());
    core::CombinationTable table;
    core::BuildCombinations(table, 8.0, 16.0); // a larger system first: its rows must not show through
    core::BuildCombinations(table, c.k, n, bankersOf(c.bankers));
    ASSERT_EQ(rowsOf(table), c.rows);
    for (std::int32_t r = 0; r < table.CombinationCount; ++r)
        EXPECT_EQ(core::CombinationProduct(table, events, r, c.k), c.products[static_cast<std::size_t>(r)])
            << "row " << r;
    EXPECT_EQ(core::TotalReturn(table, events, c.k, c.stake), c.total);
}

// Odds 1.50, 2.50, 2.00, 4.00 with event 3 as banker: each bet is 3 with one other.
std::vector<Event> middleBanker(core::OutcomeCode third)
{
    return {{"1.50", Won}, {"2.50", Won}, {"2.00", third}, {"4.00", Won}};
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Systems, WorkedBankers, ::testing::Values(
    // 2 bankers with 2 of 3: stake 30 is 10 a bet; 180 + 75 + 112.5.
    BankerCase{"two bankers with two of three",
               {{"2.00", Won}, {"1.50", Won}, {"2.00", Won}, {"3.00", Won}, {"1.25", Won}}, 4, {1, 2}, 30.0,
               {{1, 2, 3, 4}, {1, 2, 3, 5}, {1, 2, 4, 5}}, {18.0L, 7.5L, 11.25L}, 367.5},
    // 2 a bet: 3 + 5 + 8 at 2 each.
    BankerCase{"a banker in the middle of each bet", middleBanker(Won), 2, {3}, 6.0,
               {{1, 3}, {2, 3}, {3, 4}}, {3.0L, 5.0L, 8.0L}, 32.0},
    BankerCase{"a lost banker loses every bet", middleBanker(Lost), 2, {3}, 6.0,
               {{1, 3}, {2, 3}, {3, 4}}, {0.0L, 0.0L, 0.0L}, 0.0},
    BankerCase{"a returned banker counts one", middleBanker(Returned), 2, {3}, 6.0,
               {{1, 3}, {2, 3}, {3, 4}}, {1.5L, 2.5L, 4.0L}, 16.0},
    BankerCase{"a banker beyond n is not counted", middleBanker(Won), 2, {3, 6, 24}, 6.0,
               {{1, 3}, {2, 3}, {3, 4}}, {3.0L, 5.0L, 8.0L}, 32.0},
    // No banker: every pair, 3.75 + 3 + 6 + 5 + 10 + 8 at 1 each.
    BankerCase{"no banker is today's system", middleBanker(Won), 2, {}, 6.0,
               {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}, {3.75L, 3.0L, 6.0L, 5.0L, 10.0L, 8.0L}, 35.75},
    BankerCase{"as many bankers as events per bet make one bet",
               {{"1.25", Won}, {"1.50", Won}, {"1.25", Won}, {"1.25", Won}, {"3.00", Won}, {"1.25", Won}}, 2, {2, 5}, 10.0,
               {{2, 5}}, {4.5L}, 45.0},
    BankerCase{"every event a banker", middleBanker(Won), 4, {1, 2, 3, 4}, 10.0,
               {{1, 2, 3, 4}}, {30.0L}, 300.0},
    BankerCase{"more bankers than events per bet make no bet", middleBanker(Won), 2, {1, 2, 4}, 6.0,
               {}, {}, 0.0}));
// clang-format on

TEST(BankerEnumeration, AHiddenBankerCountsAgainWhenShown)
{
    const core::Bankers bankers = bankersOf({6});
    core::CombinationTable table;
    core::BuildCombinations(table, 3.0, 5.0, bankers);
    EXPECT_EQ(table.CombinationCount, 10); // C(5, 3): event 6 is not in the system
    core::BuildCombinations(table, 3.0, 6.0, bankers);
    EXPECT_EQ(table.CombinationCount, 10); // C(5, 2): every bet holds 6
    EXPECT_EQ(rowOf(table, 0), (std::vector<int>{1, 2, 6}));
    EXPECT_EQ(rowOf(table, 9), (std::vector<int>{4, 5, 6}));
}

TEST(BankerEnumeration, FullScaleHoldsOnlyTheBankersCombinations)
{
    // 4 bankers at 24 events: C(20, 8) bets, first and last as the order gives them.
    core::CombinationTable table;
    core::BuildCombinations(table, 12.0, 24.0, bankersOf({1, 9, 17, 24}));
    ASSERT_EQ(table.CombinationCount, 125970);
    EXPECT_EQ(rowOf(table, 0), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 17, 24}));
    EXPECT_EQ(rowOf(table, 125969), (std::vector<int>{1, 9, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
    EXPECT_LE(table.capacityBytes(), 125970u * 12u + 64u); // sized for the banker bets alone
}

// A random system: n events with few distinct odds or with any hundredths (which make products
// whose last bits depend on the order of the factors), zero and negative odds now and then,
// random outcomes, random bankers.
struct RandomSystem {
    core::EventTable events{};
    int n = 0;
    int k = 0;
    core::Bankers bankers;
    double stake = 0.0;
};

RandomSystem randomSystem(std::mt19937 &random, int mostEvents)
{
    RandomSystem system;
    system.n = std::uniform_int_distribution(1, mostEvents)(random);
    system.k = std::uniform_int_distribution(1, system.n)(random);
    const int spread = std::uniform_int_distribution(1, 6)(random);
    const bool anyHundredths = std::uniform_int_distribution(0, 1)(random) == 0;
    for (core::EventRecord &event : system.events) {
        event.Odds = anyHundredths ? 100 * std::uniform_int_distribution(101, 5000)(random)
                                   : 10000 + 3700 * std::uniform_int_distribution(0, spread)(random);
        if (std::uniform_int_distribution(0, 15)(random) == 0)
            event.Odds = std::uniform_int_distribution(0, 1)(random) == 0 ? 0 : -25000;
        event.Outcome = std::array{Won, Lost, Returned}[std::uniform_int_distribution(0, 2)(random)];
    }
    // Mostly one to three bankers, sometimes none, sometimes hidden ones beyond n.
    const int marks = std::uniform_int_distribution(0, 4)(random);
    for (int i = 0; i < marks; ++i)
        system.bankers.mark(std::uniform_int_distribution(1, std::min(core::MaxEvents, system.n + 2))(random), true);
    system.stake = std::uniform_int_distribution(1, 100000000)(random) / 100.0;
    return system;
}

core::Ticket inputOf(const RandomSystem &system)
{
    core::Ticket input{.stake = 20.0};
    input.events = system.events;
    input.n = system.n;
    input.k = system.k;
    input.stake = system.stake;
    input.bankers = system.bankers;
    return input;
}

std::string about(const RandomSystem &system, int index)
{
    std::string text = std::to_string(system.k) + " of " + std::to_string(system.n) + ", bankers";
    for (const int event : system.bankers.eventsAmong(24))
        text += " " + std::to_string(event);
    return text + ", system " + std::to_string(index);
}

TEST(BankerEnumeration, IsTodaysSystemFilteredToTheBankersBitForBit)
{
    std::mt19937 random(20261215);
    core::CombinationTable all;
    core::CombinationTable held;
    for (int index = 0; index < 400; ++index) {
        const RandomSystem s = randomSystem(random, 12);
        const std::string at = about(s, index);
        core::BuildCombinations(all, s.k, s.n);
        core::BuildCombinations(held, s.k, s.n, s.bankers);

        // Today's rows that hold every banker, in today's order, with their products.
        std::vector<std::vector<int>> rows;
        std::vector<long double> products;
        for (std::int32_t r = 0; r < all.CombinationCount; ++r) {
            if (holdsAll(rowOf(all, r), s.bankers, s.n)) {
                rows.push_back(rowOf(all, r));
                products.push_back(core::CombinationProduct(all, s.events, r, s.k));
            }
        }
        ASSERT_EQ(rowsOf(held), rows) << at;
        ASSERT_EQ(held.CombinationCount,
                  core::binomial(s.n - s.bankers.countAmong(s.n), s.k - s.bankers.countAmong(s.n)))
            << at;

        // The stake is split over the bets that exist; the total adds them in row order.
        double sum = 0.0;
        for (std::int32_t r = 0; r < held.CombinationCount; ++r) {
            ASSERT_TRUE(
                sameBits(core::CombinationProduct(held, s.events, r, s.k), products[static_cast<std::size_t>(r)]))
                << at;
            const double perBet = core::stakePerBet(static_cast<std::int32_t>(rows.size()), s.stake);
            const double bet = static_cast<double>(
                static_cast<long double>(static_cast<double>(products[static_cast<std::size_t>(r)]))
                * static_cast<long double>(perBet));
            ASSERT_TRUE(sameBits(core::betReturn(held, s.events, r, s.k, s.stake), bet)) << at;
            sum = static_cast<double>(static_cast<long double>(sum) + static_cast<long double>(bet));
        }
        ASSERT_TRUE(sameBits(core::TotalReturn(held, s.events, s.k, s.stake), sum)) << at;

        const std::optional<core::Analysis> analysis = core::analyse(inputOf(s));
        ASSERT_TRUE(analysis) << at;
        ASSERT_EQ(analysis->bets, held.CombinationCount) << at;
        if (held.CombinationCount > 0) {
            ASSERT_TRUE(sameBits(*analysis->totalReturn, sum)) << at;
        }
    }
}

// Events 1 to n won, the listed ones lost.
core::EventTable withLosers(core::EventTable events, int n, const std::vector<int> &losers)
{
    for (int e = 1; e <= n; ++e)
        events[static_cast<std::size_t>(e - 1)].Outcome
            = std::find(losers.begin(), losers.end(), e) != losers.end() ? Lost : Won;
    return events;
}

// The window's total with the bankers for these outcomes, and the bets whose every event is won.
struct WindowFigures {
    double total;
    std::int32_t winningBets;
};

WindowFigures windowFigures(const core::EventTable &events, const RandomSystem &s)
{
    core::CombinationTable table;
    core::BuildCombinations(table, s.k, s.n, s.bankers);
    std::int32_t winning = 0;
    for (std::int32_t r = 0; r < table.CombinationCount; ++r) {
        const std::vector<int> row = rowOf(table, r);
        winning += std::all_of(row.begin(), row.end(),
                               [&](int e) { return events[static_cast<std::size_t>(e - 1)].Outcome == Won; });
    }
    return {core::TotalReturn(table, events, s.k, s.stake), winning};
}

TEST(BankerAnalysis, MatchesEveryChoiceOfLostEvents)
{
    std::mt19937 random(151226);
    int systemsWithBankers = 0;
    for (int index = 0; index < 120; ++index) {
        RandomSystem s = randomSystem(random, 8);
        for (core::EventRecord &event : s.events)
            event.Odds = std::abs(event.Odds); // the table needs odds of zero or more
        const std::string at = about(s, index);
        const core::Analysis result = *core::analyse(inputOf(s));
        const int b = s.bankers.countAmong(s.n);
        ASSERT_EQ(result.bankers, s.bankers.eventsAmong(s.n)) << at;
        if (b > s.k) {
            EXPECT_EQ(result.bets, 0) << at;
            EXPECT_TRUE(result.whatIf.empty()) << at;
            continue;
        }
        systemsWithBankers += b > 0;
        ASSERT_TRUE(sameBits(*result.maxReturn, windowFigures(withLosers(s.events, s.n, {}), s).total)) << at;
        ASSERT_EQ(result.whatIf.size(), static_cast<std::size_t>(s.n + 1)) << at;

        // Each row's totals are the window's totals for its losers, to the bit.
        for (const core::WhatIfRow &row : result.whatIf) {
            const std::string atRow = at + ", losing " + std::to_string(row.losing);
            const WindowFigures least = windowFigures(withLosers(s.events, s.n, row.minLosers), s);
            const WindowFigures greatest = windowFigures(withLosers(s.events, s.n, row.maxLosers), s);
            ASSERT_TRUE(sameBits(*row.minReturn, least.total)) << atRow;
            ASSERT_TRUE(sameBits(*row.maxReturn, greatest.total)) << atRow;
            ASSERT_EQ(row.minWinningBets, least.winningBets) << atRow;
            ASSERT_EQ(row.maxWinningBets, greatest.winningBets) << atRow;
            ASSERT_EQ(row.minLosers.size(), static_cast<std::size_t>(row.losing)) << atRow;
            ASSERT_EQ(row.maxLosers.size(), static_cast<std::size_t>(row.losing)) << atRow;
        }

        // No choice of losers goes beyond the row's bounds. Equal odds lost in another order may
        // round the last bit the other way, hence a relative slack of a few rounding steps; a
        // lost banker returns exactly nothing, so with bankers the least is exactly the smallest.
        std::vector<double> smallest(static_cast<std::size_t>(s.n + 1), std::numeric_limits<double>::infinity());
        for (unsigned mask = 0; mask < (1u << s.n); ++mask) {
            std::vector<int> losers;
            for (int e = 1; e <= s.n; ++e)
                if ((mask & (1u << (e - 1))) != 0)
                    losers.push_back(e);
            const core::WhatIfRow &row = result.whatIf[losers.size()];
            const double total = windowFigures(withLosers(s.events, s.n, losers), s).total;
            const double slack = 64 * std::numeric_limits<double>::epsilon() * *row.maxReturn;
            ASSERT_LE(total, *row.maxReturn + slack) << at << ", mask " << mask;
            ASSERT_GE(total, *row.minReturn - slack) << at << ", mask " << mask;
            smallest[losers.size()] = std::min(smallest[losers.size()], total);
        }
        for (int j = 1; j <= s.n && b > 0; ++j) {
            ASSERT_EQ(*result.whatIf[static_cast<std::size_t>(j)].minReturn, 0.0) << at << ", losing " << j;
            ASSERT_EQ(smallest[static_cast<std::size_t>(j)], 0.0) << at << ", losing " << j;
        }
    }
    EXPECT_GT(systemsWithBankers, 40); // the draw must exercise bankers, not only the plain system
}

// 2 bankers with 2 of 3: odds 2.00, 1.50 (the bankers), 2.00, 3.00, 1.25, all won; stake 30 on
// three bets of 10: 1 2 3 4 = 18, 1 2 3 5 = 7.5, 1 2 4 5 = 11.25.
core::Ticket twoBankersWithTwoOfThree()
{
    core::Ticket input{.stake = 20.0};
    core::setDefaults(input.events);
    const char *odds[] = {"2.00", "1.50", "2.00", "3.00", "1.25"};
    for (std::size_t i = 0; i < 5; ++i)
        core::setOdds(input.events[i], core::numberEntry(odds[i], 0.0L, '.'));
    input.n = 5;
    input.k = 4;
    input.stake = 30.0;
    input.bankers = bankersOf({1, 2, 9}); // 9 is hidden
    return input;
}

TEST(BankerAnalysis, TwoBankersWithTwoOfThreeWorkedByHand)
{
    const core::Analysis result = *core::analyse(twoBankersWithTwoOfThree());
    EXPECT_EQ(result.bets, 3);
    EXPECT_EQ(result.bankers, (std::vector<int>{1, 2}));
    EXPECT_EQ(core::moneyText(result.maxReturn, '.'), "367.5");

    struct Row {
        std::vector<int> minLosers;
        std::string minReturn;
        std::int32_t minWinningBets;
        std::vector<int> maxLosers;
        std::string maxReturn;
        std::int32_t maxWinningBets;
        std::string maxProfit;
    };
    // The least loses bankers first (the higher odds first), the greatest loses the other
    // events from the lowest odds, then the bankers.
    const std::vector<Row> rows = {
        {{}, "367.5", 3, {}, "367.5", 3, "337.5"},
        {{1}, "0", 0, {5}, "180", 1, "150"},
        {{1, 2}, "0", 0, {3, 5}, "0", 0, "-30"},
        {{1, 2, 4}, "0", 0, {3, 4, 5}, "0", 0, "-30"},
        {{1, 2, 3, 4}, "0", 0, {2, 3, 4, 5}, "0", 0, "-30"},
        {{1, 2, 3, 4, 5}, "0", 0, {1, 2, 3, 4, 5}, "0", 0, "-30"},
    };
    ASSERT_EQ(result.whatIf.size(), rows.size());
    for (std::size_t j = 0; j < rows.size(); ++j) {
        SCOPED_TRACE("losing " + std::to_string(j));
        const core::WhatIfRow &row = result.whatIf[j];
        EXPECT_EQ(row.minLosers, rows[j].minLosers);
        EXPECT_EQ(core::moneyText(row.minReturn, '.'), rows[j].minReturn);
        EXPECT_EQ(row.minWinningBets, rows[j].minWinningBets);
        EXPECT_EQ(row.maxLosers, rows[j].maxLosers);
        EXPECT_EQ(core::moneyText(row.maxReturn, '.'), rows[j].maxReturn);
        EXPECT_EQ(row.maxWinningBets, rows[j].maxWinningBets);
        EXPECT_EQ(core::moneyText(row.maxProfit, '.'), rows[j].maxProfit);
    }
    ASSERT_TRUE(result.breakEven);
    EXPECT_EQ(result.breakEven->possible, 4);
    EXPECT_EQ(result.breakEven->certain, 5);
}

TEST(BankerAnalysis, ReturnedEventsAndNoLostOneTakeBothTotalsFromOneWalk)
{
    // Banker 1 and event 3 returned: 1 × 1.5 × 1 × 3 = 4.5, 1 × 1.5 × 1 × 1.25 = 1.875 and
    // 1 × 1.5 × 3 × 1.25 = 5.625 at 10 each; every event won still gives 367.5.
    core::Ticket input = twoBankersWithTwoOfThree();
    input.events[0].Outcome = Returned;
    input.events[2].Outcome = Returned;
    const core::Analysis result = *core::analyse(input);
    EXPECT_EQ(*result.totalReturn, 120.0);
    EXPECT_EQ(*result.maxReturn, 367.5);
    core::CombinationTable table;
    core::BuildCombinations(table, 4.0, 5.0, input.bankers);
    EXPECT_TRUE(sameBits(*result.totalReturn, core::TotalReturn(table, input.events, 4.0, 30.0)));
}

TEST(BankerAnalysis, MoreBankersThanEventsPerBetGiveOnlyTheCounts)
{
    core::Ticket input{.stake = 20.0};
    input.n = 6;
    input.k = 2;
    input.bankers = bankersOf({1, 3, 5});
    const core::Analysis result = *core::analyse(input);
    EXPECT_EQ(result.bets, 0);
    EXPECT_EQ(result.bankers, (std::vector<int>{1, 3, 5}));
    EXPECT_FALSE(result.totalReturn);
    EXPECT_FALSE(result.maxReturn);
    EXPECT_TRUE(result.whatIf.empty());
    EXPECT_FALSE(result.breakEven);
}

} // namespace
