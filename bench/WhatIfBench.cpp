// The whole analysis, as the analysis pane asks for it at every keystroke: the total as entered,
// the maximum return and both sides of the what-if table.
#include "core/analysis/Analysis.h"
#include "bench/BenchEvents.h"
#include "core/walk/Covers.h"

#include <benchmark/benchmark.h>

namespace {

void BM_WhatIf(benchmark::State &state)
{
    core::Ticket input;
    input.events = bench::variedEvents();
    input.n = static_cast<int>(state.range(0));
    input.k = static_cast<int>(state.range(1));
    input.stake = 20.0;
    for (auto _ : state) {
        std::optional<core::Analysis> analysis = core::analyse(input);
        benchmark::DoNotOptimize(analysis);
    }
}
BENCHMARK(BM_WhatIf)->Args({24, 4})->Args({24, 8})->Args({24, 12})->Unit(benchmark::kMillisecond);

// The same for every size of 24 events at once, 16,777,215 bets: each what-if total walks all 24
// sizes; to set beside BM_SystemTotal/1/24 (the recalculation of the same system) and
// BM_Recalculate/24/12. The argument 1 makes every lost event won, as BM_SystemTotal's third does;
// either way the greatest return walks every bet.
void BM_WhatIfEverySize(benchmark::State &state)
{
    core::Ticket input;
    input.events = bench::variedEvents();
    if (state.range(0) == 1)
        for (core::EventRecord &event : input.events)
            if (event.Outcome == core::OutcomeCode::Lost)
                event.Outcome = core::OutcomeCode::Won;
    input.n = 24;
    input.sizes = core::sizesFrom(1, 24);
    input.stake = 20.0;
    for (auto _ : state) {
        std::optional<core::Analysis> analysis = core::analyse(input);
        benchmark::DoNotOptimize(analysis);
    }
}
BENCHMARK(BM_WhatIfEverySize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
