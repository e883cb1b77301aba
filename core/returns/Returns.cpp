// The returns arithmetic. Every step is written out with the precision it is rounded to, because
// the figures shown must agree to the last bit with the same sums done by hand in those precisions.
#include "core/returns/Returns.h"

#include "core/walk/CombinationWalk.h"
#include "core/walk/Combinations.h"
#include "core/fasttotal/ExtendedSteps.h"
#include "core/numbers/Failure.h"
#include "core/fasttotal/ReturnSumByTails.h"
#include "core/fasttotal/ReturnSumInDouble.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

namespace core {

static_assert(std::numeric_limits<long double>::digits == 64,
              "Sorvanta needs long double to be the x87 80-bit extended type (64-bit mantissa)");

namespace {

constexpr long double Scale = static_cast<long double>(OddsScale);

// Rounds an extended result to double; leaving the double range is an overflow.
double toDoubleChecked(long double value)
{
    const double rounded = static_cast<double>(value);
    if (std::isinf(rounded) && !std::isinf(value))
        throw FloatingPointError::overflow();
    if (std::isinf(rounded) || std::isnan(rounded))
        throw FloatingPointError::invalidOperation();
    return rounded;
}

int checkedWidth([[maybe_unused]] const CombinationTable &table, EditValue kValue)
{
    const int k = toInteger(kValue);
    assert(table.CombinationCount == 0 || k == table.width());
    return k;
}

} // namespace

long double CombinationProduct(const CombinationTable &table, const EventTable &events, std::int32_t r,
                               EditValue kValue)
{
    const int k = checkedWidth(table, kValue);
    return productOfEvents(events, table.row(r), k);
}

long double productOfEvents(const EventTable &events, const std::uint8_t *members, int count)
{
    long double product = 1.0L;
    for (int j = 0; j < count; ++j)
        product = (product * EffectiveOdds(events[members[j] - 1u])) / Scale;
    return product;
}

double stakePerBet(const CombinationTable &table, EditValue stakeValue)
{
    return stakePerBet(table.CombinationCount, stakeValue);
}

double stakePerBet(std::int32_t bets, EditValue stakeValue)
{
    const double stake = toDouble(stakeValue);
    return toDoubleChecked(static_cast<long double>(stake) / static_cast<long double>(static_cast<double>(bets)));
}

double betReturnOf(long double product, double perBet)
{
    const double productAsDouble = toDoubleChecked(product);
    const double bet = x87ExactMultiply(productAsDouble, perBet);
    if (std::isfinite(bet))
        return bet;
    // The product is finite, so only a finite stake per bet makes the extended result finite.
    if (std::isinf(bet) && std::isfinite(perBet))
        throw FloatingPointError::overflow();
    throw FloatingPointError::invalidOperation();
}

double betReturn(const CombinationTable &table, const EventTable &events, std::int32_t r, EditValue kValue,
                 EditValue stakeValue)
{
    const double perBet = stakePerBet(table, stakeValue);
    return betReturnOf(CombinationProduct(table, events, r, kValue), perBet);
}

namespace {

// One step of a product: times an event's effective odds × 10000, then divided by 10000.
long double timesOdds(long double product, std::int64_t scaledOdds)
{
    return (product * static_cast<long double>(scaledOdds)) / Scale;
}
long double timesOdds(long double product, long double scaledOdds) { return (product * scaledOdds) / Scale; }

// A bet's return from its product: the product rounded to double, times the stake per bet,
// rounded to double.
double betOf(long double product, long double perBet)
{
    const double productAsDouble = static_cast<double>(product);
    return static_cast<double>(static_cast<long double>(productAsDouble) * perBet);
}

// The running total after one more bet, in extended and rounded to double.
double plus(double total, double bet) { return x87ExactAdd(total, bet); }

double plusReturn(double total, long double product, long double perBet) { return plus(total, betOf(product, perBet)); }

// Adds up the returns of the combinations a walk visits, in its order. Each product is the same
// sequence of operations CombinationProduct performs, so the figures are identical, but a shared
// prefix is multiplied once instead of once per combination.
template <class Odds>
struct ReturnSum {
    using State = long double; // the product of the prefix's effective odds
    static constexpr bool ExtendsCheaply = false;

