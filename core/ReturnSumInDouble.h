// The total's walk with its steps made in double arithmetic, to the bits of the extended steps:
// the products, the returns and the additions to the total. On the x87 unit each bet loads,
// multiplies, divides and stores in extended, several times the time of the addition alone, and
// a value moved from there to the double unit waits on memory; here the x87 unit only settles the
// rare product whose rounding the double forms cannot tell.
#pragma once

#include "CombinationWalk.h"
#include "ExtendedSteps.h"
#include "ReturnTotalInBlocks.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <stop_token>
#include <vector>

namespace core::indouble {

// The product of a and b less its double rounding, exactly, and c less a × b where that is a
// double, for operands and products far inside the normal range: from a fused multiply-add, a
// single instruction in the walk built for processors that have one.
inline double productError(double a, double b, double product) { return __builtin_fma(a, b, -product); }
inline double remainderOf(double c, double a, double b) { return __builtin_fma(-a, b, c); }

// The effective odds × 10000 of events 1 to 24 as doubles (exact: the walk takes only whole
// numbers below 2^39).
using OddsAsDouble = std::array<double, 25>;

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

// An unrounded pair, high + low.
struct Pair {
    double high;
    double low;
};

// The effective odds × 10000 of a bet's last two events over 10^8, by the first × 32 + the second,
// and of one last event over 10000, by the event alone (as if the first were 0), each to within
// about 2^-100 of itself: what a bet's product before its last events is multiplied by.
using LastFactors = std::array<Pair, 25 * 32>;

// What a bet's product before its last three events is multiplied by, for a walk that takes its
// last four positions at once: by the index of the triple in the shape's list, the three events'
// effective odds × 10000 over 10^12, each to within about 2^-100 of itself, kept as a list of high
// parts and one of low parts so that a loop reads several of them at a time. The triples that
// follow the candidate at index i are those from tripleStarts[i + 1] to the end of the list.
struct LastFour {
    const WalkShape::Triple *triples;
    std::vector<double> highs;
    std::vector<double> lows;
    std::array<std::uint8_t, MaxEvents> candidates{};
    std::array<std::uint32_t, MaxEvents + 1> tripleStarts{};
    int count = 0;

    Pair factor(std::size_t triple) const { return {highs[triple], lows[triple]}; }
};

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

    static LastFour lastFourOf(const WalkShape &shape, const OddsAsDouble &odds)
    {
        LastFour lastFour{shape.triplesFrom(0), {}, {}, {}, {}, shape.candidateCount()};
        for (const WalkShape::Triple *triple = shape.triplesFrom(0); triple != shape.triplesEnd(); ++triple) {
            const double first = odds[triple->first];
            const double third = odds[triple->third];
            const double two = first * odds[triple->second];
            const double twoError = productError(first, odds[triple->second], two);
            const double three = two * third;
            // Exact but for the last product's low part, which is 2^-106 of the whole at most.
            const double threeError = productError(two, third, three) + twoError * third;
            const Pair factor = quotientOf({three, threeError}, 1e12);
            lastFour.highs.push_back(factor.high);
            lastFour.lows.push_back(factor.low);
        }
        // Zeros after the last triple, for the groups of four that run past it: their returns are
        // zero and never doubtful.
        lastFour.highs.resize(lastFour.highs.size() + ReturnTotalInBlocks::Slack, 0.0);
        lastFour.lows.resize(lastFour.lows.size() + ReturnTotalInBlocks::Slack, 0.0);
        for (int i = 0; i < shape.candidateCount(); ++i)
            lastFour.candidates[static_cast<std::size_t>(i)] = shape.candidate(i);
        for (int start = 0; start < static_cast<int>(lastFour.tripleStarts.size()); ++start)
            lastFour.tripleStarts[static_cast<std::size_t>(start)]
                = static_cast<std::uint32_t>(shape.triplesFrom(start) - shape.triplesFrom(0));
        return lastFour;
    }

