// The total's walk against its floor, with every event won so that every bet is visited: a plain
// double sum of the same returns (BM_SumFloor), the walk with the extended steps made from double
// operations (BM_TotalWalk), and the same walk with the x87 unit's steps (BM_TotalWalkX87), at 24/12
// and at every size of 24 events, and the walk of 24/12 with one to three bankers
// (BM_TotalWalkBankers/12/12/b); and the walk of each size from 4 to 20 of 24 as its first run, every
// kept table of tails dropped before each iteration (BM_TotalWalkFresh/k/k), against the same walk
// repeated with its table kept (BM_TotalWalk/k/k). The counter per_bet, the time per bet, sets them side by side.
#include "bench/BenchEvents.h"
#include "core/walk/CombinationWalk.h"
#include "core/walk/Combinations.h"
#include "core/fasttotal/ExtendedSteps.h"
#include "core/fasttotal/ReturnSumByTails.h"
#include "core/returns/Returns.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace {

constexpr int Events = 24;
constexpr double Stake = 20.0;

core::EventTable allWon()
{
    core::EventTable events = bench::variedEvents();
    for (core::EventRecord &event : events)
        if (event.Outcome == core::OutcomeCode::Lost)
            event.Outcome = core::OutcomeCode::Won;
    return events;
}

// The sizes from the benchmark's first argument to its second, of 24 events all won: their odds,
// bets and stake per bet.
struct Sizes {
    int smallest;
    int largest;
    core::EventTable events;
    core::ScaledOdds odds;
    std::int32_t bets = 0;
    double perBet;

    explicit Sizes(const benchmark::State &state)
        : smallest(static_cast<int>(state.range(0))), largest(static_cast<int>(state.range(1))), events(allWon()),
          odds(core::effectiveOddsOf(events))
    {
        for (int k = smallest; k <= largest; ++k)
            bets += static_cast<std::int32_t>(core::binomial(Events, k));
        perBet = Stake / bets;
    }
};