    const Odds *odds;
    long double perBet;
    const std::stop_token *stop;
    double total = 0.0;

    long double extend(long double product, int, int event) const
    {
        return timesOdds(product, (*odds)[static_cast<std::size_t>(event)]);
    }
    void leaf(long double product) { total = plusReturn(total, product, perBet); }
    bool proceed() const { return !stop->stop_requested(); }
};

// Two sums over one walk, each with its own odds.
template <class Odds>
struct ReturnSumPair {
    struct State {
        long double first;
        long double second;
    };
    static constexpr bool ExtendsCheaply = false;

    const Odds *firstOdds;
    const Odds *secondOdds;
    long double perBet;
    const std::stop_token *stop;
    double first = 0.0;
    double second = 0.0;

    State extend(const State &product, int, int event) const
    {
        const auto e = static_cast<std::size_t>(event);
        return {timesOdds(product.first, (*firstOdds)[e]), timesOdds(product.second, (*secondOdds)[e])};
    }
    void leaf(const State &product)
    {
        first = plusReturn(first, product.first, perBet);
        second = plusReturn(second, product.second, perBet);
    }
    bool proceed() const { return !stop->stop_requested(); }
};

// A bet's return where a sum holds the bet, +0 where it does not, chosen without a branch.
inline double onlyIf(bool kept, double bet)
{
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(bet)
                                 & (std::uint64_t{0} - static_cast<std::uint64_t>(kept)));
}

// A sum over every combination and two sums over those without one event each. A combination
// left out adds +0.0, chosen by its bits rather than by a branch the processor could not foresee.
template <class Odds>
struct ReturnSumsWithout {
    struct State {
        long double product;
        std::uint32_t events; // the events of the prefix: bit e - 1 for event e
    };
    static constexpr bool ExtendsCheaply = false;

    const Odds *odds;
    long double perBet;
    const std::stop_token *stop;
    std::uint32_t firstLeftOut;
    std::uint32_t secondLeftOut;
    std::array<double, 3> totals{};

    State extend(const State &prefix, int, int event) const
    {
        return {timesOdds(prefix.product, (*odds)[static_cast<std::size_t>(event)]),
                prefix.events | (std::uint32_t{1} << (event - 1))};
    }
    void leaf(const State &combination)
    {
        const double bet = betOf(combination.product, perBet);
        totals[0] = plus(totals[0], bet);
        totals[1] = plus(totals[1], onlyIf((combination.events & firstLeftOut) == 0, bet));
        totals[2] = plus(totals[2], onlyIf((combination.events & secondLeftOut) == 0, bet));
    }
    bool proceed() const { return !stop->stop_requested(); }
};

// Makes every bet's return as betReturn makes it, in row order, so that the first one to leave
// the double range throws what betReturn would throw for it.
template <class Odds>
struct CheckedReturns {
    using State = long double;
    static constexpr bool ExtendsCheaply = false;

    const Odds *odds;
    double perBet;

    long double extend(long double product, int, int event) const
    {
        return timesOdds(product, (*odds)[static_cast<std::size_t>(event)]);
    }
    void leaf(long double product) const { betReturnOf(product, perBet); }
    static bool proceed() { return true; }
};

} // namespace

ProductBound productBound(const EventTable &events, int n, int k)
{
    assert(k >= 0 && k <= n && n <= MaxEvents);
    ProductBound bound;
    std::vector<long double> magnitudes;
    for (int event = 0; event < n; ++event) {
        const long double odds = effectiveOddsValue(events[static_cast<std::size_t>(event)]);
        bound.negative = bound.negative || odds < 0.0L;
        magnitudes.push_back(std::fabs(odds));
    }
    std::partial_sort(magnitudes.begin(), magnitudes.begin() + k, magnitudes.end(), std::greater<>());
    for (int position = 0; position < k; ++position)
        bound.magnitude *= magnitudes[static_cast<std::size_t>(position)];
    return bound;
}

ScaledOdds effectiveOddsOf(const EventTable &events)
{
    ScaledOdds odds{};
    for (std::size_t e = 0; e < events.size(); ++e)
        odds[e + 1] = static_cast<std::int64_t>(EffectiveOdds(events[e]));
    return odds;
}

