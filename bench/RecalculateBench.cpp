// One full recalculation, as the window does it at every keystroke: enumerate, then total.
#include "Combinations.h"
#include "PeakMemory.h"
#include "Returns.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// Varied odds with a few lost and returned events.
core::EventTable variedEvents()
{
    core::EventTable events;
    for (int e = 0; e < core::MaxEvents; ++e) {
        core::setOdds(events[static_cast<std::size_t>(e)], 1.05L + 0.37L * static_cast<long double>(e % 7));
        events[static_cast<std::size_t>(e)].Outcome = e % 9 == 4 ? core::OutcomeCode::Lost
                                                    : e % 7 == 2 ? core::OutcomeCode::Returned
                                                                 : core::OutcomeCode::Won;
    }
    return events;
}

void BM_Recalculate(benchmark::State &state)
{
    const double n = static_cast<double>(state.range(0));
    const double k = static_cast<double>(state.range(1));
    const core::EventTable events = variedEvents();
    core::CombinationTable table;
    double total = 0.0;
    for (auto _ : state) {
        core::BuildCombinations(table, k, n);
        total = core::TotalReturn(table, events, k, 20.0);
        benchmark::DoNotOptimize(total);
    }
    state.counters["bets"] = table.CombinationCount;
    state.counters["peak_MiB"] = bench::peakResidentKiB() / 1024.0;
}
BENCHMARK(BM_Recalculate)->Args({24, 4})->Args({24, 8})->Args({24, 12})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