void perBetCounter(benchmark::State &state, std::int32_t bets)
{
    state.counters["bets"] = static_cast<double>(bets);
    state.counters["per_bet"] = benchmark::Counter(
        static_cast<double>(bets), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every bet's return, as the walk makes it, collected in its order.
struct Collect {
    using State = long double;
    static constexpr bool ExtendsCheaply = false;
    const core::ScaledOdds *odds;
    double perBet;
    std::vector<double> *returns;
    long double extend(long double product, int, int event) const
    {
        return product * static_cast<long double>((*odds)[static_cast<std::size_t>(event)]) / 10000.0L;
    }
    void leaf(long double product) const { returns->push_back(core::betReturnOf(product, perBet)); }
    static bool proceed() { return true; }
};

// The walk as it was made on the x87 unit: a product rounded to double, times the stake per bet,
// and each addition, in extended and each stored as a double.
struct X87Sum {
    using State = long double;
    static constexpr bool ExtendsCheaply = false;
    const core::ScaledOdds *odds;
    long double perBet;
    double total = 0.0;
    long double extend(long double product, int, int event) const
    {
        return product * static_cast<long double>((*odds)[static_cast<std::size_t>(event)]) / 10000.0L;
    }
    void leaf(long double product)
    {
        const double bet = static_cast<double>(static_cast<long double>(static_cast<double>(product)) * perBet);
        total = core::x87Add(total, bet);
    }
    static bool proceed() { return true; }
};

void BM_SumFloor(benchmark::State &state)
{
    const Sizes sizes(state);
    std::vector<double> returns;
    returns.reserve(static_cast<std::size_t>(sizes.bets));
    for (int k = sizes.smallest; k <= sizes.largest; ++k) {
        Collect collect{&sizes.odds, sizes.perBet, &returns};
        core::walkCombinations(core::WalkShape(k, Events), 1.0L, collect);
    }
    for (auto _ : state) {
        double total = 0.0;
        for (const double bet : returns)
            total += bet;
        benchmark::DoNotOptimize(total);
    }
    perBetCounter(state, sizes.bets);
}

double totalWalk(const Sizes &sizes)
{
    double total = 0.0;
    for (int k = sizes.smallest; k <= sizes.largest; ++k)
        total
            = *core::sumOfReturnsAfter(total, core::returningShape(sizes.events, k, Events), sizes.odds, sizes.perBet);
    return total;
}

double totalWalkX87(const Sizes &sizes)
{
    X87Sum sum{&sizes.odds, sizes.perBet};
    for (int k = sizes.smallest; k <= sizes.largest; ++k)
        core::walkCombinations(core::WalkShape(k, Events), 1.0L, sum);
    return sum.total;
}

void BM_TotalWalk(benchmark::State &state)
{
    const Sizes sizes(state);
    // The walk measured is the exact one, as built here: its total has the x87 walk's bits.
    if (std::bit_cast<std::uint64_t>(totalWalk(sizes)) != std::bit_cast<std::uint64_t>(totalWalkX87(sizes))) {
        state.SkipWithError("the total differs from the x87 walk's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(totalWalk(sizes));
    perBetCounter(state, sizes.bets);
}

void BM_TotalWalkX87(benchmark::State &state)
{
    const Sizes sizes(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(totalWalkX87(sizes));
    perBetCounter(state, sizes.bets);
}

// The walk of one size as a first run: no table of tails kept from a walk before. Its total must
// have the x87 walk's bits; the counter by_tails is 1 where the first walk takes its last
// positions at once, 0 where it walks every position.
void BM_TotalWalkFresh(benchmark::State &state)
{
    const Sizes sizes(state);
    core::indouble::dropKeptTails();
    const std::uint64_t byTailsBefore = core::indouble::walksByTailsOnThisThread();
    if (std::bit_cast<std::uint64_t>(totalWalk(sizes)) != std::bit_cast<std::uint64_t>(totalWalkX87(sizes))) {
        state.SkipWithError("the total differs from the x87 walk's");
        return;
    }
    const auto byTails = static_cast<double>(core::indouble::walksByTailsOnThisThread() - byTailsBefore);
    for (auto _ : state) {
        core::indouble::dropKeptTails();
        benchmark::DoNotOptimize(totalWalk(sizes));
    }
    perBetCounter(state, sizes.bets);
    state.counters["by_tails"] = byTails;
}

// The same walk where every bet holds bankers: the third argument's count, spread over the 24
// events as BM_RecalculateBankers spreads them, so that they fall among every bet's events.
struct WithBankers {
    int k;
    core::EventTable events = allWon();
    core::ScaledOdds odds = core::effectiveOddsOf(events);
    std::uint32_t bankers = 0;
    std::int32_t bets;
    double perBet;
    core::WalkShape shape;

    explicit WithBankers(const benchmark::State &state)
        : k(static_cast<int>(state.range(0))), bankers(spread(static_cast<int>(state.range(2)))),
          bets(static_cast<std::int32_t>(core::binomial(Events - std::popcount(bankers), k - std::popcount(bankers)))),
          perBet(Stake / bets), shape(core::returningShape(events, k, Events, bankers))
    { }

    static std::uint32_t spread(int count)
    {
        std::uint32_t bankers = 0;
        for (int i = 0; i < count; ++i)
            bankers |= std::uint32_t{1} << ((2 * i + 1) * Events / (2 * count));
        return bankers;
    }
};

void BM_TotalWalkBankers(benchmark::State &state)
{
    const WithBankers system(state);
    X87Sum x87{&system.odds, system.perBet};
    core::walkCombinations(system.shape, 1.0L, x87);
    const auto walk = [&] { return *core::sumOfReturns(system.shape, system.odds, system.perBet); };
    if (std::bit_cast<std::uint64_t>(walk()) != std::bit_cast<std::uint64_t>(x87.total)) {
        state.SkipWithError("the total differs from the x87 walk's");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(walk());
    perBetCounter(state, system.bets);
}

BENCHMARK(BM_SumFloor)->Args({12, 12})->Args({1, 24})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotalWalk)->Args({12, 12})->Args({1, 24})->Unit(benchmark::kMillisecond);

// Each size from 4 to 20 of 24 alone.
void everySizeFrom4To20(benchmark::internal::Benchmark *benchmark)
{
    for (int k = 4; k <= 20; ++k)
        benchmark->Args({k, k});
    benchmark->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_TotalWalk)->Apply(everySizeFrom4To20);
BENCHMARK(BM_TotalWalkFresh)->Apply(everySizeFrom4To20);
BENCHMARK(BM_TotalWalkX87)->Args({12, 12})->Args({1, 24})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotalWalkBankers)->Args({12, 12, 1})->Args({12, 12, 2})->Args({12, 12, 3})->Unit(benchmark::kMillisecond);

} // namespace
