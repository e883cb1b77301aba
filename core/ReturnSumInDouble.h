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
#include <immintrin.h>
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

// Whether every return of a walk of the events in `events` (bit e - 1 for event e) is +0 or more:
// the odds are positive and the stake per bet is not negative.
inline bool returnsNonNegative(const OddsAsDouble &odds, std::uint32_t events, double perBet)
{
    for (int event = 1; event < static_cast<int>(odds.size()); ++event)
        if ((events >> (event - 1) & 1u) != 0 && !(odds[static_cast<std::size_t>(event)] > 0.0))
            return false;
    return perBet >= 0.0;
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

    // The factors of every tail of `width` of the shape's candidates.
    static LastEvents lastEventsOf(const WalkShape &shape, const OddsAsDouble &odds, int width)
    {
        LastEvents last;
        makeLastEvents(shape, odds, width, last);
        return last;
    }

    // The same into `last`, whose lists keep their room: a table made anew where one was made
    // before touches no fresh memory.
    static void makeLastEvents(const WalkShape &shape, const OddsAsDouble &odds, int width, LastEvents &last)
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

    // A product of odds as a pair times one more odd: exact but for the low part's product, 2^-106
    // of the whole at most.
    static Pair times(const Pair &product, double odd)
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
    static constexpr TailScale scaleOf(int width)
    {
        constexpr std::array<double, 6> Scales{1.0, 1e4, 1e8, 1e12, 1e16, 1e20};
        if (width <= 5)
            return {Scales[static_cast<std::size_t>(width)], 1.0};
        return {1e12, Scales[static_cast<std::size_t>(width - 3)]};
    }

    // An unrounded pair's quotient by a whole number: to within a unit, its remainder (exact),
    // and the rest's share.
    static Pair quotientOf(Pair value, double divisor) { return quotientOf(value, divisor, 1.0 / divisor); }
    static Pair quotientOf(Pair value, double divisor, double reciprocal)
    {
        const double quotient = value.high * reciprocal;
        return {quotient, (remainderOf(value.high, quotient, divisor) + value.low) * reciprocal};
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

// The same sum, its last four to six positions walked at once from the LastEvents of the walk's
// shape: every bet of a sweep in one loop without a branch, which makes the products and the
// returns of several bets at a time.
template <class ExactStep>
struct ReturnSumInDoubleByTails : ReturnSumInDouble<ExactStep> {
    const LastEvents *lastEvents;

    int tailWidth() const { return lastEvents->width; }

    void leavesAfterTails(const Pair &prefix, int, int start)
    {
        std::uint32_t next = lastEvents->starts[static_cast<std::size_t>(start)];
        const Pair held = prefix; // a copy the returns' stores cannot change
        this->running.addReturns(static_cast<int>(lastEvents->count() - next),
                                 [&](double *returns, int count, const AdditionCheck &check, ChainAhead &ahead) {
                                     const std::uint64_t marks = returnsAfter(held, next, count, returns, check, ahead);
                                     next += static_cast<std::uint32_t>(count);
                                     return marks;
                                 });
    }

    // The returns of a prefix with `count` tails from `first` on (at most a block), as
    // leafAfterTail makes them, and the marks of `check` on them. One loop without a branch
    // makes them four at a time and marks the doubtful ones (a product about one in 80, a return
    // about one in a few thousand), and adds four of the block behind to the chain beside them,
    // whose additions then wait on each other while the loop's other work goes on; only a run that
    // has a doubtful one looks for it, to make it alone. Written with the processor's vectors, as
    // the compiler would not make a loop with a chain in it several bets wide.
    __attribute__((target("avx2,fma"))) std::uint64_t returnsAfter(const Pair &prefix, std::uint32_t first, int count,
                                                                   double *returns, const AdditionCheck &check,
                                                                   ChainAhead &ahead) const
    {
        const double *const highs = lastEvents->highs.data() + first;
        const double *const lows = lastEvents->lows.data() + first;
        const Pair held = prefix; // a copy the returns' stores cannot change
        const AdditionCheck checking = check;
        std::array<std::uint64_t, ReturnTotalInBlocks::Block + ReturnTotalInBlocks::Slack> doubts;
        // Whole groups of four, into the slack and the table's padding.
        constexpr int Slack = ReturnTotalInBlocks::Slack;
        static_assert(Slack == 3);
        const int rounded = (count + Slack) & ~Slack;
        const __m256d prefixHigh = _mm256_set1_pd(held.high);
        const __m256d prefixLow = _mm256_set1_pd(held.low);
        const __m256d margin = _mm256_set1_pd(this->marginOf(lastEvents->width));
        const __m256d perBet = _mm256_set1_pd(this->running.perBet());
        const __m256d exponentBits
            = _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<long long>(extended::ExponentBits)));
        const __m256d magnitudeBits
            = _mm256_castsi256_pd(_mm256_set1_epi64x(static_cast<long long>(~extended::SignBit)));
        const __m256d halfUnitLessHalfExtended = _mm256_set1_pd(0x1.ffcp-54);
        const __m256i lastBit = _mm256_set1_epi64x(1);
        const __m256d shift = _mm256_set1_pd(checking.shift());
        const __m256d threshold = _mm256_set1_pd(checking.threshold());
        __m256i doubtful = _mm256_setzero_si256();
        __m256i marks = _mm256_setzero_si256();
        const double *const behind = ahead.bets;
        const int chained = (rounded < ahead.count ? rounded : ahead.count) & ~Slack;
        double sum = ahead.sum;
        for (int j = 0; j < rounded; j += 4) {
            const auto at = static_cast<std::size_t>(j);
            // The product, as roundedProduct makes it, and whether it is doubtful.
            const __m256d factorHigh = _mm256_loadu_pd(highs + at);
            const __m256d factorLow = _mm256_loadu_pd(lows + at);
            const __m256d high = _mm256_mul_pd(prefixHigh, factorHigh);
            const __m256d error = _mm256_fmsub_pd(prefixHigh, factorHigh, high);
            const __m256d cross
                = _mm256_add_pd(_mm256_mul_pd(prefixHigh, factorLow), _mm256_mul_pd(prefixLow, factorHigh));
            const __m256d rest = _mm256_add_pd(error, cross);
            const __m256d product = _mm256_add_pd(high, rest);
            const __m256d beyond = _mm256_sub_pd(rest, _mm256_sub_pd(product, high));
            const __m256d moved = _mm256_cmp_pd(_mm256_fmadd_pd(beyond, margin, product), product, _CMP_NEQ_UQ);
            // The return, and whether it may round twice otherwise (mayRoundTwiceAway).
            const __m256d bet = _mm256_mul_pd(product, perBet);
            const __m256d betError = _mm256_and_pd(_mm256_fmsub_pd(product, perBet, bet), magnitudeBits);
            const __m256d betThreshold = _mm256_mul_pd(_mm256_and_pd(bet, exponentBits), halfUnitLessHalfExtended);
            const __m256i near = _mm256_castpd_si256(_mm256_cmp_pd(betError, betThreshold, _CMP_GE_OQ));
            const __m256i odd = _mm256_and_si256(_mm256_castpd_si256(bet), lastBit);
            const __m256i doubt = _mm256_or_si256(_mm256_castpd_si256(moved), _mm256_and_si256(near, odd));
            _mm256_storeu_pd(returns + at, bet);
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(doubts.data() + at), doubt);
            doubtful = _mm256_or_si256(doubtful, doubt);
            // The check of the bet's addition (AdditionCheck::marks).
            const __m256d distance = _mm256_sub_pd(bet, _mm256_sub_pd(_mm256_add_pd(bet, shift), shift));
            marks = _mm256_or_si256(
                marks,
                _mm256_castpd_si256(_mm256_cmp_pd(_mm256_and_pd(distance, magnitudeBits), threshold, _CMP_NLT_UQ)));
            if (j < chained) {
                sum += behind[at];
                sum += behind[at + 1];
                sum += behind[at + 2];
                sum += behind[at + 3];
            }
        }
        ahead.sum = sum;
        ahead.made = chained;
        std::uint64_t marked = _mm256_testz_si256(marks, marks) == 0 ? 1u : 0u;
        if (_mm256_testz_si256(doubtful, doubtful) != 0) [[likely]]
            return marked;
        // Four at a time, as a doubtful one is rare: a test of each would often be foreseen wrong.
        for (int group = 0; group < count; group += 4) {
            const auto at = static_cast<std::size_t>(group);
            if ((doubts[at] | doubts[at + 1] | doubts[at + 2] | doubts[at + 3]) == 0)
                continue;
            for (int j = group; j < group + 4 && j < count; ++j) {
                const auto bet = static_cast<std::size_t>(j);
                if (doubts[bet] != 0) {
                    returns[bet] = this->running.returnOf(this->productAfterTail(held, *lastEvents, first + bet));
                    marked |= checking.marks(returns[bet]);
                }
            }
        }
        return marked;
    }
};

} // namespace core::indouble
