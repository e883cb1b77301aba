// A system of several sizes: its total walked size after size (every size of 24 events is
// 16,777,215 bets, to set beside BM_Recalculate/24/12), and a screenful of rows found from their
// numbers, as the grid would ask for them.
#include "bench/BenchEvents.h"
#include "core/walk/Covers.h"
#include "bench/PeakMemory.h"
#include "core/returns/SystemReturns.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>

namespace {

// Sizes from the first argument to the second, of 24 events, with a total stake of 20; the third
// argument 1 makes every lost event won, so that the walks visit every bet (with the three lost
// events of the varied events they visit the 2,097,151 bets of the other 21).
void BM_SystemTotal(benchmark::State &state)
{
    const int smallest = static_cast<int>(state.range(0));
    const int largest = static_cast<int>(state.range(1));
    const core::BetSystem system{24, core::sizesFrom(smallest, largest), 0};
    core::EventTable events = bench::variedEvents();
    if (state.range(2) == 1)
        for (core::EventRecord &event : events)
            if (event.Outcome == core::OutcomeCode::Lost)
                event.Outcome = core::OutcomeCode::Won;
    const core::Stake stake{core::StakeBasis::Total, 20.0};
    for (auto _ : state) {
        const std::optional<double> total = core::systemTotalReturn(system, events, stake);
        benchmark::DoNotOptimize(total);
    }
    state.counters["bets"] = static_cast<double>(system.betCount());
    state.counters["peak_MiB"] = bench::peakResidentMiB();
}
BENCHMARK(BM_SystemTotal)
    ->Args({1, 24, 0})
    ->Args({12, 12, 0})
    ->Args({1, 24, 1})
    ->Args({12, 12, 1})
    ->Unit(benchmark::kMillisecond);

// 40 rows from the middle of every size of 24 events: their events, products and returns.
void BM_SystemRowsOnScreen(benchmark::State &state)
{
    const core::BetSystem system = core::fullCoverWithSingles(24);
    const core::EventTable events = bench::variedEvents();
    const std::int32_t first = system.betCount() / 2;
    for (auto _ : state) {
        for (std::int32_t row = first; row < first + 40; ++row) {
            benchmark::DoNotOptimize(core::rowProduct(system, events, row));
            benchmark::DoNotOptimize(core::rowReturn(system, events, row, 0.5));
        }
    }
}
BENCHMARK(BM_SystemRowsOnScreen)->Unit(benchmark::kMicrosecond);

} // namespace
