// The events of a system bet: odds as exact ratios and each event's outcome.
#pragma once

#include "core/events/Results.h"

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace core {

inline constexpr int MaxEvents = 24;
inline constexpr std::int64_t OddsScale = 10000; // Odds hold four implied decimals

// How odds are written: decimal (2.50), fractional (3/2, evens), American (+150, -200) or decimal
// kept exactly to four decimals (1.825).
enum class OddsFormat : std::uint8_t { Decimal, Fractional, American, DecimalExact };

// The largest magnitude of Odds that decimal odds may have: whole hundredths × 100 within 64 bits.
inline constexpr std::int64_t OddsLimit = std::numeric_limits<std::int64_t>::max() / 100 * 100;

// An event's odds d are the exact ratio Odds / (10000 × OddsDenominator). Odds typed as a decimal
// number have the denominator 1, so Odds is d × 10000 in whole hundredths, as it has always been;
// a fraction or an American price keeps its exact ratio, reduced, with a denominator of at most
// 1,000,000 and a numerator far inside 64 bits. Odds typed in the exact decimal format have the
// denominator 1 too, Odds being d × 10000 in whole ten-thousandths.
struct EventRecord {
    std::int64_t Odds = 12500; // the odds × 10000 × OddsDenominator
    OutcomeCode Outcome = OutcomeCode::Won;
    std::int64_t OddsDenominator = 1;      // at least 1
    OddsFormat Form = OddsFormat::Decimal; // the form the odds were typed in

    bool operator==(const EventRecord &) const = default;
};

// Event number e (1 to 24) is element e - 1.
using EventTable = std::array<EventRecord, MaxEvents>;

// The bankers: events that every bet holds, marked by event number. A mark beyond the current number
// of events is kept and counts again once the event is back in the system.
class Bankers {
public:
    // Whether event e (1 to 24) is marked.
    bool holds(int event) const { return (marks_ & bit(event)) != 0; }

    // Marks or unmarks event e (1 to 24).
    void mark(int event, bool banker) { marks_ = banker ? marks_ | bit(event) : marks_ & ~bit(event); }

    // The bankers among events 1 to n, as a mask: bit e - 1 for event e.
    std::uint32_t among(int n) const
    {
        return n <= 0 ? 0u : n >= MaxEvents ? marks_ : marks_ & ((std::uint32_t{1} << n) - 1u);
    }

    // The number of bankers among events 1 to n.
    int countAmong(int n) const;

    // The bankers among events 1 to n, ascending.
    std::vector<int> eventsAmong(int n) const;

    bool operator==(const Bankers &) const = default;

private:
    static std::uint32_t bit(int event);

    std::uint32_t marks_ = 0;
};

// Every event back to odds 1.25, won.
void setDefaults(EventTable &events);

// The odds after the outcome, × 10000: the odds when won, 10000 when returned, 0 when lost, and
// as the result table says for the others, an exact ratio of whole numbers rounded once to
// extended. In lowest terms both of its parts are below 2^64 in magnitude (with the denominator 1
// the numerator is at most |Odds| + 10000; a typed ratio is far smaller), so each converts exactly
// and the one division is the only rounding. For decimal odds won, lost or returned it is the
// whole number it has always been.
long double EffectiveOdds(const EventRecord &event);

// The effective odds × 10000 when they are a whole number within 64 bits, as every decimal odds
// won, lost or returned has; none otherwise.
std::optional<std::int64_t> wholeEffectiveOdds(const EventRecord &event);

// Whether an event's odds are below those of another, compared as exact ratios.
bool lowerOdds(const EventRecord &a, const EventRecord &b);

// Stores x rounded to hundredths (halves to even) as decimal odds; a value beyond the fixed-point
// range throws FloatingPointError and leaves the odds as they were.
void setOdds(EventRecord &event, long double x);

// Stores odds of exactly `scaled` / 10000, typed in the exact decimal format, for |scaled| at most
// OddsLimit (the caller makes sure).
void setExactDecimalOdds(EventRecord &event, std::int64_t scaled);

// Stores the odds 1 + a/b exactly, typed in `form`, for whole a from 0 and b from 1, each at most
// 1,000,000 (the caller makes sure), reduced to lowest terms.
void setOddsRatio(EventRecord &event, std::int64_t a, std::int64_t b, OddsFormat form);

// The stored odds and the effective odds as numbers: each one division rounded to extended.
long double oddsValue(const EventRecord &event);
long double effectiveOddsValue(const EventRecord &event);

} // namespace core