    // An unrounded pair's quotient by a whole number: to within a unit, its remainder (exact),
    // and the rest's share.
    static Pair quotientOf(Pair value, double divisor)
    {
        const double quotient = value.high * (1.0 / divisor);
        return {quotient, (remainderOf(value.high, quotient, divisor) + value.low) * (1.0 / divisor)};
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

    // The same for the last three events of a triple: its factor from the table.
    void leafAfterTriple(const State &prefix, const LastFour &lastFour, std::size_t triple)
    {
        add(productAfterTriple(prefix, lastFour, triple));
    }

    // A bet's product, its prefix's times its last one, two or three events, rounded to double as
    // the walk on the x87 unit makes it. Each of the last steps rounds to extended twice (after the
    // multiplication and after the division), so after two steps the bet's product comes within
    // 2^-62 of the exact product of its odds before the rounding to double, and after three within
    // 1.5 · 2^-62. That rounding is the double nearest the exact product, made here as an
    // unrounded pair to within about 2^-100, whenever the rest is further than about 2^-61 of the
    // product from half a unit: the rest made 2^-7 larger then leaves the sum where it was.
    // Otherwise (about one bet in 120) the extended steps settle it.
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

    double productAfterTriple(const State &prefix, const LastFour &lastFour, std::size_t triple) const
    {
        std::uint64_t doubtful = 0;
        const double product = roundedProduct(prefix, lastFour.factor(triple), doubtful);
        if (doubtful != 0) [[unlikely]] {
            const WalkShape::Triple &events = lastFour.triples[triple];
            return static_cast<double>(step(step(step(productOf(prefix), events.first), events.second), events.third));
        }
        return product;
    }

    // The prefix's product times the factor, rounded to double; `doubtful` gets a 1 when the pair
    // made here lies too near half a unit to tell.
    static double roundedProduct(const State &prefix, const Pair &factor, std::uint64_t &doubtful)
    {
        const double high = prefix.high * factor.high;
        const double rest
            = productError(prefix.high, factor.high, high) + (prefix.high * factor.low + prefix.low * factor.high);
        const double product = high + rest;
        const double beyond = rest - (product - high);
        doubtful |= product + beyond * 0x1.02p0 != product;
        return product;
    }

    // A bet by its product rounded to double: its return and the new total, as x87Multiply and
    // x87Add make them.
    void add(double product) { running.add(product); }

    bool proceed() const { return !stop->stop_requested(); }
};

// The same sum, its last four positions walked at once from a LastFour of the walk's shape: the
// triples after each fourth-last event in one loop without a branch, which makes the products and
// the returns of several bets at a time.
template <class ExactStep>
struct ReturnSumInDoubleByFours : ReturnSumInDouble<ExactStep> {
    const LastFour *lastFour;

    void leavesAfterTriples(const std::array<Pair, MaxEvents + 1> &fourthLast, int, int start)
    {
        const auto end = static_cast<std::uint32_t>(lastFour->highs.size()) - ReturnTotalInBlocks::Slack;
        for (int i = start; i + 4 <= lastFour->count; ++i) {
            const Pair &prefix = fourthLast[lastFour->candidates[static_cast<std::size_t>(i)]];
            std::uint32_t next = lastFour->tripleStarts[static_cast<std::size_t>(i + 1)];
            this->running.addReturns(static_cast<int>(end - next), [&](double *returns, int count) {
                returnsAfter(prefix, next, count, returns);
                next += static_cast<std::uint32_t>(count);
            });
        }
    }

    // The returns of a prefix with `count` triples from `first` on (at most a block), as
    // leafAfterTriple makes them. One loop without a branch makes them and marks the doubtful ones
    // (a product about one in 120, a return about one in a few thousand); only a run that has one
    // looks for them, to make them one by one.
    void returnsAfter(const Pair &prefix, std::uint32_t first, int count, double *returns) const
    {
        const double *__restrict const highs = lastFour->highs.data() + first;
        const double *__restrict const lows = lastFour->lows.data() + first;
        double *__restrict const out = returns;
        const Pair held = prefix; // a copy the returns' stores cannot change
        const double perBet = this->running.perBet();
        std::array<std::uint64_t, ReturnTotalInBlocks::Block + ReturnTotalInBlocks::Slack> doubts;
        std::uint64_t doubtful = 0;
        // Whole groups of four, into the slack and the table's padding.
        constexpr int Slack = ReturnTotalInBlocks::Slack;
        static_assert((Slack & (Slack + 1)) == 0);
        const int rounded = (count + Slack) & ~Slack;
        for (int j = 0; j < rounded; ++j) {
            const auto at = static_cast<std::size_t>(j);
            std::uint64_t doubt = 0;
            const double product = this->roundedProduct(held, {highs[at], lows[at]}, doubt);
            const double bet = product * perBet;
            doubt |= extended::mayRoundTwiceAway(std::bit_cast<std::uint64_t>(bet), productError(product, perBet, bet));
            out[at] = bet;
            doubts[at] = doubt;
            doubtful |= doubt;
        }
        if (doubtful == 0) [[likely]]
            return;
        for (int j = 0; j < count; ++j) {
            const auto at = static_cast<std::size_t>(j);
            if (doubts[at] != 0)
                returns[at] = this->running.returnOf(this->productAfterTriple(held, *lastFour, first + at));
        }
    }
};

} // namespace core::indouble
