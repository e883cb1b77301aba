// Fuzzes the analysis: every what-if total, the total as entered and the maximum return are, to the
// bit, the window's total for the same outcomes and bankers (or beyond the double range exactly
// when that total fails), and the winning bets are the window's bets with every event won;
// negative odds, and only they, withhold the table.
//
// Input, in order: n and k (two bytes each), the stake (see readStake), n events (see readEvent),
// then the bankers (see readBankers; none when the input ends before them).
#include "core/analysis/Analysis.h"
#include "core/walk/Combinations.h"
#include "core/events/EventTable.h"
#include "core/numbers/Failure.h"
#include "fuzz/FuzzSupport.h"
#include "core/returns/Returns.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Odds as stored: mostly a few everyday values (equal odds are where the order of the losers
// matters), sometimes zero, negative, near the top of the fixed-point range or an exact fraction.
core::EventRecord readEvent(fuzz::ByteReader &input)
{
    core::EventRecord event;
    const std::uint8_t kind = input.byte();
    const auto amount = input.integral<std::uint16_t>();
    switch (kind % 16) {
    case 0:
        event.Odds = 0;
        break;
    case 1:
        event.Odds = -static_cast<std::int64_t>(amount % 1000) * 100;
        break;
    case 2:
        event.Odds = (static_cast<std::int64_t>(amount) + 1) * 140000000000000; // odds up to about 9.2e14
        break;
    case 3:
        fuzz::readExactOdds(input, event);
        break;
    case 4:
    case 5:
        event.Odds = 10000 + static_cast<std::int64_t>(amount % 4) * 5000; // 1.00 to 2.50
        break;
    default:
        event.Odds = static_cast<std::int64_t>(amount % 10000) * 100; // 0.00 to 99.99
        break;
    }
    event.Outcome = fuzz::readOutcome(input);
    return event;
}

// A stake as the stake edit allows it: empty, or 0.01 to 1e9 in cents.
core::EditValue readStake(fuzz::ByteReader &input)
{
    const std::uint8_t kind = input.byte();
    const auto cents = input.integral<std::uint64_t>();
    if (kind % 8 == 0)
        return std::nullopt;
    return static_cast<double>(cents % 100000000000 + 1) / 100.0;
}

// Bankers: any marks over events 1 to 24, hidden ones included; rarely more than a few.
core::Bankers readBankers(fuzz::ByteReader &input)
{
    core::Bankers bankers;
    const std::uint8_t kind = input.byte();
    const auto marks = input.integral<std::uint32_t>();
    const std::uint32_t mask = kind % 4 == 0 ? marks : marks & (marks >> 8) & (marks >> 16);
    for (int event = 1; event <= core::MaxEvents; ++event)
        bankers.mark(event, (mask & (std::uint32_t{1} << (event - 1))) != 0);
    return bankers;
}

// The window's figures with these outcomes: its total, or nothing when it fails, and its bets
// whose every event is won.
struct WindowFigures {
    std::optional<double> total;
    std::int32_t winningBets = 0;
};

WindowFigures window(const core::EventTable &events, const core::Ticket &system)
{
    const int k = system.k;
    core::CombinationTable table;
    core::BuildCombinations(table, k, system.n, system.bankers);
    WindowFigures figures;
    for (std::int32_t r = 0; r < table.CombinationCount; ++r)
        figures.winningBets += std::all_of(table.row(r), table.row(r) + k, [&](std::uint8_t e) {
            return events[e - 1u].Outcome == core::OutcomeCode::Won;
        });
    try {
        figures.total = core::TotalReturn(table, events, k, *system.stake);
    } catch (const core::FloatingPointError &) { }
    return figures;
}

core::EventTable withLosers(core::EventTable events, int n, const std::vector<int> &losers)
{
    for (int e = 1; e <= n; ++e)
        events[static_cast<std::size_t>(e - 1)].Outcome = std::find(losers.begin(), losers.end(), e) != losers.end()
            ? core::OutcomeCode::Lost
            : core::OutcomeCode::Won;
    return events;
}

