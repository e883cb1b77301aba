// The total's walk with its steps made in double arithmetic, to the bits of the extended steps:
// the products, the returns and the additions to the total. On the x87 unit each bet loads,
// multiplies, divides and stores in extended, several times the time of the addition alone, and
// a value moved from there to the double unit waits on memory; here the x87 unit only settles the
// rare product whose rounding the double forms cannot tell.
#pragma once

#include "core/walk/CombinationWalk.h"
#include "core/fasttotal/ExtendedSteps.h"
#include "core/fasttotal/ReturnTotalInBlocks.h"
#include "core/fasttotal/TailFactors.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <stop_token>
#include <vector>

namespace core::indouble {

// A step in double is safe when every product of the walk, its prefixes' and its bets', lies
// between 2^-LimitExponent and 2^LimitExponent in magnitude: no part of an exact error then
// overflows or underflows.
constexpr int LimitExponent = 900;

// Whether the walk of k events out of those in `events` (bit e - 1 for event e) may run in double:
// its odds are whole nonzero numbers below 2^39 (so that a product's parts add up exactly), and
// every product of up to k of them, and that product times the stake per bet, is within the limit
// (with room for the roundings).
inline bool fitsInDouble(const OddsAsDouble &odds, std::uint32_t events, int k, double perBet)
{
    double smallest = 1.0; // of the factors, and 1 for the shorter prefixes
    double largest = 1.0;
    for (int event = 1; event < static_cast<int>(odds.size()); ++event) {
        if ((events >> (event - 1) & 1u) == 0)
            continue;
        const double magnitude = std::fabs(odds[static_cast<std::size_t>(event)]);
        if (!(magnitude >= 1.0 && magnitude < 0x1p39))
            return false;
        smallest = std::fmin(smallest, magnitude / 10000.0);
        largest = std::fmax(largest, magnitude / 10000.0);
    }
    const double stakeExponent = std::log2(std::fabs(perBet));
    const double low = k * std::log2(smallest) - 1.0;
    const double high = k * std::log2(largest) + 1.0;
    const auto inside = [](double exponent) { return exponent > -LimitExponent && exponent < LimitExponent; };
    return inside(stakeExponent) && inside(low) && inside(high) && inside(low + stakeExponent)
        && inside(high + stakeExponent);
}

// Whether every return of a walk of the events in `events` (bit e - 1 for event e) is +0 or more:
// the odds are positive and the stake per bet is not negative.
inline bool returnsNonNegative(const OddsAsDouble &odds, std::uint32_t events, double perBet)
{
    for (int event = 1; event < static_cast<int>(odds.size()); ++event)
        if ((events >> (event - 1) & 1u) != 0 && !(odds[static_cast<std::size_t>(event)] > 0.0))
            return false;
    return perBet >= 0.0;
}

// The effective odds × 10000 of a bet's last two events over 10^8, by the first × 32 + the second,
// and of one last event over 10000, by the event alone (as if the first were 0), each to within
// about 2^-100 of itself: what a bet's product before its last events is multiplied by.
using LastFactors = std::array<Pair, 25 * 32>;

// The sum of the returns, as ReturnSum in Returns.cpp makes it. ExactStep is that walk's product
// step, product × odds × 10000 / 10000 in extended: it settles the rare product the double forms
// cannot tell.
//
// The products of the prefixes are made exactly, to their 64 bits, in double. A bet's product is
// rounded to double at the end, so it needs only to be known well enough to tell that rounding:
// its last one or two steps are made as one multiplication, without rounding to 64 bits.
template <class ExactStep>
struct ReturnSumInDouble {
    // A prefix's product exactly: a double and the rest of its 64 bits.
    using State = Pair;
    static constexpr bool ExtendsCheaply = false;

    ExactStep step;
    const OddsAsDouble *odds;
    const LastFactors *last;
    const std::stop_token *stop;
    ReturnTotalInBlocks running; // the running total

    static LastFactors lastFactorsOf(const OddsAsDouble &odds)
    {
        LastFactors factors{};
        for (std::size_t first = 1; first < odds.size(); ++first) {
            factors[first] = quotientOf({odds[first], 0.0}, 1e4);
            for (std::size_t second = first + 1; second < odds.size(); ++second) {
                const double product = odds[first] * odds[second];
                factors[first * 32 + second]
                    = quotientOf({product, productError(odds[first], odds[second], product)}, 1e8);
            }
        }
        return factors;
    }

