// The bet as entered: the system, its events and its stake, as one plain value that every part
// of the program passes: the window holds it, a slip is its file form, the command line builds
// it, the analysis and the bet list are made from it.
#pragma once

#include "core/walk/BetSystem.h"
#include "core/numbers/EditValue.h"
#include "core/events/EventTable.h"
#include "core/returns/Stake.h"

#include <cstdint>

namespace core {

// The stake the window starts with, and so the command line without a slip or --stake.
inline constexpr double StartStake = 20.0;

// Decision: a ticket's n and k are always numbers. An empty number-of-events or events-per-bet
// edit is a state of the window's ticket, not a value of it: while the number of events is empty
// the window shows the n and k it last recalculated, while the events per bet is empty it shows
// k = 0 (no bets), and the ticket as typed, which a slip holds, is none until both are filled.
struct Ticket {
    int n = 6;           // events in the system, at most 24 (3 to 24 as typed); below 1, or k 0, no bets
    int k = 3;           // events per bet when `sizes` names none
    EditValue stake{};   // no value: the stake edit is empty; else whole cents, as the edit holds them
    EventTable events{}; // all 24 events' odds and results; only events 1 to n count
    Bankers bankers{};   // all 24 marks, those beyond n too; only those among events 1 to n count
    // The sizes of the bets, bit k - 1 for size k; 0: the one size k.
    std::uint32_t sizes = 0;
    StakeBasis stakeBasis = StakeBasis::Total;   // what the stake is typed as
    OddsFormat oddsFormat = OddsFormat::Decimal; // how the odds are typed and shown
};

// The sizes the ticket's bets have (bit k - 1 for size k): its own sizes among 1 to 24, else the
// one size k, none for a k outside 1 to 24.
std::uint32_t betSizes(const Ticket &ticket);

// The ticket's bets as a system: its n events, its bet sizes and its bankers among events 1 to n;
// no events and no sizes for an n below 1.
BetSystem betSystem(const Ticket &ticket);

// The stake as typed and its basis.
Stake stakeOf(const Ticket &ticket);

// The sizes as the window keeps them for a system of k events per bet: the one size k is no sizes
// of its own (0), any other set of sizes is itself.
std::uint32_t keptSizes(std::uint32_t sizes, int k);

// Whether two tickets hold the same figures, bit for bit (a stake of -0 and 0 differ).
bool sameTicket(const Ticket &a, const Ticket &b);

} // namespace core
