// The rules of the bet as entered, written once.
#include "core/ticket/Ticket.h"

#include "core/walk/Covers.h"

#include <algorithm>
#include <cstring>

namespace core {

std::uint32_t betSizes(const Ticket &ticket)
{
    if (ticket.sizes != 0)
        return ticket.sizes & sizesFrom(1, MaxEvents);
    // For k = 3 this gives bit 2 (0b100); a k of 0 or above 24 gives no sizes, so the system has
    // no bets.
    return ticket.k >= 1 && ticket.k <= MaxEvents ? std::uint32_t{1} << (ticket.k - 1) : 0u;
}

BetSystem betSystem(const Ticket &ticket)
{
    // An n below 1 becomes 0 events with no sizes, keeping the system's n within the 0 to 24 that
    // BetSystem asserts.
    const bool hasEvents = ticket.n >= 1;
    return {hasEvents ? ticket.n : 0, hasEvents ? betSizes(ticket) : 0u, ticket.bankers.among(ticket.n)};
}

Stake stakeOf(const Ticket &ticket) { return {ticket.stakeBasis, ticket.stake}; }

// The set holding only size k becomes 0, the ticket's form for the one size k, so both spellings
// are kept alike.
std::uint32_t keptSizes(std::uint32_t sizes, int k) { return sizes == sizesFrom(k, k) ? 0u : sizes; }

bool sameTicket(const Ticket &a, const Ticket &b)
{
    const auto sameStake = [](const EditValue &x, const EditValue &y) {
        // An empty stake matches only an empty one; filled stakes compare by their bytes, so -0
        // and +0 differ.
        return x.has_value() == y.has_value() && (!x || std::memcmp(&*x, &*y, sizeof(double)) == 0);
    };
    return a.n == b.n && a.k == b.k && sameStake(a.stake, b.stake)
        && std::equal(a.events.begin(), a.events.end(), b.events.begin(),
                      [](const auto &x, const auto &y) { return x == y; })
        && a.bankers == b.bankers && a.sizes == b.sizes && a.stakeBasis == b.stakeBasis && a.oddsFormat == b.oddsFormat;
}

} // namespace core