    static State stateOf(long double product)
    {
        // Veltkamp's split in extended, in registers: nothing stored and loaded again to round it.
        const long double scaled = product * 2049.0L; // 2^11 + 1
        const long double high = scaled - (scaled - product);
        return {static_cast<double>(high), static_cast<double>(product - high)};
    }
    static long double productOf(const State &state)
    {
        return static_cast<long double>(state.high) + static_cast<long double>(state.low);
    }

    // The product step in double: the product times the odds exactly (three parts), rounded to
    // 64 bits on its binade's grid; its quotient by 10000 to within far less than that grid's
    // unit (no quotient by 625 lies closer than 1/1250 of a unit to a midpoint), rounded alike.
    // A product near the edge of its binade, whose grid the rounding could not tell, takes the
    // extended step.
    State extend(const State &prefix, int, int event) const
    {
        constexpr double Scale = 10000.0;
        const double odd = (*odds)[static_cast<std::size_t>(event)];
        const double high = prefix.high * odd;
        const double rest = productError(prefix.high, odd, high) + prefix.low * odd; // exact
        const double restOnGrid = onExtendedGrid(rest, high);
        const double quotient = high * (1.0 / Scale);
        const double fraction = (remainderOf(high, quotient, Scale) + restOnGrid) * (1.0 / Scale);
        const double fractionOnGrid = onExtendedGrid(fraction, quotient);
        if (nearBinadeEdge(high) || nearBinadeEdge(quotient)) [[unlikely]]
            return stateOf(step(productOf(prefix), event));
        const double product = quotient + fractionOnGrid;
        return {product, fractionOnGrid - (product - quotient)};
    }

    // value rounded to a multiple of the unit of a 64-bit significand in base's binade (value well
    // below base), ties to even: 1.5 · 2^52 units added and taken away again.
    static double onExtendedGrid(double value, double base)
    {
        const double power = std::bit_cast<double>(std::bit_cast<std::uint64_t>(base) & extended::ExponentBits);
        const double shift = power * 0x1.8p-11;
        return (value + shift) - shift;
    }
    // Whether a value's significand is within 16 units of either end of its binade.
    static bool nearBinadeEdge(double value)
    {
        constexpr std::uint64_t Fraction = (std::uint64_t{1} << 52) - 1u;
        return ((std::bit_cast<std::uint64_t>(value) + 16u) & Fraction) < 32u;
    }

    void leaf(const State &combination) { add(static_cast<double>(productOf(combination))); }

    void leafAfter(const State &prefix, int, int event) { add(productAfter(prefix, event)); }

    void leafAfterPair(const State &prefix, int, int first, int second)
    {
        add(productAfterPair(prefix, first, second));
    }

    // The same for the last events of a tail: its factor from the table.
    void leafAfterTail(const State &prefix, const LastEvents &tails, std::size_t tail)
    {
        add(productAfterTail(prefix, tails, tail));
    }

    // A bet's product, its prefix's times its last one to five events, rounded to double as the
    // walk on the x87 unit makes it. Each of the last steps rounds to extended twice (after the
    // multiplication and after the division), each rounding by at most 2^-64 of the product, so
    // after two steps the bet's product comes within 2^-62 of the exact product of its odds before
    // the rounding to double, after three within 1.5 · 2^-62, after five within 1.25 · 2^-61 and
    // after six within 1.5 · 2^-61.
    // That rounding is the double nearest the exact product, made here as an unrounded pair to
    // within about 2^-100, whenever the rest is far enough from half a unit: further than about
    // 2^-61 of the product (the rest made 2^-7 larger then leaves the sum where it was) after up
    // to three steps, further than about 1.48 · 2^-61 (the rest made 3 · 2^-8 larger) after four
    // or five, and than about 1.73 · 2^-61 after six. Otherwise (about one bet in 120 after two
    // steps, one in 80 after five) the extended steps settle it.
    double productAfter(const State &prefix, int event) const
    {
        std::uint64_t doubtful = 0;
        const double product = roundedProduct(prefix, (*last)[static_cast<std::size_t>(event)], doubtful);
        if (doubtful != 0) [[unlikely]]
            return static_cast<double>(step(productOf(prefix), event));
        return product;
    }

