// The factors a bet's product before its last events is multiplied by, for the total's walk in
// double: products of effective odds kept exactly as unrounded pairs, their quotients by powers of
// ten, and the table of every tail of four to six of a walk's candidates.
#pragma once

#include "core/walk/CombinationWalk.h"
#include "core/fasttotal/ReturnTotalInBlocks.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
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

// An unrounded pair, high + low.
struct Pair {
    double high;
    double low;
};

// An unrounded pair's quotient by a whole number: to within a unit, its remainder (exact),
// and the rest's share.
inline Pair quotientOf(Pair value, double divisor, double reciprocal)
{
    const double quotient = value.high * reciprocal;
    return {quotient, (remainderOf(value.high, quotient, divisor) + value.low) * reciprocal};
}
inline Pair quotientOf(Pair value, double divisor) { return quotientOf(value, divisor, 1.0 / divisor); }

// A product of odds as a pair times one more odd: exact but for the low part's product, 2^-106
// of the whole at most.
inline Pair times(const Pair &product, double odd)
{
    const double high = product.high * odd;
    return {high, productError(product.high, odd, high) + product.low * odd};
}

// A product of `width` odds × 10000 over 10000^width: in one division up to 10^20, which a
// double holds exactly, and beyond that in two.
struct TailScale {
    double first;  // the divisor of the first division
    double second; // of the second, 1 for none
};
constexpr TailScale scaleOf(int width)
{
    constexpr std::array<double, 6> Scales{1.0, 1e4, 1e8, 1e12, 1e16, 1e20};
    if (width <= 5)
        return {Scales[static_cast<std::size_t>(width)], 1.0};
    return {1e12, Scales[static_cast<std::size_t>(width - 3)]};
}

// A walk may take its last four, five or six positions at once.
constexpr int MaxTailWidth = 6;

// What a bet's product before its last `width` events (four to six) is multiplied by, for a walk
// that takes its last positions at once: for every choice of that many of the shape's
// candidates, in lexicographic order, their effective odds × 10000 over 10000^width, each to within
// about 2^-100 of itself, kept as a list of high parts and one of low parts so that a loop reads
// several of them at a time. The tails whose first event is the candidate at index i or a later
// one are those from starts[i] to the end of the list, so a sweep of the walk is one range of it.
struct LastEvents {
    int width = 0;
    std::vector<double> highs;
    std::vector<double> lows;
    std::vector<std::array<std::uint8_t, MaxTailWidth>> events; // of each tail
    std::array<std::uint32_t, MaxEvents + 1> starts{};

    std::uint32_t count() const { return static_cast<std::uint32_t>(events.size()); }
    Pair factor(std::size_t tail) const { return {highs[tail], lows[tail]}; }
};

