// The analysis figures. Every total is a sum of returns over the combination walk, made exactly as
// the window's total is made, so a what-if total is the total the window shows for that case.
#include "core/analysis/Analysis.h"

#include "core/walk/BetSystem.h"
#include "core/walk/CombinationWalk.h"
#include "core/walk/Covers.h"
#include "core/walk/Combinations.h"
#include "core/numbers/NumberText.h"
#include "core/returns/Returns.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <future>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace core {

namespace {

// From this many bets on, the analysis of several sizes walks on two threads: below it, starting
// and joining the second costs more than it saves.
constexpr std::int64_t ConcurrentAnalysisBets = 200000;

// A total beyond the double range, whichever way it left it, is kept as +infinity.
double finiteOrOverflow(double total) { return std::isfinite(total) ? total : std::numeric_limits<double>::infinity(); }

// The walks of one analysis: the system, the stake per bet and the stop request they share.
struct Walks {
    int k;
    std::uint32_t bankers;
    double perBet;
    const std::stop_token &stop;

    // The total return with only `winners` (ascending event numbers) won at `odds`, every other
    // event lost; nothing when a stop was requested. A lost banker leaves no bet to walk.
    template <class Odds>
    std::optional<double> totalWith(const std::vector<std::uint8_t> &winners, const Odds &odds) const
    {
        const WalkShape shape(k, winners.data(), static_cast<int>(winners.size()), bankers);
        const std::optional<double> total = sumOfReturns(shape, odds, perBet, stop);
        if (!total)
            return std::nullopt;
        return finiteOrOverflow(*total);
    }

    // The same for two sets of winners of one size, in one walk over their ranks: the i-th
    // combination of ranks is the i-th combination of either set's events, in the same order, so
    // each total is to the bit what totalWith gives. With bankers that holds when both sets hold
    // every banker at the same ranks; otherwise each set is walked alone (a set without a banker
    // holds no bet, so its walk costs nothing).
    template <class Odds>
    std::optional<std::pair<double, double>> totalsWith(const std::vector<std::uint8_t> &first,
                                                        const std::vector<std::uint8_t> &second, const Odds &odds) const
    {
        assert(first.size() == second.size());
        Odds firstByRank{};
        Odds secondByRank{};
        std::array<std::uint8_t, MaxEvents> ranks{};
        std::uint32_t firstBankerRanks = 0;
        std::uint32_t secondBankerRanks = 0;
        const auto isBanker = [this](std::uint8_t event) { return (bankers & (std::uint32_t{1} << (event - 1))) != 0; };
        for (std::size_t rank = 0; rank < first.size(); ++rank) {
            firstByRank[rank + 1] = odds[first[rank]];
            secondByRank[rank + 1] = odds[second[rank]];
            ranks[rank] = static_cast<std::uint8_t>(rank + 1);
            firstBankerRanks |= isBanker(first[rank]) ? std::uint32_t{1} << rank : 0u;
            secondBankerRanks |= isBanker(second[rank]) ? std::uint32_t{1} << rank : 0u;
        }
        if (firstBankerRanks != secondBankerRanks || std::popcount(firstBankerRanks) != std::popcount(bankers)) {
            const std::optional<double> firstTotal = totalWith(first, odds);
            const std::optional<double> secondTotal = firstTotal ? totalWith(second, odds) : std::nullopt;
            if (!secondTotal)
                return std::nullopt;
            return std::pair{*firstTotal, *secondTotal};
        }
        const WalkShape shape(k, ranks.data(), static_cast<int>(first.size()), firstBankerRanks);
        const std::optional<std::pair<double, double>> totals
            = sumsOfReturns(shape, firstByRank, secondByRank, perBet, stop);
        if (!totals)
            return std::nullopt;
        return std::pair{finiteOrOverflow(totals->first), finiteOrOverflow(totals->second)};
    }
};

// The events 1 to n with `losers` taken out, ascending.
std::vector<std::uint8_t> winnersWithout(int n, const std::vector<int> &losers)
{
    std::vector<std::uint8_t> winners;
    for (int event = 1; event <= n; ++event)
        if (std::find(losers.begin(), losers.end(), event) == losers.end())
            winners.push_back(static_cast<std::uint8_t>(event));
    return winners;
}

Money difference(Money total, Money stake)
{
    if (!total || !stake)
        return std::nullopt;
    return *total - *stake;
}

// Decision: the break-even counts winners with the rest lost: the fewest winners n - j for which
// `profit` of row j is above zero. Both the least and the greatest total grow with every further
// winner (a product of non-negative odds only grows when a lost event is won, and rounding keeps
// that order), so from there on every row makes a profit.
std::optional<int> fewestWinners(const std::vector<WhatIfRow> &rows, Money WhatIfRow::*profit)
{
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if ((*row).*profit && *((*row).*profit) > 0.0)
            return static_cast<int>(rows.size()) - 1 - row->losing;
    return std::nullopt;
}

// Sums over the bets of every size in turn, sizes ascending, each walk carrying on from the last,
// so every sum is made in the system's row order: `walkSize(k, sums)` adds the bets of size k on to
// the running sums (a double, or several walked together). Nothing when a walk was stopped.
template <class Sums, class WalkSize>
std::optional<Sums> overSizes(const BetSystem &system, Sums sums, const WalkSize &walkSize)
{
    for (int k = 1; k <= system.n; ++k) {
        if (system.betsOfSize(k) == 0)
            continue;
        const std::optional<Sums> next = walkSize(k, sums);
        if (!next)
            return std::nullopt;
        sums = *next;
    }
    return sums;
}

// The sum of the returns over the bets of every size in turn; `shapeOf(k)` gives the bets of size
// k that the walk visits. Nothing when a stop was requested.
template <class ShapeOfSize, class Odds>
std::optional<double> sumOverSizes(const BetSystem &system, const ShapeOfSize &shapeOf, const Odds &odds, double perBet,
                                   const std::stop_token &stop)
{
    const std::optional<double> total = overSizes(
        system, 0.0, [&](int k, double before) { return sumOfReturnsAfter(before, shapeOf(k), odds, perBet, stop); });
    if (!total)
        return std::nullopt;
    return finiteOrOverflow(*total);
}

// The total return for the results as entered, walking the sizes in turn.
std::optional<double> totalAsEntered(const BetSystem &system, const EventTable &events, double perBet,
                                     const std::stop_token &stop)
{
    return std::visit(
        [&](const auto &odds) {
            return sumOverSizes(
                system, [&](int k) { return returningShape(events, k, system.n, system.bankers); }, odds, perBet, stop);
        },
        walkOddsOf(events, system.n));
}

// The totals of one analysis: the total as entered, the greatest return and the returns of the
// what-if rows whose losers are already chosen.
template <class Odds>
struct Totals {
    const BetSystem &system;
    double perBet;
    const Odds &won; // every event's odds as if won
    bool everyEventWon;
    const std::stop_token &stop;