    double productAfterPair(const State &prefix, int first, int second) const
    {
        std::uint64_t doubtful = 0;
        const double product = roundedProduct(prefix, (*last)[static_cast<std::size_t>(first * 32 + second)], doubtful);
        if (doubtful != 0) [[unlikely]]
            return static_cast<double>(step(step(productOf(prefix), first), second));
        return product;
    }

    double productAfterTail(const State &prefix, const LastEvents &tails, std::size_t tail) const
    {
        std::uint64_t doubtful = 0;
        const double product = roundedProduct(prefix, tails.factor(tail), doubtful, marginOf(tails.width));
        if (doubtful != 0) [[unlikely]]
            return stepsOf(prefix, tails.events[tail].data(), tails.width);
        return product;
    }

    // A tail's product where its factor left it doubtful: its steps on the x87 unit. (The same
    // product made from the exact first step and the rest's factor would be as doubtful: the product
    // lies as near half a unit, the margin as wide.)
    double stepsOf(const State &prefix, const std::uint8_t *events, int width) const
    {
        long double exact = productOf(prefix);
        for (int i = 0; i < width; ++i)
            exact = step(exact, events[i]);
        return static_cast<double>(exact);
    }

    // The same with fixed events (bit e - 1 for event e, each above the prefix's events) placed
    // among the tail's events where their numbers fall, as the walk that holds them steps.
    double stepsOf(const State &prefix, const std::uint8_t *events, int width, std::uint32_t fixed) const
    {
        long double exact = productOf(prefix);
        const auto placeBelow = [&](std::uint32_t bound) {
            for (std::uint32_t below = fixed & bound; below != 0; below &= below - 1u)
                exact = step(exact, std::countr_zero(below) + 1);
            fixed &= ~bound;
        };
        for (int i = 0; i < width; ++i) {
            placeBelow((std::uint32_t{1} << (events[i] - 1)) - 1u);
            exact = step(exact, events[i]);
        }
        placeBelow(~std::uint32_t{0});
        return static_cast<double>(exact);
    }

    // How much larger the rest is made to tell whether a product rounds as it would after up to
    // three steps, after four or five, and after six (whose twelve roundings move it by at most
    // 1.5 · 2^-61; the margin is then about 1.73 · 2^-61).
    static constexpr double ShortTailMargin = 0x1.02p0;
    static constexpr double LongTailMargin = 0x1.03p0;
    static constexpr double WidestTailMargin = 0x1.038p0;
    static constexpr double marginOf(int width)
    {
        return width <= 3 ? ShortTailMargin : width <= 5 ? LongTailMargin : WidestTailMargin;
    }

    // The same for a product whose last `steps` steps (a tail's and the fixed events' among it)
    // are made at once, any number up to 24. Each step rounds twice, each rounding by at most
    // 2^-64, so the product lies within about steps · 2^-63 of the exact one; a product not
    // doubtful lies further than (margin - 1) / margin of half a unit, at least 2^-54 of it, from
    // half a unit. A margin of 1 + (steps + 1) · 2^-9 keeps that above the bound while
    // steps + steps² < 512 (up to 22 steps), one of 1 + (steps + 2) · 2^-9 while 2 · steps +
    // steps² < 1024 (up to 31).
    static constexpr double marginOfSteps(int steps)
    {
        if (steps <= MaxTailWidth)
            return marginOf(steps);
        return 1.0 + (steps <= 22 ? steps + 1 : steps + 2) * 0x1p-9;
    }

    // The prefix's product times the factor, rounded to double; `doubtful` gets a 1 when the pair
    // made here lies too near half a unit to tell.
    static double roundedProduct(const State &prefix, const Pair &factor, std::uint64_t &doubtful,
                                 double margin = ShortTailMargin)
    {
        const double high = prefix.high * factor.high;
        const double rest
            = productError(prefix.high, factor.high, high) + (prefix.high * factor.low + prefix.low * factor.high);
        const double product = high + rest;
        const double beyond = rest - (product - high);
        doubtful |= product + beyond * margin != product;
        return product;
    }

    // A bet by its product rounded to double: its return and the new total, as x87Multiply and
    // x87Add make them.
    void add(double product) { running.add(product); }

    bool proceed() const { return !stop->stop_requested(); }
};

} // namespace core::indouble