// The analysis figure against the window's total: equal to the bit, or +infinity where it fails.
void checkTotal(core::Money figure, std::optional<double> window, const std::string &about)
{
    FUZZ_CHECK(figure.has_value(), "a stake gives every total: " + about);
    if (!window) {
        FUZZ_CHECK(std::isinf(*figure) && *figure > 0,
                   "a failing total is +infinity: " + about + ", " + fuzz::describe(*figure));
        return;
    }
    FUZZ_CHECK(std::memcmp(&*figure, &*window, sizeof(double)) == 0,
               "the same total as the window's: " + about + ", " + fuzz::describe(*figure) + " against "
                   + fuzz::describe(*window));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::ByteReader input(data, size);
    core::Ticket system;
    system.n = input.inRange(1, core::MaxEvents);
    system.k = input.inRange(0, system.n + 1);
    system.stake = readStake(input);
    const int n = system.n;
    const int k = system.k;
    // Every row is checked against a full enumeration: small systems only (C(12, 6) = 924), or
    // nearly every event in every bet, where huge odds leave the double range.
    if (core::binomial(n, k) > 3000)
        return 0;
    for (int e = 0; e < n; ++e)
        system.events[static_cast<std::size_t>(e)] = readEvent(input);
    system.bankers = readBankers(input);
    const int b = system.bankers.countAmong(n);
    std::string about = std::to_string(k) + " of " + std::to_string(n)
        + (system.stake ? ", stake " + fuzz::describe(*system.stake) : ", no stake") + ", bankers";
    for (const int event : system.bankers.eventsAmong(n))
        about += " " + std::to_string(event);

    const std::optional<core::Analysis> analysis = core::analyse(system);
    FUZZ_CHECK(analysis.has_value(), "no stop was requested: " + about);
    const core::Analysis &result = *analysis;
    FUZZ_CHECK(result.bets == core::binomial(n - b, k - b) || (k < 1 && result.bets == 0),
               "the bets are C(n - b, k - b): " + about);
    FUZZ_CHECK(result.bankers == system.bankers.eventsAmong(n), "the bankers among the events: " + about);
    if (result.bets == 0)
        return 0;

    bool negative = false;
    for (int e = 0; e < n; ++e)
        negative = negative || system.events[static_cast<std::size_t>(e)].Odds < 0;
    FUZZ_CHECK(result.negativeOdds == negative, "negative odds are found: " + about);
    FUZZ_CHECK(result.whatIf.size() == (negative ? 0u : static_cast<std::size_t>(n + 1)),
               "one row per number of losers: " + about);
    if (!system.stake)
        return 0;

    checkTotal(result.totalReturn, window(system.events, system).total, about + ", as entered");
    checkTotal(result.maxReturn, window(withLosers(system.events, n, {}), system).total, about + ", all won");
    for (const core::WhatIfRow &row : result.whatIf) {
        const std::string at = about + ", losing " + std::to_string(row.losing);
        FUZZ_CHECK(row.minLosers.size() == static_cast<std::size_t>(row.losing)
                       && row.maxLosers.size() == static_cast<std::size_t>(row.losing),
                   "j losers in row j: " + at);
        const WindowFigures least = window(withLosers(system.events, n, row.minLosers), system);
        const WindowFigures greatest = window(withLosers(system.events, n, row.maxLosers), system);
        checkTotal(row.minReturn, least.total, at + ", least");
        checkTotal(row.maxReturn, greatest.total, at + ", greatest");
        FUZZ_CHECK(*row.minReturn <= *row.maxReturn, "the least is not above the greatest: " + at);
        FUZZ_CHECK(row.minWinningBets == least.winningBets && row.maxWinningBets == greatest.winningBets,
                   "the winning bets: " + at);
    }
    return 0;
}
