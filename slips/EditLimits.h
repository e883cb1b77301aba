// The limits of the window's three number edits, named once for the window, slips and the command
// line, so that all three take the same systems and stakes.
#pragma once

#include "core/events/EventTable.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <optional>

namespace slips {

// The number-of-events edit.
inline constexpr int FewestEvents = 3;
inline constexpr int MostEvents = core::MaxEvents;

// The events-per-bet edit; its maximum follows the number of events, so a bet may hold all 24.
inline constexpr int FewestPerBet = 1;
inline constexpr int MostPerBet = MostEvents;

// The stake edit: whole cents from a cent to a thousand million.
inline constexpr int StakeDecimals = 2;
inline constexpr std::int64_t FewestStakeCents = 1;
inline constexpr std::int64_t MostStakeCents = 100'000'000'000;
inline constexpr double StakeMinimum = static_cast<double>(FewestStakeCents) / 100.0;
inline constexpr double StakeMaximum = static_cast<double>(MostStakeCents) / 100.0;

// The whole number of cents nearest an amount, when the stake edit takes it; amounts are judged
// in cents, since 0.01 read in extended precision lies below the double 0.01.
inline std::optional<std::int64_t> stakeCents(long double amount)
{
    const long double cents = std::nearbyintl(amount * 100.0L);
    if (!(cents >= FewestStakeCents && cents <= MostStakeCents))
        return std::nullopt;
    return static_cast<std::int64_t>(cents);
}

// The stake the edit holds for a number of cents: the double nearest the amount, as typing gives it.
inline double stakeOfCents(std::int64_t cents) { return static_cast<double>(cents) / 100.0; }

// The stake edit's range as messages and help give it: "0.01 to 1000000000".
inline QString stakeRangeText()
{
    return QStringLiteral("%1 to %2").arg(StakeMinimum, 0, 'f', StakeDecimals).arg(StakeMaximum, 0, 'f', 0);
}

} // namespace slips