// The table of the tails of `width` of the shape's candidates, made into `last`, whose lists keep
// their room: a table made anew where one was made before touches no fresh memory.
inline void makeLastEvents(const WalkShape &shape, const OddsAsDouble &odds, int width, LastEvents &last)
{
    last.width = width;
    last.starts = {};
    last.highs.clear();
    last.lows.clear();
    last.events.clear();
    const int count = shape.candidateCount();
    if (width > count)
        return;
    std::size_t tails = 1; // C(count, width)
    for (int i = 0; i < width; ++i)
        tails = tails * static_cast<std::size_t>(count - i) / static_cast<std::size_t>(i + 1);
    // Zeros after the last tail, for the groups of four that run past it: their returns are
    // zero and never doubtful.
    last.highs.assign(tails + ReturnTotalInBlocks::Slack, 0.0);
    last.lows.assign(tails + ReturnTotalInBlocks::Slack, 0.0);
    last.events.resize(tails);
    std::array<int, MaxTailWidth> index{};
    std::array<std::uint8_t, MaxTailWidth> events{};
    // The products of each tail's first events, kept from one tail to the next: partial[i] is
    // that of events 0 to i. A factor is its product as a pair, exact but for the low parts'
    // products (each 2^-106 of the whole at most), divided by a power of ten a double holds
    // exactly, or by two (scaleOf).
    std::array<Pair, MaxTailWidth> partial{};
    for (int i = 0; i < width; ++i) {
        index[static_cast<std::size_t>(i)] = i;
        events[static_cast<std::size_t>(i)] = shape.candidate(i);
    }
    const TailScale scale = scaleOf(width);
    const double firstReciprocal = 1.0 / scale.first;
    const double secondReciprocal = 1.0 / scale.second;
    const bool twice = scale.second != 1.0;
    std::size_t made = 0;
    int changed = 0; // the first position whose event changed since the last tail
    int firstIndex = -1;
    for (;;) {
        for (; firstIndex < index[0]; ++firstIndex)
            last.starts[static_cast<std::size_t>(firstIndex + 1)] = static_cast<std::uint32_t>(made);
        for (int i = changed; i < width - 1; ++i) {
            const auto at = static_cast<std::size_t>(i);
            partial[at] = i == 0 ? Pair{odds[events[0]], 0.0} : times(partial[at - 1], odds[events[at]]);
        }
        // Every last event after the others, in one loop.
        const Pair before = partial[static_cast<std::size_t>(width - 2)];
        const auto lastAt = static_cast<std::size_t>(width - 1);
        for (int l = index[lastAt]; l < count; ++l, ++made) {
            events[lastAt] = shape.candidate(l);
            const Pair once = quotientOf(times(before, odds[events[lastAt]]), scale.first, firstReciprocal);
            const Pair factor = twice ? quotientOf(once, scale.second, secondReciprocal) : once;
            last.highs[made] = factor.high;
            last.lows[made] = factor.low;
            last.events[made] = events;
        }
        index[lastAt] = count - 1;
        // The next choice, as a counter carries.
        int p = width - 1;
        while (p >= 0 && index[static_cast<std::size_t>(p)] == count - width + p)
            --p;
        if (p < 0)
            break;
        changed = p;
        ++index[static_cast<std::size_t>(p)];
        for (; p < width; ++p) {
            const auto at = static_cast<std::size_t>(p);
            if (p > changed)
                index[at] = index[at - 1] + 1;
            events[at] = shape.candidate(index[at]);
        }
    }
    for (++firstIndex; firstIndex < static_cast<int>(last.starts.size()); ++firstIndex)
        last.starts[static_cast<std::size_t>(firstIndex)] = static_cast<std::uint32_t>(made);
}

// The product of two unrounded pairs, normalised: exact but for the low parts' products, 2^-104 of
// the whole at most.
inline Pair times(const Pair &a, const Pair &b)
{
    const double high = a.high * b.high;
    const double low = productError(a.high, b.high, high) + (a.high * b.low + a.low * b.high);
    const double sum = high + low;
    return {sum, low - (sum - high)};
}

// The effective odds × 10000 of the given events over 10000 to the power of their count, to within
// about 2^-100 of itself for every event multiplied in.
inline Pair factorOf(const OddsAsDouble &odds, std::uint32_t events)
{
    Pair factor{1.0, 0.0};
    for (; events != 0; events &= events - 1u)
        factor = quotientOf(times(factor, odds[static_cast<std::size_t>(std::countr_zero(events) + 1)]), 1e4);
    return factor;
}

// The table `tails` with every factor multiplied by `factor`, made into `last` (whose lists keep
// their room): the tails of a walk that holds fixed events, with those that fall after its prefix.
inline void makeLastEventsTimes(const LastEvents &tails, const Pair &factor, LastEvents &last)
{
    last = tails;
    for (std::size_t tail = 0; tail < tails.count(); ++tail) {
        const Pair product = times(tails.factor(tail), factor);
        last.highs[tail] = product.high;
        last.lows[tail] = product.low;
    }
}

// The tables of the tails of `width` of the shape's candidates for a walk that holds the shape's
// fixed events, made into `tables` (whose tables keep their room): the first of the tails alone,
// then the same times the last fixed event, the last two, and so on to all of them, as
// ReturnSumInDoubleByTails takes them.
inline void makeTailTables(const WalkShape &shape, const OddsAsDouble &odds, int width, std::vector<LastEvents> &tables)
{
    const std::uint32_t fixed = shape.fixedEvents();
    const int fixedCount = std::popcount(fixed);
    tables.resize(static_cast<std::size_t>(fixedCount + 1));
    makeLastEvents(shape, odds, width, tables.front());
    std::uint32_t after = 0; // the last `count` fixed events
    for (int count = 1; count <= fixedCount; ++count) {
        after |= std::uint32_t{1} << (31 - std::countl_zero(fixed & ~after));
        makeLastEventsTimes(tables.front(), factorOf(odds, after), tables[static_cast<std::size_t>(count)]);
    }
}

// The same as a table of its own.
inline LastEvents lastEventsOf(const WalkShape &shape, const OddsAsDouble &odds, int width)
{
    LastEvents last;
    makeLastEvents(shape, odds, width, last);
    return last;
}

} // namespace core::indouble