namespace {

// The odds of events 1 to n as `oddsOf` gives them, as integers when every one is whole.
template <class OddsOf>
WalkOdds walkOdds(const EventTable &events, int n, const OddsOf &oddsOf)
{
    ScaledOdds whole{};
    ExtendedOdds extended{};
    bool everyOneWhole = true;
    for (int event = 1; event <= n; ++event) {
        const EventRecord &record = events[static_cast<std::size_t>(event - 1)];
        const std::optional<std::int64_t> scaled = wholeEffectiveOdds(oddsOf(record));
        everyOneWhole = everyOneWhole && scaled.has_value();
        whole[static_cast<std::size_t>(event)] = scaled.value_or(0);
        extended[static_cast<std::size_t>(event)] = EffectiveOdds(oddsOf(record));
    }
    if (everyOneWhole)
        return whole;
    return extended;
}

} // namespace

WalkOdds walkOddsOf(const EventTable &events, int n)
{
    return walkOdds(events, n, [](const EventRecord &event) { return event; });
}

WalkOdds wonOddsOf(const EventTable &events, int n)
{
    return walkOdds(events, n, [](EventRecord event) {
        event.Outcome = OutcomeCode::Won;
        return event;
    });
}

WalkShape returningShape(const EventTable &events, int k, int n, std::uint32_t bankers)
{
    std::array<std::uint8_t, MaxEvents> candidates{};
    int count = 0;
    for (int event = 1; event <= n; ++event)
        if (EffectiveOdds(events[static_cast<std::size_t>(event - 1)]) != 0.0L)
            candidates[static_cast<std::size_t>(count++)] = static_cast<std::uint8_t>(event);
    return WalkShape(k, candidates.data(), count, bankers);
}

template <WalkOddsArray Odds>
std::optional<double> sumOfReturns(const WalkShape &shape, const Odds &odds, double perBet, std::stop_token stop)
{
    return sumOfReturnsAfter(0.0, shape, odds, perBet, std::move(stop));
}

namespace {

// The walk's product step for the walk in double: the same as ReturnSum's.
struct OddsStep {
    const ScaledOdds *odds;
    long double operator()(long double product, int event) const
    {
        return timesOdds(product, (*odds)[static_cast<std::size_t>(event)]);
    }
};

std::uint32_t eventsOf(const WalkShape &shape)
{
    std::uint32_t events = shape.fixedEvents();
    for (int i = 0; i < shape.candidateCount(); ++i)
        events |= std::uint32_t{1} << (shape.candidate(i) - 1);
    return events;
}

// The tables of tails of a walk's candidates, `width` at a time, for the walk in double: the
// tails' factors, and where the walk holds fixed events, the same times the last one, two, ... of
// them. They depend on the candidates, the fixed events and their odds alone, so they are kept
// from the last walk on this thread that had the same: the sizes of one system share them, as do
// repeated walks of the same odds on one thread. Made only where the walk in double runs.
class KeptTails {
public:
    KeptTails(const WalkShape &shape, const indouble::OddsAsDouble &odds) : fixed_(shape.fixedEvents())
    {
        for (int i = 0; i < shape.candidateCount(); ++i) {
            candidates_.push_back(shape.candidate(i));
            odds_.push_back(odds[shape.candidate(i)]);
        }
        for (std::uint32_t events = fixed_; events != 0; events &= events - 1u)
            odds_.push_back(odds[static_cast<std::size_t>(std::countr_zero(events) + 1)]);
    }

    bool kept(int width) const
    {
        const Kept &last = kept_[static_cast<std::size_t>(width)];
        return !last.tails.empty() && last.tails.front().width == width && last.candidates == candidates_
            && last.fixed == fixed_ && last.odds == odds_;
    }

    // The tables: the one of the tails alone first, then that times the last fixed event, the
    // last two, and so on.
    __attribute__((target("avx2,fma"))) const indouble::LastEvents *
    of(const WalkShape &shape, const indouble::OddsAsDouble &odds, int width) const
    {
        Kept &last = kept_[static_cast<std::size_t>(width)];
        if (!kept(width)) {
            indouble::makeTailTables(shape, odds, width, last.tails);
            last.candidates = candidates_;
            last.fixed = fixed_;
            last.odds = odds_;
        }
        return last.tails.data();
    }

