// The events of a system bet: odds in fixed point and each event's outcome.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace core {

inline constexpr int MaxEvents = 24;
inline constexpr std::int64_t OddsScale = 10000; // Odds hold four implied decimals

enum class OutcomeCode : std::int16_t { Lost = -1, Returned = 0, Won = 1 };

struct EventRecord {
    std::int64_t Odds = 12500; // the odds × 10000, always whole hundredths
    OutcomeCode Outcome = OutcomeCode::Won;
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

// The odds after the outcome, × 10000: the odds when won, 10000 when returned, 0 when lost.
long double EffectiveOdds(const EventRecord &event);

// The outcome a text names, decided by its first character: "+" won, "1" returned, anything else lost.
OutcomeCode ParseOutcome(std::string_view text);

// The one-character text of an outcome: "+", "1" or "-".
std::string_view outcomeText(OutcomeCode outcome);

// Stores x rounded to hundredths (halves to even); a value beyond the fixed-point range throws
// FloatingPointError and leaves the odds as they were.
void setOdds(EventRecord &event, long double x);

// The stored odds and the effective odds as numbers.
long double oddsValue(const EventRecord &event);
long double effectiveOddsValue(const EventRecord &event);

} // namespace core
