// Odds rounding, outcomes and their texts.
#include "EventTable.h"

#include "Failure.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

namespace core {

// Compilation stops unless long double has a 64-bit mantissa, which the extended products and the
// 2^63 bound in setOdds depend on.
static_assert(std::numeric_limits<long double>::digits == 64,
              "Sorvanta needs long double to be the x87 80-bit extended type (64-bit mantissa)");

std::uint32_t Bankers::bit(int event)
{
    assert(event >= 1 && event <= MaxEvents);
    // Event 1 is bit 0 and event 24 is bit 23, so every mark fits in one 32-bit word.
    return std::uint32_t{1} << (event - 1);
}

// The mask already excludes events above n, so popcount counts only the bankers still in the
// system.
int Bankers::countAmong(int n) const { return std::popcount(among(n)); }

std::vector<int> Bankers::eventsAmong(int n) const
{
    std::vector<int> events;
    // n is capped at 24 so holds never receives an event outside its range; n of zero or less
    // gives an empty list.
    for (int event = 1; event <= std::min(n, MaxEvents); ++event)
        if (holds(event))
            events.push_back(event);
    return events;
}

void setDefaults(EventTable &events) { events.fill(EventRecord{}); }

long double EffectiveOdds(const EventRecord &event)
{
    switch (event.Outcome) {
    case OutcomeCode::Won:
        return static_cast<long double>(event.Odds);
    case OutcomeCode::Returned:
        // A returned event counts as odds 1.00, giving its stake back unchanged.
        return static_cast<long double>(OddsScale);
    case OutcomeCode::Lost:
        break;
    }
    return 0.0L;
}

OutcomeCode ParseOutcome(std::string_view text)
{
    // Only the first character is read: "+2" is won, "10" is returned, and an empty text is lost.
    if (text.starts_with('+'))
        return OutcomeCode::Won;
    if (text.starts_with('1'))
        return OutcomeCode::Returned;
    return OutcomeCode::Lost;
}

std::string_view outcomeText(OutcomeCode outcome)
{
    switch (outcome) {
    case OutcomeCode::Won:
        return "+";
    case OutcomeCode::Returned:
        return "1";
    case OutcomeCode::Lost:
        break;
    }
    return "-";
}

namespace {

// 2^63 as an extended value: the first magnitude a signed 64-bit integer cannot hold.
constexpr long double Int64Limit = 9223372036854775808.0L;

// The lower bound is inclusive because -2^63 itself fits in a signed 64-bit integer.
bool fitsInt64(long double value) { return value >= -Int64Limit && value < Int64Limit; }

} // namespace

void setOdds(EventRecord &event, long double x)
{
    // Both products are made in extended precision; nearbyintl rounds halves to even.
    const long double hundredths = std::nearbyintl(x * 100.0L);
    // The check runs before the second product so the conversion below is never given an
    // out-of-range value. For example, x = 2.125 gives 212.5, which becomes 212 and is stored as
    // 21200.
    if (!fitsInt64(hundredths))
        throw FloatingPointError::invalidOperation();
    const long double scaled = hundredths * 100.0L;
    if (!fitsInt64(scaled))
        throw FloatingPointError::invalidOperation();
    event.Odds = static_cast<std::int64_t>(scaled);
}

long double oddsValue(const EventRecord &event)
{
    // Stored odds of 21200 come back as 2.12.
    return static_cast<long double>(event.Odds) / static_cast<long double>(OddsScale);
}

long double effectiveOddsValue(const EventRecord &event)
{
    return EffectiveOdds(event) / static_cast<long double>(OddsScale);
}

} // namespace core
