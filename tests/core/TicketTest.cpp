// The bet as entered: the sizes its bets have, its system of bets, and when two are the same.
#include "core/walk/Covers.h"
#include "core/ticket/Ticket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

core::Ticket ticketOf(int n, int k, std::uint32_t sizes)
{
    core::Ticket ticket;
    ticket.n = n;
    ticket.k = k;
    ticket.sizes = sizes;
    return ticket;
}

TEST(Ticket, BetSizesAreItsOwnOrTheOneSizeK)
{
    struct Case {
        int n;
        int k;
        std::uint32_t sizes;
        std::uint32_t betSizes;
    };
    const std::vector<Case> cases{
        {6, 3, 0, 0b100},                             // the one size k
        {24, 24, 0, 1u << 23},                        // the largest size
        {6, 0, 0, 0},                                 // an empty events per bet: no size
        {6, 25, 0, 0},                                // beyond every size
        {4, 2, core::sizesFrom(1, 4), 0b1111},        // its own sizes, k set aside
        {24, 3, 0xFFFFFFFFu, core::sizesFrom(1, 24)}, // sizes beyond 24 are none
    };
    for (const Case &c : cases)
        EXPECT_EQ(core::betSizes(ticketOf(c.n, c.k, c.sizes)), c.betSizes) << c.n << " " << c.k << " " << c.sizes;
}

TEST(Ticket, BetSystemHoldsTheBankersAmongItsEvents)
{
    core::Ticket ticket = ticketOf(5, 3, 0);
    ticket.bankers.mark(2, true);
    ticket.bankers.mark(7, true); // beyond n: kept, but no banker of this system
    EXPECT_EQ(core::betSystem(ticket), (core::BetSystem{5, 0b100, 0b10}));
    EXPECT_EQ(core::betSystem(ticket).betCount(), 6); // C(4, 2)
    // No events: no sizes either, so no bets.
    EXPECT_EQ(core::betSystem(ticketOf(0, 3, 0)), (core::BetSystem{0, 0, 0}));
    EXPECT_EQ(core::betSystem(ticketOf(-1, 3, 0)).betCount(), 0);
}

TEST(Ticket, KeptSizesDropOnlyTheOneSizeK)
{
    EXPECT_EQ(core::keptSizes(0b100, 3), 0u);
    EXPECT_EQ(core::keptSizes(0b100, 2), 0b100u);
    EXPECT_EQ(core::keptSizes(0b110, 3), 0b110u);
    EXPECT_EQ(core::keptSizes(0, 3), 0u);
}

TEST(Ticket, TheSameOnlyWhenEveryFigureIsTheSameBitForBit)
{
    core::Ticket base;
    base.stake = 20.0;
    EXPECT_TRUE(core::sameTicket(base, base));
    const std::vector<std::function<void(core::Ticket &)>> changes{
        [](core::Ticket &t) { t.n = 7; },
        [](core::Ticket &t) { t.k = 2; },
        [](core::Ticket &t) { t.stake.reset(); },
        [](core::Ticket &t) { t.stake = 20.01; },
        [](core::Ticket &t) { t.events[23].Odds += 1; },
        [](core::Ticket &t) { t.events[0].Outcome = core::OutcomeCode::Lost; },
        [](core::Ticket &t) { t.bankers.mark(24, true); },
        [](core::Ticket &t) { t.sizes = 0b110; },
        [](core::Ticket &t) { t.stakeBasis = core::StakeBasis::PerBet; },
        [](core::Ticket &t) { t.oddsFormat = core::OddsFormat::Fractional; },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        core::Ticket changed = base;
        changes[i](changed);
        EXPECT_FALSE(core::sameTicket(changed, base)) << "change " << i;
        EXPECT_FALSE(core::sameTicket(base, changed)) << "change " << i;
    }
    // Equal as numbers, not as bits: a stake of -0 is not one of 0.
    core::Ticket zero = base;
    zero.stake = 0.0;
    core::Ticket negativeZero = base;
    negativeZero.stake = -0.0;
    EXPECT_FALSE(core::sameTicket(zero, negativeZero));
}

} // namespace