    // Every table kept on this thread, with the room its lists held.
    static void drop() { kept_ = {}; }

private:
    struct Kept {
        std::vector<std::uint8_t> candidates;
        std::uint32_t fixed = 0;
        std::vector<double> odds; // of the candidates, in order, then of the fixed events
        std::vector<indouble::LastEvents> tails;
    };
    static thread_local std::array<Kept, indouble::MaxTailWidth + 1> kept_; // by width

    std::vector<std::uint8_t> candidates_;
    std::uint32_t fixed_;
    std::vector<double> odds_;
};
thread_local std::array<KeptTails::Kept, indouble::MaxTailWidth + 1> KeptTails::kept_;

thread_local std::uint64_t walksByTails = 0; // on this thread

// The walk in double, built for processors with a fused multiply-add and the wider integer
// vectors that came with it, every step inlined into it so that the fused steps are single
// instructions and its loops run four bets at a time; chosen at run time. Without them the x87
// walk is faster than any form in double.
__attribute__((target("avx2,fma"), flatten)) std::optional<double>
sumInDouble(double before, const WalkShape &shape, const ScaledOdds &odds, const indouble::OddsAsDouble &oddsAsDouble,
            double perBet, const std::stop_token &stop)
{
    using Sum = indouble::ReturnSumInDouble<OddsStep>;
    const indouble::LastFactors last = Sum::lastFactorsOf(oddsAsDouble);
    Sum sum{OddsStep{&odds}, &oddsAsDouble, &last, &stop,
            indouble::ReturnTotalInBlocks(perBet, before,
                                          indouble::returnsNonNegative(oddsAsDouble, eventsOf(shape), perBet))};
    // The last six, five or four positions at once where the walk is long enough to repay the
    // table of their factors, or where the table is kept from a walk before; the sum is the same
    // either way. With bankers five at most: each banker after a bet's prefix adds its steps to
    // the tail's, so a tail of six has more doubtful products, each stepped longer on the x87
    // unit, than the shorter sweeps of five cost.
    const int k = shape.chosenWidth();
    const int count = shape.candidateCount();
    const KeptTails tails(shape, oddsAsDouble);
    for (const int width : {6, 5, 4}) {
        if (k < width || k > count || (shape.fixedEvents() != 0 && width > 5))
            continue;
        if (!tails.kept(width) && binomial(count, k) < 8 * binomial(count, width))
            continue;
        indouble::ReturnSumInDoubleByTails<OddsStep> byTails{sum, tails.of(shape, oddsAsDouble, width)};
        ++walksByTails;
        if (!walkCombinations(shape, Sum::stateOf(1.0L), byTails))
            return std::nullopt;
        return byTails.running.total();
    }
    if (!walkCombinations(shape, Sum::stateOf(1.0L), sum))
        return std::nullopt;
    return sum.running.total();
}

// The odds as doubles where a walk in double may take the shape: the processor has a fused
// multiply-add and the wider vectors, and the walk's steps are safe (any realistic system of whole
// effective odds); nothing where the x87 walk must run.
std::optional<indouble::OddsAsDouble> oddsForDouble(const WalkShape &shape, const ScaledOdds &odds, double perBet)
{
    static const bool wideVectors = __builtin_cpu_supports("avx2");
    if (!multiplyUsesFma() || !wideVectors)
        return std::nullopt;
    indouble::OddsAsDouble oddsAsDouble{};
    for (std::size_t e = 0; e < odds.size(); ++e)
        oddsAsDouble[e] = static_cast<double>(odds[e]);
    if (!indouble::fitsInDouble(oddsAsDouble, eventsOf(shape), shape.width(), perBet))
        return std::nullopt;
    return oddsAsDouble;
}

} // namespace

namespace indouble {

std::uint64_t walksByTailsOnThisThread() { return walksByTails; }

void dropKeptTails() { KeptTails::drop(); }

} // namespace indouble

