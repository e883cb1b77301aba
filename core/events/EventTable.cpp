// Odds rounding, outcomes and their texts.
#include "core/events/EventTable.h"

#include "core/numbers/Failure.h"
#include "core/numbers/WideRatio.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <limits>

namespace core {

static_assert(std::numeric_limits<long double>::digits == 64,
              "Sorvanta needs long double to be the x87 80-bit extended type (64-bit mantissa)");

std::uint32_t Bankers::bit(int event)
{
    assert(event >= 1 && event <= MaxEvents);
    return std::uint32_t{1} << (event - 1);
}

int Bankers::countAmong(int n) const { return std::popcount(among(n)); }

std::vector<int> Bankers::eventsAmong(int n) const
{
    std::vector<int> events;
    for (int event = 1; event <= std::min(n, MaxEvents); ++event)
        if (holds(event))
            events.push_back(event);
    return events;
}

void setDefaults(EventTable &events) { events.fill(EventRecord{}); }

namespace {

using Wide = WideInt;

// The effective odds × 10000 as a ratio, its denominator at least 1 (not reduced).
struct WideRatio {
    Wide numerator;
    Wide denominator;
};

WideRatio effectiveScaledOdds(const EventRecord &event)
{
    const ResultEntry &result = resultEntry(event.Outcome);
    const Wide denominator = static_cast<Wide>(event.OddsDenominator);
    return {result.oddsWeight * static_cast<Wide>(event.Odds) + result.oneWeight * Wide{OddsScale} * denominator,
            result.divisor * denominator};
}

constexpr Wide Bits64 = Wide{1} << 64;

// The effective odds × 10000 of decimal odds won, lost or returned, by far the most common: whole
// numbers already. None for any other.
std::optional<std::int64_t> plainDecimalOdds(const EventRecord &event)
{
    if (event.OddsDenominator != 1)
        return std::nullopt;
    switch (event.Outcome) {
    case OutcomeCode::Won:
        return event.Odds;
    case OutcomeCode::Returned:
        return OddsScale;
    case OutcomeCode::Lost:
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace

long double EffectiveOdds(const EventRecord &event)
{
    if (const std::optional<std::int64_t> plain = plainDecimalOdds(event))
        return static_cast<long double>(*plain);
    WideRatio ratio = effectiveScaledOdds(event);
    // Parts below 2^64 convert exactly, and the quotient of the same ratio in other terms is the
    // same; only beyond that are they reduced, which brings them below 2^64 (see the header).
    if (magnitude(ratio.numerator) >= Bits64 || ratio.denominator >= Bits64) {
        const Wide common = greatestCommonDivisor(ratio.numerator, ratio.denominator);
        ratio = {ratio.numerator / common, ratio.denominator / common};
    }
    assert(magnitude(ratio.numerator) < Bits64 && ratio.denominator < Bits64);
    return static_cast<long double>(ratio.numerator) / static_cast<long double>(ratio.denominator);
}

std::optional<std::int64_t> wholeEffectiveOdds(const EventRecord &event)
{
    if (const std::optional<std::int64_t> plain = plainDecimalOdds(event))
        return plain;
    const WideRatio ratio = effectiveScaledOdds(event);
    if (ratio.numerator % ratio.denominator != 0)
        return std::nullopt;
    const Wide whole = ratio.numerator / ratio.denominator;
    if (whole > std::numeric_limits<std::int64_t>::max() || whole < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

bool lowerOdds(const EventRecord &a, const EventRecord &b)
{
    return static_cast<Wide>(a.Odds) * b.OddsDenominator < static_cast<Wide>(b.Odds) * a.OddsDenominator;
}

namespace {

// 2^63 as an extended value: the first magnitude a signed 64-bit integer cannot hold.
constexpr long double Int64Limit = 9223372036854775808.0L;

bool fitsInt64(long double value) { return value >= -Int64Limit && value < Int64Limit; }

} // namespace

void setOdds(EventRecord &event, long double x)
{
    // Both products are made in extended precision; nearbyintl rounds halves to even.
    const long double hundredths = std::nearbyintl(x * 100.0L);
    if (!fitsInt64(hundredths))
        throw FloatingPointError::invalidOperation();
    const long double scaled = hundredths * 100.0L;
    if (!fitsInt64(scaled))
        throw FloatingPointError::invalidOperation();
    event.Odds = static_cast<std::int64_t>(scaled);
    event.OddsDenominator = 1;
    event.Form = OddsFormat::Decimal;
}

void setExactDecimalOdds(EventRecord &event, std::int64_t scaled)
{
    assert(scaled >= -OddsLimit && scaled <= OddsLimit);
    event.Odds = scaled;
    event.OddsDenominator = 1;
    event.Form = OddsFormat::DecimalExact;
}

void setOddsRatio(EventRecord &event, std::int64_t a, std::int64_t b, OddsFormat form)
{
    assert(a >= 0 && b >= 1 && a <= 1'000'000 && b <= 1'000'000);
    const Wide numerator = (Wide{a} + b) * OddsScale;
    const Wide common = greatestCommonDivisor(numerator, b);
    event.Odds = static_cast<std::int64_t>(numerator / common);
    event.OddsDenominator = static_cast<std::int64_t>(b / common);
    event.Form = form;
}

long double oddsValue(const EventRecord &event)
{
    const Wide denominator = Wide{OddsScale} * event.OddsDenominator;
    return static_cast<long double>(event.Odds) / static_cast<long double>(denominator);
}

long double effectiveOddsValue(const EventRecord &event)
{
    return EffectiveOdds(event) / static_cast<long double>(OddsScale);
}

} // namespace core