    // One size, as the analysis has always walked it. False when a stop was requested.
    bool ofOneSize(Analysis &result, const EventTable &events, int firstLost, int lastLost) const
    {
        const int n = system.n;
        const int k = std::countr_zero(system.sizes) + 1;
        const Walks walks{k, system.bankers, perBet, stop};
        // One walk over every combination gives the total with every event won (row 0 of the
        // table) and both sides of row 1: without the first event of the order of losses (the
        // lowest odds), and without the last (the highest odds, or a banker when there is one: no
        // bet is left). The total as entered is that walk's when every event is won; otherwise it
        // walks only the combinations without a lost event, as the window's total does.
        const std::optional<std::array<double, 3>> firstRows = sumsOfReturnsWithout(
            WalkShape(k, winnersWithout(n, {}).data(), n, system.bankers), won, perBet, firstLost, lastLost, stop);
        if (!firstRows)
            return false;
        result.maxReturn = finiteOrOverflow((*firstRows)[0]);
        if (everyEventWon) {
            result.totalReturn = result.maxReturn;
        } else {
            const std::optional<double> asEntered = totalAsEntered(system, events, perBet, stop);
            if (!asEntered)
                return false;
            result.totalReturn = finiteOrOverflow(*asEntered);
        }
        for (WhatIfRow &row : result.whatIf) {
            if (row.losing == 0) {
                row.maxReturn = result.maxReturn;
                row.minReturn = result.maxReturn;
            } else if (row.losing == 1) {
                row.maxReturn = finiteOrOverflow((*firstRows)[1]);
                row.minReturn = finiteOrOverflow((*firstRows)[2]);
            } else if (row.minLosers == row.maxLosers) {
                const std::optional<double> total = walks.totalWith(winnersWithout(n, row.maxLosers), won);
                if (!total)
                    return false;
                row.maxReturn = *total;
                row.minReturn = *total;
            } else {
                const std::optional<std::pair<double, double>> totals
                    = walks.totalsWith(winnersWithout(n, row.maxLosers), winnersWithout(n, row.minLosers), won);
                if (!totals)
                    return false;
                row.maxReturn = totals->first;
                row.minReturn = totals->second;
            }
        }
        return true;
    }

