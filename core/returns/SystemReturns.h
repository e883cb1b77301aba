// The products, returns and total return of a system of several sizes, bet by bet in its row
// order, each figure made by the same operations as for a system of one size.
#pragma once

#include "core/walk/BetSystem.h"
#include "core/events/EventTable.h"
#include "core/returns/Stake.h"

#include <cstdint>
#include <optional>
#include <stop_token>

namespace core {

// The product of a row's effective odds, its events in ascending order, as CombinationProduct
// makes it; the same for a bet already unranked.
long double rowProduct(const BetSystem &system, const EventTable &events, std::int32_t row);
long double betProduct(const EventTable &events, const Bet &bet);

// A row's return at a stake per bet, as betReturnOf makes it from the row's product; throws
// FloatingPointError when it leaves the double range. The same for a bet already unranked.
double rowReturn(const BetSystem &system, const EventTable &events, std::int32_t row, double perBet);
double betReturn(const EventTable &events, const Bet &bet, double perBet);

// The sum of every bet's return in row order, each return and each addition rounded to double:
// one walk per size, ascending, each carrying on from the last. For one size with a total stake
// it is TotalReturn to the bit, with the same failures: ConversionError for no stake,
// FloatingPointError when a return or the sum leaves the double range. Zero with no bets, the
// stake unread. Nothing when `stop` is requested before the last walk ends.
std::optional<double> systemTotalReturn(const BetSystem &system, const EventTable &events, const Stake &stake,
                                        std::stop_token stop = {});

} // namespace core
