// One full recalculation, as the window does it at every keystroke: enumerate and total, side by
// side on two threads; without and with bankers; the same on one thread; and the same
// recalculation done naively, row by row from the stored table, as the yardstick.
#include "bench/BenchEvents.h"
#include "core/walk/Combinations.h"
#include "bench/PeakMemory.h"
#include "core/returns/Recalculation.h"
#include "core/returns/Returns.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace {

void recalculate(benchmark::State &state, const core::Bankers &bankers,
                 std::int32_t concurrentFrom = core::ConcurrentBets)
{
    const double n = static_cast<double>(state.range(0));
    const double k = static_cast<double>(state.range(1));
    const core::EventTable events = bench::variedEvents();
    core::CombinationTable table;
    double total = 0.0;
    for (auto _ : state) {
        total = core::recalculate(table, events, k, n, bankers, 20.0, concurrentFrom).value();
        benchmark::DoNotOptimize(total);
    }
    state.counters["bets"] = static_cast<double>(table.CombinationCount);
    state.counters["peak_MiB"] = bench::peakResidentMiB();
}

void BM_Recalculate(benchmark::State &state) { recalculate(state, {}); }
BENCHMARK(BM_Recalculate)->Args({24, 4})->Args({24, 8})->Args({24, 12})->Unit(benchmark::kMillisecond);

// The same with the table filled and then the total made, both on the calling thread: the
// yardstick for the second thread's gain, and for the number of bets it starts at.
void BM_RecalculateOneThread(benchmark::State &state)
{
    recalculate(state, {}, std::numeric_limits<std::int32_t>::max());
}
BENCHMARK(BM_RecalculateOneThread)
    ->Args({24, 4})
    ->Args({24, 5})
    ->Args({24, 6})
    ->Args({24, 7})
    ->Args({24, 12})
    ->Unit(benchmark::kMillisecond);

// Two threads whatever the size, to find where the second one starts to pay.
void BM_RecalculateTwoThreads(benchmark::State &state) { recalculate(state, {}, 0); }
BENCHMARK(BM_RecalculateTwoThreads)
    ->Args({24, 4})
    ->Args({24, 5})
    ->Args({24, 6})
    ->Args({24, 7})
    ->Unit(benchmark::kMillisecond);

// The same with b bankers (the third argument) spread over the events: at 24 events, 2 bankers
// are events 6 and 18, both won.
void BM_RecalculateBankers(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const int b = static_cast<int>(state.range(2));
    core::Bankers bankers;
    for (int i = 0; i < b; ++i)
        bankers.mark((2 * i + 1) * n / (2 * b), true);
    recalculate(state, bankers);
}
BENCHMARK(BM_RecalculateBankers)->Args({24, 12, 2})->Args({24, 12, 4})->Unit(benchmark::kMillisecond);

// The total the plain way: every row of the stored table multiplied out by CombinationProduct
// (k multiplications and divisions), its return made as betReturn makes it, and the returns
// added in row order, each addition rounded to double, as TotalReturn adds them.
double naiveTotalReturn(const core::CombinationTable &table, const core::EventTable &events, double k, double stake)
{
    const double perBet = core::stakePerBet(table, stake);
    double total = 0.0;
    for (std::int32_t r = 0; r < table.CombinationCount; ++r) {
        const double product = static_cast<double>(core::CombinationProduct(table, events, r, k));
        const double bet = static_cast<double>(static_cast<long double>(product) * static_cast<long double>(perBet));
        total = static_cast<double>(static_cast<long double>(total) + static_cast<long double>(bet));
    }
    return total;
}

// The naive recalculation BM_Recalculate is measured against, in the same run; it fails unless its
// total is TotalReturn's to the bit.
void BM_NaiveRecalculate(benchmark::State &state)
{
    const double n = static_cast<double>(state.range(0));
    const double k = static_cast<double>(state.range(1));
    const double stake = 20.0;
    const core::EventTable events = bench::variedEvents();
    core::CombinationTable table;
    double total = 0.0;
    for (auto _ : state) {
        core::BuildCombinations(table, k, n);
        total = naiveTotalReturn(table, events, k, stake);
        benchmark::DoNotOptimize(total);
    }
    if (std::bit_cast<std::uint64_t>(total) != std::bit_cast<std::uint64_t>(core::TotalReturn(table, events, k, stake)))
        state.SkipWithError("the naive total differs from TotalReturn");
    state.counters["bets"] = static_cast<double>(table.CombinationCount);
    state.counters["peak_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_NaiveRecalculate)->Args({24, 4})->Args({24, 8})->Args({24, 12})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
