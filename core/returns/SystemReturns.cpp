// A system's figures: a row's from its events, the total from the walk of each size in turn.
#include "core/returns/SystemReturns.h"

#include "core/numbers/Failure.h"
#include "core/returns/Returns.h"

#include <cmath>
#include <utility>
#include <variant>

namespace core {

long double rowProduct(const BetSystem &system, const EventTable &events, std::int32_t row)
{
    return betProduct(events, system.unrank(row));
}

long double betProduct(const EventTable &events, const Bet &bet)
{
    return productOfEvents(events, bet.events.data(), bet.size);
}

double rowReturn(const BetSystem &system, const EventTable &events, std::int32_t row, double perBet)
{
    return betReturn(events, system.unrank(row), perBet);
}

double betReturn(const EventTable &events, const Bet &bet, double perBet)
{
    return betReturnOf(betProduct(events, bet), perBet);
}

namespace {

// The total over the sizes in turn, at odds of either form.
template <class Odds>
std::optional<double> totalOverSizes(const BetSystem &system, const EventTable &events, const Odds &odds, double perBet,
                                     const std::stop_token &stop)
{
    // The running total never becomes -0 (it starts at +0, and x + -x is +0), so the bets with an
    // event of effective odds zero, which add a zero, can be left out of every walk, as they are
    // from one.
    double total = 0.0;
    for (int k = 1; k <= system.n; ++k) {
        if (system.betsOfSize(k) == 0)
            continue;
        const std::optional<double> sum
            = sumOfReturnsAfter(total, returningShape(events, k, system.n, system.bankers), odds, perBet, stop);
        if (!sum)
            return std::nullopt;
        total = *sum;
    }
    // Beyond the double range a sum stays infinite or NaN through every later addition, so one
    // check at the end finds it; the walks again, bet by bet, then name the first failure.
    if (!std::isfinite(total)) {
        for (int k = 1; k <= system.n; ++k)
            if (system.betsOfSize(k) != 0)
                checkReturns(returningShape(events, k, system.n, system.bankers), odds, perBet);
        throw FloatingPointError::overflow();
    }
    return total;
}

} // namespace

std::optional<double> systemTotalReturn(const BetSystem &system, const EventTable &events, const Stake &stake,
                                        std::stop_token stop)
{
    const std::int32_t bets = system.betCount();
    if (bets == 0)
        return 0.0;
    const double perBet = stake.perBet(bets);
    return std::visit([&](const auto &odds) { return totalOverSizes(system, events, odds, perBet, stop); },
                      walkOddsOf(events, system.n));
}

} // namespace core