    // Several sizes: each total of the table is a walk of its own over every size in turn, smallest
    // first, as the window's total walks the system: row j's greatest return walks the bets of the
    // events left when the first j of the order of losses are lost, its least those left when the
    // last j are. A large system walks the least returns and the total as entered on a second
    // thread beside the greatest. False when a stop was requested.
    bool ofSeveralSizes(Analysis &result, const EventTable &events) const
    {
        const int n = system.n;
        const auto totalWithout = [&](const std::vector<int> &losers) {
            const std::vector<std::uint8_t> winners = winnersWithout(n, losers);
            return sumOverSizes(
                system,
                [&](int k) { return WalkShape(k, winners.data(), static_cast<int>(winners.size()), system.bankers); },
                won, perBet, stop);
        };
        // The greatest returns, row 0's the total with every event won.
        const auto greatest = [&]() -> std::optional<std::vector<double>> {
            std::vector<double> totals;
            for (const WhatIfRow &row : result.whatIf) {
                const std::optional<double> total = totalWithout(row.maxLosers);
                if (!total)
                    return std::nullopt;
                totals.push_back(*total);
            }
            if (result.whatIf.empty()) {
                const std::optional<double> total = totalWithout({});
                if (!total)
                    return std::nullopt;
                totals.push_back(*total);
            }
            return totals;
        };
        // The least returns where they differ from the greatest, and the total as entered where it
        // differs from row 0's.
        const auto leastAndAsEntered = [&]() -> std::optional<std::pair<std::vector<Money>, Money>> {
            std::vector<Money> totals;
            for (const WhatIfRow &row : result.whatIf) {
                if (row.minLosers == row.maxLosers) {
                    totals.emplace_back();
                    continue;
                }
                const std::optional<double> total = totalWithout(row.minLosers);
                if (!total)
                    return std::nullopt;
                totals.emplace_back(*total);
            }
            Money asEntered;
            if (!everyEventWon) {
                const std::optional<double> total = totalAsEntered(system, events, perBet, stop);
                if (!total)
                    return std::nullopt;
                asEntered = *total;
            }
            return std::pair{totals, asEntered};
        };
        std::optional<std::vector<double>> greatestTotals;
        std::optional<std::pair<std::vector<Money>, Money>> rest;
        if (system.betCount() >= ConcurrentAnalysisBets) {
            // The second walk only reads what this one reads; the future's get() publishes its
            // totals here, and passes on whatever it threw.
            std::future<std::optional<std::pair<std::vector<Money>, Money>>> second
                = std::async(std::launch::async, leastAndAsEntered);
            greatestTotals = greatest();
            rest = second.get();
        } else {
            greatestTotals = greatest();
            if (greatestTotals)
                rest = leastAndAsEntered();
        }
        if (!greatestTotals || !rest)
            return false;
        result.maxReturn = finiteOrOverflow(greatestTotals->front());
        result.totalReturn = everyEventWon ? result.maxReturn : finiteOrOverflow(*rest->second);
        for (std::size_t j = 0; j < result.whatIf.size(); ++j) {
            WhatIfRow &row = result.whatIf[j];
            row.maxReturn = finiteOrOverflow((*greatestTotals)[j]);
            row.minReturn = rest->first[j] ? finiteOrOverflow(*rest->first[j]) : row.maxReturn;
        }
        return true;
    }
};

} // namespace