template <WalkOddsArray Odds>
std::optional<double> sumOfReturnsAfter(double before, const WalkShape &shape, const Odds &odds, double perBet,
                                        std::stop_token stop)
{
    // The walk in double where the processor has a fused multiply-add and its steps are safe (any
    // realistic system of whole effective odds), the x87 walk otherwise.
    if constexpr (std::same_as<Odds, ScaledOdds>) {
        if (const std::optional<indouble::OddsAsDouble> inDouble = oddsForDouble(shape, odds, perBet))
            return sumInDouble(before, shape, odds, *inDouble, perBet, stop);
    }
    ReturnSum<Odds> sum{&odds, static_cast<long double>(perBet), &stop, before};
    if (!walkCombinations(shape, 1.0L, sum))
        return std::nullopt;
    return sum.total;
}

template <WalkOddsArray Odds>
void checkReturns(const WalkShape &shape, const Odds &odds, double perBet)
{
    CheckedReturns<Odds> check{&odds, perBet};
    walkCombinations(shape, 1.0L, check);
}

template <WalkOddsArray Odds>
std::optional<std::array<double, 3>> sumsOfReturnsWithout(const WalkShape &shape, const Odds &odds, double perBet,
                                                          int first, int second, std::stop_token stop)
{
    ReturnSumsWithout<Odds> sums{&odds, static_cast<long double>(perBet), &stop, std::uint32_t{1} << (first - 1),
                                 std::uint32_t{1} << (second - 1)};
    if (!walkCombinations(shape, typename ReturnSumsWithout<Odds>::State{1.0L, 0}, sums))
        return std::nullopt;
    return sums.totals;
}

template <WalkOddsArray Odds>
std::optional<std::pair<double, double>> sumsOfReturns(const WalkShape &shape, const Odds &first, const Odds &second,
                                                       double perBet, std::stop_token stop)
{
    ReturnSumPair<Odds> sums{&first, &second, static_cast<long double>(perBet), &stop};
    if (!walkCombinations(shape, typename ReturnSumPair<Odds>::State{1.0L, 1.0L}, sums))
        return std::nullopt;
    return std::pair{sums.first, sums.second};
}

// Both forms of the odds are walked; nothing else is.
#define SORVANTA_WALKS_OF(Odds)                                                                                        \
    template std::optional<double> sumOfReturns(const WalkShape &, const Odds &, double, std::stop_token);             \
    template std::optional<double> sumOfReturnsAfter(double, const WalkShape &, const Odds &, double,                  \
                                                     std::stop_token);                                                 \
    template void checkReturns(const WalkShape &, const Odds &, double);                                               \
    template std::optional<std::array<double, 3>> sumsOfReturnsWithout(const WalkShape &, const Odds &, double, int,   \
                                                                       int, std::stop_token);                          \
    template std::optional<std::pair<double, double>> sumsOfReturns(const WalkShape &, const Odds &, const Odds &,     \
                                                                    double, std::stop_token);
SORVANTA_WALKS_OF(ScaledOdds)
SORVANTA_WALKS_OF(ExtendedOdds)
#undef SORVANTA_WALKS_OF

double TotalReturn(const CombinationTable &table, const EventTable &events, EditValue kValue, EditValue stakeValue)
{
    const std::int32_t count = table.CombinationCount;
    if (count == 0)
        return 0.0; // no bet reads k or the stake, so neither can fail
    const int k = checkedWidth(table, kValue);
    const int n = table.eventCount();
    [[maybe_unused]] const int b = std::popcount(table.bankers());
    assert(binomial(n - b, k - b) == count);
    return TotalReturn(events, SystemSize{k, n, table.bankers(), count}, stakeValue);
}

double TotalReturn(const EventTable &events, const SystemSize &system, EditValue stakeValue)
{
    if (system.bets == 0)
        return 0.0;
    const double perBet = stakePerBet(system.bets, stakeValue);
    const WalkShape shape = returningShape(events, system.k, system.n, system.bankers);
    return std::visit(
        [&](const auto &odds) {
            const double total = *sumOfReturns(shape, odds, perBet);
            // A result beyond the double range stays infinite (or NaN) through every later addition,
            // so one check at the end finds it; the bet-by-bet walk then names the failure exactly. A
            // bet with an event of effective odds zero returns zero and never fails, so the walk
            // leaves those out too.
            if (!std::isfinite(total)) {
                checkReturns(shape, odds, perBet);
                throw FloatingPointError::overflow();
            }
            return total;
        },
        walkOddsOf(events, system.n));
}

} // namespace core
