// What a system can still return: stake, profit, the maximum return, the what-if table and the
// break-even, every total computed on the same combination walk as the window's total.
#pragma once

#include "core/returns/Stake.h"
#include "core/ticket/Ticket.h"

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A money figure. Absent while the stake is empty; a figure beyond the double range holds
// +infinity, which moneyText shows as "Overflow", as the window's total does.
using Money = std::optional<double>;

// One row of the what-if table: `losing` events lost and every other event won, whatever the
// events' outcomes say. Event numbers run from 1 to n and are listed ascending. With bankers, a
// lost banker loses every bet: the least loses bankers first, the greatest loses them last.
struct WhatIfRow {
    int losing = 0;                  // j, the number of lost events
    Money minReturn;                 // the least total return over every choice of j lost events
    std::vector<int> minLosers;      // the lost events that give it: the j highest odds (bankers first)
    std::int32_t minWinningBets = 0; // bets whose every event is won in that case
    Money maxReturn;                 // the greatest total return over every choice of j lost events
    std::vector<int> maxLosers;      // the lost events that give it: the j lowest odds (bankers last)
    std::int32_t maxWinningBets = 0; // bets whose every event is won in that case
    Money minProfit;                 // minReturn − the total stake
    Money maxProfit;                 // maxReturn − the total stake
};

// The fewest winning events (the rest lost) for a profit; absent when no number of winners gives one.
struct BreakEven {
    std::optional<int> possible; // fewest winners with which some choice of lost events makes a profit
    std::optional<int> certain;  // fewest winners with which every choice of lost events makes a profit
};

// Every figure of the analysis. A system without bets (k above n or below 1, or more bankers than
// k) has only the counts, the stake as entered, the total stake and whether an event has negative odds.
struct Analysis {
    int eventCount = 0;     // n, as given
    int perBet = 0;         // k, as given for one size; 0 for several
    std::vector<int> sizes; // the events per bet of each size, ascending (bankers included)
    std::int32_t bets = 0;  // the number of bets: Σ C(n - b, k - b) over the sizes, for b bankers among events 1 to n
    std::vector<int> bankers;                  // those bankers, ascending
    Money stake;                               // the stake as entered: the total, or each bet's own
    StakeBasis stakeBasis = StakeBasis::Total; // what the stake is typed as
    Money stakePerBet;                  // by the stake's basis: as the window divides a total, or the stake itself
    Money totalStake;                   // every bet's stake together: the stake, or the stake × bets
    Money totalReturn;                  // for the outcomes as entered: bit for bit the window's total
    Money profit;                       // totalReturn − totalStake
    Money returnOnStake;                // profit / totalStake × 100, in percent
    Money maxReturn;                    // every event won at its odds
    bool negativeOdds = false;          // an event has odds below zero: whatIf and breakEven are not given
    std::vector<WhatIfRow> whatIf;      // rows for j = 0 … n lost events; empty with negative odds or no bets
    std::optional<BreakEven> breakEven; // absent with an empty stake, negative odds or no bets
};

// Whether the system has no bet because more of its events are bankers than its largest size has events.
bool tooManyBankers(const Analysis &analysis);

// What the window and the report say instead of the what-if table when an event has negative odds.
inline constexpr std::string_view NegativeOddsNote
    = "An event has negative odds: the least and greatest returns cannot be given.";

// Computes every figure of the ticket (its n, k, stake, events, bankers, sizes and stake basis;
// only events 1 to n are read, and the odds format is not). Polls `stop` during the walks and gives nothing once a stop is requested,
// so a newer input can supersede a running computation. More than 24 events throws std::out_of_range.
std::optional<Analysis> analyse(const Ticket &ticket, std::stop_token stop = {});

// The text of a money figure, as the window's total shows it: the general form with 6 significant
// digits and a 4-digit exponent, "Overflow" beyond the double range, empty when absent.
std::string moneyText(Money value, char separator);

// A list of event numbers as the pane and the report show it: "2, 5, 6"; empty for no events.
std::string eventListText(const std::vector<int> &eventNumbers);

// The return on stake: the general form with 6 significant digits and a 4-digit exponent, then "%";
// "Overflow" beyond the double range, empty when absent.
std::string percentText(Money value, char separator);

} // namespace core