std::optional<Analysis> analyse(const Ticket &input, std::stop_token stop)
{
    const int n = input.n;
    if (n > MaxEvents)
        throw std::out_of_range("A system has at most 24 events");
    const std::uint32_t sizes = betSizes(input);
    Analysis result;
    result.eventCount = n;
    result.perBet = input.sizes == 0 ? input.k : std::popcount(sizes) == 1 ? std::countr_zero(sizes) + 1 : 0;
    for (int k = 1; k <= MaxEvents; ++k)
        if ((sizes >> (k - 1) & 1u) != 0)
            result.sizes.push_back(k);
    result.bankers = input.bankers.eventsAmong(n);
    const int b = input.bankers.countAmong(n);
    // Decision: a system without bets still has the stake typed; only the figures of its bets are absent.
    result.stake = input.stake;
    result.stakeBasis = input.stakeBasis;
    if (n < 1)
        return result;
    // Decision: with a negative odd the lowest and highest odds no longer give the least and
    // greatest returns, so the table and the break-even are withheld rather than wrong. The flag
    // tells of the events, so a system without bets names them too.
    for (std::size_t event = 0; event < static_cast<std::size_t>(n); ++event)
        result.negativeOdds = result.negativeOdds || input.events[event].Odds < 0;
    const BetSystem system = betSystem(input);
    result.bets = system.betCount();
    const Stake stake = stakeOf(input);
    if (input.stake)
        result.totalStake = stake.total(result.bets);
    if (result.bets == 0)
        return result;

    const EventTable &events = input.events;
    const auto eventAt
        = [&events](int event) -> const EventRecord & { return events[static_cast<std::size_t>(event - 1)]; };

    // The events in the order they are lost: the other events from the lowest odds to the
    // highest, then the bankers the same way. A lost banker loses every bet, so the greatest
    // return loses the first j of this order (bankers only when j is above the other events) and
    // the least the last j (bankers first). Every bet's return only falls as one more of its
    // events is lost, so the order holds for the bets of every size at once. Decision: among
    // equal odds the lower event number counts as the lower odds.
    std::vector<int> byOdds(static_cast<std::size_t>(n));
    std::iota(byOdds.begin(), byOdds.end(), 1);
    std::stable_sort(byOdds.begin(), byOdds.end(), [&](int x, int y) { return lowerOdds(eventAt(x), eventAt(y)); });
    std::stable_partition(byOdds.begin(), byOdds.end(), [&](int event) { return !input.bankers.holds(event); });
    // The bets whose every event is won when `losers` are lost, over every size.
    const auto winningBets = [&](const std::vector<int> &losers) {
        const bool bankerLost
            = std::any_of(losers.begin(), losers.end(), [&](int event) { return input.bankers.holds(event); });
        const int others = n - b - static_cast<int>(losers.size());
        std::int32_t winning = 0;
        for (int k = 1; k <= n && !bankerLost; ++k)
            if (system.betsOfSize(k) != 0)
                winning += static_cast<std::int32_t>(binomial(others, k - b));
        return winning;
    };

    // Which events lose in each row, and how many bets are left with every event won.
    if (!result.negativeOdds) {
        for (int j = 0; j <= n; ++j) {
            WhatIfRow row;
            row.losing = j;
            row.maxLosers.assign(byOdds.begin(), byOdds.begin() + j);
            row.minLosers.assign(byOdds.end() - j, byOdds.end());
            std::sort(row.maxLosers.begin(), row.maxLosers.end());
            std::sort(row.minLosers.begin(), row.minLosers.end());
            // Decision: a winning bet is one whose every event is won, odds of zero included.
            row.maxWinningBets = winningBets(row.maxLosers);
            row.minWinningBets = winningBets(row.minLosers);
            result.whatIf.push_back(std::move(row));
        }
    }
    if (!input.stake)
        return stop.stop_requested() ? std::nullopt : std::optional<Analysis>(std::move(result));

    const double perBet = stake.perBet(result.bets);
    result.stakePerBet = perBet;
    bool everyEventWon = true;
    for (int event = 1; event <= n; ++event)
        everyEventWon = everyEventWon && eventAt(event).Outcome == OutcomeCode::Won;
    const bool walked = std::visit(
        [&](const auto &won) {
            const Totals<std::decay_t<decltype(won)>> totals{system, perBet, won, everyEventWon, stop};
            // A system of one size keeps the walks it has always had, which share work between the rows.
            return std::popcount(sizes) == 1 ? totals.ofOneSize(result, events, byOdds.front(), byOdds.back())
                                             : totals.ofSeveralSizes(result, events);
        },
        wonOddsOf(events, n));
    if (!walked)
        return std::nullopt;
    result.profit = difference(result.totalReturn, result.totalStake);
    // Decision: the return on stake is the profit over the total stake, in percent, in double.
    result.returnOnStake = *result.profit / *result.totalStake * 100.0;
    if (result.negativeOdds)
        return result;
    for (WhatIfRow &row : result.whatIf) {
        row.minProfit = difference(row.minReturn, result.totalStake);
        row.maxProfit = difference(row.maxReturn, result.totalStake);
    }
    result.breakEven = BreakEven{fewestWinners(result.whatIf, &WhatIfRow::maxProfit),
                                 fewestWinners(result.whatIf, &WhatIfRow::minProfit)};
    return result;
}

bool tooManyBankers(const Analysis &analysis)
{
    const int largest = analysis.sizes.empty() ? 0 : analysis.sizes.back();
    return largest >= 1 && largest <= analysis.eventCount && static_cast<int>(analysis.bankers.size()) > largest;
}

std::string moneyText(Money value, char separator) { return value ? totalText(*value, separator) : std::string(); }

std::string eventListText(const std::vector<int> &eventNumbers)
{
    std::string text;
    for (const int event : eventNumbers) {
        if (!text.empty())
            text += ", ";
        text += integerText(event);
    }
    return text;
}

std::string percentText(Money value, char separator)
{
    if (!value)
        return {};
    if (!std::isfinite(*value))
        return std::string(OverflowText);
    return generalText(*value, 6, 4, separator) + "%";
}

} // namespace core
